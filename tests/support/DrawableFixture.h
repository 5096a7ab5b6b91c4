#pragma once

#include "support/EngineFixture.h"
#include "support/RecordingRenderer.h"
#include "support/TempDirectory.h"

#include "tessel/scene/Layer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support
{
// An engine on a recording renderer with the texture program (PROGRAM_TEXTURE) registered, a
// layer to draw in, and the sample folders and a temporary folder on the resource path.
class DrawableFixture : public EngineFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The folders searched before the temporary one: our reader samples in tests/data.
    virtual std::vector<std::string> resourceFolders() const;

    RecordingRenderer& renderer() const { return *recorder; }
    // Visits and draws the layer once, as a frame would; returns the draws it made.
    const std::vector<DrawRecord>& drawFrame();
    // Standard error written while `action` runs.
    static std::string logOf(const std::function<void()>& action);

    std::shared_ptr<RecordingRenderer> recorder;
    std::shared_ptr<tessel::scene::Layer> layer;
    TempDirectory temp;
};
} // namespace testing_support
