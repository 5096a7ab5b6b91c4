#pragma once

namespace tessel
{
// The game's application object; `begin` runs once when the engine starts running.
class App
{
public:
    virtual ~App() = default;
    virtual void begin() = 0;
};
} // namespace tessel
