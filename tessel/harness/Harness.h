#pragma once

#include "tessel/harness/ReplayScript.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tessel
{
class DrawRecorder;
struct RunOptions;
namespace video
{
class Renderer;
}

using ReportWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// The test harness inside the program: plays a replay through the input manager at the start
// of each frame, takes screenshots, measures the frames and writes the run report at exit.
// The engine drives it; the game may add to the report through the two hooks.
class Harness
{
public:
    // Reads the replay named by the options; false (logged) when it is malformed.
    bool prepare(const RunOptions& runOptions);

    // Hands the run's renderer the draw recorder when draws are recorded (--record-draws); the
    // engine calls it once the renderer is made, before the scene makes its meshes.
    void watchRenderer(video::Renderer& renderer);

    // Frames count from 1.
    void beginFrame(uint64_t frame);
    // After the frame's draws and before it is presented; workMicroseconds is the update and
    // draw submission time, without the wait for the display.
    void endFrame(uint64_t frame, bool lastFrame, uint64_t workMicroseconds);
    // True while the last frame's screenshot is still owed (the run ended without a last frame,
    // e.g. by closing the window); the engine then draws once more and calls takeFinalScreenshot.
    bool owesFinalScreenshot() const;
    void takeFinalScreenshot();
    // Writes the report and the recorded draws when they were asked for.
    void finish(uint64_t frames);

    // The scene's name in the report; by default the class name of the current scene.
    void setSceneNameHook(std::function<std::string()> hook) { sceneNameHook = std::move(hook); }
    // Writes the game's own report keys (for instance "level" and "maxLevel") after "scene".
    void setReportHook(std::function<void(ReportWriter&)> hook) { reportHook = std::move(hook); }

    std::string buildReport(uint64_t frames) const;
    const std::vector<float>& getFrameMilliseconds() const { return frameMilliseconds; }

private:
    void play(const ReplayAction& action);
    std::string currentSceneName() const;

    ReplayScript replay;
    std::size_t nextAction = 0;
    std::vector<std::string> pendingScreenshots;
    std::string finalScreenshot;
    bool finalScreenshotTaken = false;
    std::string reportFile;
    std::string drawRecordFile;
    std::shared_ptr<DrawRecorder> drawRecorder;
    std::vector<float> frameMilliseconds;
    uint32_t lastDrawCalls = 0;
    uint32_t lastSubmissions = 0;
    std::function<std::string()> sceneNameHook;
    std::function<void(ReportWriter&)> reportHook;
};
} // namespace tessel
