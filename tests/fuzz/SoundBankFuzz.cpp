// A sound bank through the engine's reader: once as it comes, once with its size field, its Ogg
// pages and its checksum made right again, which is what a crafted bank looks like and the only
// way mutated audio reaches the Vorbis checks and decoder.
#include "FuzzSupport.h"
#include "OggPages.h"

#include "tessel/audio/BankFormat.h"
#include "tessel/audio/BankReader.h"
#include "tessel/audio/BankWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace tessel::audio;
    std::vector<EventData> events;
    auto bytes = fuzz_support::asBytes(data, size);
    BankReader::parse(bytes, events);
    if (bytes.size() < bank_format::HEADER_SIZE || bytes.size() > bank_format::MAX_FILE_SIZE)
        return 0;
    const auto fileSize = static_cast<uint32_t>(bytes.size());
    for (std::size_t i = 0; i < 4; ++i)
        bytes[8 + i] = static_cast<uint8_t>(fileSize >> (8 * i));
    fuzz_support::resealOggPages(bytes);
    BankWriter::sealChecksum(bytes);
    BankReader::parse(bytes, events);
    return 0;
}
