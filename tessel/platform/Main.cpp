// The process entry: store the arguments, let the game set itself up, then alternate between
// draining the platform's events and running one engine frame until either asks to stop.
#include "tessel/core/Args.h"
#include "tessel/core/Engine.h"
#include "tessel/platform/GameMain.h"
#include "tessel/platform/Platform.h"

#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    tessel::setArgs(std::vector<std::string>(argv, argv + argc));
    gameMain();

    tessel::Engine& engine = tessel::theEngine();
    if (engine.isActive())
    {
        engine.start();
        while (true)
        {
            tessel::Platform* platform = engine.getPlatform();
            if (platform && !platform->pollEvents())
                break;
            if (!engine.run())
                break;
        }
    }
    engine.end();
    return engine.getExitStatus();
}
