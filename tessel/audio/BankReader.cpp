/*
 * Turns a bank file into a list of decoded events, checking each field against the format's limits
 * before it is used. readFile reads the file under a size cap and hands the bytes to parse, which
 * runs readHeader (size, magic, version, exact length, CRC-32 of the body), then checkSections
 * (both sections inside the file, after the header and apart), then readEvents. readEvents walks
 * the event table with a Cursor, reads each record, rejects repeated GUIDs and decodes that
 * event's audio from the data section into float samples. A failure returns its Result and leaves
 * the output list empty, never partly filled.
 */
#include "tessel/audio/BankReader.h"

#include "tessel/audio/BankFormat.h"
#include "tessel/audio/VorbisDecoder.h"
#include "tessel/core/NativeFiles.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_set>

namespace tessel::audio
{
namespace fmt = bank_format;

namespace
{
// Reads little-endian values from a byte range; any read past the end fails and stays failed.
class Cursor
{
public:
    Cursor(const uint8_t* data, std::size_t size) : data(data), size(size) {}

    bool ok() const { return !failed; }
    bool atEnd() const { return position == size; }

    // Keeps position at or below size, so size - position cannot wrap; a count past the remaining
    // bytes sets failed, and every later take returns null, so callers can make a run of reads and
    // check ok() once.
    const uint8_t* take(std::size_t count)
    {
        if (failed || count > size - position)
        {
            failed = true;
            return nullptr;
        }
        const uint8_t* start = data + position;
        position += count;
        return start;
    }

    // Little-endian: the bytes 0x34 0x12 give 0x1234. A failed take yields 0, so a value read past
    // the end is zero until ok() is checked.
    uint32_t readUnsigned(std::size_t bytes)
    {
        const uint8_t* start = take(bytes);
        uint32_t value = 0;
        for (std::size_t i = 0; start && i < bytes; ++i)
            value |= static_cast<uint32_t>(start[i]) << (8 * i);
        return value;
    }

    uint8_t readU8() { return static_cast<uint8_t>(readUnsigned(1)); }
    uint16_t readU16() { return static_cast<uint16_t>(readUnsigned(2)); }
    uint32_t readU32() { return readUnsigned(4); }

    // memcpy carries the 32 bits into the float unchanged, without a pointer cast.
    float readF32()
    {
        const uint32_t bits = readU32();
        float value = 0.0F;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }

    // A 16-bit length followed by that many bytes, with no terminator; a length over 255 is
    // refused before any bytes are taken.
    bool readName(std::string& name)
    {
        const uint16_t length = readU16();
        if (length > fmt::MAX_NAME_LENGTH)
            return false;
        const uint8_t* start = take(length);
        if (!start)
            return false;
        name.assign(reinterpret_cast<const char*>(start), length);
        return true;
    }

private:
    const uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
    bool failed = false;
};

struct Header
{
    uint32_t fileSize = 0;
    uint32_t eventCount = 0;
    uint32_t eventTableOffset = 0;
    uint32_t eventTableSize = 0;
    uint32_t dataOffset = 0;
    uint32_t dataSize = 0;
    uint32_t checksum = 0;
};

struct AudioRecord
{
    uint8_t codec = 0;
    uint8_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t frameCount = 0;
    uint32_t offset = 0;
    uint32_t size = 0;
};

// NaN and infinities fail whatever the bounds.
bool inRange(float value, float low, float high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// A range [offset, offset + size) inside [0, limit), computed without overflow.
bool fits(uint64_t offset, uint64_t size, uint64_t limit)
{
    // Example: offset 30, size 10, limit 36 gives 30 ≤ 36 but 10 > 6, so it fails; size is
    // compared with the room left, so offset + size is never formed.
    return offset <= limit && size <= limit - offset;
}

// Needs at least HEADER_SIZE bytes, or body wraps; readHeader checks that first. The CRC covers
// only what follows the 36-byte header, so the checksum field is not part of its own input.
uint32_t checksumOf(const std::vector<uint8_t>& bytes)
{
    const auto body = bytes.size() - fmt::HEADER_SIZE;
    return static_cast<uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), bytes.data() + fmt::HEADER_SIZE, static_cast<uInt>(body)));
}

// Each check makes the next valid: length before any read, magic and version before trusting
// fields, fileSize against MAX_FILE_SIZE, then exact length before the CRC over the buffer. A
// buffer longer than fileSize is rejected just as a shorter one is.
Result readHeader(const std::vector<uint8_t>& bytes, Header& header)
{
    if (bytes.size() < fmt::HEADER_SIZE)
        return ERR_FILE_EOF;
    // The cursor spans only the header, all 36 bytes of which are present, so none of these reads
    // can fail.
    Cursor cursor(bytes.data(), fmt::HEADER_SIZE);
    const uint8_t* magic = cursor.take(sizeof(fmt::MAGIC));
    const uint16_t version = cursor.readU16();
    const uint16_t reserved = cursor.readU16();
    if (std::memcmp(magic, fmt::MAGIC, sizeof(fmt::MAGIC)) != 0 || version != fmt::VERSION)
        return ERR_FORMAT;
    header.fileSize = cursor.readU32();
    header.eventCount = cursor.readU32();
    header.eventTableOffset = cursor.readU32();
    header.eventTableSize = cursor.readU32();
    header.dataOffset = cursor.readU32();
    header.dataSize = cursor.readU32();
    header.checksum = cursor.readU32();
    // When both are wrong, the nonzero reserved field decides the result.
    if (reserved != 0 || header.fileSize > fmt::MAX_FILE_SIZE)
        return reserved != 0 ? ERR_FILE_BAD : ERR_FILE_TOO_LARGE;
    if (bytes.size() < header.fileSize)
        return ERR_FILE_EOF;
    if (bytes.size() > header.fileSize)
        return ERR_FILE_BAD;
    if (checksumOf(bytes) != header.checksum)
        return ERR_CHECKSUM;
    return OK;
}

Result checkSections(const Header& header)
{
    // The sums are taken in 64 bits so offsets near 4 GiB cannot wrap.
    const uint64_t tableEnd = uint64_t{header.eventTableOffset} + header.eventTableSize;
    const uint64_t dataEnd = uint64_t{header.dataOffset} + header.dataSize;
    const bool tableInside = header.eventTableOffset >= fmt::HEADER_SIZE &&
                             fits(header.eventTableOffset, header.eventTableSize, header.fileSize);
    const bool dataInside =
        header.dataOffset >= fmt::HEADER_SIZE && fits(header.dataOffset, header.dataSize, header.fileSize);
    // Apart means one section ends at or before the other begins.
    const bool apart = tableEnd <= header.dataOffset || dataEnd <= header.eventTableOffset;
    // Every record is at least 48 bytes, so the count must fit the table: 10 events need 480 bytes
    // or more. This bounds the events.resize in readEvents by the file's real size as well as by
    // MAX_EVENTS.
    const bool countPlausible =
        header.eventCount <= fmt::MAX_EVENTS &&
        uint64_t{header.eventCount} * fmt::MIN_EVENT_RECORD_SIZE <= header.eventTableSize;
    return tableInside && dataInside && apart && countPlausible ? OK : ERR_FILE_BAD;
}

// All seven floats are read before the single ok() check; the name must be nonempty, minimum
// strictly below maximum with the default between them, volumes in [0, 16] and pitches in [1/16,
// 16].
bool readParameter(Cursor& cursor, ParameterDefinition& parameter)
{
    if (!cursor.readName(parameter.name) || parameter.name.empty())
        return false;
    parameter.minimum = cursor.readF32();
    parameter.maximum = cursor.readF32();
    parameter.defaultValue = cursor.readF32();
    parameter.volumeAtMinimum = cursor.readF32();
    parameter.volumeAtMaximum = cursor.readF32();
    parameter.pitchAtMinimum = cursor.readF32();
    parameter.pitchAtMaximum = cursor.readF32();
    const float limit = 1.0e6F;
    return cursor.ok() && inRange(parameter.minimum, -limit, limit) &&
           inRange(parameter.maximum, -limit, limit) && parameter.minimum < parameter.maximum &&
           inRange(parameter.defaultValue, parameter.minimum, parameter.maximum) &&
           inRange(parameter.volumeAtMinimum, 0.0F, fmt::MAX_VOLUME) &&
           inRange(parameter.volumeAtMaximum, 0.0F, fmt::MAX_VOLUME) &&
           inRange(parameter.pitchAtMinimum, fmt::MIN_PITCH, fmt::MAX_PITCH) &&
           inRange(parameter.pitchAtMaximum, fmt::MIN_PITCH, fmt::MAX_PITCH);
}

// reserved must be zero, and codec one of the two known values, which lets decodeAudio treat
// anything that is not PCM16 as Vorbis.
bool readAudioRecord(Cursor& cursor, AudioRecord& audio)
{
    audio.codec = cursor.readU8();
    audio.channels = cursor.readU8();
    const uint16_t reserved = cursor.readU16();
    audio.sampleRate = cursor.readU32();
    audio.frameCount = cursor.readU32();
    audio.offset = cursor.readU32();
    audio.size = cursor.readU32();
    return cursor.ok() && reserved == 0 &&
           (audio.codec == fmt::CODEC_PCM16 || audio.codec == fmt::CODEC_VORBIS) && audio.channels >= 1 &&
           audio.channels <= fmt::MAX_CHANNELS && audio.sampleRate >= fmt::MIN_SAMPLE_RATE &&
           audio.sampleRate <= fmt::MAX_SAMPLE_RATE && audio.frameCount >= 1 &&
           audio.frameCount <= fmt::MAX_FRAMES;
}

// Field order is GUID, name, flags, parameter count, volume, fade-out, parameters, then the audio
// description. Unknown flag bits are refused, and parameterCount is capped at 8 before it sizes
// the vector.
Result readEventRecord(Cursor& cursor, EventData& event, AudioRecord& audio)
{
    const uint8_t* guidBytes = cursor.take(Guid::BYTE_SIZE);
    if (!guidBytes || !cursor.readName(event.name))
        return ERR_FILE_BAD;
    event.guid = Guid::fromBytes(guidBytes);
    const uint8_t flags = cursor.readU8();
    const uint8_t parameterCount = cursor.readU8();
    event.volume = cursor.readF32();
    event.fadeOutSeconds = cursor.readF32();
    if (!cursor.ok() || (flags & ~fmt::KNOWN_FLAGS) != 0 || parameterCount > fmt::MAX_PARAMETERS ||
        !inRange(event.volume, 0.0F, fmt::MAX_VOLUME) ||
        !inRange(event.fadeOutSeconds, 0.0F, fmt::MAX_FADE_SECONDS))
        return ERR_FILE_BAD;
    event.loop = (flags & fmt::FLAG_LOOP) != 0;
    event.parameters.resize(parameterCount);
    for (auto& parameter : event.parameters)
    {
        if (!readParameter(cursor, parameter))
            return ERR_FILE_BAD;
    }
    return readAudioRecord(cursor, audio) ? OK : ERR_FILE_BAD;
}

// Needs data to hold audio.size bytes, which decodeAudio ensures, and size must be exactly frames
// × channels × 2: 100 stereo frames need 400 bytes. Each pair is a little-endian signed 16-bit
// value scaled by 1/32768, so -32768 becomes -1.0 and 32767 just under 1.0.
Result decodePcm16(const uint8_t* data, const AudioRecord& audio, EventData& event)
{
    const uint64_t sampleCount = uint64_t{audio.frameCount} * audio.channels;
    if (audio.size != sampleCount * 2)
        return ERR_FILE_BAD;
    event.samples.resize(sampleCount);
    for (uint64_t i = 0; i < sampleCount; ++i)
    {
        const auto value = static_cast<int16_t>(static_cast<uint16_t>(data[2 * i] | (data[2 * i + 1] << 8)));
        event.samples[i] = static_cast<float>(value) / 32768.0F;
    }
    return OK;
}

Result decodeVorbis(const uint8_t* data, const AudioRecord& audio, EventData& event)
{
    VorbisLayout layout;
    layout.channels = audio.channels;
    layout.sampleRate = audio.sampleRate;
    layout.frameCount = audio.frameCount;
    return VorbisDecoder::decode(data, audio.size, layout, event.samples);
}

// audio.offset counts from the start of the data section; keeping it inside dataSize, with
// checkSections having placed that section inside the file, keeps the pointer range within bytes.
// Empty audio is refused.
Result decodeAudio(const std::vector<uint8_t>& bytes, const Header& header, const AudioRecord& audio,
                   EventData& event)
{
    if (!fits(audio.offset, audio.size, header.dataSize) || audio.size == 0)
        return ERR_FILE_BAD;
    event.channels = audio.channels;
    event.sampleRate = static_cast<int32_t>(audio.sampleRate);
    event.frameCount = audio.frameCount;
    const uint8_t* data = bytes.data() + header.dataOffset + audio.offset;
    return audio.codec == fmt::CODEC_PCM16 ? decodePcm16(data, audio, event)
                                           : decodeVorbis(data, audio, event);
}

Result readEvents(const std::vector<uint8_t>& bytes, const Header& header, std::vector<EventData>& events)
{
    // The cursor covers only the event table, so a record that runs long fails instead of reading
    // into the data section.
    Cursor cursor(bytes.data() + header.eventTableOffset, header.eventTableSize);
    std::unordered_set<Guid, GuidHash> seen;
    events.resize(header.eventCount);
    for (auto& event : events)
    {
        AudioRecord audio;
        Result result = readEventRecord(cursor, event, audio);
        // A GUID seen before fails the bank; the test runs only for a record that read correctly.
        if (result == OK && !seen.insert(event.guid).second)
            result = ERR_FILE_BAD;
        if (result == OK)
            result = decodeAudio(bytes, header, audio, event);
        if (result != OK)
            return result;
    }
    // Bytes the records do not account for mean the counts and sizes disagree.
    return cursor.atEnd() ? OK : ERR_FILE_BAD;
}
} // namespace

// Clearing at the start and again on failure means events holds either the full list or nothing.
Result BankReader::parse(const std::vector<uint8_t>& bytes, std::vector<EventData>& events)
{
    events.clear();
    Header header;
    Result result = readHeader(bytes, header);
    if (result == OK)
        result = checkSections(header);
    if (result == OK)
        result = readEvents(bytes, header, events);
    if (result != OK)
        events.clear();
    return result;
}

Result BankReader::readFile(const std::string& path, std::vector<EventData>& events)
{
    events.clear();
    std::string problem;
    // An empty path fails as not found without trying to open anything.
    std::FILE* file = path.empty() ? nullptr : native::openRegularFile(path, problem);
    if (!file)
        return ERR_FILE_NOT_FOUND;
    // Read in blocks up to one byte past the limit, so an oversized bank is never held whole.
    std::vector<uint8_t> bytes;
    uint8_t block[65536];
    std::size_t count = 0;
    // The loop stops once the buffer grows past MAX_FILE_SIZE, so it holds at most MAX_FILE_SIZE
    // plus one 64 KiB block; a bank of exactly 256 MiB makes one more fread, which returns 0 at
    // end of file.
    while (bytes.size() <= fmt::MAX_FILE_SIZE && (count = std::fread(block, 1, sizeof(block), file)) > 0)
        bytes.insert(bytes.end(), block, block + count);
    // ferror tells a read error apart from end of file, which also makes fread return 0; it is
    // checked before fclose ends the stream.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return ERR_FILE_READ;
    if (bytes.size() > fmt::MAX_FILE_SIZE)
        return ERR_FILE_TOO_LARGE;
    return parse(bytes, events);
}
} // namespace tessel::audio
