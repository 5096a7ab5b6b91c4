#pragma once

#include "tessel/events/EventHandler.h"

#include <memory>

namespace Grimvale
{
class Game;

// The digit keys (and space for the first level) start a level from either menu, locked or
// not, through the loading menu.
std::shared_ptr<Game> gameForLevelKey(tessel::KeyboardKey key);
bool onLevelKey(const std::shared_ptr<tessel::KeyboardEvent>& event, const tessel::Sender& sender);
} // namespace Grimvale
