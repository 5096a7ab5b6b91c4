/*
 * Shows a background and a "Loading..." caption, then registers an engine update callback that
 * preloads one picture into the engine cache on each update. Once every name in the list has been
 * tried, the callback unregisters itself and the game scene (or the level menu, as
 * GameScene::createOrLevelMenu chooses) replaces this screen. The callback reaches the menu
 * through a weak pointer, so the engine's callback list does not keep the screen alive, and the
 * destructor unregisters it if the screen goes first. The picture list is built once: a
 * hand-written list merged with every level object kind's pictures, sorted and without duplicates.
 */
#include "menus/LoadingMenu.h"

#include "entities/ObjectKinds.h"
#include "level/FileNameOrder.h"
#include "menus/MenuLayer.h"
#include "scenes/GameScene.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/Label.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/Sprite.h"

#include <algorithm>

namespace Grimvale
{
namespace
{
// The given pictures and those of every kind of level object, each once, in file-name order.
std::vector<std::string> withObjectPictures(std::vector<std::string> pictures)
{
    // Object kinds may name pictures that are already in the hand-written list, so duplicates are
    // possible here.
    for (const std::string& picture : ObjectKinds::pictures())
        pictures.push_back(picture);
    // Sorting must come first: std::unique only drops neighbouring duplicates, and equal names
    // always end up next to each other in the sorted order.
    std::sort(pictures.begin(), pictures.end(), FileNameOrder());
    // std::unique only moves the survivors to the front, so the leftover tail still has to be
    // erased.
    pictures.erase(std::unique(pictures.begin(), pictures.end()), pictures.end());
    return pictures;
}
} // namespace

// Creates the menu with make_shared before init, because init calls shared_from_this; returns null
// if init fails.
std::shared_ptr<LoadingMenu> LoadingMenu::create(const std::shared_ptr<Game>& game)
{
    auto menu = std::make_shared<LoadingMenu>();
    if (!menu->init(game))
        return nullptr;
    return menu;
}

// Stops the engine from calling a callback whose menu is gone. While the destructor runs, the weak
// pointer already fails to lock, so such a call would do nothing anyway.
LoadingMenu::~LoadingMenu()
{
    if (updateCallback)
        tessel::theEngine().removeUpdateCallback(updateCallback);
}

// Keeps the game for the scene that is made once loading ends. The caption and background are
// optional: a missing file or font only leaves them out.
bool LoadingMenu::init(const std::shared_ptr<Game>& newGame)
{
    game = newGame;

    const auto layer = addMenuLayer(*this);
    if (const auto background = tessel::scene::Sprite::createFromFile("level_menu.png"))
        layer->addChild(background);
    if (const auto label = tessel::gui::Label::create(MENU_FONT, "Loading...", tessel::Vector2(0.5F, 0.5F)))
    {
        label->setColor(MENU_TEXT_COLOR);
        layer->addChild(label);
    }

    // The engine holds the callback through this shared pointer. The menu keeps it as well, so it
    // can remove the same object later.
    updateCallback = std::make_shared<tessel::UpdateCallback>();
    // A weak pointer, not a shared one: the menu owns the callback, so a strong capture would make
    // a cycle that keeps both alive.
    const std::weak_ptr<LoadingMenu> self = std::static_pointer_cast<LoadingMenu>(shared_from_this());
    updateCallback->callback = [self](float /*delta*/)
    {
        // Held for the step: replacing the current scene may release the last other reference.
        if (const auto menu = self.lock())
            menu->loadStep();
    };
    // From the next engine update on, loadStep runs once per update until it removes the callback.
    tessel::theEngine().addUpdateCallback(updateCallback);

    // A copy of the shared static list; loadedCount indexes into it.
    fileNames = getPreloadedPictures();
    return true;
}

// Each call either preloads the next picture or, once all are done, moves on. With 90 names, calls
// 1 to 90 load one picture each and call 91 shows the game scene.
void LoadingMenu::loadStep()
{
    if (loadedCount < fileNames.size())
    {
        // A picture that fails still counts: the game scene comes after the same number of frames.
        tessel::theEngine().getCache()->preloadTexture(fileNames[loadedCount]);
        ++loadedCount;
        return;
    }
    // Exactly one game scene, however often the step still runs before this menu is released.
    if (gameSceneMade)
        return;
    gameSceneMade = true;
    // The callback is removed before show, so the scene change does not run with this callback
    // still registered.
    tessel::theEngine().removeUpdateCallback(updateCallback);
    show(GameScene::createOrLevelMenu(game));
}

// Function-local statics: built on the first call only, with thread-safe initialisation under
// C++11. Every later call returns the same vector.
const std::vector<std::string>& LoadingMenu::getPreloadedPictures()
{
    // The pictures outside the kinds of level object, which bring their own: the solids and the
    // scenery, the runners, the enemies and the effects.
    static const std::vector<std::string> pictures = {"back-grass01.png",
                                                      "back-grass02.png",
                                                      "back-stone01.png",
                                                      "back-stone02.png",
                                                      "bg-bush01.png",
                                                      "bg-bush02.png",
                                                      "bg-bush03.png",
                                                      "bg-cliff01.png",
                                                      "bg-forest01.png",
                                                      "bg-forest02.png",
                                                      "bg-forest03.png",
                                                      "bg-forest04.png",
                                                      "bg-forest05.png",
                                                      "bg-forest06.png",
                                                      "bg-forest07.png",
                                                      "bg-forest08.png",
                                                      "bg-lapotne01.png",
                                                      "bg-lapotne02.png",
                                                      "bg-lapotne03.png",
                                                      "bg-lapotne04.png",
                                                      "bg-lapotne05.png",
                                                      "bg-lapotne06.png",
                                                      "bg-lapotne07.png",
                                                      "bg-tile-black.png",
                                                      "blood.png",
                                                      "box.png",
                                                      "collision_green.png",
                                                      "collision.png",
                                                      "destroyable-state1.png",
                                                      "destroyable-state2.png",
                                                      "destroyable-state3.png",
                                                      "door-anim.png",
                                                      "door.png",
                                                      "dust.png",
                                                      "eye-hit.png",
                                                      "eye.png",
                                                      "finish_sparkles.png",
                                                      "fire-sparkles.png",
                                                      "fire.png",
                                                      "grassless02.png",
                                                      "grassless03.png",
                                                      "grassless10.png",
                                                      "grassless13.png",
                                                      "jump_green.png",
                                                      "jump.png",
                                                      "land_dust.png",
                                                      "light01.png",
                                                      "overlay-forest01.png",
                                                      "overlay01.png",
                                                      "overlay02.png",
                                                      "overlay03.png",
                                                      "overlay04.png",
                                                      "ritual-place.png",
                                                      "rock_green.png",
                                                      "rock.png",
                                                      "rock01.png",
                                                      "rock02.png",
                                                      "rock03.png",
                                                      "rock3x3.png",
                                                      "rock04.png",
                                                      "rock05.png",
                                                      "rock06.png",
                                                      "rock07.png",
                                                      "rock08.png",
                                                      "rock09.png",
                                                      "rock10.png",
                                                      "rock11.png",
                                                      "rock12.png",
                                                      "rock13.png",
                                                      "run_green.png",
                                                      "run.png",
                                                      "sand-melt.png",
                                                      "sand.png",
                                                      "skeleton-idle.png",
                                                      "skeleton.png",
                                                      "sparkles.png",
                                                      "stand_green.png",
                                                      "stand.png",
                                                      "sticky.png",
                                                      "torch.png",
                                                      "wallslide_green.png",
                                                      "wallslide.png",
                                                      "witch-hit.png",
                                                      "witch.png"};
    // Built from the list above on the first call. getFileNames and init both see this one merged,
    // sorted list.
    static const std::vector<std::string> preloaded = withObjectPictures(pictures);
    return preloaded;
}
} // namespace Grimvale
