/*
 * Runs the game's start-up and keeps the player's files. The constructor makes this object the
 * global progress, records, settings and own-levels instance, and its member the global notices.
 * The destructor clears each of those globals only while it still points here, and unhooks the
 * harness and the event handler. begin loads every file from the save folder before picking the
 * first scene: the race director's, then --play, then -test, then the main menu. After that it
 * installs the event handlers and report hooks. Every write goes through store, which writes only
 * when an unreadable old file is not in the way, and logs and tells the player about a failure
 * once per run and file. The command-line helpers are static and read the engine or the raw
 * arguments.
 */
#include "app/Application.h"

#include "app/GhostShader.h"
#include "menus/MainMenu.h"
#include "races/RaceDirector.h"
#include "scenes/Game.h"
#include "scenes/GameScene.h"
#include "scenes/LevelWatcher.h"
#include "scenes/MyLevelGame.h"
#include "scenes/ReportedScene.h"
#include "sound/SoundManager.h"
#include "state/SaveFile.h"
#include "state/SettingsFile.h"
#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/harness/RunOptions.h"
#include "tessel/scene/SceneManager.h"
#include "tessel/video/Renderer.h"
#include "tessel/window/Window.h"

#include <algorithm>

namespace Grimvale
{
// Scenes made later reach progress, records, settings and own levels through these globals, so
// they must point here before begin makes the first scene.
Application::Application()
{
    theProgress = this;
    theRecords = this;
    theSettings = this;
    theMyLevels = this;
    theNotices = &notices;
}

Application::~Application()
{
    // The harness outlives the application: its report must not reach back into a dead one.
    tessel::theEngine().getHarness().setSceneNameHook(nullptr);
    tessel::theEngine().getHarness().setReportHook(nullptr);
    if (eventHandler)
        if (const auto& dispatcher = tessel::theEngine().getEventDispatcher())
            dispatcher->removeEventHandler(eventHandler);
    // Each global is cleared only while it still points here, so an Application that took over the
    // globals later keeps them.
    if (theProgress == this)
        theProgress = nullptr;
    if (theRecords == this)
        theRecords = nullptr;
    if (theSettings == this)
        theSettings = nullptr;
    if (theMyLevels == this)
        theMyLevels = nullptr;
    if (theNotices == &notices)
        theNotices = nullptr;
}

void Application::begin()
{
    // The ghost program is put in the cache before any scene exists. Its result is not looked at,
    // and start-up goes on either way.
    registerGhostShader();
    // Opaque black behind everything: the same on screen, and screenshots keep no see-through holes.
    if (const auto& renderer = tessel::theEngine().getRenderer())
        renderer->setClearColor(tessel::Color(0, 0, 0, 255));
    tessel::theEngine().getFileSystem()->addResourcePath("Resources");
    // Read before the first screen, which tells the player about a file that could not be read.
    removeStrayTemporaries();
    loadSave();
    loadRecords();
    loadMyRecords();
    loadSettings();
    // Where the player drops levels of their own: made at the first start, and whenever asked for.
    getLevelsFolder();
    // A refused command line stops here, before the race director or any scene is made; the exit
    // status has already been set inside.
    if (!checkPlaySwitches())
        return;
    // Made before the first scene, which may be the race's.
    raceDirector = RaceDirector::create();
    // Creating the race director can leave the engine inactive; then no scene is set and no
    // handlers or hooks are installed.
    if (!tessel::theEngine().isActive())
        return;
    auto firstScene = raceDirector ? raceDirector->createFirstScene() : nullptr;
    tessel::theEngine().getSceneManager()->setScene(firstScene ? firstScene : createFirstScene());
    // checkPlaySwitches refuses --watch without --play, so getPlayLevel names a file whenever this
    // branch is taken.
    if (tessel::theEngine().getRunOptions().gameValues.count(WATCH_FLAG) != 0)
        levelWatcher = std::make_unique<LevelWatcher>(getPlayLevel());

    eventHandler = std::make_shared<tessel::EventHandler>();
    // Both lambdas capture this; the destructor takes the handler out of the dispatcher so they
    // are not called on a dead object.
    eventHandler->systemHandler = [this](const auto& event, const tessel::Sender& sender)
    { return handleSystem(event, sender); };
    eventHandler->windowHandler = [this](const auto& event, const tessel::Sender&)
    { return handleWindow(event); };
    tessel::theEngine().getEventDispatcher()->addEventHandler(eventHandler);

    tessel::Harness& harness = tessel::theEngine().getHarness();
    // currentSceneName is static and asks the engine for the scene, so it needs no object; the
    // report hook captures this and is cleared in the destructor.
    harness.setSceneNameHook(currentSceneName);
    harness.setReportHook([this](tessel::ReportWriter& writer) { writeReport(writer); });
}

// The combinations are checked in order and only the first refusal is reported: --watch with -test
// but no --play gives the --watch message.
bool Application::checkPlaySwitches()
{
    const auto& values = tessel::theEngine().getRunOptions().gameValues;
    const bool play = values.count(PLAY_SWITCH) != 0;
    std::string refusal;
    if (values.count(WATCH_FLAG) != 0 && !play)
        refusal = "--watch needs --play FILE";
    else if (play && values.count(TEST_SWITCH) != 0)
        refusal = "--play and -test cannot both be given";
    else if (play && (values.count("--host") != 0 || values.count("--join") != 0))
        refusal = "--play cannot be given with --host or --join";
    if (refusal.empty())
        return true;
    auto& engine = tessel::theEngine();
    tessel::log("%s; the run stops with exit status %d", refusal.c_str(), tessel::Engine::EXIT_BAD_INPUT);
    engine.setExitStatus(tessel::Engine::EXIT_BAD_INPUT);
    engine.exit();
    return false;
}

// game is made first and kept here so the My levels menu can be given it even when no playable
// scene came of it.
std::shared_ptr<tessel::scene::Scene> Application::createPlayScene(const std::string& file)
{
    // As a player would have it from the My levels screen, without the screens before it: a file
    // that does not load sends them there, saying why.
    const auto game = std::make_shared<MyLevelGame>(file);
    auto scene = GameScene::create(game);
    // A scene without a level counts as a failure, the same as no scene at all.
    if (scene && scene->hasLevel())
        return scene;
    return GameScene::createMyLevelsMenuSaying(*game);
}

std::shared_ptr<tessel::scene::Scene> Application::createFirstScene()
{
    // --play is checked before -test; a run giving both has already been refused by
    // checkPlaySwitches.
    const std::string playLevel = getPlayLevel();
    if (!playLevel.empty())
        return createPlayScene(playLevel);
    const std::string testLevel = getTestLevel();
    // A level named on the command line is played at once, as level 0, which never counts as progress.
    if (testLevel.empty())
        return MainMenu::create();
    auto scene = GameScene::create(std::make_shared<Game>(0, testLevel, Game::MENU_MODE));
    if (!scene || !scene->hasLevel())
    {
        // A test of a level that is not there would pass on an empty scene: the run stops.
        auto& engine = tessel::theEngine();
        tessel::log("Failed to load the level %s given to -test; the run stops with exit status %d",
                    testLevel.c_str(), tessel::Engine::EXIT_LOAD_FAILED);
        engine.setExitStatus(tessel::Engine::EXIT_LOAD_FAILED);
        // The scene, which may be null, is still returned; the run has already been asked to end.
        engine.exit();
    }
    return scene;
}

std::string Application::currentSceneName()
{
    const auto& sceneManager = tessel::theEngine().getSceneManager();
    return sceneNameOf(sceneManager ? sceneManager->getScene() : nullptr);
}

std::string Application::sceneNameOf(const std::shared_ptr<tessel::scene::Scene>& scene)
{
    // dynamic_cast of a null pointer gives null, so a missing scene and a scene of another type
    // both take the "none" path.
    const auto* reported = dynamic_cast<const ReportedScene*>(scene.get());
    return reported ? reported->getSceneName() : "none";
}

void Application::writeReport(tessel::ReportWriter& writer) const
{
    const auto& sceneManager = tessel::theEngine().getSceneManager();
    writeSceneReport(writer, sceneManager ? sceneManager->getScene() : nullptr);
    writer.Key("maxLevel");
    writer.Uint(maxLevel);
    writer.Key("online");
    // When no race director was created, online is null; otherwise the director writes the value
    // that follows the key.
    if (raceDirector)
        raceDirector->writeReport(writer);
    else
        writer.Null();
}

void Application::writeSceneReport(tessel::ReportWriter& writer,
                                   const std::shared_ptr<tessel::scene::Scene>& scene)
{
    // Both keys are always written, so the report has the same shape whether or not the scene
    // reports anything.
    const auto* reported = dynamic_cast<const ReportedScene*>(scene.get());
    writer.Key("level");
    if (reported)
        reported->writeLevelReport(writer);
    else
        writer.Null();
    writer.Key("menu");
    if (reported)
        reported->writeMenuReport(writer);
    else
        writer.Null();
}

// Progress only grows. A level of 3 after 5 changes nothing and writes nothing, while 6 after 5
// stores 6 and saves at once.
void Application::setMaxLevel(uint32_t level)
{
    if (level <= maxLevel)
        return;
    maxLevel = level;
    writeSave();
}

// Every file path is built from this folder on each call, so --save-dir moves all of the player's
// files together.
std::string Application::getSaveFolder()
{
    const std::string& saveDir = tessel::theEngine().getRunOptions().saveDir;
    if (!saveDir.empty())
    {
        // Made like the per-user folder would be; a folder that cannot be made shows when writing.
        tessel::FileSystem::createDirectories(saveDir);
        return saveDir;
    }
    return tessel::FileSystem::getSaveDirectory("tallowick", "Grimvale");
}

std::string Application::getSavePath()
{
    return getSaveFolder() + tessel::DIRECTORY_SEPARATOR + SaveFile::FILE_NAME;
}

std::string Application::getRecordsPath()
{
    return getSaveFolder() + tessel::DIRECTORY_SEPARATOR + RecordsFile::FILE_NAME;
}

std::string Application::getSettingsPath()
{
    return getSaveFolder() + tessel::DIRECTORY_SEPARATOR + SettingsFile::FILE_NAME;
}

std::string Application::getMyRecordsPath()
{
    return getSaveFolder() + tessel::DIRECTORY_SEPARATOR + MyRecordsFile::FILE_NAME;
}

std::string Application::getLevelsFolder() const
{
    const std::string folder = getSaveFolder() + tessel::DIRECTORY_SEPARATOR + "levels";
    // Made again if the player removed it while the game runs.
    tessel::FileSystem::createDirectories(folder);
    return folder;
}

void Application::loadSettings()
{
    std::string problem;
    // Whatever read returns is stored and applied, problem or not. On a problem, the path is noted
    // in unreadableSettings, which store consults before any later write.
    settings = SettingsFile(getSettingsPath()).read(&problem);
    if (!problem.empty())
    {
        unreadableSettings.note(getSettingsPath(), problem);
        notices.add("Settings could not be read: using the defaults");
    }
    applySettings();
}

void Application::changeSettings(const Settings& newSettings)
{
    // Settings equal to the current ones neither reapply nor write, so passing unchanged values
    // costs no file write.
    if (newSettings == settings)
        return;
    settings = newSettings;
    applySettings();
    writeSettings();
}

void Application::applySettings()
{
    auto& sound = SoundManager::getInstance();
    // Volumes are stored as whole numbers out of MAX_VOLUME and handed over as a fraction. With a
    // MAX_VOLUME of 10, a volume of 5 gives 0.5.
    sound.setMusicVolume(static_cast<float>(settings.musicVolume) / Settings::MAX_VOLUME);
    sound.setEffectsVolume(static_cast<float>(settings.effectsVolume) / Settings::MAX_VOLUME);
    auto& engine = tessel::theEngine();
    if (const auto& window = engine.getWindow())
        // --fullscreen on the command line wins over a stored "off".
        window->setFullscreen(settings.fullscreen || engine.getRunOptions().fullscreen);
    // The window and the renderer are each skipped when the engine has none.
    if (const auto& renderer = engine.getRenderer())
        renderer->setVsync(settings.vsync);
}

void Application::writeSettings()
{
    const SettingsFile settingsFile(getSettingsPath());
    // The settings still hold for this run.
    store(unreadableSettings, settingsFile.getPath(), "Settings", settingsFailureLogged,
          [&](WriteFailure& failure) { return settingsFile.write(settings, &failure.reason); });
}

// The write runs only after makeWay clears the path. On failure, the log line and notice come from
// the WriteFailure fields when the writer filled them, and otherwise are built from reason.
void Application::store(UnreadableFile& unreadable, const std::string& path, const char* what,
                        bool& failureLogged, const std::function<bool(WriteFailure&)>& write)
{
    WriteFailure failure;
    const bool wayMade = unreadable.makeWay(failure.reason);
    // A blocked path skips write entirely, so reason then holds only what makeWay put there.
    if (wayMade && write(failure))
        return;
    // Once per run and file: a full disk would otherwise say it at every change.
    if (failureLogged)
        return;
    if (failure.logLine.empty())
        tessel::log("Failed to write %s: %s; the old file is kept", path.c_str(), failure.reason.c_str());
    else
        tessel::log("%s", failure.logLine.c_str());
    // When makeWay failed, the notice names the unreadable old file rather than reason, e.g.
    // "Progress not saved: an unreadable old file is in the way".
    if (failure.notice.empty())
        notices.add(std::string(what) +
                    " not saved: " + (wayMade ? failure.reason : "an unreadable old file is in the way"));
    else
        notices.add(failure.notice);
    // The flag is set only here and never cleared, so once one failure has been told, later
    // failures of the same file stay silent for the rest of the run.
    failureLogged = true;
}

// F11 and Alt+Enter change full screen outside the settings menu; the stored setting follows, so
// the menu shows what the window does and the next start opens the same way.
bool Application::handleWindow(const std::shared_ptr<tessel::WindowEvent>& event)
{
    // Only a real change is stored. A toggle matching the stored value, or any other window event,
    // writes nothing, and every window event is reported handled.
    if (event->type == tessel::WINDOW_FULLSCREEN_TOGGLED && event->fullscreen != settings.fullscreen)
    {
        settings.fullscreen = event->fullscreen;
        writeSettings();
    }
    return true;
}

std::vector<std::string> Application::getSaveFolderFiles()
{
    // The damaged-settings name is listed so its leftover temporaries are removed too; temporaries
    // of any file not listed are left alone.
    return {SaveFile::FILE_NAME, RecordsFile::FILE_NAME, SettingsFile::FILE_NAME,
            std::string(SettingsFile::FILE_NAME) + SettingsFile::DAMAGED_SUFFIX, MyRecordsFile::FILE_NAME};
}

void Application::removeStrayTemporaries()
{
    const std::string folder = getSaveFolder();
    // Each removed name is logged as folder, separator and name.
    for (const auto& name : tessel::FileSystem::removeStrayTemporaries(folder, getSaveFolderFiles()))
        tessel::log("Removed %s%s%s, left by a write that was cut short", folder.c_str(),
                    tessel::DIRECTORY_SEPARATOR, name.c_str());
}

void Application::loadSave()
{
    std::string problem;
    // No value together with no problem leaves maxLevel at 0 silently; only a reported problem is
    // noted and told to the player.
    if (const auto saved = SaveFile(getSavePath()).read(&problem))
        maxLevel = *saved;
    else if (!problem.empty())
    {
        unreadableSave.note(getSavePath(), problem);
        notices.add("Old progress could not be read: starting from level 1");
    }
}

void Application::writeSave()
{
    const SaveFile saveFile(getSavePath());
    // The progress still counts in memory.
    store(unreadableSave, saveFile.getPath(), "Progress", saveFailureLogged,
          [&](WriteFailure& failure) { return saveFile.write(maxLevel, &failure.reason); });
}

// Returns a copy of the stored best; a level never finished gives nullopt.
std::optional<Records::Best> Application::getBest(int32_t levelId) const
{
    const auto found = records.find(levelId);
    if (found == records.end())
        return std::nullopt;
    return found->second;
}

void Application::addFinish(int32_t levelId, double time, int32_t deaths, int32_t gems)
{
    // !(time >= 0.0) also refuses NaN, which fails every comparison. Ids of 0 and below, such as
    // the -test level 0, are never recorded.
    if (levelId <= 0 || !(time >= 0.0) || deaths < 0 || gems < 0)
        return;
    // keepBest reports whether the table changed, so a run that beats nothing writes nothing.
    if (RecordsFile::keepBest(records, levelId, Best{time, deaths, gems}))
        writeRecords();
}

void Application::loadRecords()
{
    std::string problem;
    records = RecordsFile(getRecordsPath()).read(&problem);
    if (!problem.empty())
    {
        unreadableRecords.note(getRecordsPath(), problem);
        notices.add("Old records could not be read");
    }
}

void Application::writeRecords()
{
    const RecordsFile recordsFile(getRecordsPath());
    // The records still count in memory.
    store(unreadableRecords, recordsFile.getPath(), "Records", recordsFailureLogged,
          [&](WriteFailure& failure) { return writeMergedRecords(recordsFile, failure); });
}

// Returns true only for WRITTEN. Any other outcome reaches store as a failure, with its own log
// line and notice only when a damaged file was kept.
bool Application::writeMergedRecords(const RecordsFile& recordsFile, WriteFailure& failure)
{
    // Another game sharing the save folder may have stored records since: they are merged in.
    const auto merged = recordsFile.writeMerged(records, &failure.reason);
    if (merged == RecordsFile::Merged::DAMAGED_FILE_KEPT)
    {
        // Writing over it would lose the player's old records for good.
        failure.logLine = "Failed to write " + recordsFile.getPath() + ": " + failure.reason +
                          "; the old file is kept, and the records are kept for this run only";
        failure.notice = "Records kept for this run only: a damaged file is in the way";
    }
    return merged == RecordsFile::Merged::WRITTEN;
}

std::optional<Records::Best> Application::getMyBest(const std::string& fileName) const
{
    const auto found = myRecords.find(fileName);
    if (found == myRecords.end())
        return std::nullopt;
    return found->second;
}

void Application::addMyFinish(const std::string& fileName, double time, int32_t deaths, int32_t gems)
{
    // These are the same checks as addFinish, with isRecordName vetting the file name in place of
    // a positive id.
    if (!MyRecordsFile::isRecordName(fileName) || !(time >= 0.0) || deaths < 0 || gems < 0)
        return;
    const Best run{time, deaths, gems};
    // emplace inserts only a name not yet present. For an existing name, keepBetter decides
    // whether the run replaces the stored one, and only a change writes the file.
    const auto [found, added] = myRecords.emplace(fileName, run);
    if (added || keepBetter(found->second, run))
        writeMyRecords();
}

void Application::loadMyRecords()
{
    std::string problem;
    myRecords = MyRecordsFile(getMyRecordsPath()).read(&problem);
    if (!problem.empty())
    {
        unreadableMyRecords.note(getMyRecordsPath(), problem);
        notices.add("Old records of your own levels could not be read");
    }
}

void Application::writeMyRecords()
{
    const MyRecordsFile myRecordsFile(getMyRecordsPath());
    // The records still count in memory.
    store(unreadableMyRecords, myRecordsFile.getPath(), "Records of your own levels", myRecordsFailureLogged,
          [&](WriteFailure& failure) { return myRecordsFile.write(myRecords, &failure.reason); });
}

bool Application::handleSystem(const std::shared_ptr<tessel::SystemEvent>& event,
                               const tessel::Sender& /*sender*/)
{
    // A memory warning drops the cached textures; every system event is reported handled.
    if (event->type == tessel::MEMORY_WARNING)
        tessel::theEngine().getCache()->releaseTextures();
    return true;
}

const std::vector<std::string>& Application::getCommandLineSwitches()
{
    // Built once, on the first call: -test and --play first, then the race director's switches.
    static const std::vector<std::string> switches = []
    {
        std::vector<std::string> all = {TEST_SWITCH, PLAY_SWITCH};
        for (const std::string& raceSwitch : RaceDirector::getSwitches())
            all.push_back(raceSwitch);
        return all;
    }();
    return switches;
}

const std::vector<std::string>& Application::getCommandLineFlags()
{
    static const std::vector<std::string> flags = {WATCH_FLAG};
    return flags;
}

std::string Application::getPlayLevel()
{
    // Reads the parsed run options, so it holds only after the engine has read the command line;
    // getFirstPictures scans the raw arguments for that reason.
    const auto& values = tessel::theEngine().getRunOptions().gameValues;
    const auto found = values.find(PLAY_SWITCH);
    return found == values.end() ? std::string() : found->second;
}

std::string Application::getTestLevel()
{
    const auto& args = tessel::getArgs();
    // Starts after the program name and stops before the last argument, so a trailing -test finds
    // nothing. "game -test a.lvl" gives "a.lvl", "game -test --headless" gives "".
    for (std::size_t i = 1; i + 1 < args.size(); ++i)
        if (args[i] == TEST_SWITCH)
            // The next switch is no file name ("-test --headless"): the engine refuses that line.
            return args[i + 1].empty() || args[i + 1][0] == '-' ? std::string() : args[i + 1];
    return {};
}

std::vector<std::string> Application::getFirstPictures()
{
    // Asked before the command line is read: --play is looked for among the plain arguments.
    const auto& args = tessel::getArgs();
    // A -test or --play start shows no main-menu pictures: "game --play x.lvl" returns an empty
    // list.
    if (!getTestLevel().empty() || std::find(args.begin(), args.end(), PLAY_SWITCH) != args.end())
        return {};
    return MainMenu::getPictures();
}
} // namespace Grimvale
