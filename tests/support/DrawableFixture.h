#pragma once

#include "support/EngineFixture.h"
#include "support/RecordingRenderer.h"
#include "support/TempDirectory.h"

#include "tessel/scene/Layer.h"

#include <functional>
#include <memory>
#include <string>

namespace testing_support
{
// An engine on a recording renderer with "shaderTexture" registered, a layer to draw in, the
// third-party fixture folders and a temporary folder on the resource path.
class DrawableFixture : public EngineFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    RecordingRenderer& renderer() const { return *recorder; }
    // Visits and draws the layer once, as a frame would; returns the draws it made.
    const std::vector<DrawRecord>& drawFrame();
    // Standard error written while `action` runs.
    static std::string logOf(const std::function<void()>& action);

    std::shared_ptr<RecordingRenderer> recorder;
    std::shared_ptr<tessel::scene::Layer> layer;
    TempDirectory temp;
};

// Full path of a third-party fixture, e.g. fixture("bmfonts/font-text.fnt").
std::string fixture(const std::string& relative);
} // namespace testing_support
