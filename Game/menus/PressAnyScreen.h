#pragma once

#include "menus/MenuScreen.h"

namespace Grimvale
{
// A screen that any key, pad button, click or tap leads on from (the back press keeps its own
// way through `goBack`).
class PressAnyScreen : public MenuScreen
{
protected:
    virtual void onAnyPress() = 0;

private:
    void handleKey(const std::shared_ptr<tessel::KeyboardEvent>& event) final;
    void handleGamepad(const std::shared_ptr<tessel::GamepadEvent>& event) final;
    void handleMouse(const std::shared_ptr<tessel::MouseEvent>& event) final;
    void handleTouch(const std::shared_ptr<tessel::TouchEvent>& event) final;
};
} // namespace Grimvale
