/*
 * Streams uniform-block data into one OpenGL uniform buffer by moving an offset forward. write
 * reserves room, then maps just the padded range unsynchronised with range invalidation. It copies
 * and zero-pads the data and records the store number, offset and size in a ConstantSlot, after
 * which the offset advances by the aligned footprint. When a block won't fit, startNewStore
 * re-specifies the buffer's data store and bumps the store counter, so slots from earlier stores
 * compare unequal to new ones. init must run with a current context before any write.
 */
#include "tessel/video/gl/ConstantStreamGL.h"

#include "tessel/core/Log.h"
#include "tessel/video/gl/GLContext.h"

#include <cstring>

namespace tessel::video
{
namespace
{
constexpr std::size_t ROW_BYTES = 16; // uniform blocks come in 16-byte rows

// Rounds up to a multiple of step: roundUp(20, 16) gives 32 and roundUp(32, 16) stays 32. step
// must not be zero.
std::size_t roundUp(std::size_t bytes, std::size_t step)
{
    return (bytes + step - 1) / step * step;
}
} // namespace

ConstantStreamGL::~ConstantStreamGL()
{
    // Without a current context there is nothing to delete from, so the name is left alone.
    if (buffer && hasCurrentGLContext())
        glDeleteBuffers(1, &buffer);
}

bool ConstantStreamGL::init(GLsizeiptr newCapacity)
{
    GLint deviceAlignment = 0;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &deviceAlignment);
    // Falls back to 256 when the query reports no positive alignment.
    alignment = deviceAlignment > 0 ? deviceAlignment : 256;
    capacity = newCapacity;
    // A second init reuses the existing buffer name and only re-specifies its store at the new
    // capacity.
    if (!buffer)
        glGenBuffers(1, &buffer);
    if (!buffer)
    {
        log("Failed to create OpenGL constant buffer");
        return false;
    }
    startNewStore();
    return true;
}

void ConstantStreamGL::startNewStore()
{
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    // Null data re-specifies the store. The offset restarts at 0 and store increments, so no
    // earlier slot equals a later one.
    glBufferData(GL_UNIFORM_BUFFER, capacity, nullptr, GL_STREAM_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    offset = 0;
    ++store;
}

std::size_t ConstantStreamGL::footprint(std::size_t bytes) const
{
    // Pads to whole 16-byte rows, then to the device alignment: with alignment 256, a 20-byte
    // block holds 32 bytes but takes 256 bytes of room.
    return roundUp(roundUp(bytes, ROW_BYTES), static_cast<std::size_t>(alignment));
}

void ConstantStreamGL::reserve(std::size_t bytes)
{
    // A block that ends exactly at capacity still fits.
    if (static_cast<std::size_t>(offset) + bytes > static_cast<std::size_t>(capacity))
    {
        // A block larger than the whole buffer gets a store of its own size.
        if (bytes > static_cast<std::size_t>(capacity))
            capacity = static_cast<GLsizeiptr>(roundUp(bytes, static_cast<std::size_t>(alignment)));
        startNewStore();
    }
}

bool ConstantStreamGL::write(const void* data, std::size_t bytes, ConstantSlot& slot)
{
    const std::size_t padded = roundUp(bytes, ROW_BYTES);
    // reserve takes the full footprint so the next offset stays aligned, while only the padded
    // bytes are mapped and recorded in the slot.
    reserve(footprint(bytes));
    glBindBuffer(GL_UNIFORM_BUFFER, buffer);
    // The unsynchronised map never waits for the device, which relies on no pending draw reading
    // this range.
    void* target = glMapBufferRange(GL_UNIFORM_BUFFER, offset, static_cast<GLsizeiptr>(padded),
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_RANGE_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    if (!target)
    {
        glBindBuffer(GL_UNIFORM_BUFFER, 0);
        return false;
    }
    std::memcpy(target, data, bytes);
    // Zeroes the tail up to the row boundary; for example, 20 bytes of data get 12 zero bytes.
    std::memset(static_cast<uint8_t*>(target) + bytes, 0, padded - bytes);
    // A false unmap means the contents were lost, yet the slot and offset still advance.
    const bool kept = glUnmapBuffer(GL_UNIFORM_BUFFER) == GL_TRUE;
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    slot = {store, offset, static_cast<GLsizeiptr>(padded)};
    offset += static_cast<GLintptr>(footprint(bytes));
    return kept;
}

void ConstantStreamGL::bind(GLuint binding, const ConstantSlot& slot) const
{
    // Binds just the slot's padded range of the buffer to the binding point.
    glBindBufferRange(GL_UNIFORM_BUFFER, binding, buffer, slot.offset, slot.size);
}
} // namespace tessel::video
