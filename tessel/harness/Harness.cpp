/*
 * Drives a test run from inside the engine loop. prepare resets the run state and loads the
 * replay, and watchRenderer attaches a DrawRecorder when draws are recorded. Each frame,
 * beginFrame feeds due replay actions into the input manager, and endFrame stores the frame's work
 * time, draw counts and requested screenshots. mixAudio renders sound into an offline output at
 * the frame's pace when --audio-out is set. finish writes the recorded draws, a WAV file and the
 * JSON report from buildReport, and returns false if any of them, or any screenshot during the
 * run, failed.
 */
#include "tessel/harness/Harness.h"

#include "tessel/audio/OfflineOutput.h"
#include "tessel/audio/WavFile.h"
#include "tessel/core/DataFile.h"
#include "tessel/core/Log.h"
#include "tessel/core/NativeProcess.h"
#include "tessel/engine/Engine.h"
#include "tessel/harness/DrawRecorder.h"
#include "tessel/harness/RunOptions.h"
#include "tessel/input/Gamepad.h"
#include "tessel/input/Input.h"
#include "tessel/scene/Scene.h"
#include "tessel/scene/SceneManager.h"
#include "tessel/video/Renderer.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tessel
{
namespace
{
// Gives the class name without its namespaces for the report's scene name, so tessel::TitleScene
// becomes TitleScene. If demangling fails, the compiler's type name is used instead, and the
// demangled buffer is released with free.
std::string demangledClassName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string text = status == 0 && name ? name.get() : type.name();
    const auto separator = text.rfind("::");
    return separator == std::string::npos ? text : text.substr(separator + 2);
}

// Builds the modifier bits from the keys and buttons the input manager currently holds down, so a
// replayed event carries them. The generic key or either of its left and right variants counts as
// down.
uint32_t modifiersOf(const input::Input& input)
{
    uint32_t modifiers = 0;
    const auto down = [&input](KeyboardKey a, KeyboardKey b, KeyboardKey c)
    { return input.isKeyboardKeyDown(a) || input.isKeyboardKeyDown(b) || input.isKeyboardKeyDown(c); };
    if (down(KeyboardKey::SHIFT, KeyboardKey::LSHIFT, KeyboardKey::RSHIFT))
        modifiers |= SHIFT_DOWN;
    if (down(KeyboardKey::MENU, KeyboardKey::LMENU, KeyboardKey::RMENU))
        modifiers |= ALT_DOWN;
    if (down(KeyboardKey::CONTROL, KeyboardKey::LCONTROL, KeyboardKey::RCONTROL))
        modifiers |= CONTROL_DOWN;
    if (input.isMouseButtonDown(MouseButton::LEFT))
        modifiers |= LEFT_MOUSE_DOWN;
    if (input.isMouseButtonDown(MouseButton::RIGHT))
        modifiers |= RIGHT_MOUSE_DOWN;
    if (input.isMouseButtonDown(MouseButton::MIDDLE))
        modifiers |= MIDDLE_MOUSE_DOWN;
    return modifiers;
}

// Takes the times by value because it sorts them; an empty run writes zero for all three figures.
void writeFrameTimes(ReportWriter& writer, std::vector<float> times)
{
    double mean = 0.0;
    double p99 = 0.0;
    double maximum = 0.0;
    if (!times.empty())
    {
        std::sort(times.begin(), times.end());
        for (const float time : times)
            mean += time;
        mean /= static_cast<double>(times.size());
        // Nearest rank: the smallest time that 99 % of the frames do not exceed.
        const auto rank = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(times.size())));
        // With 150 frames, 0.99 * 150 = 148.5 rounds up to rank 149, the second-largest time, at
        // position 148. With one frame the rank is 1 and that frame's time is used.
        p99 = times[std::max<std::size_t>(rank, 1) - 1];
        maximum = times.back();
    }
    writer.StartObject();
    writer.Key("mean");
    writer.Double(mean);
    writer.Key("p99");
    writer.Double(p99);
    writer.Key("max");
    writer.Double(maximum);
    writer.EndObject();
}
} // namespace

bool Harness::prepare(const RunOptions& runOptions)
{
    // Resets the run state so that a second prepare starts without earlier frames, sound or
    // screenshots; the two hooks and the last draw counts keep their values.
    finalScreenshot = runOptions.screenshot;
    reportFile = runOptions.report;
    drawRecordFile = runOptions.recordDraws;
    drawRecorder.reset();
    audioFile = runOptions.audioOut;
    fixedStep = runOptions.fixedStep;
    // The offline output exists only when sound is written; getAudioOutput then hands it to the
    // sound system in place of the device.
    audioOutput = audioFile.empty() ? nullptr : std::make_shared<audio::OfflineOutput>(AUDIO_SAMPLE_RATE);
    audioSamples.clear();
    audioSteps = 0;
    mixedFrames = 0;
    audioCarry = 0.0;
    nextAction = 0;
    finalScreenshotTaken = false;
    screenshotFailed = false;
    frameMilliseconds.clear();
    pendingScreenshots.clear();
    replay = ReplayScript();
    if (runOptions.replay.empty())
        return true;
    if (!replay.load(runOptions.replay))
    {
        log("Failed to read replay %s", replay.getError().c_str());
        return false;
    }
    // A renderer that draws nothing can still replay input, so only screenshot actions are
    // refused; the replay is then dropped so none of it plays.
    if (runOptions.draws())
        return true;
    for (const ReplayAction& action : replay.getActions())
        if (action.type == ReplayActionType::SCREENSHOT)
        {
            log("Replay %s line %u asks for the screenshot %s, which --renderer %s cannot take: it draws "
                "nothing",
                runOptions.replay.c_str(), action.line, action.file.c_str(), runOptions.renderer.c_str());
            replay = ReplayScript();
            return false;
        }
    return true;
}

void Harness::watchRenderer(video::Renderer& renderer)
{
    if (drawRecordFile.empty())
        return;
    // The window size is read from the renderer when it is attached and stored once in the list.
    drawRecorder = std::make_shared<DrawRecorder>();
    drawRecorder->setWindowSize(renderer.getSize());
    renderer.setDrawObserver(drawRecorder);
}

void Harness::beginFrame(uint64_t frame)
{
    if (drawRecorder)
        drawRecorder->beginFrame();
    // Fragment counting starts at the first frame only when a report is written, since buildReport
    // reads its overdraw figure.
    if (frame == 1 && !reportFile.empty())
        if (const auto& renderer = theEngine().getRenderer())
            renderer->setFragmentCounting(true);
    const auto& actions = replay.getActions();
    // Plays every action due by this frame. The cursor only moves forward, so each action plays
    // once, and actions sharing a frame play in file order because parse sorts stably.
    while (nextAction < actions.size() && actions[nextAction].frame <= frame)
        play(actions[nextAction++]);
}

void Harness::mixAudio(float frameSeconds)
{
    if (!audioOutput)
        return;
    const int64_t rate = audioOutput->getSampleRate();
    int64_t frames = 0;
    if (fixedStep)
    {
        // Whole counts, so that every frame gets exactly its share (800 at 48 kHz) with no drift.
        ++audioSteps;
        // Mixes the total owed after this many steps minus what is already mixed. At a rate of
        // 22050, step 1 mixes 22050 / 60 = 367 frames and step 2 mixes 44100 / 60 - 367 = 368, so
        // the half frames alternate instead of being lost.
        frames = static_cast<int64_t>(audioSteps) * rate / 60 - mixedFrames;
    }
    else if (frameSeconds > 0.0F && std::isfinite(frameSeconds))
    {
        // Fractional sample frames carry over: 0.0167 s at 48000 Hz is 801.6, so 801 frames mix
        // now and 0.6 waits for the next frame. A zero, negative or non-finite time mixes nothing.
        audioCarry += static_cast<double>(frameSeconds) * static_cast<double>(rate);
        frames = static_cast<int64_t>(std::floor(audioCarry));
        audioCarry -= static_cast<double>(frames);
    }
    mixedFrames += frames;
    while (frames > 0)
    {
        // Renders in blocks of at most one second of frames, so a long frame takes several calls.
        const auto block = static_cast<int32_t>(std::min<int64_t>(frames, rate));
        const auto samples = audioOutput->render(block);
        audioSamples.insert(audioSamples.end(), samples.begin(), samples.end());
        frames -= block;
    }
}

std::shared_ptr<audio::Output> Harness::getAudioOutput() const
{
    return audioOutput;
}

void Harness::play(const ReplayAction& action)
{
    Engine& engine = theEngine();
    const auto& input = engine.getInput();
    const auto& renderer = engine.getRenderer();
    if (!input || !renderer)
        return;
    const Vector2 position = renderer->windowToClipSpace(action.position);
    switch (action.type)
    {
    case ReplayActionType::KEY_DOWN:
        // Modifiers are read from the input state as it stands before this event is handed over.
        input->keyDown(action.key, modifiersOf(*input));
        break;
    case ReplayActionType::KEY_UP:
        input->keyUp(action.key, modifiersOf(*input));
        break;
    case ReplayActionType::MOUSE_DOWN:
        input->mouseDown(action.mouseButton, position, modifiersOf(*input));
        break;
    case ReplayActionType::MOUSE_UP:
        input->mouseUp(action.mouseButton, position, modifiersOf(*input));
        break;
    case ReplayActionType::MOUSE_MOVE:
        input->mouseMove(position, modifiersOf(*input));
        break;
    case ReplayActionType::GAMEPAD_CONNECT:
        input->connectGamepad(action.gamepad,
                              std::make_shared<input::Gamepad>(static_cast<int32_t>(action.gamepad)));
        break;
    case ReplayActionType::GAMEPAD_DISCONNECT:
        input->disconnectGamepad(action.gamepad);
        break;
    case ReplayActionType::GAMEPAD_BUTTON:
        if (const auto gamepad = input->getGamepad(action.gamepad))
            gamepad->handleButtonValue(action.gamepadButton, action.pressed, action.pressed ? 1.0F : 0.0F);
        else
            log("Replay line %u: gamepad %u is not connected", action.line, action.gamepad);
        break;
    case ReplayActionType::SCREENSHOT:
        // Screenshots wait until endFrame, after the frame has been drawn and flushed.
        pendingScreenshots.push_back(action.file);
        break;
    case ReplayActionType::QUIT:
        engine.exit();
        break;
    }
}

void Harness::endFrame(uint64_t /*frame*/, bool lastFrame, uint64_t workMicroseconds)
{
    // Stored before the renderer check, so every frame counts in the report's frame times.
    frameMilliseconds.push_back(static_cast<float>(static_cast<double>(workMicroseconds) / 1000.0));
    if (drawRecorder)
        drawRecorder->endFrame();
    const auto& renderer = theEngine().getRenderer();
    if (!renderer)
        return;
    renderer->flush(); // the frame's last gathered draws count as submitted
    // Only the last frame's counts reach the report, because each endFrame overwrites them.
    lastDrawCalls = renderer->getDrawCallCount();
    lastSubmissions = renderer->getSubmissionCount();
    for (const std::string& file : pendingScreenshots)
        saveScreenshot(*renderer, file);
    pendingScreenshots.clear();
    if (lastFrame)
        takeFinalScreenshot();
}

bool Harness::owesFinalScreenshot() const
{
    return !finalScreenshot.empty() && !finalScreenshotTaken;
}

void Harness::takeFinalScreenshot()
{
    if (!owesFinalScreenshot())
        return;
    // Marked as taken before saving, so a failed save is logged once and not tried again.
    finalScreenshotTaken = true;
    if (const auto& renderer = theEngine().getRenderer())
        saveScreenshot(*renderer, finalScreenshot);
}

void Harness::saveScreenshot(video::Renderer& renderer, const std::string& file)
{
    if (renderer.saveScreenshot(file))
        return;
    log("Failed to write the screenshot %s; the run will end with exit status %d", file.c_str(),
        Engine::EXIT_WRITE_FAILED);
    screenshotFailed = true;
}

std::string Harness::currentSceneName() const
{
    if (sceneNameHook)
        return sceneNameHook();
    const auto& sceneManager = theEngine().getSceneManager();
    const auto scene = sceneManager ? sceneManager->getScene() : nullptr;
    // With no scene manager or no current scene, the report says none.
    if (!scene)
        return "none";
    const scene::Scene& current = *scene;
    return demangledClassName(typeid(current));
}

std::string Harness::buildReport(uint64_t frames) const
{
    rapidjson::StringBuffer buffer;
    ReportWriter writer(buffer);
    writer.StartObject();
    writer.Key("frames");
    writer.Uint64(frames);
    writer.Key("scene");
    writer.String(currentSceneName().c_str());
    // The game's own keys land between scene and drawCalls.
    if (reportHook)
        reportHook(writer);
    writer.Key("drawCalls");
    writer.Uint(lastDrawCalls);
    writer.Key("submissions");
    writer.Uint(lastSubmissions);
    writer.Key("overdraw");
    const auto& renderer = theEngine().getRenderer();
    writer.Double(renderer ? renderer->getOverdraw() : 0.0);
    writer.Key("frameMs");
    writeFrameTimes(writer, frameMilliseconds);
    writer.Key("peakRssKb");
    writer.Int64(native::peakResidentKilobytes());
    writer.EndObject();
    return std::string(buffer.GetString()) + "\n";
}

bool Harness::finish(uint64_t frames)
{
    // A screenshot that failed earlier makes the run fail even if every file below is written.
    bool written = !screenshotFailed;
    // Each output is attempted even after an earlier one has failed.
    if (drawRecorder && !drawRecorder->write(drawRecordFile))
        written = false;
    if (audioOutput)
    {
        audio::WavFile sound;
        sound.sampleRate = audioOutput->getSampleRate();
        sound.channels = 2;
        // The samples move into the WAV writer; clearing the member afterwards leaves it empty
        // rather than moved-from.
        sound.samples = std::move(audioSamples);
        audioSamples.clear();
        if (sound.write(audioFile))
            log("Wrote %lld sample frames of sound to %s", static_cast<long long>(sound.getFrameCount()),
                audioFile.c_str());
        else
        {
            log("Failed to write the sound to %s", audioFile.c_str());
            written = false;
        }
    }
    if (reportFile.empty())
        return written;
    if (!writeOutputFile(reportFile, buildReport(frames)))
    {
        log("Failed to write report %s", reportFile.c_str());
        written = false;
    }
    return written;
}
} // namespace tessel
