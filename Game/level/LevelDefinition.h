#pragma once

#include <cstdint>
#include <string>

namespace Grimvale
{
// One entry of the level list: the level's number, its file, its two button pictures and the name
// of its music (empty: the default level theme).
class LevelDefinition
{
public:
    LevelDefinition(int32_t initId, std::string initFileName, std::string initIcon,
                    std::string initDisabledIcon, std::string initMusic = std::string())
        : id(initId), fileName(std::move(initFileName)), icon(std::move(initIcon)),
          disabledIcon(std::move(initDisabledIcon)), music(std::move(initMusic))
    {
    }
    virtual ~LevelDefinition() = default;

    int32_t getId() const { return id; }
    const std::string& getFileName() const { return fileName; }
    const std::string& getIcon() const { return icon; }
    const std::string& getDisabledIcon() const { return disabledIcon; }
    const std::string& getMusic() const { return music; }

private:
    const int32_t id;
    const std::string fileName;
    const std::string icon;
    const std::string disabledIcon;
    const std::string music;
};
} // namespace Grimvale
