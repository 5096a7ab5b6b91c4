#pragma once

#include "menus/MenuScreen.h"
#include "tessel/core/UpdateCallback.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Grimvale
{
class Game;

// The screen between choosing a level and playing it: preloads one picture per frame, so the
// window stays responsive, then makes the game scene for the chosen level. It takes no input and
// has no part in the run report's "menu".
class LoadingMenu : public MenuScreen
{
public:
    ~LoadingMenu() override;

    virtual bool init(const std::shared_ptr<Game>& newGame);

    const std::shared_ptr<Game>& getGame() const { return game; }
    const std::vector<std::string>& getFileNames() const { return fileNames; }
    uint32_t getLoadedCount() const { return loadedCount; }
    const char* getSceneName() const override { return "LoadingMenu"; }

    static std::shared_ptr<LoadingMenu> create(const std::shared_ptr<Game>& game);
    // Every picture of the game, in loading order.
    static const std::vector<std::string>& getPreloadedPictures();

private:
    void loadStep();

    std::shared_ptr<tessel::UpdateCallback> updateCallback;
    std::shared_ptr<Game> game;
    std::vector<std::string> fileNames;
    uint32_t loadedCount = 0;
    bool gameSceneMade = false;
};
} // namespace Grimvale
