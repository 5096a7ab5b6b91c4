#pragma once

#include "tessel/core/Noncopyable.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>

namespace tessel::video
{
// Where a constant block was last written into the stream; stale once the stream starts a new store.
struct ConstantSlot
{
    uint64_t store = 0;
    GLintptr offset = 0;
    GLsizeiptr size = 0;

    bool operator==(const ConstantSlot& other) const
    {
        return store == other.store && offset == other.offset && size == other.size;
    }
    bool operator!=(const ConstantSlot& other) const { return !(*this == other); }
};

// Carries the programs' constant blocks to the device. Every block written lands in one large
// uniform buffer at a fresh offset, through an unsynchronised map: nothing written there is still
// read by an earlier draw, so no draw waits for the ones before it. When the buffer is full its
// store is orphaned (the driver keeps the old one alive for the draws that read it) and writing
// starts again from the top.
class ConstantStreamGL : public Noncopyable
{
public:
    static constexpr GLsizeiptr DEFAULT_CAPACITY = 4 * 1024 * 1024;

    ~ConstantStreamGL();

    bool init(GLsizeiptr newCapacity = DEFAULT_CAPACITY);
    // Makes room for blocks of these sizes in the current store, starting a new store when they
    // would not fit, so that the blocks of one draw always share a store.
    void reserve(std::size_t bytes);
    // Copies the block into the stream (padded to whole 16-byte rows); false when the device refused.
    bool write(const void* data, std::size_t bytes, ConstantSlot& slot);
    // Binds a written block to a uniform-buffer binding point.
    void bind(GLuint binding, const ConstantSlot& slot) const;

    uint64_t getStore() const { return store; }
    // The room one block takes, alignment included.
    std::size_t footprint(std::size_t bytes) const;

private:
    void startNewStore();

    GLuint buffer = 0;
    GLsizeiptr capacity = 0;
    GLintptr offset = 0;
    GLintptr alignment = 256;
    uint64_t store = 0;
};
} // namespace tessel::video
