#include "tessel/engine/Engine.h"

#include "tessel/core/Args.h"
#include "tessel/core/Clock.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/core/NativeProcess.h"
#include "tessel/core/Random.h"
#include "tessel/engine/App.h"
#include "tessel/engine/Cache.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/harness/Harness.h"
#include "tessel/harness/RunOptions.h"
#include "tessel/input/Input.h"
#include "tessel/platform/Platform.h"
#include "tessel/platform/Settings.h"
#include "tessel/scene/Scene.h"
#include "tessel/scene/SceneManager.h"
#include "tessel/video/Renderer.h"
#include "tessel/video/RendererDriver.h"
#include "tessel/window/Window.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace tessel
{
Engine& theEngine()
{
    static Engine engine;
    return engine;
}

Engine::Engine() : runOptions(std::make_unique<RunOptions>()), harness(std::make_unique<Harness>()) {}
Engine::~Engine()
{
    // The process can end without end(): Xlib, for one, calls exit() when the display goes away.
    // The scene and the application go first then too, while the services their destructors
    // reach (input, events, update callbacks) still exist.
    if (sceneManager)
        sceneManager->setScene(nullptr);
    app.reset();
}

bool Engine::init(Settings& settings)
{
    // A new run: an earlier exit or frame count (tests start several runs in one process) is gone.
    active = true;
    frameCount = 0;
    *runOptions = RunOptions::parse(getArgs(), settings.gameSwitches, settings.gameOptionalSwitches,
                                    settings.gameFlags);
    const auto refuse = [this]
    {
        setExitStatus(EXIT_BAD_INPUT);
        active = false;
        return false;
    };
    // A command line or replay the run does not understand stops it before anything opens.
    if (!runOptions->error.empty())
    {
        log("%s; the run stops with exit status %d", runOptions->error.c_str(), EXIT_BAD_INPUT);
        return refuse();
    }
    if (!harness->prepare(*runOptions))
        return refuse();
    if (runOptions->seed)
        seedRandom(*runOptions->seed);
    if (runOptions->fullscreen)
        settings.fullscreen = true;

    native::keepFreedMemoryForReuse();
    if (!platform)
        platform = Platform::create();
    const video::RendererDriver* driver = runOptions->renderer.empty()
                                              ? &video::RendererDriver::standard()
                                              : video::RendererDriver::named(runOptions->renderer);
    if (!driver || !driver->isAvailable())
    {
        log("--renderer %s is not available on this platform, which has %s (%s comes with the %s builds); "
            "the run stops with exit status %d",
            runOptions->renderer.c_str(), video::RendererDriver::listNames(true).c_str(),
            runOptions->renderer.c_str(), driver ? driver->platform : "other", EXIT_BAD_INPUT);
        return refuse();
    }
    platform->prepare(runOptions->headless);

    targetFPS = settings.targetFPS;
    settings.driver = driver->number;
    // A driver that draws nothing opens no window and reads no device.
    const bool native = driver->draws;

    fileSystem = std::make_shared<FileSystem>();
    for (const std::string& path : settings.resourcePaths)
        fileSystem->addResourcePath(path);
    cache = std::make_shared<Cache>();
    // Decoding the first pictures goes on while the window and renderer are made.
    if (native)
        cache->prefetchTextures(settings.firstPictures);
    window = native ? platform->createWindow(settings)
                    : std::make_shared<Window>(settings.size, settings.resizable, settings.fullscreen,
                                               settings.title);
    eventDispatcher = std::make_shared<EventDispatcher>();
    sceneManager = std::make_shared<scene::SceneManager>();
    input = native ? platform->createInput(settings) : std::make_shared<input::Input>();
    renderer = driver->make();
    if (renderer)
        renderer->setVsyncAllowed(!runOptions->fixedStep && !runOptions->noVsync);

    if (!window || !input || !renderer || !window->init())
        return false;
    harness->watchRenderer(*renderer);

    previousFrameTime = nowMicroseconds();
    return true;
}

std::shared_ptr<audio::Output> Engine::getAudioOutput() const
{
    return harness->getAudioOutput();
}

void Engine::setApp(const std::shared_ptr<App>& newApp)
{
    app = newApp;
    if (running && app)
        app->begin();
}

void Engine::start()
{
    running = true;
    if (app)
        app->begin();
}

float Engine::measureFrameTime()
{
    const uint64_t now = nowMicroseconds();
    const float delta = static_cast<float>(static_cast<double>(now - previousFrameTime)) / 1000000.0F;
    previousFrameTime = now;
    return runOptions->fixedStep ? FIXED_FRAME_TIME : delta;
}

bool Engine::run()
{
    const float delta = measureFrameTime();
    currentFPS = 1.0F / delta;
    const uint64_t workStart = nowMicroseconds();

    ++frameCount;
    frameHeld = false;
    harness->beginFrame(frameCount);
    if (input)
        input->update();
    if (eventDispatcher)
        eventDispatcher->dispatchEvents();
    runUpdateCallbacks(delta);
    if (frameHeld)
        return presentHeldFrame();
    heldSince = 0;
    harness->mixAudio(delta);
    drawScene();

    if (runOptions->frames && frameCount >= *runOptions->frames)
        active = false;
    // Screenshots read the frame before it is presented; the time excludes the vsync wait.
    harness->endFrame(frameCount, !active, nowMicroseconds() - workStart);
    if (renderer)
        renderer->present();
    return active;
}

bool Engine::presentHeldFrame()
{
    // The next frame takes this one's number again; the replay's actions due at it have been
    // played and are not played twice.
    --frameCount;
    const uint64_t now = nowMicroseconds();
    if (heldSince == 0)
        heldSince = now;
    if (runOptions->frames && now - heldSince >= maxHeldMicroseconds)
    {
        log("The run waited %.0f s at frame %llu without moving on; it stops with exit status %d",
            static_cast<double>(now - heldSince) / 1000000.0, static_cast<unsigned long long>(frameCount + 1),
            EXIT_HELD_TOO_LONG);
        setExitStatus(EXIT_HELD_TOO_LONG);
        active = false;
    }
    drawScene();
    if (renderer)
        renderer->present();
    // Scripted runs go as fast as they can: a short nap keeps a wait from spinning a core.
    if (runOptions->fixedStep)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return active;
}

void Engine::runUpdateCallbacks(float delta)
{
    pendingCallbacks.lock();
    // The list itself never changes while it is walked: changes wait for the unlock.
    for (const auto& callback : updateCallbacks)
    {
        if (!callback->remove && callback->callback)
            callback->callback(delta);
    }
    unlockUpdateCallbacks();
}

void Engine::drawScene()
{
    if (!renderer)
        return;
    renderer->clear();
    if (sceneManager && sceneManager->getScene())
    {
        sceneManager->lock();
        // Held for the draw: a scene replaced meanwhile stays alive until the draw is over.
        const auto scene = sceneManager->getScene();
        scene->draw();
        sceneManager->unlock();
    }
}

void Engine::end()
{
    if (harness->owesFinalScreenshot() && frameCount > 0)
    {
        // The run ended between frames (window closed, signal): draw the last picture again.
        drawScene();
        harness->takeFinalScreenshot();
    }
    if (!harness->finish(frameCount))
        setExitStatus(EXIT_WRITE_FAILED);
    app.reset();
    if (window)
        window->close();
    if (sceneManager)
        sceneManager->setScene(nullptr);
    cache.reset();
    renderer.reset();
    window.reset();
    // A run ends with every line said, repeats included.
    flushLog();
}

void Engine::addUpdateCallback(const std::shared_ptr<UpdateCallback>& callback)
{
    if (!callback)
        return;
    if (pendingCallbacks.isLocked())
    {
        pendingCallbacks.deferAdd(callback);
        return;
    }
    if (callbackIndex.count(callback.get()) != 0)
        return;
    callback->remove = false;
    callbackIndex.emplace(callback.get(), updateCallbacks.insert(updateCallbacks.end(), callback));
}

void Engine::removeUpdateCallback(const std::shared_ptr<UpdateCallback>& callback)
{
    if (!callback)
        return;
    if (pendingCallbacks.isLocked())
    {
        callback->remove = true;
        pendingCallbacks.deferRemove(callback);
        return;
    }
    const auto found = callbackIndex.find(callback.get());
    if (found == callbackIndex.end())
        return;
    updateCallbacks.erase(found->second);
    callbackIndex.erase(found);
}

void Engine::unlockUpdateCallbacks()
{
    pendingCallbacks.unlock([this](const auto& callback) { addUpdateCallback(callback); },
                            [this](const auto& callback) { removeUpdateCallback(callback); });
}
} // namespace tessel
