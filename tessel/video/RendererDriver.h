#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessel
{
// Renderer drivers by number (Settings::driver, Renderer::getDriver).
constexpr int32_t DRIVER_EMPTY = 0;
constexpr int32_t DRIVER_OPENGL = 1;
constexpr int32_t DRIVER_D3D11 = 2;

namespace video
{
class Renderer;

// The back ends' factories, each defined beside its renderer and compiled only into the builds of
// its platform.
std::shared_ptr<Renderer> makeRendererGL();
std::shared_ptr<Renderer> makeRendererD3D11();

// A row of the table of renderer drivers, the one place a driver is named: the command line takes
// its name (--renderer), the harness asks whether it draws (screenshots), and the engine's start
// checks that this build has it and makes its renderer.
struct RendererDriver
{
    using Factory = std::shared_ptr<Renderer> (*)();

    int32_t number;
    const char* name;     // what --renderer takes
    const char* platform; // the platform (TESSEL_PLATFORM) whose builds have it; "" for every build
    bool draws;           // draws into the platform's window; otherwise no window opens, nothing draws
    Factory make;         // none in the builds of other platforms

    bool isAvailable() const { return make != nullptr; }

    // Every driver, in the order of their numbers.
    static const std::vector<RendererDriver>& all();
    // The driver of that name, or none.
    static const RendererDriver* named(const std::string& name);
    // The driver a run uses when --renderer names none: the first one of this build that draws.
    static const RendererDriver& standard();
    // The names of every driver (or of this build's only), in the table's order, joined by ", ".
    static std::string listNames(bool availableOnly);
};
} // namespace video
} // namespace tessel
