/*
 * Builds a bank file in memory from ready-encoded entries. write first assembles the event table
 * in its own buffer, because the header must hold the table's size and the offsets that follow
 * from it. It then writes the header, the table and every entry's audio back to back, and
 * sealChecksum stores a CRC-32 of everything after the header in the header. Every multi-byte
 * value goes out little-endian through ByteSink.
 */
#include "tessel/audio/BankWriter.h"

#include "tessel/audio/BankFormat.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace tessel::audio
{
namespace fmt = bank_format;

namespace
{
// Appends to a vector it does not own, so that vector must outlive the sink.
class ByteSink
{
public:
    explicit ByteSink(std::vector<uint8_t>& bytes) : bytes(bytes) {}

    void writeUnsigned(uint32_t value, std::size_t size)
    {
        // Least significant byte first: 0x1234 with size 2 appends 0x34 then 0x12, and any bits
        // above size bytes are dropped.
        for (std::size_t i = 0; i < size; ++i)
            bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void writeU8(uint32_t value) { writeUnsigned(value, 1); }
    void writeU16(uint32_t value) { writeUnsigned(value, 2); }
    void writeU32(uint32_t value) { writeUnsigned(value, 4); }
    void writeF32(float value)
    {
        uint32_t bits = 0;
        // Copies the float's bit pattern unchanged, so the value round-trips exactly.
        std::memcpy(&bits, &value, sizeof(bits));
        writeU32(bits);
    }
    void writeName(const std::string& name)
    {
        // A 16-bit length prefix, then the raw characters with no terminator.
        writeU16(static_cast<uint32_t>(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
    }

private:
    std::vector<uint8_t>& bytes;
};

// write passes offsets counted from the start of the data section, not from the start of the file.
void writeEventRecord(ByteSink& sink, const BankEntry& entry, uint32_t dataOffset)
{
    const EventData& event = entry.event;
    uint8_t guid[Guid::BYTE_SIZE];
    event.guid.toBytes(guid);
    for (const uint8_t byte : guid)
        sink.writeU8(byte);
    sink.writeName(event.name);
    sink.writeU8(event.loop ? fmt::FLAG_LOOP : 0);
    sink.writeU8(static_cast<uint32_t>(event.parameters.size()));
    sink.writeF32(event.volume);
    sink.writeF32(event.fadeOutSeconds);
    for (const auto& parameter : event.parameters)
    {
        sink.writeName(parameter.name);
        for (const float value :
             {parameter.minimum, parameter.maximum, parameter.defaultValue, parameter.volumeAtMinimum,
              parameter.volumeAtMaximum, parameter.pitchAtMinimum, parameter.pitchAtMaximum})
            sink.writeF32(value);
    }
    sink.writeU8(entry.codec);
    sink.writeU8(static_cast<uint32_t>(event.channels));
    sink.writeU16(0);
    sink.writeU32(static_cast<uint32_t>(event.sampleRate));
    sink.writeU32(entry.frameCount);
    sink.writeU32(dataOffset);
    sink.writeU32(static_cast<uint32_t>(entry.data.size()));
}

void patchU32(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}
} // namespace

std::vector<uint8_t> BankWriter::write(const std::vector<BankEntry>& entries)
{
    std::vector<uint8_t> table;
    ByteSink tableSink(table);
    uint32_t dataSize = 0;
    for (const auto& entry : entries)
    {
        // The running sum gives each entry its data position: entries of 100 and 60 bytes get 0
        // and 100, and dataSize ends at 160.
        writeEventRecord(tableSink, entry, dataSize);
        dataSize += static_cast<uint32_t>(entry.data.size());
    }

    std::vector<uint8_t> bytes;
    bytes.reserve(fmt::HEADER_SIZE + table.size() + dataSize);
    ByteSink header(bytes);
    for (const char c : fmt::MAGIC)
        header.writeU8(static_cast<uint8_t>(c));
    header.writeU16(fmt::VERSION);
    header.writeU16(0);
    const auto tableOffset = static_cast<uint32_t>(fmt::HEADER_SIZE);
    const auto dataOffset = tableOffset + static_cast<uint32_t>(table.size());
    // Total file size: the start of the data section plus all the audio.
    header.writeU32(dataOffset + dataSize);
    header.writeU32(static_cast<uint32_t>(entries.size()));
    header.writeU32(tableOffset);
    header.writeU32(static_cast<uint32_t>(table.size()));
    header.writeU32(dataOffset);
    header.writeU32(dataSize);
    // Zero placeholder for the checksum that sealChecksum patches at HEADER_SIZE - 4.
    header.writeU32(0);
    bytes.insert(bytes.end(), table.begin(), table.end());
    for (const auto& entry : entries)
        bytes.insert(bytes.end(), entry.data.begin(), entry.data.end());
    sealChecksum(bytes);
    return bytes;
}

void BankWriter::sealChecksum(std::vector<uint8_t>& bytes)
{
    if (bytes.size() < fmt::HEADER_SIZE)
        return;
    // The CRC covers only the bytes after the header, so writing it into the header does not
    // change it.
    const auto checksum = static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes.data() + fmt::HEADER_SIZE,
                                                      static_cast<uInt>(bytes.size() - fmt::HEADER_SIZE)));
    patchU32(bytes, fmt::HEADER_SIZE - 4, checksum);
}

BankEntry BankWriter::pcm16Entry(const EventData& event, const std::vector<int16_t>& samples)
{
    BankEntry entry;
    entry.event = event;
    // The audio travels in data, so the copied float samples are dropped.
    entry.event.samples.clear();
    entry.codec = fmt::CODEC_PCM16;
    // Samples are interleaved, so 960 stereo samples make 480 frames; a channel count below 1
    // divides by 1.
    entry.frameCount =
        static_cast<uint32_t>(samples.size() / static_cast<std::size_t>(std::max(event.channels, 1)));
    ByteSink sink(entry.data);
    for (const int16_t sample : samples)
        sink.writeU16(static_cast<uint16_t>(sample));
    return entry;
}
} // namespace tessel::audio
