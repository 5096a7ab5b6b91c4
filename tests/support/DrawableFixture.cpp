/*
 * Sets up an engine on a recording renderer with a layer to draw, then releases the layer before
 * the engine ends. drawFrame clears the recorder's list and draws once, so the list it returns
 * holds only that frame's draws.
 */
#include "support/DrawableFixture.h"
#include "support/TestPaths.h"

#include "tessel/core/FileSystem.h"
#include "tessel/core/Log.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/Camera.h"

namespace testing_support
{
void DrawableFixture::SetUp()
{
    EngineFixture::SetUp();
    auto& engine = tessel::theEngine();
    recorder = std::make_shared<RecordingRenderer>();
    recorder->init(tessel::Size2(800.0F, 600.0F), false);
    engine.setRenderer(recorder); // its init registered the built-in programs
    for (const std::string& folder : resourceFolders())
        engine.getFileSystem()->addResourcePath(folder);
    // The temporary folder is added after the sample folders.
    engine.getFileSystem()->addResourcePath(temp.path());
    layer = tessel::scene::Layer::create();
    layer->getCamera()->updateProjection();
}

void DrawableFixture::TearDown()
{
    // The layer is released while the engine still exists.
    layer.reset();
    EngineFixture::TearDown();
}

const std::vector<DrawRecord>& DrawableFixture::drawFrame()
{
    // Without this clear, the returned draws would include those of earlier frames.
    recorder->draws.clear();
    recorder->clear();
    layer->draw();
    return recorder->draws;
}

std::string DrawableFixture::logOf(const std::function<void()>& action)
{
    tessel::flushLog(); // repeats held back before belong to no action of ours
    ::testing::internal::CaptureStderr();
    action();
    tessel::flushLog();
    return ::testing::internal::GetCapturedStderr();
}

std::vector<std::string> DrawableFixture::resourceFolders() const
{
    const std::string data = testing_support::testDataFolder();
    // The sheets, particles and fonts folders, in that order.
    return {data + "/sheets", data + "/particles", data + "/fonts"};
}
} // namespace testing_support
