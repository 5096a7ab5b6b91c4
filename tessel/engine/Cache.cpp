#include "tessel/engine/Cache.h"

#include "tessel/engine/Engine.h"
#include "tessel/scene/ParticleDefinition.h"
#include "tessel/video/Renderer.h"
#include "tessel/video/Shader.h"
#include "tessel/video/Texture.h"

namespace tessel
{
void Cache::preloadTexture(const std::string& filename)
{
    if (textures.count(filename) != 0)
        return;
    const auto& renderer = theEngine().getRenderer();
    if (!renderer)
        return;
    if (auto texture = renderer->loadTextureFromFile(filename, false, true))
        textures[filename] = std::move(texture);
}

std::shared_ptr<video::Texture> Cache::getTexture(const std::string& filename, bool /*dynamic*/, bool mipmaps)
{
    const auto found = textures.find(filename);
    if (found != textures.end())
        return found->second;

    const auto& renderer = theEngine().getRenderer();
    if (!renderer)
        return nullptr;
    // Cached textures are shared, so they are never made dynamic.
    auto texture = renderer->loadTextureFromFile(filename, false, mipmaps);
    if (texture)
        textures[filename] = texture;
    return texture;
}

std::shared_ptr<video::Shader> Cache::getShader(const std::string& name) const
{
    const auto found = shaders.find(name);
    return found == shaders.end() ? nullptr : found->second;
}

void Cache::setShader(const std::string& name, const std::shared_ptr<video::Shader>& shader)
{
    shaders[name] = shader;
}

std::shared_ptr<scene::ParticleDefinition> Cache::getParticleDefinition(const std::string& filename)
{
    const auto found = particleDefinitions.find(filename);
    if (found != particleDefinitions.end())
        return found->second;
    auto definition = scene::ParticleDefinition::load(filename);
    if (definition)
        particleDefinitions[filename] = definition;
    return definition;
}
} // namespace tessel
