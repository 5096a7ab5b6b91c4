/*
 * Renders blocks on the caller's thread by handing a zeroed buffer to the attached mixer.
 */
#include "tessel/audio/OfflineOutput.h"

#include "tessel/audio/Mixer.h"

namespace tessel::audio
{
std::vector<float> OfflineOutput::render(int32_t frames)
{
    // Negative frames give an empty buffer.
    std::vector<float> buffer(2 * static_cast<std::size_t>(frames > 0 ? frames : 0), 0.0F);
    if (mixer && frames > 0)
        mixer->mix(buffer.data(), frames);
    return buffer;
}
} // namespace tessel::audio
