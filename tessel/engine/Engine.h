#pragma once

#include "tessel/core/DeferredChanges.h"
#include "tessel/core/Noncopyable.h"
#include "tessel/core/UpdateCallback.h"

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tessel
{
class App;
class Cache;
class EventDispatcher;
class FileSystem;
class Harness;
class Platform;
struct RunOptions;
struct Settings;
class Window;
namespace audio
{
class Output;
}
namespace input
{
class Input;
}
namespace scene
{
class SceneManager;
}
namespace video
{
class Renderer;
}

// The one object that owns every subsystem of the running program. The frame: input update,
// event delivery, update callbacks, clear, scene draw, present. Every floor of the engine reaches
// its services through theEngine(), so this header names them by declaration only and includes
// nothing above the ground floor.
class Engine : public Noncopyable
{
public:
    Engine();
    ~Engine();

    bool init(Settings& settings);
    void setApp(const std::shared_ptr<App>& newApp);
    // Marks the engine running and lets the application begin; the process entry calls it once.
    void start();
    bool run();
    void end();
    void exit() { active = false; }
    // Called during a frame that waited on something outside the program (an online race waiting
    // for another machine's input): the frame is drawn and presented but does not count, so
    // --frames, the replay's frame numbers and --audio-out follow the frames that moved the game.
    // A run with a set number of frames that holds them for this long in a row stops instead of
    // waiting on for ever (EXIT_HELD_TOO_LONG): the other machine is not coming.
    void holdFrame() { frameHeld = true; }
    bool isFrameHeld() const { return frameHeld; }
    void setMaxHeldMicroseconds(uint64_t microseconds) { maxHeldMicroseconds = microseconds; }
    // The process's exit status; a run that fails before or during its frames sets it. The
    // first failure stands: a later, more general one does not hide its reason.
    void setExitStatus(int status)
    {
        if (exitStatus == 0)
            exitStatus = status;
    }
    int getExitStatus() const { return exitStatus; }

    void addUpdateCallback(const std::shared_ptr<UpdateCallback>& callback);
    void removeUpdateCallback(const std::shared_ptr<UpdateCallback>& callback);

    const std::shared_ptr<EventDispatcher>& getEventDispatcher() const { return eventDispatcher; }
    const std::shared_ptr<Cache>& getCache() const { return cache; }
    const std::shared_ptr<Window>& getWindow() const { return window; }
    const std::shared_ptr<video::Renderer>& getRenderer() const { return renderer; }
    // Swaps the renderer of an initialised engine (tests record what drawables submit this way).
    void setRenderer(const std::shared_ptr<video::Renderer>& newRenderer) { renderer = newRenderer; }
    const std::shared_ptr<scene::SceneManager>& getSceneManager() const { return sceneManager; }
    const std::shared_ptr<FileSystem>& getFileSystem() const { return fileSystem; }
    const std::shared_ptr<input::Input>& getInput() const { return input; }
    const std::shared_ptr<App>& getApp() const { return app; }
    Platform* getPlatform() const { return platform.get(); }
    const RunOptions& getRunOptions() const { return *runOptions; }
    // Where the sound system plays when the run writes its sound to a file; empty: the device.
    std::shared_ptr<audio::Output> getAudioOutput() const;
    Harness& getHarness() { return *harness; }
    float getTargetFPS() const { return targetFPS; }
    float getFPS() const { return currentFPS; }
    uint64_t getFrameCount() const { return frameCount; }
    bool isRunning() const { return running; }
    bool isActive() const { return active; }

    // Seconds every frame lasts under --fixed-step.
    static constexpr float FIXED_FRAME_TIME = 1.0F / 60.0F;
    // Exit status of a run the engine or its window could not be made for.
    static constexpr int EXIT_INIT_FAILED = 1;
    // Exit status of a run whose command line or replay is malformed: an unknown argument, a
    // missing or invalid value, a renderer this platform lacks, a replay that is not a regular
    // file of at most ReplayScript::MAX_FILE_BYTES. The run stops before its first frame.
    static constexpr int EXIT_BAD_INPUT = 2;
    // Exit status of a run whose report, screenshot, recorded draws or sound file could not be
    // written.
    static constexpr int EXIT_WRITE_FAILED = 3;
    // Exit status of a run whose named content (the level of the game's -test) could not be
    // loaded: a missing file, a folder, a file that does not parse.
    static constexpr int EXIT_LOAD_FAILED = 4;
    // Exit status of a run with --frames that held its frames, waiting on something outside the
    // program, for MAX_HELD_MICROSECONDS in a row.
    static constexpr int EXIT_HELD_TOO_LONG = 5;
    static constexpr uint64_t MAX_HELD_MICROSECONDS = 60'000'000;

private:
    float measureFrameTime();
    bool presentHeldFrame();
    void runUpdateCallbacks(float delta);
    void drawScene();
    void unlockUpdateCallbacks();

    std::unique_ptr<Platform> platform;
    std::unique_ptr<RunOptions> runOptions;
    std::unique_ptr<Harness> harness;
    std::shared_ptr<App> app;
    std::shared_ptr<EventDispatcher> eventDispatcher;
    std::shared_ptr<Cache> cache;
    std::shared_ptr<Window> window;
    std::shared_ptr<video::Renderer> renderer;
    std::shared_ptr<scene::SceneManager> sceneManager;
    std::shared_ptr<FileSystem> fileSystem;
    std::shared_ptr<input::Input> input;
    float targetFPS = 60.0F;
    float currentFPS = 0.0F;
    uint64_t previousFrameTime = 0;
    uint64_t frameCount = 0;
    bool frameHeld = false;
    // When the frames began to be held, 0 while they count.
    uint64_t heldSince = 0;
    uint64_t maxHeldMicroseconds = MAX_HELD_MICROSECONDS;
    // In the order added; the index finds one for removal without a walk, so that a level of many
    // sprites is built and torn down in linear time.
    std::list<std::shared_ptr<UpdateCallback>> updateCallbacks;
    std::unordered_map<const UpdateCallback*, std::list<std::shared_ptr<UpdateCallback>>::iterator>
        callbackIndex;
    DeferredChanges<UpdateCallback> pendingCallbacks;
    bool running = false;
    bool active = true;
    int exitStatus = 0;
};

// The process-wide engine.
Engine& theEngine();
} // namespace tessel
