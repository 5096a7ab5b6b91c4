#pragma once

#include "tessel/gui/Widget.h"

namespace tessel::gui
{
// The parent of a group of buttons.
class Menu : public Widget
{
public:
    Menu();
};
} // namespace tessel::gui
