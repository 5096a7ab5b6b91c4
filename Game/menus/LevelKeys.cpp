/*
 * Maps the level keys to level numbers, builds a menu-mode game for that level's file and, on a
 * key press, hands it to the loading menu as the next scene.
 */
#include "menus/LevelKeys.h"

#include "menus/LoadingMenu.h"
#include "scenes/Game.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/SceneManager.h"

#include <cstdio>

namespace Grimvale
{
namespace
{
// 0 stands for no level; space and 1 both give level 1.
int32_t levelOfKey(tessel::KeyboardKey key)
{
    using tessel::KeyboardKey;
    switch (key)
    {
    case KeyboardKey::SPACE:
    case KeyboardKey::KEY_1:
        return 1;
    case KeyboardKey::KEY_2:
        return 2;
    case KeyboardKey::KEY_3:
        return 3;
    case KeyboardKey::KEY_4:
        return 4;
    case KeyboardKey::KEY_5:
        return 5;
    case KeyboardKey::KEY_6:
        return 6;
    case KeyboardKey::KEY_7:
        return 7;
    default:
        return 0;
    }
}
} // namespace

std::shared_ptr<Game> gameForLevelKey(tessel::KeyboardKey key)
{
    const int32_t level = levelOfKey(key);
    if (level == 0)
        return nullptr;
    char fileName[16];
    // Level 3 gives "003.lvl"; the longest, "007.lvl", fits the buffer with room to spare.
    std::snprintf(fileName, sizeof(fileName), "%03d.lvl", static_cast<int>(level));
    return std::make_shared<Game>(level, fileName, Game::MENU_MODE);
}

bool onLevelKey(const std::shared_ptr<tessel::KeyboardEvent>& event, const tessel::Sender& /*sender*/)
{
    // Releases and repeats are ignored, so holding a digit loads the level once; every case
    // returns true.
    if (!event || event->type != tessel::KEY_PRESSED)
        return true;
    if (const auto game = gameForLevelKey(event->key))
        tessel::theEngine().getSceneManager()->setScene(LoadingMenu::create(game));
    return true;
}
} // namespace Grimvale
