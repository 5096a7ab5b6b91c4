#include "tessel/audio/Output.h"

namespace tessel::audio
{
#if !defined(TESSEL_PLATFORM_SDL) && !defined(TESSEL_PLATFORM_WIN)
// A platform without an audio back end of its own yet: the system falls back to silence.
std::shared_ptr<Output> Output::createDevice()
{
    return nullptr;
}
#endif
} // namespace tessel::audio
