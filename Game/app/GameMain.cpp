#include "tessel/platform/GameMain.h"
#include "app/Application.h"
#include "races/RaceDirector.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"

#include <memory>

void gameMain()
{
    tessel::Settings settings;
    settings.size = tessel::Size2(800.0F, 600.0F);
    settings.resizable = true;
    settings.fullscreen = false;
    settings.targetFPS = 60.0F;
    settings.title = "Grimvale";
    settings.resourcePaths = {"Resources"};
    settings.firstPictures = Grimvale::Application::getFirstPictures();
    settings.gameSwitches = Grimvale::Application::getCommandLineSwitches();
    settings.gameOptionalSwitches = Grimvale::RaceDirector::getOptionalSwitches();
    settings.gameFlags = Grimvale::Application::getCommandLineFlags();

    tessel::Engine& engine = tessel::theEngine();
    if (!engine.init(settings))
    {
        // Nothing can be shown without a window and a renderer: say so and stop cleanly. A run
        // refused for its command line has said why already.
        if (engine.getExitStatus() == 0)
            tessel::log("Failed to initialise the engine");
        engine.setExitStatus(tessel::Engine::EXIT_INIT_FAILED);
        engine.exit();
        return;
    }
    engine.setApp(std::make_shared<Grimvale::Application>());
}
