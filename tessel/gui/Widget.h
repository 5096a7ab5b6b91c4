#pragma once

#include "tessel/scene/Node.h"

namespace tessel::gui
{
// A node that can be enabled or disabled.
class Widget : public scene::Node
{
public:
    virtual void setEnabled(bool isEnabled) { enabled = isEnabled; }
    bool isEnabled() const { return enabled; }

protected:
    bool enabled = true;
};
} // namespace tessel::gui
