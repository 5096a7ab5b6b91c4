#include "support/GLFixture.h"

#include "tessel/video/gl/ConstantStreamGL.h"

#include <epoxy/gl.h>

#include <array>
#include <cstring>
#include <vector>

using namespace tessel::video;

namespace
{
class ConstantStreamGLTest : public testing_support::GLFixture
{
protected:
    static std::vector<uint8_t> storedBytes(GLuint binding, std::size_t count)
    {
        GLint buffer = 0;
        GLint64 offset = 0;
        glGetIntegeri_v(GL_UNIFORM_BUFFER_BINDING, binding, &buffer);
        glGetInteger64i_v(GL_UNIFORM_BUFFER_START, binding, &offset);
        std::vector<uint8_t> bytes(count);
        glBindBuffer(GL_UNIFORM_BUFFER, static_cast<GLuint>(buffer));
        glGetBufferSubData(GL_UNIFORM_BUFFER, offset, static_cast<GLsizeiptr>(count), bytes.data());
        glBindBuffer(GL_UNIFORM_BUFFER, 0);
        return bytes;
    }

    static std::array<uint8_t, 64> block(uint8_t value)
    {
        std::array<uint8_t, 64> bytes{};
        bytes.fill(value);
        return bytes;
    }
};

// Blocks are appended at aligned offsets; a block that does not fit starts a new store, and what
// the binding point then reads is the last block written, byte for byte.
TEST_F(ConstantStreamGLTest, BlocksAreAppendedAndAFullStoreStartsAnew)
{
    ConstantStreamGL stream;
    ASSERT_TRUE(stream.init()); // the device's offset alignment is known from here on
    ASSERT_TRUE(stream.init(static_cast<GLsizeiptr>(stream.footprint(64) * 3)));
    const uint64_t firstStore = stream.getStore();
    std::vector<ConstantSlot> slots(4);
    for (uint8_t i = 0; i < 4; ++i)
    {
        const auto bytes = block(static_cast<uint8_t>(10 + i));
        ASSERT_TRUE(stream.write(bytes.data(), bytes.size(), slots[i]));
    }
    EXPECT_EQ(slots[0].store, firstStore);
    EXPECT_EQ(slots[2].store, firstStore);
    EXPECT_EQ(slots[1].offset, static_cast<GLintptr>(stream.footprint(64)));
    EXPECT_EQ(slots[3].store, firstStore + 1) << "the fourth block did not fit";
    EXPECT_EQ(slots[3].offset, 0);

    stream.bind(0, slots[3]);
    const auto expected = block(13);
    EXPECT_EQ(storedBytes(0, 64), std::vector<uint8_t>(expected.begin(), expected.end()));
}

// Odd sizes are padded with zeros to whole rows; a block larger than the whole buffer still fits.
TEST_F(ConstantStreamGLTest, OddAndOversizedBlocksFit)
{
    ConstantStreamGL stream;
    ASSERT_TRUE(stream.init());
    ASSERT_TRUE(stream.init(static_cast<GLsizeiptr>(stream.footprint(16))));
    const float three[3] = {1.0F, 2.0F, 3.0F};
    ConstantSlot slot;
    ASSERT_TRUE(stream.write(three, sizeof(three), slot));
    EXPECT_EQ(slot.size, 16);
    stream.bind(1, slot);
    const auto stored = storedBytes(1, 16);
    EXPECT_EQ(std::memcmp(stored.data(), three, sizeof(three)), 0);
    EXPECT_EQ(stored[12] | stored[13] | stored[14] | stored[15], 0);

    std::vector<uint8_t> large(stream.footprint(16) * 5, 7);
    ASSERT_TRUE(stream.write(large.data(), large.size(), slot));
    stream.bind(1, slot);
    EXPECT_EQ(storedBytes(1, large.size()), large);
}
} // namespace
