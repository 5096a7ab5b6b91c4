/*
 * Writes a game scene's state as one object through a key and value writer: the level's id and
 * file, whether it finished, its time, deaths, gems, physics steps and pause, the visible finish
 * lines, the last checkpoint and every player. write opens and closes the object; writeCheckPoint
 * and writePlayers each add one key with its value, so they belong between StartObject and
 * EndObject, as write calls them.
 */
#include "scenes/LevelReport.h"

#include "controllers/RaceController.h"
#include "entities/CheckPoint.h"
#include "entities/Player.h"
#include "scenes/Game.h"
#include "scenes/GameScene.h"
#include "tessel/gui/Label.h"

namespace Grimvale
{
namespace
{
// Any state besides the five named ones is written as "NONE".
const char* stateName(PlayerState state)
{
    switch (state)
    {
    case PlayerState::STAND:
        return "STAND";
    case PlayerState::RUN:
        return "RUN";
    case PlayerState::JUMP:
        return "JUMP";
    case PlayerState::WALL_SLIDE:
        return "WALL_SLIDE";
    case PlayerState::ROCK:
        return "ROCK";
    default:
        return "NONE";
    }
}
} // namespace

void LevelReport::write(tessel::ReportWriter& writer, const GameScene& scene)
{
    const Game& game = *scene.getGame();
    writer.StartObject();
    writer.Key("id");
    writer.Int(game.id);
    writer.Key("file");
    writer.String(game.fileName.c_str());
    writer.Key("finished");
    writer.Bool(scene.isFinished());
    writer.Key("elapsedTime");
    // The scene's float time is widened to double for the writer.
    writer.Double(static_cast<double>(scene.getElapsedTime()));
    writer.Key("deaths");
    writer.Int(scene.getDeathCount());
    writer.Key("gems");
    writer.Int(scene.getGemsCollected());
    writer.Key("gemsTotal");
    writer.Int(scene.getGemTotal());
    writer.Key("physicsSteps");
    // The step count goes out as an unsigned 64-bit number.
    writer.Uint64(scene.getPhysicsStepCount());
    writer.Key("paused");
    writer.Bool(scene.isPaused());
    // What the finish screen shows, top to bottom.
    writer.Key("finishLines");
    writer.StartArray();
    // Hidden lines are skipped, so the array holds only what the finish screen shows.
    for (const auto& line : scene.getFinishLines())
        if (line->isVisible())
            writer.String(line->getText().c_str());
    writer.EndArray();
    writeCheckPoint(writer, scene);
    writePlayers(writer, scene);
    writer.EndObject();
}

void LevelReport::writeCheckPoint(tessel::ReportWriter& writer, const GameScene& scene)
{
    // Where the fallen come back: the last checkpoint reached, or null before the first.
    writer.Key("checkPoint");
    const auto& checkPoint = scene.getCheckPoint();
    if (!checkPoint)
    {
        // The key is always written; before any checkpoint its value is null.
        writer.Null();
        return;
    }
    writer.StartObject();
    writer.Key("x");
    writer.Double(static_cast<double>(checkPoint->getPosition().x));
    writer.Key("y");
    writer.Double(static_cast<double>(checkPoint->getPosition().y));
    writer.EndObject();
}

void LevelReport::writePlayers(tessel::ReportWriter& writer, const GameScene& scene)
{
    writer.Key("players");
    writer.StartArray();
    for (const auto& player : scene.getPlayers())
    {
        writer.StartObject();
        writer.Key("index");
        writer.Int(player->getPlayerIndex());
        // Only runners driven by a race controller get a "machine" key, so player objects differ
        // in their keys.
        if (const auto raced = std::dynamic_pointer_cast<RaceController>(player->getController()))
        {
            writer.Key("machine");
            writer.Int(raced->getMachine());
        }
        writer.Key("alive");
        writer.Bool(player->isAlive());
        writer.Key("state");
        // The state goes out by name, not as a number.
        writer.String(stateName(player->getState()));
        writer.Key("x");
        writer.Double(static_cast<double>(player->getPosition().x));
        writer.Key("y");
        writer.Double(static_cast<double>(player->getPosition().y));
        writer.Key("deaths");
        writer.Int(player->getDeathCount());
        writer.EndObject();
    }
    writer.EndArray();
}
} // namespace Grimvale
