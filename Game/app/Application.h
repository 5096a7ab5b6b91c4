#pragma once

#include "tessel/core/App.h"

namespace Grimvale
{
// The game's application object: sets the game up once the engine runs.
class Application : public tessel::App
{
public:
    void begin() override;
};
} // namespace Grimvale
