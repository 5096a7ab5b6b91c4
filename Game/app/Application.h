#pragma once

#include "scenes/Notices.h"
#include "state/MyLevels.h"
#include "state/MyRecordsFile.h"
#include "state/Progress.h"
#include "state/Records.h"
#include "state/RecordsFile.h"
#include "state/SettingsKeeper.h"
#include "state/UnreadableFile.h"
#include "tessel/engine/App.h"
#include "tessel/events/EventHandler.h"
#include "tessel/harness/Harness.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessel::scene
{
class Scene;
}

namespace Grimvale
{
class LevelWatcher;
class RaceDirector;
// The game's application object: registers the game's resources, picks the first scene, and
// owns the player's progress (the highest level finished), saved whenever it grows, and the
// records of each level, saved whenever one is beaten. While it lives, it is theProgress and
// theRecords the scenes read and raise. It keeps the player's settings the same way
// (theSettings): read and applied at the start, applied and saved at every change; and the
// player's own levels (theMyLevels): their folder beside the save and their records.
class Application : public tessel::App,
                    public Progress,
                    public Records,
                    public SettingsKeeper,
                    public MyLevels
{
public:
    Application();
    ~Application() override;

    void begin() override;

    void setMaxLevel(uint32_t level) override;
    uint32_t getMaxLevel() const override { return maxLevel; }

    std::optional<Best> getBest(int32_t levelId) const override;
    void addFinish(int32_t levelId, double time, int32_t deaths, int32_t gems) override;

    // Removes what writes killed half-way left in the save folder: the temporary files of
    // getSaveFolderFiles only, as the folder may be one the player shares with other programs.
    static void removeStrayTemporaries();
    // The files the game writes (through temporary files) in the save folder.
    static std::vector<std::string> getSaveFolderFiles();
    void loadSave();
    void writeSave();
    void loadRecords();
    void writeRecords();

    std::string getLevelsFolder() const override;
    std::optional<Best> getMyBest(const std::string& fileName) const override;
    void addMyFinish(const std::string& fileName, double time, int32_t deaths, int32_t gems) override;
    void loadMyRecords();
    void writeMyRecords();

    const Settings& getSettings() const override { return settings; }
    void changeSettings(const Settings& newSettings) override;
    void loadSettings();
    bool handleSystem(const std::shared_ptr<tessel::SystemEvent>& event, const tessel::Sender& sender);

    // The main menu, or with "-test FILE" a game scene for that file; empty when it fails.
    static std::shared_ptr<tessel::scene::Scene> createFirstScene();
    // The run report's scene name and its game keys ("level", "menu", "maxLevel", "online").
    static std::string currentSceneName();
    void writeReport(tessel::ReportWriter& writer) const;
    // A scene's name in the report: "none" without a scene, or for one that does not say.
    static std::string sceneNameOf(const std::shared_ptr<tessel::scene::Scene>& scene);
    // A scene's part of the report: "level" and "menu", each null where the scene has none.
    static void writeSceneReport(tessel::ReportWriter& writer,
                                 const std::shared_ptr<tessel::scene::Scene>& scene);

    // "-test FILE": the level to play at once.
    static constexpr const char* TEST_SWITCH = "-test";
    // "--play FILE": one of the player's own levels to play at once, as from the My levels screen.
    static constexpr const char* PLAY_SWITCH = "--play";
    // "--watch": with --play, the level starts again whenever its file changes.
    static constexpr const char* WATCH_FLAG = "--watch";
    // The game's own switches, each taking a value, for the engine's reading of the command line.
    static const std::vector<std::string>& getCommandLineSwitches();
    // The game's own switches that take no value.
    static const std::vector<std::string>& getCommandLineFlags();
    // The argument after the first "-test", or "" when there is none or it is another switch.
    static std::string getTestLevel();
    // The file of --play, or "" without one.
    static std::string getPlayLevel();
    // The pictures of the first screen: the main menu's, none when a level is started directly.
    static std::vector<std::string> getFirstPictures();
    // Where the save file lives: --save-dir when given, else the per-user data folder.
    static std::string getSaveFolder();
    static std::string getSavePath();
    // The records file, beside the save file.
    static std::string getRecordsPath();
    // The settings file, beside the save file.
    static std::string getSettingsPath();
    // The records of the player's own levels, beside the save file.
    static std::string getMyRecordsPath();

    // The lines waiting for the player about their files.
    Notices& getNotices() { return notices; }

private:
    // Why a write of one of the player's files did not happen.
    struct WriteFailure
    {
        std::string reason;
        // Said instead of the usual log line and notice, when not empty.
        std::string logLine;
        std::string notice;
    };
    // False, having stopped the run (exit status 2), when --play or --watch is given with what
    // they cannot go with.
    static bool checkPlaySwitches();
    // The game scene of --play, or the My levels screen saying why its file does not load.
    static std::shared_ptr<tessel::scene::Scene> createPlayScene(const std::string& file);
    // Writes through write unless an unreadable file is in the way. On failure, once per run and
    // file, one log line and one notice ("<What> not saved: <reason>"): the old file stays.
    void store(UnreadableFile& unreadable, const std::string& path, const char* what, bool& failureLogged,
               const std::function<bool(WriteFailure&)>& write);
    bool writeMergedRecords(const RecordsFile& recordsFile, WriteFailure& failure);

    Notices notices;
    std::unique_ptr<RaceDirector> raceDirector;
    uint32_t maxLevel = 0;
    UnreadableFile unreadableSave{"Save file", "starting from the first level"};
    UnreadableFile unreadableRecords{"Records file", "starting with empty records"};
    UnreadableFile unreadableSettings{"Settings file", "using the defaults"};
    std::shared_ptr<tessel::EventHandler> eventHandler;
    bool saveFailureLogged = false;
    RecordsFile::Table records;
    bool recordsFailureLogged = false;
    UnreadableFile unreadableMyRecords{"My levels' records file",
                                       "starting with empty records for your own levels"};
    MyRecordsFile::Table myRecords;
    bool myRecordsFailureLogged = false;
    std::unique_ptr<LevelWatcher> levelWatcher;

    void applySettings();
    void writeSettings();
    bool handleWindow(const std::shared_ptr<tessel::WindowEvent>& event);

    Settings settings;
    bool settingsFailureLogged = false;
};
} // namespace Grimvale
