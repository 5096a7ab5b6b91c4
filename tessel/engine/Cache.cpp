/*
 * Keeps textures, shader programs and particle definitions by name so that each loads once, and
 * decodes chosen pictures ahead of time on threads of their own. prefetchTextures stores one
 * future per name. getTexture then tries the cached texture, next a prefetched picture whose mip
 * levels match the request, and last a load from file, caching only a success. warmUpTextures
 * draws each cached texture through the texture program onto a transparent quad over one corner
 * pixel, then restores the renderer's previous texture and program. Shaders are only stored and
 * looked up here, never loaded.
 */
#include "tessel/engine/Cache.h"

#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/math/Matrix4.h"
#include "tessel/scene/ParticleDefinition.h"
#include "tessel/video/MeshBuffer.h"
#include "tessel/video/Picture.h"
#include "tessel/video/ProgramNames.h"
#include "tessel/video/Renderer.h"
#include "tessel/video/Shader.h"
#include "tessel/video/Texture.h"

#include <algorithm>

namespace tessel
{
namespace
{
// A transparent quad over the top-left corner pixel of the target, placed in clip space.
std::shared_ptr<video::MeshBuffer> makeCornerQuad(video::Renderer& renderer)
{
    // One pixel spans 2/width of clip space's -1..1 range; at a width of 800, right is -1 + 0.0025
    // = -0.9975. Sizes below 1 count as 1, which keeps the division finite.
    const Size2 size = renderer.getSize();
    const float right = -1.0F + 2.0F / std::max(size.width, 1.0F);
    const float bottom = 1.0F - 2.0F / std::max(size.height, 1.0F);
    const Color clear(0, 0, 0, 0);
    const video::VertexPCT vertices[] = {{{-1.0F, 1.0F, 0.0F}, clear, {0.0F, 0.0F}},
                                         {{right, 1.0F, 0.0F}, clear, {1.0F, 0.0F}},
                                         {{-1.0F, bottom, 0.0F}, clear, {0.0F, 1.0F}},
                                         {{right, bottom, 0.0F}, clear, {1.0F, 1.0F}}};
    // Two triangles, 0-1-2 and 1-3-2, cover the four corners in the order top-left, top-right,
    // bottom-left, bottom-right.
    const uint16_t indices[] = {0, 1, 2, 1, 3, 2};
    return renderer.createMeshBuffer(indices, sizeof(uint16_t), 6, false, vertices, sizeof(video::VertexPCT),
                                     4, false, video::VertexPCT::ATTRIBUTES);
}
} // namespace

void Cache::prefetchTextures(const std::vector<std::string>& filenames)
{
    const auto& fileSystem = theEngine().getFileSystem();
    for (const std::string& filename : filenames)
    {
        // A name that is already loaded or still being decoded gets no second thread.
        if (textures.count(filename) != 0 || prefetched.count(filename) != 0)
            continue;
        // The path is found here: the loader thread reaches no engine service.
        const std::string path = fileSystem ? fileSystem->getPath(filename) : filename;
        // The name and path are copied into the lambda because the loop's references do not last
        // as long as the thread.
        prefetched[filename] = std::async(std::launch::async, [filename, path]
                                          { return video::Picture::decode(filename, path, true); });
    }
}

void Cache::preloadTexture(const std::string& filename)
{
    getTexture(filename);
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
    std::shared_ptr<video::Texture> texture;
    const auto ahead = prefetched.find(filename);
    if (ahead != prefetched.end())
    {
        // get waits for the decode to finish. The entry is erased either way, so a picture that
        // cannot be used here is not kept and the file is loaded afresh.
        const auto picture = ahead->second.get();
        prefetched.erase(ahead);
        // A prefetched picture serves only a request that agrees with it on mip levels.
        if (picture && picture->hasMipmaps() == mipmaps)
            texture = renderer->loadTextureFromPicture(*picture);
    }
    if (!texture)
        texture = renderer->loadTextureFromFile(filename, false, mipmaps);
    if (texture)
        textures[filename] = texture;
    return texture;
}

void Cache::warmUpTextures()
{
    const auto& renderer = theEngine().getRenderer();
    const auto program = getShader(video::PROGRAM_TEXTURE);
    if (!renderer || !program || textures.empty())
        return;
    // The quad is made once and sized to the renderer as it is at that moment.
    if (!warmUpQuad)
        warmUpQuad = makeCornerQuad(*renderer);
    if (!warmUpQuad)
        return;
    // The texture in slot 0 and the active program are put back after the loop, so the warm-up
    // leaves no binding behind.
    const auto previousTexture = renderer->getActiveTexture(0);
    const auto previousProgram = renderer->getActiveShader();
    renderer->bindShader(program);
    // Every draw sets its program's constants, so these leave nothing behind for the next.
    const std::vector<Matrix4> placeInClipSpace{Matrix4::IDENTITY};
    for (const auto& entry : textures)
    {
        program->setVertexShaderConstant(0, placeInClipSpace);
        renderer->bindTexture(entry.second, 0);
        renderer->drawMesh(warmUpQuad, 0, video::DrawMode::TRIANGLE_LIST);
    }
    renderer->bindTexture(previousTexture, 0);
    renderer->bindShader(previousProgram);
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

std::string Cache::getShaderName(const video::Shader& shader) const
{
    // A linear search by address, so only the very same object matches, not an equal program kept
    // under another name.
    for (const auto& [name, kept] : shaders)
        if (kept.get() == &shader)
            return name;
    return "";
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
