/*
 * Builds and runs one level. Creation makes the physics world, the level and the UI layer, then
 * listens for input and places the camera. Each frame the fixed-step clock turns frame time into
 * 1/60 s steps, which the race stepper runs in a race and fixedStep runs otherwise. Finishing,
 * advancing and picking menus decide the next scene; a next level is only recorded and is switched
 * to at the end of update. GameWorld callbacks from entities and players (deaths, gems,
 * checkpoints, finish) change the shared run state that the steps read.
 */
#include "scenes/GameScene.h"

#include "controllers/GameController.h"
#include "entities/CheckPoint.h"
#include "entities/Level.h"
#include "entities/Player.h"
#include "level/LevelDefinition.h"
#include "level/LevelFolder.h"
#include "level/LevelManager.h"
#include "level/WorldList.h"
#include "menus/LevelMenu.h"
#include "menus/MenuLayer.h"
#include "menus/MyLevelsMenu.h"
#include "menus/WorldCompleteMenu.h"
#include "menus/WorldLevelsMenu.h"
#include "online/RaceSession.h"
#include "physics/Physics.h"
#include "races/RaceLobby.h"
#include "races/RaceStepper.h"
#include "scenes/Game.h"
#include "scenes/LevelReport.h"
#include "scenes/LevelSetup.h"
#include "scenes/MyLevelGame.h"
#include "scenes/WorldGame.h"
#include "sound/MusicTheme.h"
#include "sound/SoundEvents.h"
#include "sound/SoundManager.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/gui/Label.h"
#include "tessel/input/Input.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/SceneManager.h"

#include <string>

namespace Grimvale
{
namespace
{
// If the event id does not parse, the sound falls back to a default-constructed Guid.
const tessel::audio::Guid DEATH_STING =
    tessel::audio::Guid::parse(SoundEvents::DEATH_STING).value_or(tessel::audio::Guid());
// Every machine of a race starts its level's random numbers here.
constexpr uint32_t RACE_RANDOM_SEED = 1;
// The level menu opens levels only up to this one, so finishing it leads back there.
constexpr int32_t LAST_LEVEL_IN_A_ROW = 4;
} // namespace

std::shared_ptr<GameScene> GameScene::create(const std::shared_ptr<Game>& game)
{
    if (!game)
        return nullptr;
    auto scene = std::make_shared<GameScene>(game);
    // init returns true even when the level fails to load; callers learn of that through hasLevel.
    if (!scene->init())
        return nullptr;
    return scene;
}

bool GameScene::hasLevel() const
{
    return level && level->hasContent();
}

std::shared_ptr<tessel::scene::Scene> GameScene::createOrLevelMenu(const std::shared_ptr<Game>& game)
{
    auto scene = create(game);
    // Returned as is when it has something to play; a null game also comes back here, as null.
    if (!game || (scene && scene->hasLevel()))
        return scene;
    if (const MyLevelGame* own = MyLevelGame::of(game.get()))
        return createMyLevelsMenuSaying(*own);
    if (const WorldGame* world = WorldGame::of(game.get()))
    {
        tessel::log("Level %d (%s) could not be loaded; back to its world", game->id, game->fileName.c_str());
        return WorldLevelsMenu::createSaying(world->getWorldId(),
                                             world->getLevelName() + " could not be loaded");
    }
    tessel::log("Level %d (%s) could not be loaded; back to the level menu", game->id,
                game->fileName.c_str());
    auto menu = LevelMenu::create();
    if (menu)
        menu->showNotice("Level " + std::to_string(game->id) + " could not be loaded");
    return menu;
}

std::shared_ptr<tessel::scene::Scene> GameScene::createMyLevelsMenuSaying(const MyLevelGame& game)
{
    // An empty answer means the folder check finds nothing wrong with the file now.
    std::string problem = LevelFolder::check(game.fileName);
    // Readable a moment ago, or when the level was built: it changed in between.
    if (problem.empty())
        problem = "it changed while it was read";
    tessel::log("My level %s could not be loaded (%s); back to My levels", game.fileName.c_str(),
                problem.c_str());
    auto menu = MyLevelsMenu::create();
    if (menu)
        menu->showNotice(game.getTitle() + " could not be loaded: " + problem);
    return menu;
}

GameScene::GameScene(const std::shared_ptr<Game>& playedGame)
    : game(playedGame),
      levelCamera(tessel::Vector2(DESIGN_SIZE.width, DESIGN_SIZE.height) * (0.5F / CAMERA_ZOOM))
{
    updateCallback = std::make_shared<tessel::UpdateCallback>();
    // The lambda captures this; the destructor removes the callback so the engine never calls into
    // a destroyed scene.
    updateCallback->callback = [this](float delta) { update(delta); };
    tessel::theEngine().addUpdateCallback(updateCallback);
}

GameScene::~GameScene()
{
    // The stepper was built around *this, so it goes before the handler and callback are removed.
    raceStepper.reset();
    auto& engine = tessel::theEngine();
    if (eventHandler && engine.getEventDispatcher())
        engine.getEventDispatcher()->removeEventHandler(eventHandler);
    if (engine.getInput())
        engine.getInput()->setCursorVisible(true);
    engine.removeUpdateCallback(updateCallback);
}

tessel::audio::Guid GameScene::getMusic() const
{
    return LevelSetup::musicFor(game->id, game->fileName);
}

std::shared_ptr<GameScene> GameScene::sharedScene()
{
    return std::static_pointer_cast<GameScene>(shared_from_this());
}

bool GameScene::init()
{
    auto& engine = tessel::theEngine();
    if (engine.getInput())
        engine.getInput()->setCursorVisible(false);
    SoundManager::getInstance().playMusic(getMusic());
    physicsWorld = LevelSetup::createPhysicsWorld();

    worldLayer = addMenuLayer(*this);
    // Before the level is built: its entities may draw from it as they are made.
    if (theRace)
        raceRandom = std::make_unique<tessel::RandomStream>(RACE_RANDOM_SEED);
    level = Level::create(game->fileName, std::weak_ptr<GameWorld>(sharedScene()));
    if (level)
    {
        worldLayer->addChild(level);
        // The gem total is set only when the level loaded; otherwise it stays at the tally's
        // initial total.
        gemTally.setTotal(static_cast<int32_t>(level->getItemCount()));
    }
    else
        // Nothing to play, but the scene still answers Escape.
        tessel::log("Failed to load level %s", game->fileName.c_str());

    uiLayer = addMenuLayer(*this);
    startLabel = LevelSetup::createStartLabel();
    if (startLabel)
        uiLayer->addChild(startLabel);
    gemCounter.show(*uiLayer, gemTally.getTotal());

    camera = worldLayer->getCamera();
    camera->setZoom(CAMERA_ZOOM);
    listenToInput();

    // A race's joining goes through its stepper; the external button devices join only outside a
    // race, in the own-button and nonstop modes.
    if (theRace)
        raceStepper = std::make_unique<RaceStepper>(*this, *theRace);
    else if (game->getMode() == GameMode::OWN_BUTTON || game->getMode() == GameMode::NONSTOP)
        deviceJoining.joinExternalButtons();
    updateGoalPosition();
    // The first frame already shows the start, not a glide in from the world's origin.
    placeCamera();
    LevelSetup::prepareTextures();
    return true;
}

void GameScene::listenToInput()
{
    eventHandler = std::make_shared<tessel::EventHandler>();
    eventHandler->keyboardHandler = [this](const auto& event, const tessel::Sender&)
    { return deviceJoining.handleKeyboard(*event); };
    eventHandler->mouseHandler = [this](const auto& event, const tessel::Sender&)
    { return deviceJoining.handleMouse(*event); };
    eventHandler->touchHandler = [this](const auto& event, const tessel::Sender&)
    { return deviceJoining.handleTouch(*event); };
    eventHandler->gamepadHandler = [this](const auto& event, const tessel::Sender&)
    { return deviceJoining.handleGamepad(*event); };
    // It always reports the event as handled; outside a race, focus changes pause or resume
    // through the pause screen.
    eventHandler->windowHandler = [this](const auto& event, const tessel::Sender&)
    {
        // A race runs on whatever the window does: the other machines would not wait.
        if (!raceStepper)
            pauseScreen.followFocus(*event, *uiLayer);
        return true;
    };
    tessel::theEngine().getEventDispatcher()->addEventHandler(eventHandler);
}

int32_t GameScene::takePlayerIndex()
{
    const int32_t index = nextPlayerIndex;
    // The index alternates 0, 1, 0, 1: from 1, 2 > 1 wraps it to 0.
    nextPlayerIndex = nextPlayerIndex + 1 > 1 ? 0 : nextPlayerIndex + 1;
    return index;
}

std::shared_ptr<Player> GameScene::addPlayer(const std::shared_ptr<GameController>& controller)
{
    if (!level || !controller)
        return nullptr;
    // The runner takes the current index, and the index moves on only when a runner was made, so a
    // failed attempt does not use one up.
    const auto player = Player::create(level->getSpawnPosition(), nextPlayerIndex, controller, sharedScene());
    if (!player)
        return nullptr;
    takePlayerIndex();
    controllers.push_back(controller);
    players.push_back(player);
    level->addChild(player);
    return player;
}

void GameScene::joinPlayer(const std::shared_ptr<GameController>& controller)
{
    if (!level || !controller)
        return;
    const auto player = addPlayer(controller);
    if (!player)
    {
        // Without the player's sounds (a missing bank) there is no runner; the press is dropped and
        // the next one tries again.
        tessel::log("Failed to create a player");
        return;
    }
    player->spawn();
}

void GameScene::update(float delta)
{
    // Held for the frame: leading on to another scene releases the last other reference.
    const auto self = weak_from_this().lock();
    // In a race the stepper receives the due step count and runs the steps itself.
    if (raceStepper)
    {
        raceStepper->update(stepClock.advance(delta));
        followCamera(delta);
    }
    else if (isPaused())
    {
        // The frame time is dropped, not saved up: resuming must not bring a burst of steps.
        pauseScreen.fit(*uiLayer);
    }
    else
    {
        const uint32_t steps = stepClock.advance(delta);
        for (uint32_t i = 0; i < steps; ++i)
            fixedStep();
        followCamera(delta);
    }
    // Scene switches wait until the steps are done, so no step runs in a scene that has already
    // been replaced.
    if (nextLevel)
        showNextLevel();
    if (nextWorldLevel)
    {
        const auto next = std::move(nextWorldLevel);
        nextWorldLevel.reset();
        tessel::theEngine().getSceneManager()->setScene(createOrLevelMenu(next));
    }
}

void GameScene::fixedStep()
{
    // The clock counts every step, before the start too; finishResults.step counts toward the
    // continue delay.
    elapsedTime += STEP;
    if (finished)
        finishResults.step();
    if (level)
    {
        // A copy: an entity's update may not change the list, but the walk must not care.
        const auto entities = level->getEntities();
        for (const auto& entity : entities)
            entity->update(STEP);
    }
    for (std::size_t i = 0; i < players.size(); ++i)
        players[i]->update(STEP);
    for (std::size_t i = 0; i < controllers.size(); ++i)
        controllers[i]->update(STEP);
    // Entities, players and controllers update on every step, but physics moves only after the
    // start.
    if (started)
    {
        physicsWorld->step(STEP);
        ++physicsStepCount;
    }
    // The leader is chosen after physics has moved everyone; the stragglers are then judged
    // against that leader.
    leader = StepRules::chooseLeader(players, goalPosition, leader, running);
    StepRules::killStragglers(players, leader);
}

void GameScene::followCamera(float delta)
{
    levelCamera.follow(*camera, getCameraTarget(), getCameraDirection(), level.get(), delta);
}

void GameScene::placeCamera()
{
    levelCamera.place(*camera, getCameraTarget(), getCameraDirection(), level.get());
}

tessel::Vector2 GameScene::getCameraTarget() const
{
    // Before any runner leads, the camera looks at the spawn point, which is the checkpoint once
    // one is reached.
    return leader ? leader->getPosition() : getSpawnPoint();
}

int32_t GameScene::getCameraDirection() const
{
    return leader ? leader->getDirection() : getSpawnDirection();
}

tessel::Vector2 GameScene::getSpawnPoint() const
{
    if (checkPoint)
        return checkPoint->getPosition();
    return level ? level->getSpawnPosition() : tessel::Vector2();
}

int32_t GameScene::getSpawnDirection() const
{
    if (checkPoint)
        return checkPoint->getDirection();
    return level ? level->getSpawnDirection() : 2;
}

void GameScene::setCheckPoint(const std::shared_ptr<CheckPoint>& newCheckPoint)
{
    checkPoint = newCheckPoint;
    // Runs before the fallen are reset, so the gems tallied up to the checkpoint are kept.
    gemTally.keepCollected();
    // The fallen come back at the new checkpoint, on their next press.
    for (const auto& player : players)
        if (!player->isAlive())
            player->reset();
    updateGoalPosition();
}

void GameScene::updateGoalPosition()
{
    if (!level)
        return;
    if (const auto goal = StepRules::goalAfter(*level, checkPoint.get()))
        goalPosition = *goal;
}

void GameScene::onItemPickedUp(const Object& item)
{
    gemTally.collect(item);
    gemCounter.setCollected(gemTally.getCollected());
}

void GameScene::onPlayerDied(Player& /*player*/)
{
    // Several deaths in one step play a single sting.
    if (stepRules.takeDeathSting(elapsedTime))
        SoundManager::getInstance().playSound(DEATH_STING);
    // Whether a death stops the level depends on the game mode and on who is still alive; when it
    // does, the level waits for a new start with the start label shown.
    if (!StepRules::waitsAfterDeath(game->getMode(), players))
        return;
    running = false;
    started = false;
    setStartLabelVisible(true);
}

tessel::RandomStream& GameScene::getRandom()
{
    // Outside a race the process-wide stream is used.
    return raceRandom ? *raceRandom : tessel::processRandom();
}

void GameScene::setStartLabelVisible(bool visible)
{
    if (startLabel)
        startLabel->setVisible(visible);
}

void GameScene::restart()
{
    running = true;
    // Bodies are stopped before entities and players reset, so nothing carries its old speed into
    // the new run.
    physicsWorld->stopAll();
    if (level)
        for (const auto& entity : level->getEntities())
            entity->reset();
    for (const auto& player : players)
        player->reset();
    gemTally.restart();
    gemCounter.setCollected(gemTally.getCollected());
}

void GameScene::finish()
{
    // The finish point reports once; a second report must not add a second pair of texts.
    if (finished)
        return;
    finished = true;
    // The run's figures are taken at this moment: time, deaths summed over all runners, and the
    // gems collected out of the total.
    finishResults.finish(*uiLayer, *game,
                         {elapsedTime, getDeathCount(), gemTally.getCollected(), gemTally.getTotal()});
}

int32_t GameScene::getDeathCount() const
{
    int32_t deaths = 0;
    for (const auto& player : players)
        deaths += player->getDeathCount();
    return deaths;
}

void GameScene::advance()
{
    if (const WorldGame* world = WorldGame::of(game.get()))
    {
        advanceInWorld(*world);
        return;
    }
    const auto& definitions = LevelManager::getInstance()->getLevelDefinitions();
    // The condition i + 1 < size means the last definition is never matched, and an empty list
    // skips the loop, so both cases end in the level menu.
    for (std::size_t i = 0; i + 1 < definitions.size(); ++i)
        if (definitions[i]->getId() == game->id)
        {
            // Recorded only; update switches to it at the end of the frame.
            nextLevel = definitions[i + 1];
            return;
        }
    // The last level, or one that is not in the list.
    showLevelMenu();
}

void GameScene::advanceInWorld(const WorldGame& played)
{
    // The next level of the same world, made in the next frame as the level menu's next level is;
    // after the world's last level, the moment of its completion.
    const World* world = WorldList::getInstance()->findWorld(played.getWorldId());
    // From index 2 the next is 3; if the world has 3 levels, index 3 is past its end and the world
    // is complete.
    const std::size_t next = played.getLevelIndex() + 1;
    if (world && next < world->levels.size())
    {
        nextWorldLevel = std::make_shared<WorldGame>(*world, next);
        return;
    }
    // The world-complete screen replaces this scene at once, unlike a next level, which waits for
    // update.
    tessel::theEngine().getSceneManager()->setScene(WorldCompleteMenu::create(played.getWorldId()));
}

void GameScene::showLevelMenu()
{
    // A joiner goes to the lobby; the host sends the race back to the lobby and then falls through
    // to the menus below.
    if (raceStepper && theRace && !theRace->isHost())
    {
        // The host picks the next level; a joiner waits for it.
        tessel::theEngine().getSceneManager()->setScene(RaceLobby::create());
        return;
    }
    if (raceStepper && theRace)
        theRace->backToLobby();
    // A world's levels were picked from its grid.
    if (const WorldGame* world = WorldGame::of(game.get()))
    {
        tessel::theEngine().getSceneManager()->setScene(WorldLevelsMenu::create(world->getWorldId()));
        return;
    }
    // The player's own levels were picked from their own list.
    if (MyLevelGame::of(game.get()))
    {
        tessel::theEngine().getSceneManager()->setScene(MyLevelsMenu::create());
        return;
    }
    tessel::theEngine().getSceneManager()->setScene(LevelMenu::create());
}

void GameScene::showNextLevel()
{
    const auto next = std::move(nextLevel);
    nextLevel.reset();
    // Finishing level 3 plays level 4; finishing level 4 makes the next id 5, which leads to the
    // level menu.
    if (next->getId() > LAST_LEVEL_IN_A_ROW)
    {
        showLevelMenu();
        return;
    }
    tessel::theEngine().getSceneManager()->setScene(
        createOrLevelMenu(std::make_shared<Game>(next->getId(), next->getFileName(), game->mode)));
}

void GameScene::pause(bool byFocusLoss)
{
    pauseScreen.pause(*uiLayer, byFocusLoss);
}

void GameScene::resume()
{
    pauseScreen.resume();
}

void GameScene::writeReport(tessel::ReportWriter& writer) const
{
    LevelReport::write(writer, *this);
}
} // namespace Grimvale
