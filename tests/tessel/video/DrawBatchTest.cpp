/*
 * Checks which meshes DrawBatch::isGatherable accepts for triangle-list drawing, and when a
 * MeshBuffer keeps a copy of its vertices. Each MeshCase builds a mesh of a set number of quads,
 * optionally asks the buffer to keep every copy, and states the expected outcome. The table puts
 * the gathering limit between 16 and 17 quads. Asking to keep a copy does not change it.
 */
#include "tessel/video/DrawBatch.h"
#include "tessel/video/MeshBuffer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace tessel;
using namespace tessel::video;

namespace
{
struct MeshCase
{
    const char* name;
    // The number of quads, each made of four vertices and six indices.
    uint32_t quads;
    // Whether the buffer is asked to keep a copy of its bytes even when the mesh is too large to
    // gather.
    bool keepEveryCopy;
    // The expected result of isGatherable.
    bool gatherable;
};

// Lets gtest print a case by its name.
std::ostream& operator<<(std::ostream& stream, const MeshCase& mesh)
{
    return stream << mesh.name;
}

class DrawBatchGatherTest : public ::testing::TestWithParam<MeshCase>
{
};
} // namespace

// Only small meshes are gathered, whether or not a larger one keeps a copy of its bytes for a
// draw observer: recording a run's draws must not change how the run is drawn.
TEST_P(DrawBatchGatherTest, OnlySmallMeshesAreGathered)
{
    const MeshCase& mesh = GetParam();
    // Positions and texture coordinates are left at their defaults; only the count and the white
    // colour matter here.
    std::vector<VertexPCT> vertices(mesh.quads * 4, VertexPCT{{}, Color::WHITE, {}});
    std::vector<uint16_t> indices;
    // Each quad's indices 0, 1, 2, 1, 3, 2 are offset by 4 per quad. For example, 17 quads use 68
    // vertices and 102 indices.
    for (uint32_t quad = 0; quad < mesh.quads; ++quad)
        for (const uint16_t corner : {0, 1, 2, 1, 3, 2})
            indices.push_back(static_cast<uint16_t>(quad * 4 + corner));
    MeshBuffer buffer;
    if (mesh.keepEveryCopy)
        buffer.keepEveryCopy();
    ASSERT_TRUE(buffer.init(indices.data(), sizeof(uint16_t), static_cast<uint32_t>(indices.size()), false,
                            vertices.data(), sizeof(VertexPCT), static_cast<uint32_t>(vertices.size()), true,
                            VertexPCT::ATTRIBUTES));
    // A vertex copy exists when it was asked for, or when the mesh is small enough to gather.
    EXPECT_EQ(!buffer.getVertexCopy().empty(), mesh.keepEveryCopy || mesh.gatherable);
    EXPECT_EQ(DrawBatch::isGatherable(buffer, 0, DrawMode::TRIANGLE_LIST), mesh.gatherable);
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, DrawBatchGatherTest,
    ::testing::Values(MeshCase{"quad", 1, false, true}, MeshCase{"quadkeptcopy", 1, true, true},
                      MeshCase{"sixteenquads", 16, false, true}, MeshCase{"seventeenquads", 17, false, false},
                      MeshCase{"seventeenquadskeptcopy", 17, true, false},
                      MeshCase{"manyquadskeptcopy", 500, true, false}),
    [](const ::testing::TestParamInfo<MeshCase>& info) { return std::string(info.param.name); });
