#include "sound/SoundEvents.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace
{
// The sound manifests the banks are made from, read as guid -> name.
std::map<std::string, std::string> manifestEvents()
{
    std::map<std::string, std::string> events;
    for (const char* bank : {"sounds.json", "background.json"})
    {
        std::ifstream file(testing_support::testDataFolder() + "/../../tools/soundgen/manifests/" + bank);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        rapidjson::Document document;
        document.Parse(text.c_str());
        EXPECT_TRUE(document.IsObject() && document.HasMember("events")) << bank;
        if (!document.IsObject() || !document.HasMember("events"))
            continue;
        for (const auto& event : document["events"].GetArray())
            events[event["guid"].GetString()] = event["name"].GetString();
    }
    return events;
}
} // namespace

// The game names each event once; the banks must carry every one of them under the same name, and
// the game must know every event the banks carry.
TEST(SoundEventsTest, TheGameAndTheSoundManifestsNameTheSameEvents)
{
    auto manifest = manifestEvents();
    for (const auto& event : Grimvale::SoundEvents::ALL)
    {
        const auto found = manifest.find(event.guid);
        ASSERT_NE(manifest.end(), found) << event.name << " " << event.guid << " is in no manifest";
        EXPECT_EQ(found->second, event.name) << event.guid;
        manifest.erase(found);
    }
    for (const auto& [guid, name] : manifest)
        ADD_FAILURE() << "the manifests' " << name << " " << guid << " is unknown to the game";
}
