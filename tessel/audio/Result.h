#pragma once

#include <cstdint>

namespace tessel::audio
{
// What every call of the sound library answers; 0 is success. The numbers are stable: callers
// log them and tests compare them.
enum Result : int32_t
{
    OK = 0,
    ERR_INVALID_PARAM = 1,
    ERR_INVALID_HANDLE = 2,
    ERR_HEADER_MISMATCH = 3,
    ERR_UNINITIALIZED = 4,
    ERR_INITIALIZED = 5,
    ERR_FILE_NOT_FOUND = 6,
    ERR_FILE_READ = 7,
    ERR_FILE_EOF = 8,
    ERR_FILE_BAD = 9,
    ERR_FILE_TOO_LARGE = 10,
    ERR_FORMAT = 11,
    ERR_CHECKSUM = 12,
    ERR_AUDIO_DATA = 13,
    ERR_EVENT_NOT_FOUND = 14,
    ERR_EVENT_ALREADY_LOADED = 15,
    ERR_PARAMETER_NOT_FOUND = 16,
    ERR_OUTPUT_INIT = 17,
};

// Our text for a result; "Unknown error." for a number outside the table.
const char* resultText(int32_t code);
} // namespace tessel::audio
