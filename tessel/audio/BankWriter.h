#pragma once

#include "tessel/audio/EventData.h"

#include <cstdint>
#include <vector>

namespace tessel::audio
{
// One event as it goes into a bank: its description (samples unused) and its encoded audio.
struct BankEntry
{
    EventData event;
    uint8_t codec = 0;
    uint32_t frameCount = 0;
    std::vector<uint8_t> data;
};

// Lays out bank files. It writes what it is given without judging it, so tests can also make
// the broken banks the reader has to refuse.
class BankWriter
{
public:
    static std::vector<uint8_t> write(const std::vector<BankEntry>& entries);
    // Recomputes the checksum after bytes were changed in place.
    static void sealChecksum(std::vector<uint8_t>& bytes);
    // An entry holding 16-bit PCM, interleaved when stereo.
    static BankEntry pcm16Entry(const EventData& event, const std::vector<int16_t>& samples);
};
} // namespace tessel::audio
