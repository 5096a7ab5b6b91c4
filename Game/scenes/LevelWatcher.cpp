/*
 * Polls one level file from the engine's update loop and starts the level again from it when the
 * file's stamp of kind, size and write time changes. The constructor takes the first stamp, so the
 * file as it stands does not trigger a restart, and registers an update callback capturing this,
 * which the destructor removes. Each change is checked and then built into a new game scene; a
 * failure at either step counts in refusals and leaves the running scene, while a success counts
 * in restarts and replaces it.
 */
#include "scenes/LevelWatcher.h"

#include "level/LevelFolder.h"
#include "scenes/GameScene.h"
#include "scenes/MyLevelGame.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/SceneManager.h"

#include <filesystem>
#include <system_error>

namespace Grimvale
{
LevelWatcher::LevelWatcher(std::string levelPath) : path(std::move(levelPath)), seen(stampNow())
{
    updateCallback = std::make_shared<tessel::UpdateCallback>();
    updateCallback->callback = [this](float delta) { update(delta); };
    tessel::theEngine().addUpdateCallback(updateCallback);
    tessel::log("Watching %s: the level starts again whenever the file changes", path.c_str());
}

LevelWatcher::~LevelWatcher()
{
    tessel::theEngine().removeUpdateCallback(updateCallback);
}

LevelWatcher::Stamp LevelWatcher::stampNow() const
{
    Stamp stamp;
    std::error_code error;
    const auto where = std::filesystem::u8path(path);
    stamp.regular = std::filesystem::is_regular_file(where, error);
    // A missing or non-regular file yields a stamp with only regular false, so deleting the file
    // is a change too, which the check then handles.
    if (!stamp.regular)
        return stamp;
    stamp.size = std::filesystem::file_size(where, error);
    const auto changed = std::filesystem::last_write_time(where, error);
    // A write time that cannot be read is stamped as 0.
    stamp.changed = error ? 0 : static_cast<int64_t>(changed.time_since_epoch().count());
    return stamp;
}

void LevelWatcher::update(float delta)
{
    sinceLastPoll += delta;
    if (sinceLastPoll < POLL_INTERVAL)
        return;
    // Reset to zero, not reduced by the interval, so leftover time is dropped and polls are at
    // least POLL_INTERVAL apart.
    sinceLastPoll = 0.0F;
    poll();
}

void LevelWatcher::poll()
{
    const Stamp now = stampNow();
    if (now == seen)
        return;
    // Recorded before the check, so a refused version is not tried again until the file changes
    // once more.
    seen = now;
    const std::string problem = LevelFolder::check(path);
    if (!problem.empty())
    {
        ++refusals;
        tessel::log("%s changed but cannot be played (%s); what runs goes on until the next change",
                    path.c_str(), problem.c_str());
        return;
    }
    restart();
}

void LevelWatcher::restart()
{
    const auto scene = GameScene::create(std::make_shared<MyLevelGame>(path));
    if (!scene || !scene->hasLevel())
    {
        ++refusals;
        tessel::log("%s changed but could not be built; what runs goes on until the next change",
                    path.c_str());
        return;
    }
    ++restarts;
    tessel::log("%s changed: the level starts again", path.c_str());
    // The new scene goes in only after it has been built and found to hold a level.
    tessel::theEngine().getSceneManager()->setScene(scene);
}
} // namespace Grimvale
