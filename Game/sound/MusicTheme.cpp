#include "sound/MusicTheme.h"

#include <iterator>

namespace
{
struct NamedTheme
{
    const char* name;
    const char* guid;
};

const NamedTheme LEVEL_THEMES[] = {
    {"forest", "{30c6091b-9100-4948-ad9d-e558f9d31f73}"},
    {"caves", "{04c6af62-af1a-42de-bc74-4e7e6fa6963e}"},
    {"finale", "{e9271912-dd3e-4662-bc78-61a364ae97cd}"},
};

tessel::audio::Guid parsed(const char* text)
{
    return tessel::audio::Guid::parse(text).value_or(tessel::audio::Guid());
}
} // namespace

const tessel::audio::Guid& MusicTheme::menu()
{
    static const tessel::audio::Guid guid = parsed("{c06df015-74e1-480f-9350-d67b6a407b25}");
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
    return find(name).value_or(parsed(LEVEL_THEMES[0].guid));
}

std::vector<tessel::audio::Guid> MusicTheme::all()
{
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
