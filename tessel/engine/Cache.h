#pragma once

#include "tessel/core/Noncopyable.h"

#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessel
{
namespace scene
{
struct ParticleDefinition;
}
namespace video
{
class MeshBuffer;
class Picture;
class Shader;
class Texture;
} // namespace video

// Textures, shader programs and particle definitions by name, loaded once and shared. Keys are exact byte
// strings; a failed load stores nothing, so the next request tries again.
class Cache : public Noncopyable
{
public:
    virtual ~Cache() = default;

    // Starts decoding these pictures (and making their mip levels) on threads of their own, found
    // through the file system as it is now; the first request for one takes it from there.
    void prefetchTextures(const std::vector<std::string>& filenames);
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
    std::unordered_map<std::string, std::future<std::shared_ptr<video::Picture>>> prefetched;
};
} // namespace tessel
