#pragma once

#include "sound/SoundManager.h"

#include "tessel/audio/OfflineOutput.h"
#include "tessel/audio/System.h"

#include <memory>

namespace testing_support
{
// A manager of the test's own over an offline output, so tests never touch the process's one.
class SoundManagerProbe : public SoundManager
{
public:
    SoundManagerProbe() : SoundManagerProbe(std::make_shared<tessel::audio::OfflineOutput>()) {}

    using SoundManager::getSystem;
    using SoundManager::scheduleUpdate;

    tessel::audio::OfflineOutput& getOutput() { return *output; }

    // Renders a block as the audio thread would, then lets the manager pick up what happened.
    std::vector<float> render(int32_t frames)
    {
        auto block = output->render(frames);
        update(0.0F);
        return block;
    }

private:
    explicit SoundManagerProbe(std::shared_ptr<tessel::audio::OfflineOutput> offline)
        : SoundManager(offline), output(std::move(offline))
    {
    }

    std::shared_ptr<tessel::audio::OfflineOutput> output;
};
} // namespace testing_support
