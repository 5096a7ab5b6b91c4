#pragma once

#include "tessel/audio/EventData.h"
#include "tessel/audio/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tessel::audio
{
// Turns the bytes of a bank file into events. Every length, offset and field is checked before
// it is used; on any failure the result says why and `events` is left empty.
class BankReader
{
public:
    static Result parse(const std::vector<uint8_t>& bytes, std::vector<EventData>& events);
    static Result readFile(const std::string& path, std::vector<EventData>& events);
};
} // namespace tessel::audio
