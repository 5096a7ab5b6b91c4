/*
 * Maps level theme names to music GUIDs parsed from the sound event strings; an unknown name falls
 * back to the first theme. The menu GUID is parsed once and cached. The file also lists every
 * GUID, menu first, and the theme names joined by commas.
 */
#include "sound/MusicTheme.h"

#include "sound/SoundEvents.h"

#include <iterator>

namespace
{
struct NamedTheme
{
    const char* name;
    const char* guid;
};

const NamedTheme LEVEL_THEMES[] = {
    {"forest", Grimvale::SoundEvents::FOREST_MUSIC},
    {"caves", Grimvale::SoundEvents::CAVES_MUSIC},
    {"finale", Grimvale::SoundEvents::FINALE_MUSIC},
    {"peaks", Grimvale::SoundEvents::PEAKS_MUSIC},
};

tessel::audio::Guid parsed(const char* text)
{
    // A string that does not parse gives a default-constructed Guid rather than an error.
    return tessel::audio::Guid::parse(text).value_or(tessel::audio::Guid());
}
} // namespace

const tessel::audio::Guid& MusicTheme::menu()
{
    // As a function-local static, it is parsed on the first call and the same reference is
    // returned after that.
    static const tessel::audio::Guid guid = parsed(Grimvale::SoundEvents::MENU_MUSIC);
    return guid;
}

std::optional<tessel::audio::Guid> MusicTheme::find(const std::string& name)
{
    for (const auto& theme : LEVEL_THEMES)
        if (name == theme.name)
            return parsed(theme.guid);
    return std::nullopt;
}

tessel::audio::Guid MusicTheme::forLevel(const std::string& name)
{
    // An unknown name gets the table's first entry, forest.
    return find(name).value_or(parsed(LEVEL_THEMES[0].guid));
}

std::vector<tessel::audio::Guid> MusicTheme::all()
{
    // The menu comes first, then the four level themes in table order: five GUIDs in all.
    std::vector<tessel::audio::Guid> guids{menu()};
    for (const auto& theme : LEVEL_THEMES)
        guids.push_back(parsed(theme.guid));
    return guids;
}

std::string MusicTheme::listNames()
{
    std::string names;
    for (std::size_t i = 0; i < std::size(LEVEL_THEMES); ++i)
        names += (i > 0 ? ", " : "") + std::string(LEVEL_THEMES[i].name);
    return names;
}
