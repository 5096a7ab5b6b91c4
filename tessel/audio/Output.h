#pragma once

#include "tessel/core/Noncopyable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tessel::audio
{
class Mixer;

// Where the mix goes. The system opens an output, builds its mixer at the output's rate, then
// hands the mixer over; from then on the output pulls blocks from it until `close`.
class Output : public Noncopyable
{
public:
    virtual ~Output() = default;

    // False when the output cannot run; `getError` then says why.
    virtual bool open() = 0;
    virtual int32_t getSampleRate() const = 0;
    virtual void start(Mixer& mixer) = 0;
    // Stops pulling; after it returns the mixer is no longer touched.
    virtual void close() = 0;
    // Called from the system's `update` on the main thread, for outputs that run there.
    virtual void update() {}
    virtual const std::string& getError() const { return error; }

    // The platform's audio device.
    static std::shared_ptr<Output> createDevice();

protected:
    std::string error;
};
} // namespace tessel::audio
