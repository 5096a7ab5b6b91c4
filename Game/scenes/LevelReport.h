#pragma once

#include "tessel/harness/Harness.h"

namespace Grimvale
{
class GameScene;

// The run report's "level" object: what the level is, how far it went, what the finish screen
// shows, where the fallen come back and every runner's state.
class LevelReport
{
public:
    static void write(tessel::ReportWriter& writer, const GameScene& scene);

private:
    static void writeCheckPoint(tessel::ReportWriter& writer, const GameScene& scene);
    static void writePlayers(tessel::ReportWriter& writer, const GameScene& scene);
};
} // namespace Grimvale
