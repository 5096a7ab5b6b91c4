#pragma once

#include <cstdint>
#include <memory>

namespace tessel::video
{
class MeshBuffer;
class Shader;
class Texture;
} // namespace tessel::video

namespace tessel::scene
{
class Node;

// Where a drawable's vertices live: in the node's own space, or already in world space
// (particles keep moving where they were emitted, wherever the node goes afterwards).
enum class VertexSpace
{
    NODE,
    WORLD
};

// The steps every drawable takes to draw itself: bring the node's transform up to date, bind the
// texture and program, hand the program the matrix and issue one indexed triangle-list draw. The
// scene graph stops here: the renderer gets only textures, programs, matrices and meshes.
class DrawProtocol
{
public:
    struct Item
    {
        std::shared_ptr<video::Texture> texture;
        std::shared_ptr<video::Shader> shader;
        uint32_t uniformIndex = 0;
        std::shared_ptr<video::MeshBuffer> meshBuffer;
        uint32_t indexCount = 0; // 0 draws every index of the buffer
        VertexSpace space = VertexSpace::NODE;
    };

    // False when nothing was drawn: no texture, program, mesh, layer or renderer, or a refused draw.
    static bool draw(Node& node, const Item& item);
};
} // namespace tessel::scene
