#pragma once

#include <filesystem>
#include <string>

namespace testing_support
{
// A fresh folder for files a test writes; removed with everything in it when the object goes.
class TemporaryFolder
{
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // Writes `content` to `name` inside the folder and returns the full path.
    std::string write(const std::string& name, const std::string& content) const;
    const std::filesystem::path& getPath() const { return path; }

private:
    std::filesystem::path path;
};
} // namespace testing_support
