/*
 * Declares a scene node that keeps each animation frame as four VertexPCT corners, next to a list
 * of per-frame mesh buffers, a shared texture and shader, and a tint colour. Its playback state is
 * the current frame index, the frame interval, whether it plays and whether it repeats, and the
 * time built up since the frame last changed. play takes the repeat flag and the interval, and
 * update takes the elapsed time. The texture and shader are held by shared_ptr, so several sprites
 * may hold the same ones.
 */
#pragma once

#include "tessel/core/UpdateCallback.h"
#include "tessel/math/Color.h"
#include "tessel/math/Rectangle.h"
#include "tessel/math/Size2.h"
#include "tessel/scene/Node.h"
#include "tessel/video/VertexFormat.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tessel::video
{
class MeshBuffer;
class Shader;
class Texture;
} // namespace tessel::video

namespace tessel::scene
{
// A picture: one textured quad per animation frame, from a whole image file or from a JSON sprite
// sheet, played as a flip-book at a fixed interval and tinted by a colour and the opacity.
class Sprite : public Node
{
public:
    using FrameVertices = std::array<video::VertexPCT, 4>;

    Sprite();
    ~Sprite() override;

    void drawSelf() override;
    void setOpacity(float newOpacity) override;

    virtual bool initFromFile(const std::string& filename, bool mipmaps = true);
    virtual void update(float delta);
    // Returns the shared_ptr by value, so the caller shares ownership of the texture with the
    // sprite.
    virtual std::shared_ptr<video::Texture> getTexture() const { return texture; }
    // Only the pointer is replaced: the sprite lets go of its old texture, and its frame vertices
    // and size stay as they were.
    virtual void setTexture(const std::shared_ptr<video::Texture>& newTexture) { texture = newTexture; }
    virtual std::shared_ptr<video::Shader> getShader() const { return shader; }
    virtual void setShader(const std::shared_ptr<video::Shader>& newShader) { shader = newShader; }
    // Returned by reference, so it is valid only while the sprite lives.
    virtual const Size2& getSize() const { return size; }
    virtual const Color& getColor() const { return color; }
    virtual void setColor(const Color& newColor);
    virtual void play(bool repeatAnimation, float interval);
    virtual void stop(bool resetAnimation);
    virtual void reset();
    virtual bool isPlaying() const { return playing; }

    void addFrame(const Rectangle& rectangle, const Size2& textureSize, bool rotated, const Size2& sourceSize,
                  const Vector2& offset, const Vector2& pivot);
    void updateVertexColors();
    bool loadSpriteSheet(const std::string& filename, bool mipmaps);

    uint32_t getFrameCount() const { return frameCount; }
    uint32_t getCurrentFrame() const { return currentFrame; }
    float getTimeSinceLastFrame() const { return timeSinceLastFrame; }
    // A reference to the sprite's own vector, not a copy.
    const std::vector<FrameVertices>& getFrameVertices() const { return frameVertices; }

    static std::shared_ptr<Sprite> createFromFile(const std::string& filename, bool mipmaps = true);

private:
    void finishAnimation();

    std::shared_ptr<video::Texture> texture;
    std::shared_ptr<video::Shader> shader;
    Size2 size;
    uint32_t frameCount = 0;
    std::vector<FrameVertices> frameVertices;
    std::vector<std::shared_ptr<video::MeshBuffer>> frameMeshBuffers;
    Color color = Color::WHITE;
    uint32_t currentFrame = 0;
    float frameInterval = 0.0F;
    bool playing = false;
    bool repeat = false;
    float timeSinceLastFrame = 0.0F;
    uint32_t uniformIndex = 0;
    AABB2 pictureBox;
    std::shared_ptr<UpdateCallback> updateCallback;
};
} // namespace tessel::scene
