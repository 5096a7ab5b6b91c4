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
namespace audio
{
class OfflineOutput;
class Output;
} // namespace audio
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
    // When the run writes its sound (--audio-out), mixes the frame's share of it on this thread:
    // 1/60 s under --fixed-step, else the frame's time, the fraction of a sample carried over.
    void mixAudio(float frameSeconds);
    // The output the sound system plays into instead of the device; empty when it is the device.
    std::shared_ptr<audio::Output> getAudioOutput() const;
    // After the frame's draws and before it is presented; workMicroseconds is the update and
    // draw submission time, without the wait for the display.
    void endFrame(uint64_t frame, bool lastFrame, uint64_t workMicroseconds);
    // True while the last frame's screenshot is still owed (the run ended without a last frame,
    // e.g. by closing the window); the engine then draws once more and calls takeFinalScreenshot.
    bool owesFinalScreenshot() const;
    void takeFinalScreenshot();
    // Writes the report, the recorded draws and the sound when they were asked for; false (logged)
    // when one of them, or a screenshot of the run, could not be written.
    bool finish(uint64_t frames);

    // The scene's name in the report; by default the class name of the current scene.
    void setSceneNameHook(std::function<std::string()> hook) { sceneNameHook = std::move(hook); }
    // Writes the game's own report keys (for instance "level" and "maxLevel") after "scene".
    void setReportHook(std::function<void(ReportWriter&)> hook) { reportHook = std::move(hook); }

    std::string buildReport(uint64_t frames) const;

    // The rate of the sound written by --audio-out, in stereo sample frames per second.
    static constexpr int32_t AUDIO_SAMPLE_RATE = 48000;
    const std::vector<float>& getFrameMilliseconds() const { return frameMilliseconds; }

private:
    void play(const ReplayAction& action);
    std::string currentSceneName() const;
    void saveScreenshot(video::Renderer& renderer, const std::string& file);

    ReplayScript replay;
    std::size_t nextAction = 0;
    std::vector<std::string> pendingScreenshots;
    std::string finalScreenshot;
    bool finalScreenshotTaken = false;
    bool screenshotFailed = false;
    std::string reportFile;
    std::string drawRecordFile;
    std::shared_ptr<DrawRecorder> drawRecorder;
    std::vector<float> frameMilliseconds;
    std::string audioFile;
    bool fixedStep = false;
    std::shared_ptr<audio::OfflineOutput> audioOutput;
    std::vector<float> audioSamples;
    uint64_t audioSteps = 0;
    int64_t mixedFrames = 0;
    double audioCarry = 0.0;
    uint32_t lastDrawCalls = 0;
    uint32_t lastSubmissions = 0;
    std::function<std::string()> sceneNameHook;
    std::function<void(ReportWriter&)> reportHook;
};
} // namespace tessel
