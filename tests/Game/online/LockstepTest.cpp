/*
 * Tests a lockstep scheme in which each machine stamps its queued key actions for steps ahead of
 * the one being run, the host alone gathers every machine's input for a step into a bundle, and a
 * joiner accepts only the bundles handed on in step order. TwoMachines carries the messages by
 * hand, so each test controls exactly when stamping, exchange, assembly and running happen. The
 * tests cover when a step is ready, which input is refused, a machine leaving, a delay change at a
 * given step, and more presses than one step holds.
 */
#include "online/Lockstep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Grimvale::Action;
using Grimvale::ActionKind;
using Grimvale::InputFamily;
using Grimvale::Lockstep;
using Grimvale::StepBundle;
using Grimvale::StepInput;

namespace
{
constexpr int32_t KEY_Q = 81;
constexpr int32_t KEY_P = 80;

Action press(int32_t code)
{
    return Action{InputFamily::KEY, ActionKind::PRESS, code};
}

Action release(int32_t code)
{
    return Action{InputFamily::KEY, ActionKind::RELEASE, code};
}

// A host and one joiner passing their messages by hand, as the race session does over the wire.
struct TwoMachines
{
    // The host is machine 0 of machines 0 and 1, and the run starts at step 100 with a delay of 2,
    // so the first stamp covers steps 100 to 102.
    Lockstep host{0, {0, 1}, 100, 2};
    Lockstep joiner{1, {0, 1}, 100, 2};
    std::vector<StepBundle> sent;

    // One step on both machines where their inputs allow: stamp, exchange, run.
    void stampBoth()
    {
        for (const StepInput& input : host.stampLocal())
            EXPECT_TRUE(host.addInput(0, input));
        for (const StepInput& input : joiner.stampLocal())
            EXPECT_TRUE(host.addInput(1, input));
        // Each bundle the host assembles must be accepted by the joiner in order, and is kept in
        // sent so that tests can count how many steps became ready.
        for (const StepBundle& bundle : host.assembleReady())
        {
            EXPECT_TRUE(joiner.addBundle(bundle));
            sent.push_back(bundle);
        }
    }
};

// Renders a step as its number, then each action as m, machine, + for a press or - for a release,
// and the code, e.g. "103: m0+81 m1+80", so whole runs compare as strings.
std::string describe(const StepBundle& bundle)
{
    std::string text = std::to_string(bundle.step) + ":";
    for (const auto& entry : bundle.machines)
        for (const Action& action : entry.actions)
            text += " m" + std::to_string(entry.machine) + (action.kind == ActionKind::PRESS ? "+" : "-") +
                    std::to_string(action.code);
    return text;
}
} // namespace

TEST(LockstepTest, PressesRunOnEveryMachineAtTheStepTheyWereStampedFor)
{
    TwoMachines race;
    race.stampBoth();
    // Steps 100 to 102 are stamped at once: the first two carry nothing, so both run at once.
    ASSERT_EQ(race.sent.size(), 3U);
    // Steps 100 to 102 are already stamped, so this press can only land in the next step stamped,
    // 103.
    race.host.queueLocal(press(KEY_Q));
    ASSERT_TRUE(race.host.isNextStepReady());
    ASSERT_TRUE(race.joiner.isNextStepReady());
    EXPECT_EQ(describe(race.host.takeNextStep()), "100:");
    EXPECT_EQ(describe(race.joiner.takeNextStep()), "100:");

    race.joiner.queueLocal(press(KEY_P));
    // After step 100 runs, the next is 101, and 101 plus the delay of 2 is 103, the one step not
    // yet stamped, so the host's Q and the joiner's P meet there.
    race.stampBoth(); // before step 101: presses for 103
    race.joiner.queueLocal(release(KEY_P));
    race.host.queueLocal(release(KEY_Q));
    std::vector<std::string> hostSteps;
    std::vector<std::string> joinerSteps;
    // Each round stamps one new step and runs one, so the releases queued just above land in 104.
    for (int i = 0; i < 4; ++i)
    {
        race.stampBoth();
        hostSteps.push_back(describe(race.host.takeNextStep()));
        joinerSteps.push_back(describe(race.joiner.takeNextStep()));
    }
    EXPECT_EQ(hostSteps, (std::vector<std::string>{"101:", "102:", "103: m0+81 m1+80", "104: m0-81 m1-80"}));
    EXPECT_EQ(joinerSteps, hostSteps);
}

TEST(LockstepTest, AStepWaitsForEveryMachineAndSaysWhichOne)
{
    Lockstep host{0, {0, 1, 2}, 0, 2};
    for (const StepInput& input : host.stampLocal())
        ASSERT_TRUE(host.addInput(0, input));
    // Machines 1 and 2 have sent nothing for step 0, so no bundle forms; the awaited machine is
    // the first still missing, 1 and then 2.
    EXPECT_TRUE(host.assembleReady().empty());
    EXPECT_EQ(host.getAwaitedMachine(), 1);
    EXPECT_TRUE(host.addInput(1, StepInput{0, {}}));
    EXPECT_EQ(host.getAwaitedMachine(), 2);
    EXPECT_FALSE(host.isNextStepReady());
    EXPECT_TRUE(host.addInput(2, StepInput{0, {}}));
    EXPECT_EQ(host.assembleReady().size(), 1U);
    EXPECT_TRUE(host.isNextStepReady());
}

TEST(LockstepTest, InputsOutOfPlaceAreRefused)
{
    const struct
    {
        const char* name;
        uint8_t machine;
        StepInput input;
    } cases[] = {
        {"a machine not in the race", 5, StepInput{0, {}}},
        {"a step after a gap", 1, StepInput{1, {}}},
        {"a step far ahead", 1, StepInput{1000, {}}},
        {"too many presses", 1,
         StepInput{0, std::vector<Action>(Grimvale::MAX_ACTIONS_PER_STEP + 1, press(1))}},
    };
    // A fresh host per case keeps one refusal from affecting the next, and the check after it
    // shows that a refusal leaves machine 1's step 0 still open.
    for (const auto& refused : cases)
    {
        SCOPED_TRACE(refused.name);
        Lockstep host{0, {0, 1}, 0, 2};
        EXPECT_FALSE(host.addInput(refused.machine, refused.input));
        EXPECT_TRUE(host.addInput(1, StepInput{0, {}})) << "the machine's due input is still taken";
    }
    Lockstep host{0, {0, 1}, 0, 2};
    ASSERT_TRUE(host.addInput(1, StepInput{0, {}}));
    EXPECT_FALSE(host.addInput(1, StepInput{0, {}})) << "a step twice";

    // A joiner must take bundles in step order, with each machine at most once, machines ascending
    // and none past the last.
    Lockstep joiner{1, {0, 1}, 0, 2};
    EXPECT_FALSE(joiner.addInput(0, StepInput{0, {}})) << "only the host gathers inputs";
    EXPECT_FALSE(joiner.addBundle(StepBundle{1, {}})) << "a bundle before the one due";
    EXPECT_FALSE(joiner.addBundle(StepBundle{0, {{1, {}}, {1, {}}}})) << "a machine twice";
    EXPECT_FALSE(joiner.addBundle(StepBundle{0, {{1, {}}, {0, {}}}})) << "machines out of order";
    EXPECT_FALSE(joiner.addBundle(StepBundle{0, {{9, {}}}})) << "a machine past the last";
    EXPECT_TRUE(joiner.addBundle(StepBundle{0, {{0, {press(1)}}}}));
    EXPECT_FALSE(joiner.addBundle(StepBundle{0, {}})) << "a bundle again";
}

TEST(LockstepTest, AMachineThatLeavesHasItsButtonsReleasedAndIsNotAwaited)
{
    TwoMachines race;
    race.joiner.queueLocal(press(KEY_P));
    race.joiner.queueLocal(press(KEY_Q));
    race.joiner.queueLocal(release(KEY_Q));
    race.stampBoth();
    // Steps 100 to 102 are already assembled with the joiner's input; from here the host stamps
    // only its own input and no longer waits on machine 1.
    race.host.removeMachine(1);
    std::vector<std::string> steps;
    for (int i = 0; i < 4; ++i)
    {
        for (const StepInput& input : race.host.stampLocal())
            ASSERT_TRUE(race.host.addInput(0, input));
        // The bundles returned would go to joiners; only the host's own run is checked here.
        race.host.assembleReady();
        ASSERT_TRUE(race.host.isNextStepReady()) << "the race goes on without the machine";
        steps.push_back(describe(race.host.takeNextStep()));
    }
    // Only P was still held when it left: released in the first step assembled after.
    EXPECT_EQ(steps, (std::vector<std::string>{"100:", "101:", "102: m1+80 m1+81 m1-81", "103: m1-80"}));
    EXPECT_FALSE(race.host.addInput(1, StepInput{103, {}})) << "nothing more is taken from it";
}

TEST(LockstepTest, ADelayChangeTakesEffectAtItsStepWithoutAGapOrAnOverlap)
{
    Lockstep host{0, {0}, 0, 2};
    const auto stampedSteps = [&host]
    {
        std::vector<uint32_t> steps;
        for (const StepInput& input : host.stampLocal())
        {
            steps.push_back(input.step);
            EXPECT_TRUE(host.addInput(0, input));
        }
        host.assembleReady();
        host.takeNextStep();
        return steps;
    };
    host.setDelay(2, 5);
    EXPECT_EQ(stampedSteps(), (std::vector<uint32_t>{0, 1, 2}));
    // After step 0 runs, the next is 1, and 1 plus 2 stamps up to 3.
    EXPECT_EQ(stampedSteps(), (std::vector<uint32_t>{3}));
    // At step 2 the delay becomes 5, so stamping reaches 2 plus 5, which is 7.
    EXPECT_EQ(stampedSteps(), (std::vector<uint32_t>{4, 5, 6, 7})) << "grown at step 2: the gap filled";
    host.setDelay(4, 2);
    // At step 3 the delay is still 5, so only 8 is new.
    EXPECT_EQ(stampedSteps(), (std::vector<uint32_t>{8}));
    host.queueLocal(press(KEY_Q));
    // At step 4 the delay is 2, and 4 plus 2 is 6, long stamped, so nothing new is stamped and the
    // press stays queued.
    EXPECT_EQ(stampedSteps(), (std::vector<uint32_t>{})) << "shrunk at step 4: nothing stamped twice";
    EXPECT_EQ(host.getDelay(), 2);
}

TEST(LockstepTest, AFloodOfPressesGoesOnInLaterStepsUntouched)
{
    Lockstep host{0, {0}, 0, 2};
    const std::size_t flood = Grimvale::MAX_ACTIONS_PER_STEP + 10;
    for (std::size_t i = 0; i < flood; ++i)
        host.queueLocal(press(static_cast<int32_t>(i)));
    std::vector<Action> stamped;
    // The cap per step pushes the rest of the flood into later steps; the checks show every press
    // is stamped exactly once and in queue order.
    for (int i = 0; i < 2; ++i)
    {
        for (const StepInput& input : host.stampLocal())
        {
            EXPECT_LE(input.actions.size(), Grimvale::MAX_ACTIONS_PER_STEP);
            stamped.insert(stamped.end(), input.actions.begin(), input.actions.end());
            ASSERT_TRUE(host.addInput(0, input));
        }
        host.assembleReady();
        host.takeNextStep();
    }
    ASSERT_EQ(stamped.size(), flood);
    for (std::size_t i = 0; i < flood; ++i)
        EXPECT_EQ(stamped[i].code, static_cast<int32_t>(i));
}
