#pragma once

#include "scenes/Progress.h"
#include "tessel/engine/App.h"
#include "tessel/events/EventHandler.h"
#include "tessel/harness/Harness.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessel::scene
{
class Scene;
}

namespace Grimvale
{
// The game's application object: registers the game's resources, picks the first scene, and
// owns the player's progress (the highest level finished), saved whenever it grows. While it
// lives, it is theProgress the scenes read and raise.
class Application : public tessel::App, public Progress
{
public:
    Application();
    ~Application() override;

    void begin() override;

    void setMaxLevel(uint32_t level) override;
    uint32_t getMaxLevel() const override { return maxLevel; }

    void loadSave();
    void writeSave();
    bool handleSystem(const std::shared_ptr<tessel::SystemEvent>& event, const tessel::Sender& sender);

    // The main menu, or with "-test FILE" a game scene for that file; empty when it fails.
    static std::shared_ptr<tessel::scene::Scene> createFirstScene();
    // The run report's scene name and its game keys ("level", "maxLevel").
    static std::string currentSceneName();
    void writeReport(tessel::ReportWriter& writer) const;

    // The argument after the first "-test", or "" when there is none.
    static std::string getTestLevel();
    // The pictures of the first screen: the main menu's, none when a level is started directly.
    static std::vector<std::string> getFirstPictures();
    // Where the save file lives: --save-dir when given, else the per-user data folder.
    static std::string getSavePath();

private:
    uint32_t maxLevel = 0;
    std::shared_ptr<tessel::EventHandler> eventHandler;
    bool saveFailureLogged = false;
};
} // namespace Grimvale
