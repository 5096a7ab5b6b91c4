#pragma once

#include "tessel/platform/Platform.h"

namespace tessel
{
// The Linux platform. Until the SDL window and renderer exist it runs on the base window,
// input manager and renderer, and quits on SIGINT or SIGTERM.
class PlatformSDL : public Platform
{
public:
    PlatformSDL();

    int32_t getNativeDriver() const override { return DRIVER_EMPTY; }
    std::shared_ptr<Window> createWindow(const Settings& settings) override;
    std::shared_ptr<input::Input> createInput(const Settings& settings) override;
    std::shared_ptr<video::Renderer> createRenderer(const Settings& settings) override;
    bool pollEvents() override;
};
} // namespace tessel
