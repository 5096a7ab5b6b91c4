/*
 * Owns a uniquely named folder under the system temporary folder for a test's files, writes named
 * files into it and deletes it with its contents on destruction.
 */
#include "support/TemporaryFiles.h"

#include <fstream>
#include <random>

namespace testing_support
{
TemporaryFolder::TemporaryFolder()
{
    std::random_device device;
    const auto base = std::filesystem::temp_directory_path();
    // An existing name makes create_directory return false, so the loop draws another number.
    do
        path = base / ("grimvale-test-" + std::to_string(device()));
    while (!std::filesystem::create_directory(path));
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TemporaryFolder::write(const std::string& name, const std::string& content) const
{
    const auto file = path / name;
    std::ofstream(file, std::ios::binary) << content;
    return file.string();
}
} // namespace testing_support
