#include "scenes/LevelSetup.h"

#include "level/LevelDefinition.h"
#include "level/LevelManager.h"
#include "level/WorldList.h"
#include "menus/LoadingMenu.h"
#include "physics/Physics.h"
#include "sound/MusicTheme.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/gui/Label.h"
#include "tessel/math/AABB2.h"

#include <string>

namespace Grimvale
{
namespace
{
// Pictures play brings up after the start that the loading screen does not load (its list keeps
// its length: recorded runs count the frames it takes).
const char* const PLAY_PICTURES[] = {"spawn_sparkles.png", "skeleton-hit.png"};
} // namespace

std::shared_ptr<Physics> LevelSetup::createPhysicsWorld()
{
    return std::make_shared<Physics>(
        tessel::Vector2(0.0F, -24.0F),
        tessel::AABB2(tessel::Vector2(-500.0F, -500.0F), tessel::Vector2(500.0F, 500.0F)));
}

std::shared_ptr<tessel::gui::Label> LevelSetup::createStartLabel()
{
    return tessel::gui::Label::create(TEXT_FONT, "Press any key to play", tessel::Vector2(0.5F, 0.5F));
}

tessel::audio::Guid LevelSetup::musicFor(int32_t levelId, const std::string& fileName)
{
    for (const auto& definition : LevelManager::getInstance()->getLevelDefinitions())
        if (definition->getId() == levelId)
            return MusicTheme::forLevel(definition->getMusic());
    // A level beyond the level list plays its world's theme.
    const World* world = WorldList::getInstance()->findWorldOfFile(fileName);
    return MusicTheme::forLevel(world ? world->music : std::string());
}

void LevelSetup::prepareTextures()
{
    // A level started directly skips the loading screen; loaded pictures are not loaded again.
    const auto& cache = tessel::theEngine().getCache();
    if (!cache)
        return;
    for (const std::string& picture : LoadingMenu::getPreloadedPictures())
        cache->preloadTexture(picture);
    for (const char* picture : PLAY_PICTURES)
        cache->preloadTexture(picture);
    cache->warmUpTextures();
}
} // namespace Grimvale
