/*
 * Starts the process engine with fixed arguments selecting the empty renderer and a fixed step, at
 * a size the caller chooses.
 */
#include "support/EngineFixture.h"

#include "tessel/core/Args.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"

namespace testing_support
{
void initEngine(tessel::Settings& settings, float width, float height)
{
    tessel::setArgs({"tests", "--renderer", "empty", "--fixed-step"});
    settings.size = tessel::Size2(width, height);
    ASSERT_TRUE(tessel::theEngine().init(settings));
}

void EngineFixture::SetUp()
{
    initEngine(settings);
}

void EngineFixture::TearDown()
{
    tessel::theEngine().end();
}
} // namespace testing_support
