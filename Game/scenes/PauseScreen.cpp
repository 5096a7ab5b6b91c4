#include "scenes/PauseScreen.h"

#include "scenes/LevelSetup.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/Label.h"
#include "tessel/harness/RunOptions.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/Sprite.h"
#include "tessel/video/Renderer.h"

#include <algorithm>

namespace Grimvale
{
namespace
{
// A dark picture stretched over the whole window, half see-through, under its word.
const char* const SHADE_PICTURE = "bg-tile-black.png";
constexpr float SHADE_OPACITY = 0.6F;
// In front of everything else on the UI layer (lower z draws later), the word in front of the shade.
constexpr float SHADE_Z = -1.0F;
constexpr float LABEL_Z = -2.0F;

// Recorded and scripted runs must play the same whatever happens to the window around them.
bool ignoresFocus()
{
    const auto& options = tessel::theEngine().getRunOptions();
    return options.fixedStep || !options.replay.empty();
}
} // namespace

void PauseScreen::pause(tessel::scene::Layer& uiLayer, bool byFocusLoss)
{
    if (paused)
        return;
    paused = true;
    pausedByFocusLoss = byFocusLoss;
    makeScreen(uiLayer);
    if (shade)
        shade->setVisible(true);
    if (label)
        label->setVisible(true);
    fit(uiLayer);
}

void PauseScreen::makeScreen(tessel::scene::Layer& uiLayer)
{
    // Made on the first pause only, so that runs that never pause draw exactly as before.
    if (!shade)
    {
        shade = tessel::scene::Sprite::createFromFile(SHADE_PICTURE, false);
        if (shade)
        {
            shade->setOpacity(SHADE_OPACITY);
            shade->setZ(SHADE_Z);
            uiLayer.addChild(shade);
        }
        else
        {
            tessel::log("Failed to load the pause shade %s", SHADE_PICTURE);
        }
    }
    if (!label)
    {
        label = tessel::gui::Label::create(LevelSetup::TEXT_FONT, "Paused", tessel::Vector2(0.5F, 0.5F));
        if (label)
        {
            label->setZ(LABEL_Z);
            uiLayer.addChild(label);
        }
    }
}

void PauseScreen::resume()
{
    paused = false;
    pausedByFocusLoss = false;
    if (shade)
        shade->setVisible(false);
    if (label)
        label->setVisible(false);
}

void PauseScreen::fit(const tessel::scene::Layer& uiLayer)
{
    const auto& renderer = tessel::theEngine().getRenderer();
    if (!shade || !renderer)
        return;
    const tessel::Size2 windowSize = renderer->getSize();
    const tessel::Vector2 contentScale = uiLayer.getCamera()->getContentScale();
    const tessel::Size2 pictureSize = shade->getSize();
    if (contentScale.x <= 0.0F || contentScale.y <= 0.0F || pictureSize.width <= 0.0F ||
        pictureSize.height <= 0.0F)
        return;
    // The layer is centred on the window; a unit of bleed hides rounding at the edges.
    const float width = windowSize.width / contentScale.x + 2.0F;
    const float height = windowSize.height / contentScale.y + 2.0F;
    shade->setPosition(tessel::Vector2());
    shade->setScale(tessel::Vector2(width / pictureSize.width, height / pictureSize.height));
}

void PauseScreen::followFocus(const tessel::WindowEvent& event, tessel::scene::Layer& uiLayer)
{
    if (ignoresFocus())
        return;
    if (event.type == tessel::WINDOW_FOCUS_LOST)
        pause(uiLayer, true);
    else if (event.type == tessel::WINDOW_FOCUS_GAINED && paused && pausedByFocusLoss)
        resume();
}

bool PauseScreen::takePress(int64_t input)
{
    if (!paused)
        return false;
    if (std::find(pressesTaken.begin(), pressesTaken.end(), input) == pressesTaken.end())
        pressesTaken.push_back(input);
    return true;
}

bool PauseScreen::takeRelease(int64_t input)
{
    const auto found = std::find(pressesTaken.begin(), pressesTaken.end(), input);
    if (found == pressesTaken.end())
        return false;
    pressesTaken.erase(found);
    return true;
}
} // namespace Grimvale
