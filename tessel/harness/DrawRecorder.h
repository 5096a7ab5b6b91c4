#pragma once

#include "tessel/harness/DrawList.h"
#include "tessel/video/DrawObserver.h"

#include <cstdint>
#include <string>

namespace tessel
{
// Listens to the renderer and keeps each frame's draws in a DrawList (--record-draws). A draw
// whose texture was not loaded from a file (a render target, a picture made in memory) cannot be
// loaded again by name, so it is left out and counted, as is a draw whose mesh bytes were not
// kept or whose vertices carry no position. Draws outside a frame (a final screenshot's redraw)
// are not recorded.
class DrawRecorder : public video::DrawObserver
{
public:
    void observeDraw(const video::Texture& texture, const video::Shader& shader, const Matrix4& matrix,
                     const video::MeshBuffer& mesh, uint32_t indexCount) override;

    void beginFrame();
    void endFrame();
    // Saves the frames ended so far and logs how many, with the draws left out.
    bool write(const std::string& path);

    void setWindowSize(const Size2& size) { list.windowSize = size; }
    const DrawList& getList() const { return list; }
    uint32_t getRecordedDraws() const { return recordedDraws; }
    uint32_t getSkippedDraws() const { return skippedDraws; }

private:
    DrawList list;
    DrawList::Frame frame;
    bool inFrame = false;
    uint32_t recordedDraws = 0;
    uint32_t skippedDraws = 0;
};
} // namespace tessel
