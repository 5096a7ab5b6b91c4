/*
 * Maps each Result code to its message by indexing a table kept in enum order.
 */
#include "tessel/audio/Result.h"

#include <array>

namespace tessel::audio
{
namespace
{
// Entry i must match Result value i, so a new code needs its text at the same position and the
// array size grows with it.
constexpr std::array<const char*, 18> RESULT_TEXTS = {
    "No errors.",
    "An invalid parameter was passed to this function.",
    "An invalid object handle was used.",
    "The caller was built against another interface version of the sound library.",
    "The sound system has not been initialized.",
    "The sound system is already initialized.",
    "File not found.",
    "Error reading a file.",
    "The bank file ends before its declared contents.",
    "The bank file is corrupted: a length, offset or field is out of range.",
    "The bank file is larger than the sound library accepts.",
    "Not a bank file, or a bank version this library cannot read.",
    "The bank file's checksum does not match its contents.",
    "The audio data of an event could not be decoded.",
    "The requested event was not found in any loaded bank.",
    "An event of this bank is already loaded.",
    "The event has no parameter of that name.",
    "The audio output could not be started.",
};
} // namespace

const char* resultText(int32_t code)
{
    // Negative codes and codes of 18 or more fall outside the table; for example, resultText(-1)
    // and resultText(42) both give the fallback text.
    if (code < 0 || static_cast<std::size_t>(code) >= RESULT_TEXTS.size())
        return "Unknown error.";
    return RESULT_TEXTS[static_cast<std::size_t>(code)];
}
} // namespace tessel::audio
