#include "scenes/GameScene.h"

#include "controllers/ButtonController.h"
#include "controllers/ButtonDeviceRegistry.h"
#include "controllers/GamepadController.h"
#include "controllers/KeyboardController.h"
#include "controllers/MouseController.h"
#include "controllers/RaceController.h"
#include "controllers/TouchController.h"
#include "entities/CheckPoint.h"
#include "entities/FinishPoint.h"
#include "entities/Level.h"
#include "entities/Player.h"
#include "level/LevelDefinition.h"
#include "level/LevelManager.h"
#include "menus/LevelMenu.h"
#include "menus/LoadingMenu.h"
#include "menus/MenuLayer.h"
#include "online/RaceSession.h"
#include "physics/Physics.h"
#include "races/RaceLobby.h"
#include "races/RaceStepper.h"
#include "scenes/Game.h"
#include "scenes/Notices.h"
#include "sound/MusicTheme.h"
#include "sound/SoundEvents.h"
#include "sound/SoundManager.h"
#include "state/Progress.h"
#include "state/Records.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/events/EventDispatcher.h"
#include "tessel/gui/Label.h"
#include "tessel/harness/RunOptions.h"
#include "tessel/input/Gamepad.h"
#include "tessel/input/Input.h"
#include "tessel/math/AABB2.h"
#include "tessel/scene/Camera.h"
#include "tessel/scene/Layer.h"
#include "tessel/scene/SceneManager.h"
#include "tessel/scene/Sprite.h"
#include "tessel/video/Renderer.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

namespace Grimvale
{
namespace
{
const tessel::audio::Guid FINISH_JINGLE =
    tessel::audio::Guid::parse(SoundEvents::LEVEL_FINISHED).value_or(tessel::audio::Guid());
const tessel::audio::Guid DEATH_STING =
    tessel::audio::Guid::parse(SoundEvents::DEATH_STING).value_or(tessel::audio::Guid());
const char* const TEXT_FONT = "font.fnt";
// External push-button devices that join by themselves in the own-button and nonstop modes.
const char* const BUTTON_DEVICE_PATHS[] = {"/dev/tty.controller1-DevB", "/dev/tty.controller2-DevB"};
// The pause screen: a dark picture stretched over the whole window, half see-through, under its word.
const char* const PAUSE_SHADE_PICTURE = "bg-tile-black.png";
constexpr float PAUSE_SHADE_OPACITY = 0.6F;
// In front of everything else on the UI layer (lower z draws later), the word in front of the shade.
constexpr float PAUSE_SHADE_Z = -1.0F;
constexpr float PAUSE_LABEL_Z = -2.0F;
// Every machine of a race starts its level's random numbers here.
constexpr uint32_t RACE_RANDOM_SEED = 1;
// The level menu opens levels only up to this one, so finishing it leads back there.
constexpr int32_t LAST_LEVEL_IN_A_ROW = 4;

// Pictures play brings up after the start that the loading screen does not load (its list keeps
// its length: recorded runs count the frames it takes).
const char* const PLAY_PICTURES[] = {"spawn_sparkles.png", "skeleton-hit.png"};

float squaredDistance(const tessel::Vector2& a, const tessel::Vector2& b)
{
    const tessel::Vector2 d = a - b;
    return d.x * d.x + d.y * d.y;
}

const char* stateName(PlayerState state)
{
    switch (state)
    {
    case PlayerState::STAND:
        return "STAND";
    case PlayerState::RUN:
        return "RUN";
    case PlayerState::JUMP:
        return "JUMP";
    case PlayerState::WALL_SLIDE:
        return "WALL_SLIDE";
    case PlayerState::ROCK:
        return "ROCK";
    default:
        return "NONE";
    }
}

// Recorded and scripted runs must play the same whatever happens to the window around them.
bool ignoresFocus()
{
    const auto& options = tessel::theEngine().getRunOptions();
    return options.fixedStep || !options.replay.empty();
}

// One number per device input, for the presses taken while paused.
enum class DeviceFamily : int64_t
{
    KEY = 1,
    MOUSE = 2,
    TOUCH = 3,
    GAMEPAD = 4
};

template <typename Code> int64_t inputOf(DeviceFamily family, Code code)
{
    constexpr int64_t FAMILY_SPAN = int64_t(1) << 56;
    return static_cast<int64_t>(family) * FAMILY_SPAN + (static_cast<int64_t>(code) & (FAMILY_SPAN - 1));
}

} // namespace

std::shared_ptr<GameScene> GameScene::create(const std::shared_ptr<Game>& game)
{
    if (!game)
        return nullptr;
    auto scene = std::make_shared<GameScene>(game);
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
    if (!game || (scene && scene->hasLevel()))
        return scene;
    tessel::log("Level %d (%s) could not be loaded; back to the level menu", game->id,
                game->fileName.c_str());
    auto menu = LevelMenu::create();
    if (menu)
        menu->showNotice("Level " + std::to_string(game->id) + " could not be loaded");
    return menu;
}

GameScene::GameScene(const std::shared_ptr<Game>& playedGame)
    : game(playedGame),
      cameraFollower(tessel::Vector2(DESIGN_SIZE.width, DESIGN_SIZE.height) * (0.5F / CAMERA_ZOOM))
{
    updateCallback = std::make_shared<tessel::UpdateCallback>();
    updateCallback->callback = [this](float delta) { update(delta); };
    tessel::theEngine().addUpdateCallback(updateCallback);
}

GameScene::~GameScene()
{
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
    // The level list names each level's theme; the test level and levels not in it play the default.
    for (const auto& definition : LevelManager::getInstance()->getLevelDefinitions())
        if (definition->getId() == game->id)
            return MusicTheme::forLevel(definition->getMusic());
    return MusicTheme::forLevel(std::string());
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

    physicsWorld = std::make_shared<Physics>(
        tessel::Vector2(0.0F, -24.0F),
        tessel::AABB2(tessel::Vector2(-500.0F, -500.0F), tessel::Vector2(500.0F, 500.0F)));

    worldLayer = addMenuLayer(*this);
    // Before the level is built: its entities may draw from it as they are made.
    if (theRace)
        raceRandom = std::make_unique<tessel::RandomStream>(RACE_RANDOM_SEED);
    level = Level::create(game->fileName, std::weak_ptr<GameWorld>(sharedScene()));
    if (level)
        worldLayer->addChild(level);
    else
        // Nothing to play, but the scene still answers Escape.
        tessel::log("Failed to load level %s", game->fileName.c_str());

    uiLayer = addMenuLayer(*this);
    startLabel = tessel::gui::Label::create(TEXT_FONT, "Press any key to play", tessel::Vector2(0.5F, 0.5F));
    if (startLabel)
        uiLayer->addChild(startLabel);

    camera = worldLayer->getCamera();
    camera->setZoom(CAMERA_ZOOM);

    eventHandler = std::make_shared<tessel::EventHandler>();
    eventHandler->keyboardHandler = [this](const auto& event, const tessel::Sender&)
    { return handleKeyboard(*event); };
    eventHandler->mouseHandler = [this](const auto& event, const tessel::Sender&)
    { return handleMouse(*event); };
    eventHandler->touchHandler = [this](const auto& event, const tessel::Sender&)
    { return handleTouch(*event); };
    eventHandler->gamepadHandler = [this](const auto& event, const tessel::Sender&)
    { return handleGamepad(*event); };
    eventHandler->windowHandler = [this](const auto& event, const tessel::Sender&)
    { return handleWindow(*event); };
    engine.getEventDispatcher()->addEventHandler(eventHandler);

    if (theRace)
        raceStepper = std::make_unique<RaceStepper>(*this, *theRace);
    else if (game->getMode() == GameMode::OWN_BUTTON || game->getMode() == GameMode::NONSTOP)
        joinExternalButtons();
    updateGoalPosition();
    // The first frame already shows the start, not a glide in from the world's origin.
    placeCamera();
    prepareTextures();
    return true;
}

void GameScene::prepareTextures()
{
    // A level started directly skips the loading screen; loaded pictures are not loaded again.
    const auto& cache = tessel::theEngine().getCache();
    if (!cache)
        return;
    for (const std::string& picture : LoadingMenu::getPreloadedPictures())
        cache->preloadTexture(picture);
    for (const char* picture : PLAY_PICTURES)
        cache->preloadTexture(picture);
    cache->warmUpTextures();
}

int32_t GameScene::takePlayerIndex()
{
    const int32_t index = nextPlayerIndex;
    nextPlayerIndex = nextPlayerIndex + 1 > 1 ? 0 : nextPlayerIndex + 1;
    return index;
}

void GameScene::joinExternalButtons()
{
    if (!level)
        return;
    for (const char* path : BUTTON_DEVICE_PATHS)
    {
        void* device = ButtonDeviceRegistry::getInstance().find(path);
        if (!device)
            continue;
        const auto controller = ButtonController::create(device, sharedScene());
        const auto player =
            Player::create(level->getSpawnPosition(), nextPlayerIndex, controller, sharedScene());
        if (!player)
        {
            tessel::log("Failed to create a player for %s", path);
            continue;
        }
        takePlayerIndex();
        controllers.push_back(controller);
        // Waits at the start without spawning: the device's first press brings it in.
        player->setPosition(level->getSpawnPosition());
        player->setDirection(level->getSpawnDirection());
        players.push_back(player);
        level->addChild(player);
    }
}

void GameScene::joinPlayer(const std::shared_ptr<GameController>& controller)
{
    if (!level || !controller)
        return;
    const auto player = Player::create(level->getSpawnPosition(), nextPlayerIndex, controller, sharedScene());
    if (!player)
    {
        // Without the player's sounds (a missing bank) there is no runner; the press is dropped and
        // the next one tries again.
        tessel::log("Failed to create a player");
        return;
    }
    takePlayerIndex();
    controllers.push_back(controller);
    players.push_back(player);
    level->addChild(player);
    player->spawn();
}

void GameScene::update(float delta)
{
    // Held for the frame: leading on to another scene releases the last other reference.
    const auto self = weak_from_this().lock();
    if (raceStepper)
    {
        raceStepper->update(stepClock.advance(delta));
        followCamera(delta);
    }
    else if (paused)
    {
        // The frame time is dropped, not saved up: resuming must not bring a burst of steps.
        fitPauseShade();
    }
    else
    {
        const uint32_t steps = stepClock.advance(delta);
        for (uint32_t i = 0; i < steps; ++i)
            fixedStep();
        followCamera(delta);
    }
    if (nextLevel)
        showNextLevel();
}

void GameScene::fixedStep()
{
    elapsedTime += STEP;
    if (finished && stepsSinceFinish < CONTINUE_DELAY_STEPS && ++stepsSinceFinish == CONTINUE_DELAY_STEPS &&
        continueLabel)
        continueLabel->setVisible(true);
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
    if (started)
    {
        physicsWorld->step(STEP);
        ++physicsStepCount;
    }
    chooseLeader();
    killStragglers();
}

void GameScene::chooseLeader()
{
    // While the level waits after the deaths, the camera stays on the last leader.
    if (running)
        leader.reset();
    float nearest = std::numeric_limits<float>::max();
    for (const auto& player : players)
    {
        if (!player->isAlive())
            continue;
        const float distance = squaredDistance(player->getPosition(), goalPosition);
        if (!leader || distance < nearest)
        {
            leader = player;
            nearest = distance;
        }
    }
}

void GameScene::killStragglers()
{
    if (!leader)
        return;
    const auto keptLeader = leader;
    for (std::size_t i = 0; i < players.size(); ++i)
    {
        const auto player = players[i];
        if (player != keptLeader &&
            squaredDistance(player->getPosition(), keptLeader->getPosition()) >= CATCH_UP_DISTANCE_SQUARED)
            player->die();
    }
}

void GameScene::followCamera(float delta)
{
    tessel::Vector2 lowerLeft;
    tessel::Vector2 upperRight;
    getCameraBounds(lowerLeft, upperRight);
    camera->setPosition(cameraFollower.follow(getCameraTarget(), lowerLeft, upperRight, delta));
}

void GameScene::placeCamera()
{
    tessel::Vector2 lowerLeft;
    tessel::Vector2 upperRight;
    getCameraBounds(lowerLeft, upperRight);
    camera->setPosition(cameraFollower.jumpTo(getCameraTarget(), lowerLeft, upperRight));
}

tessel::Vector2 GameScene::getCameraTarget() const
{
    return leader ? leader->getPosition() : getSpawnPoint();
}

void GameScene::getCameraBounds(tessel::Vector2& lowerLeft, tessel::Vector2& upperRight) const
{
    if (!level)
        return;
    const LevelBounds& bounds = level->getBounds();
    lowerLeft = tessel::Vector2(bounds.left, bounds.bottom);
    upperRight = tessel::Vector2(bounds.right, bounds.top);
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
    const auto& checkPoints = level->getCheckPoints();
    std::size_t next = 0;
    if (checkPoint)
    {
        const std::size_t rank = level->getCheckPointRank(checkPoint.get());
        next = rank < checkPoints.size() ? rank + 1 : checkPoints.size();
    }
    if (next < checkPoints.size())
        goalPosition = checkPoints[next]->getPosition();
    else if (!level->getFinishPoints().empty())
        goalPosition = level->getFinishPoints().front()->getPosition();
}

void GameScene::onPlayerDied(Player& /*player*/)
{
    // One sting however many runners fall in the same step: stacked, they would only be louder.
    if (stingTime != elapsedTime)
    {
        stingTime = elapsedTime;
        ++deathStings;
        SoundManager::getInstance().playSound(DEATH_STING);
    }
    bool everybodyDown = true;
    for (const auto& player : players)
        if (player->isAlive())
            everybodyDown = false;
    const bool wait =
        game->getMode() == GameMode::ANY_BUTTON || (game->getMode() == GameMode::OWN_BUTTON && everybodyDown);
    if (!wait)
        return;
    running = false;
    started = false;
    setStartLabelVisible(true);
}

tessel::RandomStream& GameScene::getRandom()
{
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
    physicsWorld->stopAll();
    if (level)
        for (const auto& entity : level->getEntities())
            entity->reset();
    for (const auto& player : players)
        player->reset();
}

void GameScene::finish()
{
    // The finish point reports once; a second report must not add a second pair of texts.
    if (finished)
        return;
    finished = true;
    // Only real levels count as progress: the test level is 0, and a negative id must not turn
    // into a huge unsigned one.
    if (theProgress && game->id > 0)
        theProgress->setMaxLevel(static_cast<uint32_t>(game->id));
    SoundManager::getInstance().stopMusic();
    SoundManager::getInstance().playSound(FINISH_JINGLE);

    char timeText[64];
    std::snprintf(timeText, sizeof(timeText), "Time: %.2f seconds", static_cast<double>(elapsedTime));
    addFinishLine(timeText, 0.0F);
    addFinishLine("Death count: " + std::to_string(getDeathCount()), -50.0F);
    showRecord();
    // Above the times: a progress or record that could not be saved.
    float noticeY = 60.0F;
    if (theNotices)
        for (const auto& line : theNotices->take())
        {
            if (const auto label = addFinishLine(line, noticeY))
                label->setScale(tessel::Vector2(Notices::SCALE, Notices::SCALE));
            noticeY += 30.0F;
        }
    continueLabel = addFinishLine("Press to continue", -150.0F);
    if (continueLabel)
        continueLabel->setVisible(false);
}

void GameScene::showRecord()
{
    // The test level (0) and levels without an id keep no records.
    if (!theRecords || game->id <= 0)
        return;
    const auto time = static_cast<double>(elapsedTime);
    const auto best = theRecords->getBest(game->id);
    theRecords->addFinish(game->id, time, getDeathCount());
    if (!best || time < best->time)
    {
        addFinishLine("New best!", -100.0F);
        return;
    }
    char bestText[64];
    std::snprintf(bestText, sizeof(bestText), "Best: %.2f seconds", best->time);
    addFinishLine(bestText, -100.0F);
}

std::shared_ptr<tessel::gui::Label> GameScene::addFinishLine(const std::string& text, float y)
{
    const auto label = tessel::gui::Label::create(TEXT_FONT, text, tessel::Vector2(0.5F, 0.5F));
    if (label)
    {
        label->setPosition(tessel::Vector2(0.0F, y));
        uiLayer->addChild(label);
        finishLines.push_back(label);
    }
    return label;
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
    const auto& definitions = LevelManager::getInstance()->getLevelDefinitions();
    for (std::size_t i = 0; i + 1 < definitions.size(); ++i)
        if (definitions[i]->getId() == game->id)
        {
            nextLevel = definitions[i + 1];
            return;
        }
    // The last level, or one that is not in the list.
    showLevelMenu();
}

void GameScene::showLevelMenu()
{
    if (raceStepper && theRace && !theRace->isHost())
    {
        // The host picks the next level; a joiner waits for it.
        tessel::theEngine().getSceneManager()->setScene(RaceLobby::create());
        return;
    }
    if (raceStepper && theRace)
        theRace->backToLobby();
    tessel::theEngine().getSceneManager()->setScene(LevelMenu::create());
}

void GameScene::showNextLevel()
{
    const auto next = std::move(nextLevel);
    nextLevel.reset();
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
    if (paused)
        return;
    paused = true;
    pausedByFocusLoss = byFocusLoss;
    if (!pauseShade)
    {
        // Made on the first pause only, so that runs that never pause draw exactly as before.
        pauseShade = tessel::scene::Sprite::createFromFile(PAUSE_SHADE_PICTURE, false);
        if (pauseShade)
        {
            pauseShade->setOpacity(PAUSE_SHADE_OPACITY);
            pauseShade->setZ(PAUSE_SHADE_Z);
            uiLayer->addChild(pauseShade);
        }
        else
        {
            tessel::log("Failed to load the pause shade %s", PAUSE_SHADE_PICTURE);
        }
    }
    if (!pauseLabel)
    {
        pauseLabel = tessel::gui::Label::create(TEXT_FONT, "Paused", tessel::Vector2(0.5F, 0.5F));
        if (pauseLabel)
        {
            pauseLabel->setZ(PAUSE_LABEL_Z);
            uiLayer->addChild(pauseLabel);
        }
    }
    if (pauseShade)
        pauseShade->setVisible(true);
    if (pauseLabel)
        pauseLabel->setVisible(true);
    fitPauseShade();
}

void GameScene::resume()
{
    paused = false;
    pausedByFocusLoss = false;
    if (pauseShade)
        pauseShade->setVisible(false);
    if (pauseLabel)
        pauseLabel->setVisible(false);
}

void GameScene::fitPauseShade()
{
    const auto& renderer = tessel::theEngine().getRenderer();
    if (!pauseShade || !renderer)
        return;
    const tessel::Size2 windowSize = renderer->getSize();
    const tessel::Vector2 contentScale = uiLayer->getCamera()->getContentScale();
    const tessel::Size2 pictureSize = pauseShade->getSize();
    if (contentScale.x <= 0.0F || contentScale.y <= 0.0F || pictureSize.width <= 0.0F ||
        pictureSize.height <= 0.0F)
        return;
    // The layer is centred on the window; a unit of bleed hides rounding at the edges.
    const float width = windowSize.width / contentScale.x + 2.0F;
    const float height = windowSize.height / contentScale.y + 2.0F;
    pauseShade->setPosition(tessel::Vector2());
    pauseShade->setScale(tessel::Vector2(width / pictureSize.width, height / pictureSize.height));
}

bool GameScene::takePausedPress(int64_t input)
{
    if (!paused)
        return false;
    if (std::find(pressesTakenWhilePaused.begin(), pressesTakenWhilePaused.end(), input) ==
        pressesTakenWhilePaused.end())
        pressesTakenWhilePaused.push_back(input);
    return true;
}

bool GameScene::takeReleaseOfPausedPress(int64_t input)
{
    const auto found = std::find(pressesTakenWhilePaused.begin(), pressesTakenWhilePaused.end(), input);
    if (found == pressesTakenWhilePaused.end())
        return false;
    pressesTakenWhilePaused.erase(found);
    return true;
}

void GameScene::answerPress(JoiningRules::Answer answer,
                            const std::function<std::shared_ptr<GameController>()>& makeController)
{
    switch (answer)
    {
    case JoiningRules::Answer::PAUSE:
        pause(false);
        break;
    case JoiningRules::Answer::LEAVE:
        showLevelMenu();
        break;
    case JoiningRules::Answer::ADVANCE:
        advance();
        break;
    case JoiningRules::Answer::JOIN:
        joinPlayer(makeController());
        break;
    case JoiningRules::Answer::RUNNERS:
    case JoiningRules::Answer::TAKEN:
        break;
    }
}

bool GameScene::handleKeyboard(const tessel::KeyboardEvent& event)
{
    const int64_t input = inputOf(DeviceFamily::KEY, event.key);
    if (event.type == tessel::KEY_RELEASED)
        return !takeReleaseOfPausedPress(input);
    if (event.type != tessel::KEY_PRESSED && event.type != tessel::KEY_REPEATED)
        return true;
    const auto self = weak_from_this().lock();
    // A paused level takes every press but Escape: nobody joins and no runner jumps on resume.
    if (event.key != tessel::KeyboardKey::ESCAPE && takePausedPress(input))
        return false;
    const JoiningPress press{ControllerKind::KEYBOARD, static_cast<int32_t>(event.key),
                             event.type == tessel::KEY_REPEATED};
    answerPress(joiningRules.take(press, JoiningRules::LOCAL_DEVICES),
                [&]
                {
                    return KeyboardController::create(
                        static_cast<tessel::KeyboardKey>(joiningRules.joinCode(press)), sharedScene());
                });
    return true;
}

bool GameScene::handleMouse(const tessel::MouseEvent& event)
{
    const int64_t input = inputOf(DeviceFamily::MOUSE, event.button);
    if (event.type == tessel::MOUSE_RELEASED)
        return !takeReleaseOfPausedPress(input);
    if (event.type != tessel::MOUSE_PRESSED)
        return true;
    if (takePausedPress(input))
        return false;
    const auto self = weak_from_this().lock();
    answerPress(joiningRules.take(JoiningPress{ControllerKind::MOUSE}, JoiningRules::LOCAL_DEVICES),
                [&] { return MouseController::create(sharedScene()); });
    return true;
}

bool GameScene::handleTouch(const tessel::TouchEvent& event)
{
    const int64_t input = inputOf(DeviceFamily::TOUCH, event.touchId);
    if (event.type == tessel::TOUCH_ENDED || event.type == tessel::TOUCH_CANCELLED)
        return !takeReleaseOfPausedPress(input);
    if (event.type != tessel::TOUCH_STARTED)
        return true;
    if (takePausedPress(input))
        return false;
    const auto self = weak_from_this().lock();
    answerPress(joiningRules.take(JoiningPress{ControllerKind::TOUCH}, JoiningRules::LOCAL_DEVICES),
                [&] { return TouchController::create(sharedScene()); });
    return true;
}

bool GameScene::handleGamepad(const tessel::GamepadEvent& event)
{
    if (event.type != tessel::GAMEPAD_BUTTON)
        return true;
    // Each pad's buttons apart: a pad's index times the number of buttons, plus the button.
    const int64_t pad = event.gamepad ? event.gamepad->getPlayerIndex() : -1;
    const int64_t input =
        inputOf(DeviceFamily::GAMEPAD, (pad + 1) * static_cast<int64_t>(tessel::GamepadButton::COUNT) +
                                           static_cast<int64_t>(event.button));
    if (!event.pressed)
        return !takeReleaseOfPausedPress(input);
    const auto self = weak_from_this().lock();
    // START resumes a paused level; in play the joining rules have it pause.
    if (event.button == tessel::GamepadButton::START && paused)
    {
        resume();
        return true;
    }
    if (takePausedPress(input))
        return false;
    const JoiningPress press{ControllerKind::GAMEPAD, static_cast<int32_t>(event.button)};
    answerPress(joiningRules.take(press, JoiningRules::LOCAL_DEVICES),
                [&]
                {
                    return GamepadController::create(
                        event.gamepad, static_cast<tessel::GamepadButton>(joiningRules.joinCode(press)),
                        sharedScene());
                });
    return true;
}

bool GameScene::handleWindow(const tessel::WindowEvent& event)
{
    // A race runs on whatever the window does: the other machines would not wait.
    if (ignoresFocus() || raceStepper)
        return true;
    if (event.type == tessel::WINDOW_FOCUS_LOST)
        pause(true);
    else if (event.type == tessel::WINDOW_FOCUS_GAINED && paused && pausedByFocusLoss)
        resume();
    return true;
}

void GameScene::writeReport(tessel::ReportWriter& writer) const
{
    writer.StartObject();
    writer.Key("id");
    writer.Int(game->id);
    writer.Key("file");
    writer.String(game->fileName.c_str());
    writer.Key("finished");
    writer.Bool(finished);
    writer.Key("elapsedTime");
    writer.Double(static_cast<double>(elapsedTime));
    writer.Key("deaths");
    writer.Int(getDeathCount());
    writer.Key("physicsSteps");
    writer.Uint64(physicsStepCount);
    writer.Key("paused");
    writer.Bool(paused);
    // What the finish screen shows, top to bottom.
    writer.Key("finishLines");
    writer.StartArray();
    for (const auto& line : finishLines)
        if (line->isVisible())
            writer.String(line->getText().c_str());
    writer.EndArray();
    // Where the fallen come back: the last checkpoint reached, or null before the first.
    writer.Key("checkPoint");
    if (checkPoint)
    {
        writer.StartObject();
        writer.Key("x");
        writer.Double(static_cast<double>(checkPoint->getPosition().x));
        writer.Key("y");
        writer.Double(static_cast<double>(checkPoint->getPosition().y));
        writer.EndObject();
    }
    else
    {
        writer.Null();
    }
    writer.Key("players");
    writer.StartArray();
    for (const auto& player : players)
    {
        writer.StartObject();
        writer.Key("index");
        writer.Int(player->getPlayerIndex());
        if (const auto raced = std::dynamic_pointer_cast<RaceController>(player->getController()))
        {
            writer.Key("machine");
            writer.Int(raced->getMachine());
        }
        writer.Key("alive");
        writer.Bool(player->isAlive());
        writer.Key("state");
        writer.String(stateName(player->getState()));
        writer.Key("x");
        writer.Double(static_cast<double>(player->getPosition().x));
        writer.Key("y");
        writer.Double(static_cast<double>(player->getPosition().y));
        writer.Key("deaths");
        writer.Int(player->getDeathCount());
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}
} // namespace Grimvale
