// What the lockstep layer costs each step on the host of a four-machine race: its own presses
// stamped, three joiners' inputs decoded from their packets, the bundle assembled, encoded for
// the joiners and taken to run. A press and its release every 20 steps on each machine.
#include "online/Lockstep.h"
#include "online/Protocol.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

using Grimvale::Action;
using Grimvale::ActionKind;
using Grimvale::InputFamily;
using Grimvale::Lockstep;
using Grimvale::StepInput;

namespace
{
constexpr uint8_t MACHINES = 4;

std::vector<Action> pressesAt(uint32_t step, uint8_t machine)
{
    const uint32_t phase = (step + machine * 5U) % 20U;
    if (phase == 0)
        return {Action{InputFamily::KEY, ActionKind::PRESS, 81 - machine}};
    if (phase == 10)
        return {Action{InputFamily::KEY, ActionKind::RELEASE, 81 - machine}};
    return {};
}

void BM_HostStepOfFourMachines(benchmark::State& state)
{
    Lockstep host(0, {0, 1, 2, 3}, 0, 2);
    // The joiners' packets are made ahead: the bench measures the host's side only.
    std::vector<std::vector<std::vector<uint8_t>>> packets(MACHINES);
    uint32_t joinerStep = 0;
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        for (const auto& action : pressesAt(host.getNextStep(), 0))
            host.queueLocal(action);
        for (const StepInput& input : host.stampLocal())
            host.addInput(0, input);
        // Each joiner's input for one more step, over the wire format.
        for (uint8_t machine = 1; machine < MACHINES; ++machine)
        {
            const auto packet = Grimvale::encode(StepInput{joinerStep, pressesAt(joinerStep, machine)});
            std::string reason;
            const auto message = Grimvale::decode(packet.data(), packet.size(), reason);
            host.addInput(machine, std::get<StepInput>(*message));
        }
        ++joinerStep;
        for (const auto& bundle : host.assembleReady())
            bytes += Grimvale::encode(bundle).size();
        if (host.isNextStepReady())
            benchmark::DoNotOptimize(host.takeNextStep());
    }
    state.counters["bundleBytesPerStep"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_HostStepOfFourMachines);
} // namespace
