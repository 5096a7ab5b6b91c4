/*
 * Manages a uniquely named scratch directory for a test: the constructor claims one under the
 * system temporary folder, the helpers write plain files and PNG pictures into it by name, and the
 * destructor deletes it with its contents. Each returned path is the directory and the given name
 * joined by a slash.
 */
#include "support/TempDirectory.h"

#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace testing_support
{
TempDirectory::TempDirectory()
{
    // A random name that nobody holds yet, made in one step so that no other process can take it.
    static std::mt19937_64 names{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const auto candidate =
            std::filesystem::temp_directory_path() / ("tessel-test-" + std::to_string(names()));
        std::error_code error;
        // create_directory returns false when the name already exists, so a clash just tries the
        // next number; errors go into error instead of throwing.
        if (std::filesystem::create_directory(candidate, error))
        {
            directory = candidate.string();
            return;
        }
    }
    // Reached after 100 names were all taken or could not be made.
    throw std::runtime_error("cannot create a temporary directory");
}

TempDirectory::~TempDirectory()
{
    std::error_code ignored;
    // The error_code overload keeps a failing removal from throwing out of the destructor.
    std::filesystem::remove_all(directory, ignored);
}

std::string TempDirectory::writeFile(const std::string& name, const std::string& contents) const
{
    const std::string full = directory + "/" + name;
    // Names may contain subfolders, e.g. "a/b.txt" creates a first.
    std::filesystem::create_directories(std::filesystem::path(full).parent_path());
    std::ofstream file(full, std::ios::binary);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return full;
}

std::string TempDirectory::writePng(const std::string& name, int width, int height,
                                    const std::vector<uint8_t>& pixels) const
{
    const std::string full = directory + "/" + name;
    // Four channels and a row stride of width times 4 bytes; pixels must hold at least width times
    // height times 4 bytes.
    stbi_write_png(full.c_str(), width, height, 4, pixels.data(), width * 4);
    return full;
}

std::string TempDirectory::writePng(const std::string& name, int width, int height) const
{
    // Every byte is 200, alpha included; e.g. 2 x 3 gives 24 bytes.
    return writePng(
        name, width, height,
        std::vector<uint8_t>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 200));
}
} // namespace testing_support
