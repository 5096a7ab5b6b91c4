#pragma once

#include "tessel/math/Color.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tessel::video
{
class MeshBuffer;
class Renderer;
class Shader;
class Texture;
} // namespace tessel::video

// Resource checks that every graphics back end must pass the same way: each back end's render
// test runs the whole table through a probe that knows its own resource classes.
namespace testing_support
{
class BackEndProbe
{
public:
    virtual ~BackEndProbe() = default;

    virtual tessel::video::Renderer& backEnd() = 0;
    virtual uint32_t mipLevelsOf(const tessel::video::Texture& texture) = 0;
    // Width of the device texture, which follows uploads of a new size.
    virtual uint32_t deviceWidthOf(const tessel::video::Texture& texture) = 0;
    // Bytes the device buffers can hold.
    virtual uint32_t vertexCapacityOf(const tessel::video::MeshBuffer& mesh) = 0;
    virtual uint32_t indexCapacityOf(const tessel::video::MeshBuffer& mesh) = 0;
    // The back buffer's pixel (x, y), origin top-left, as drawn so far.
    virtual tessel::Color backBufferPixel(int x, int y) = 0;
};

// A quad of the given size centred on the origin, texture coordinate (0, 0) at its top-left.
std::shared_ptr<tessel::video::MeshBuffer> probeQuad(tessel::video::Renderer& renderer, float width,
                                                     float height, const tessel::Color& color);
// Draws the mesh centred on window pixel (x, y), y up, as the scene's draws do: texture, program,
// constants, draw.
bool drawProbe(tessel::video::Renderer& renderer, const std::shared_ptr<tessel::video::MeshBuffer>& mesh,
               const std::shared_ptr<tessel::video::Shader>& shader,
               const std::shared_ptr<tessel::video::Texture>& texture, float x, float y);

struct BackEndCheck
{
    const char* name;
    void (*run)(BackEndProbe& probe);
};

const std::vector<BackEndCheck>& backEndChecks();
void PrintTo(const BackEndCheck& check, std::ostream* out);
std::string backEndCheckName(const ::testing::TestParamInfo<BackEndCheck>& info);
} // namespace testing_support
