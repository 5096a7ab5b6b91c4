// objectkinds --out DIR
// Writes DIR/object_kinds.json, the game's kinds of level object as the level kit (tools/levelgen)
// reads them: each kind's name, the "type" its definitions give and the pictures it shows.
// Exit status: 0 written, 1 the file could not be written, 2 wrong usage.

#include "entities/ObjectKinds.h"
#include "tessel/core/DataFile.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <string>

namespace
{
constexpr int EXIT_WRITTEN = 0;
constexpr int EXIT_NOT_WRITTEN = 1;
constexpr int EXIT_USAGE = 2;
constexpr const char* FILE_NAME = "object_kinds.json";

// One kind per line, so a change shows as the lines of the kinds it touches.
std::string kindLine(const Grimvale::ObjectKind& kind)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("name");
    writer.String(kind.name.c_str());
    writer.Key("type");
    writer.Int(kind.type);
    writer.Key("pictures");
    writer.StartArray();
    for (const std::string& picture : kind.pictures)
        writer.String(picture.c_str());
    writer.EndArray();
    writer.EndObject();
    return buffer.GetString();
}

std::string kindsFile()
{
    std::string text = "{\"kinds\": [\n";
    const auto& kinds = Grimvale::ObjectKinds::all();
    for (std::size_t i = 0; i < kinds.size(); ++i)
        text += "  " + kindLine(kinds[i]) + (i + 1 < kinds.size() ? ",\n" : "\n");
    return text + "]}\n";
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::string(argv[1]) != "--out")
    {
        std::fprintf(stderr, "usage: objectkinds --out DIR\n");
        return EXIT_USAGE;
    }
    const std::string path = std::string(argv[2]) + "/" + FILE_NAME;
    std::string reason;
    if (!tessel::writeWholeFile(path, kindsFile(), &reason))
    {
        std::fprintf(stderr, "objectkinds: cannot write %s: %s\n", path.c_str(), reason.c_str());
        return EXIT_NOT_WRITTEN;
    }
    return EXIT_WRITTEN;
}
