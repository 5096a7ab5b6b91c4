#pragma once

#include "tessel/audio/Guid.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tessel::gui
{
class Label;
}

namespace Grimvale
{
class Physics;

// The parts a game scene builds its level from, made as every level makes them: the physics
// world, the start line, the level's theme, and every picture play may show loaded and drawn once
// before the first frame.
class LevelSetup
{
public:
    static constexpr const char* TEXT_FONT = "font.fnt";

    // Gravity (0, -24) units per second squared in a world from (-500, -500) to (500, 500).
    static std::shared_ptr<Physics> createPhysicsWorld();
    // "Press any key to play" in the middle of the screen.
    static std::shared_ptr<tessel::gui::Label> createStartLabel();
    // The level's theme as the level list names it; a level not in the list plays the theme the
    // world list gives its file's world, and the default one when that names none.
    static tessel::audio::Guid musicFor(int32_t levelId, const std::string& fileName);
    // Every picture the level may show, loaded and drawn once before its first frame.
    static void prepareTextures();
};
} // namespace Grimvale
