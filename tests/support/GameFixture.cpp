#include "support/GameFixture.h"

#include "support/TestWorld.h"
#include "tessel/core/Args.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace testing_support
{
void GameFixture::SetUp()
{
    // The save folder is read when the engine starts, so it is named before.
    tessel::setArgs({"grimvale", "--renderer", "empty", "--fixed-step", "--save-dir", saveFolder.path()});
    settings.size = tessel::Size2(800.0F, 600.0F);
    ASSERT_TRUE(tessel::theEngine().init(settings));
    addGameResources();
    application = std::make_unique<Grimvale::Application>();
    application->begin();
}

void GameFixture::TearDown()
{
    tessel::theEngine().getSceneManager()->setScene(nullptr);
    application.reset();
    EngineFixture::TearDown();
}
} // namespace testing_support
