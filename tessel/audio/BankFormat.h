#pragma once

#include <cstddef>
#include <cstdint>

// The layout of a bank file; docs/bank-format.md describes it in full. All integers and floats
// are little-endian.
namespace tessel::audio::bank_format
{
constexpr char MAGIC[4] = {'T', 'B', 'N', 'K'};
constexpr uint16_t VERSION = 1;

// magic, version, reserved, fileSize, eventCount, eventTableOffset, eventTableSize, dataOffset,
// dataSize, checksum (CRC-32 of every byte after the header).
constexpr std::size_t HEADER_SIZE = 36;

constexpr uint8_t FLAG_LOOP = 1;
constexpr uint8_t KNOWN_FLAGS = FLAG_LOOP;

constexpr uint8_t CODEC_PCM16 = 0;
constexpr uint8_t CODEC_VORBIS = 1;

// Limits that keep a hostile or broken bank from making us allocate or loop without bound.
constexpr uint32_t MAX_FILE_SIZE = 256U * 1024U * 1024U;
constexpr uint32_t MAX_EVENTS = 4096;
constexpr uint32_t MAX_NAME_LENGTH = 255;
constexpr uint32_t MAX_PARAMETERS = 8;
constexpr uint32_t MIN_SAMPLE_RATE = 8000;
constexpr uint32_t MAX_SAMPLE_RATE = 192000;
constexpr uint32_t MAX_CHANNELS = 2;
constexpr uint32_t MAX_FRAMES = 48000U * 60U * 10U;
constexpr float MAX_VOLUME = 16.0F;
constexpr float MAX_FADE_SECONDS = 600.0F;
constexpr float MIN_PITCH = 1.0F / 16.0F;
constexpr float MAX_PITCH = 16.0F;

// The fixed part of an event record: GUID, name length, flags, parameter count, volume, fade-out,
// audio description (codec, channels, reserved, sample rate, frames, data offset, data size).
constexpr std::size_t MIN_EVENT_RECORD_SIZE = 16 + 2 + 1 + 1 + 4 + 4 + 1 + 1 + 2 + 4 + 4 + 4 + 4;
} // namespace tessel::audio::bank_format
