#pragma once

#include "tessel/core/Noncopyable.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace tessel
{
namespace scene
{
struct ParticleDefinition;
}
namespace video
{
class MeshBuffer;
class Shader;
class Texture;
} // namespace video

// Textures, shader programs and particle definitions by name, loaded once and shared. Keys are exact byte
// strings; a failed load stores nothing, so the next request tries again.
class Cache : public Noncopyable
{
public:
    virtual ~Cache() = default;

    void preloadTexture(const std::string& filename);
    std::shared_ptr<video::Texture> getTexture(const std::string& filename, bool dynamic = false,
                                               bool mipmaps = true);
    virtual void releaseTextures() { textures.clear(); }
    // Draws every cached texture once where nothing shows (under the frame's clear, fully
    // transparent), so that the device and its driver do what a texture's first draw needs
    // (uploads, program variants for its size and mip levels) now rather than in the middle of
    // play. Call it before a frame is cleared.
    void warmUpTextures();

    std::shared_ptr<video::Shader> getShader(const std::string& name) const;
    void setShader(const std::string& name, const std::shared_ptr<video::Shader>& shader);
    // The name a program is kept under, or "" when it is not kept here.
    std::string getShaderName(const video::Shader& shader) const;

    std::shared_ptr<scene::ParticleDefinition> getParticleDefinition(const std::string& filename);

private:
    std::unordered_map<std::string, std::shared_ptr<video::Texture>> textures;
    std::unordered_map<std::string, std::shared_ptr<video::Shader>> shaders;
    std::unordered_map<std::string, std::shared_ptr<scene::ParticleDefinition>> particleDefinitions;
    std::shared_ptr<video::MeshBuffer> warmUpQuad;
};
} // namespace tessel
