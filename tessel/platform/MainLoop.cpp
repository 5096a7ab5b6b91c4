#include "tessel/platform/MainLoop.h"

#include "tessel/core/Args.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/GameMain.h"
#include "tessel/platform/Platform.h"

#include <utility>

namespace tessel
{
int runMainLoop(std::vector<std::string> arguments)
{
    setArgs(std::move(arguments));
    gameMain();

    Engine& engine = theEngine();
    if (engine.isActive())
    {
        engine.start();
        // The application may stop the run as it begins (a level that cannot be loaded): then
        // no frame is drawn.
        while (engine.isActive())
        {
            Platform* platform = engine.getPlatform();
            if (platform && !platform->pollEvents())
                break;
            if (!engine.run())
                break;
        }
    }
    engine.end();
    return engine.getExitStatus();
}
} // namespace tessel
