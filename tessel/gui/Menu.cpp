/*
 * Starts a menu node enabled and taking input; it adds nothing else.
 */
#include "tessel/gui/Menu.h"

namespace tessel::gui
{
Menu::Menu()
{
    enabled = true;
    inputEnabled = true;
}
} // namespace tessel::gui
