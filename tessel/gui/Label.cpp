/*
 * Turns a BMFont into a text node: init parses the font file and takes its texture, and every
 * change of text or colour rebuilds one mesh through the font's layout and the engine renderer.
 * The bounding box is recomputed from the laid-out vertices each time. drawSelf hands the texture,
 * shader and mesh to the draw protocol. init fails only when the font yields no texture.
 */
#include "tessel/gui/Label.h"

#include "tessel/core/Log.h"
#include "tessel/engine/Cache.h"
#include "tessel/engine/Engine.h"
#include "tessel/scene/DrawProtocol.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Renderer.h"

namespace tessel::gui
{
Label::Label()
{
    enabled = true;
    inputEnabled = true;
    // The texture shader is fetched once here; without a cache the label has no shader.
    if (const auto& cache = theEngine().getCache())
        shader = cache->getShader(video::PROGRAM_TEXTURE);
}

std::shared_ptr<Label> Label::create(const std::string& fontFile, const std::string& text,
                                     const Vector2& anchor)
{
    auto label = std::make_shared<Label>();
    return label->init(fontFile, text, anchor) ? label : nullptr;
}

bool Label::init(const std::string& fontFile, const std::string& newText, const Vector2& anchor)
{
    font = BMFont(); // a second init starts from an empty font
    // A parse failure is only logged; the texture check below decides whether init succeeds.
    if (!font.parseFont(fontFile))
        log("Failed to parse font %s", fontFile.c_str());
    textAnchor = anchor;
    texture = font.getTexture();
    if (!texture)
        return false;
    setText(newText);
    return true;
}

void Label::setText(const std::string& newText)
{
    text = newText;
    // Empty text drops the mesh instead of building one.
    if (text.empty())
        meshBuffer.reset();
    else
        updateMesh();
}

void Label::setColor(const Color& newColor)
{
    // The colour is baked into each vertex, so changing it needs a full rebuild.
    color = newColor;
    updateMesh();
}

void Label::updateMesh()
{
    std::vector<uint16_t> indices;
    std::vector<video::VertexPCT> vertices;
    font.getVertices(text, color, textAnchor, indices, vertices);

    // Text of glyphs the font lacks has nothing to draw.
    const auto& renderer = theEngine().getRenderer();
    meshBuffer = renderer && !indices.empty()
                     ? renderer->createMeshBuffer(
                           indices.data(), sizeof(uint16_t), static_cast<uint32_t>(indices.size()), false,
                           vertices.data(), sizeof(video::VertexPCT), static_cast<uint32_t>(vertices.size()),
                           false, video::VertexPCT::ATTRIBUTES)
                     : nullptr;

    // The box spans every glyph corner; with no vertices it stays as reset leaves it.
    boundingBox.reset();
    for (const auto& vertex : vertices)
        boundingBox.insertPoint(Vector2(vertex.position.x, vertex.position.y));
}

void Label::drawSelf()
{
    // The base node draws first, then the label submits its own mesh.
    Node::drawSelf();
    scene::DrawProtocol::Item item;
    item.texture = texture;
    item.shader = shader;
    item.uniformIndex = uniformIndex;
    item.meshBuffer = meshBuffer;
    scene::DrawProtocol::draw(*this, item);
}
} // namespace tessel::gui
