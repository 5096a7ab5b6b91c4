#pragma once

#include "tessel/gui/BMFont.h"
#include "tessel/gui/Widget.h"
#include "tessel/math/Color.h"
#include "tessel/math/Vector2.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tessel::video
{
class MeshBuffer;
class Shader;
class Texture;
} // namespace tessel::video

namespace tessel::gui
{
// A line of text in a bitmap font, laid out into one mesh that is rebuilt only when the text or
// the colour changes. The anchor is the fraction of the text width and of the line height that
// sits on the node's origin.
class Label : public Widget
{
public:
    Label();

    void drawSelf() override;

    virtual bool init(const std::string& fontFile, const std::string& newText, const Vector2& anchor);
    virtual void setText(const std::string& newText);
    virtual const std::string& getText() const { return text; }
    virtual const Color& getColor() const { return color; }
    virtual void setColor(const Color& newColor);

    const BMFont& getFont() const { return font; }
    const std::shared_ptr<video::MeshBuffer>& getMeshBuffer() const { return meshBuffer; }

    static std::shared_ptr<Label> create(const std::string& fontFile, const std::string& text,
                                         const Vector2& anchor = Vector2(0.5F, 0.5F));

private:
    void updateMesh();

    BMFont font;
    std::shared_ptr<video::Texture> texture;
    std::shared_ptr<video::MeshBuffer> meshBuffer;
    std::shared_ptr<video::Shader> shader;
    uint32_t uniformIndex = 0;
    Vector2 textAnchor;
    std::string text;
    Color color = Color::WHITE;
};
} // namespace tessel::gui
