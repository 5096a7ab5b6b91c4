#pragma once

#include "tessel/audio/Guid.h"

#include <optional>
#include <string>
#include <vector>

// The game's music by name. The level list names a level's theme ("music": "caves"); a level
// without one plays the first level theme, "forest".
//   forest  the first level music: D minor, slow, night wind (levels 1, 2, 5, 6)
//   caves   C minor, quicker and darker, dripping water (levels 3 and 4)
//   finale  E minor, driving and tense, for the castle (level 7)
//   peaks   A minor, open and airy with a high wind, for the windswept peaks (world 2)
// The menus share a theme of their own.
class MusicTheme
{
public:
    static constexpr const char* DEFAULT_LEVEL_THEME = "forest";

    static const tessel::audio::Guid& menu();
    // The level theme of that name; nothing for a name not known.
    static std::optional<tessel::audio::Guid> find(const std::string& name);
    // The level theme of that name; the default one for an empty or unknown name.
    static tessel::audio::Guid forLevel(const std::string& name);
    // Every music event, the menu's and the levels', so the sound system can give them the
    // music volume.
    static std::vector<tessel::audio::Guid> all();
    // Every level theme's name, for messages: "forest, caves, finale".
    static std::string listNames();
};
