// Packs a sound bank from a JSON manifest plus WAV (16-bit PCM) and Ogg Vorbis files.
//
// Manifest:
//   { "events": [ { "guid": "{xxxxxxxx-...}", "name": "jump", "file": "jump.wav",
//                   "loop": false, "volume": 1.0, "fadeOut": 0.1,
//                   "parameters": [ { "name": "Speed", "min": 0, "max": 1, "default": 0,
//                                     "volume": [0.2, 1.0], "pitch": [0.8, 1.25] } ] } ] }
// Only "guid" and "file" are required. Files are found in --input-dir, else beside the manifest.
// The bank is read back through the engine's own reader before it is written, so a bank that
// the game would refuse never leaves this tool.
#include "WavFile.h"

#include "tessel/audio/BankFormat.h"
#include "tessel/audio/BankReader.h"
#include "tessel/audio/BankWriter.h"

#define STB_VORBIS_HEADER_ONLY
#include <rapidjson/document.h>
#include <stb/stb_vorbis.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tessel::audio;

namespace
{
// Reads the whole file; an empty file still returns true with no bytes.
bool readBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// fail reports and returns false, so bool helpers can return it directly; failure wraps it for
// main's exit code 1.
bool fail(const std::string& message)
{
    std::fprintf(stderr, "bankpack: %s\n", message.c_str());
    return false;
}

int failure(const std::string& message)
{
    fail(message);
    return 1;
}

// The suffix test is case-sensitive, so only a lowercase .ogg takes the Vorbis path; every other
// file is read as WAV.
bool hasExtension(const std::string& path, const std::string& extension)
{
    return path.size() >= extension.size() &&
           path.compare(path.size() - extension.size(), extension.size(), extension) == 0;
}

bool loadAudio(const std::string& path, BankEntry& entry)
{
    std::vector<uint8_t> bytes;
    if (!readBytes(path, bytes))
        return fail("cannot read " + path);
    // Ogg files are stored still compressed. stb_vorbis opens them only to read the channel count,
    // the rate and the length in frames, and then the original bytes move into the entry.
    if (hasExtension(path, ".ogg"))
    {
        int error = 0;
        stb_vorbis* vorbis =
            stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr);
        if (!vorbis)
            return fail(path + ": not an Ogg Vorbis stream (stb_vorbis error " + std::to_string(error) + ")");
        const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
        entry.event.channels = info.channels;
        entry.event.sampleRate = static_cast<int32_t>(info.sample_rate);
        entry.frameCount = stb_vorbis_stream_length_in_samples(vorbis);
        stb_vorbis_close(vorbis);
        entry.codec = bank_format::CODEC_VORBIS;
        entry.data = std::move(bytes);
        return true;
    }
    WavFile wav;
    std::string error;
    if (!WavFile::read(bytes, wav, error))
        return fail(path + ": " + error);
    entry.event.channels = wav.channels;
    entry.event.sampleRate = wav.sampleRate;
    // The event fields filled in by readEvent are copied out first, because the entry is then
    // replaced wholesale by the PCM entry built from them.
    const EventData description = entry.event;
    entry = BankWriter::pcm16Entry(description, wav.samples);
    return true;
}

// Missing keys and non-numbers fall back silently; a wrong type is not reported.
float number(const rapidjson::Value& object, const char* key, float fallback)
{
    return object.HasMember(key) && object[key].IsNumber() ? object[key].GetFloat() : fallback;
}

// Only an array of exactly two numbers overwrites the outputs; otherwise the defaults already in
// the ParameterDefinition stay.
void readPair(const rapidjson::Value& object, const char* key, float& atMinimum, float& atMaximum)
{
    if (object.HasMember(key) && object[key].IsArray() && object[key].Size() == 2 &&
        object[key][0].IsNumber() && object[key][1].IsNumber())
    {
        atMinimum = object[key][0].GetFloat();
        atMaximum = object[key][1].GetFloat();
    }
}

bool readEvent(const rapidjson::Value& value, const std::string& inputDir, BankEntry& entry)
{
    // guid and file are the only required fields; everything else has a default.
    if (!value.IsObject() || !value.HasMember("guid") || !value["guid"].IsString() ||
        !value.HasMember("file") || !value["file"].IsString())
        return fail("every event needs \"guid\" and \"file\" strings");
    const auto guid = Guid::parse(value["guid"].GetString());
    if (!guid)
        return fail(std::string("bad GUID ") + value["guid"].GetString());
    entry.event.guid = *guid;
    entry.event.name = value.HasMember("name") && value["name"].IsString() ? value["name"].GetString() : "";
    // Only a JSON true enables looping; a string such as "true" leaves it off.
    entry.event.loop = value.HasMember("loop") && value["loop"].IsBool() && value["loop"].GetBool();
    entry.event.volume = number(value, "volume", 1.0F);
    entry.event.fadeOutSeconds = number(value, "fadeOut", 0.0F);
    if (value.HasMember("parameters") && value["parameters"].IsArray())
    {
        for (const auto& item : value["parameters"].GetArray())
        {
            ParameterDefinition parameter;
            parameter.name =
                item.HasMember("name") && item["name"].IsString() ? item["name"].GetString() : "";
            parameter.minimum = number(item, "min", 0.0F);
            parameter.maximum = number(item, "max", 1.0F);
            // The default value falls back to the parsed minimum, so "min": 0.2 with no "default"
            // gives 0.2.
            parameter.defaultValue = number(item, "default", parameter.minimum);
            readPair(item, "volume", parameter.volumeAtMinimum, parameter.volumeAtMaximum);
            readPair(item, "pitch", parameter.pitchAtMinimum, parameter.pitchAtMaximum);
            entry.event.parameters.push_back(parameter);
        }
    }
    // The file name is joined to the input folder with '/'. The audio is loaded last, after the
    // metadata that the entry must keep.
    return loadAudio(inputDir + "/" + value["file"].GetString(), entry);
}

std::string folderOf(const std::string& path)
{
    // sounds/bank.json gives sounds, and a name with no slash, such as bank.json, gives the
    // current folder.
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}
} // namespace

int main(int argc, char** argv)
{
    // Accepts exactly two positional arguments, optionally followed by --input-dir DIR as the
    // third and fourth.
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--input-dir"))
    {
        std::fprintf(stderr, "usage: bankpack MANIFEST OUTPUT [--input-dir DIR]\n");
        return 2;
    }
    const std::string manifestPath = argv[1];
    const std::string outputPath = argv[2];
    const std::string inputDir = argc == 5 ? argv[4] : folderOf(manifestPath);

    std::vector<uint8_t> text;
    if (!readBytes(manifestPath, text))
        return failure("cannot read " + manifestPath);
    rapidjson::Document manifest;
    manifest.Parse(reinterpret_cast<const char*>(text.data()), text.size());
    // Any parse error or wrong top-level shape is reported with the same message.
    if (manifest.HasParseError() || !manifest.IsObject() || !manifest.HasMember("events") ||
        !manifest["events"].IsArray())
        return failure(manifestPath + ": expected an object with an \"events\" array");

    std::vector<BankEntry> entries;
    for (const auto& value : manifest["events"].GetArray())
    {
        // Entries are built in place; the first bad event stops the run with nothing written.
        entries.emplace_back();
        if (!readEvent(value, inputDir, entries.back()))
            return 1;
    }

    const auto bytes = BankWriter::write(entries);
    std::vector<EventData> check;
    // The packed bytes are parsed by the engine's reader into a throwaway list; only the result
    // code is used.
    const Result result = BankReader::parse(bytes, check);
    if (result != OK)
        return failure(manifestPath + ": the bank would be refused: " + resultText(result));

    // The output is opened only after the check, so an existing file is not truncated by a bank
    // that fails it.
    std::ofstream output(outputPath, std::ios::binary | std::ios::trunc);
    output.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One stream state check covers both a failed open and a failed write.
    if (!output)
        return failure("cannot write " + outputPath);
    return 0;
}
