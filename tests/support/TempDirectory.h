#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support
{
// A fresh directory under the system's temporary folder, removed with everything in it at the end.
class TempDirectory
{
public:
    TempDirectory();
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return directory; }
    // Returns the full path of the file written.
    std::string writeFile(const std::string& name, const std::string& contents) const;
    // An RGBA PNG; pixels are row-major, top row first.
    std::string writePng(const std::string& name, int width, int height,
                         const std::vector<uint8_t>& pixels) const;
    // A PNG of one colour.
    std::string writePng(const std::string& name, int width, int height) const;

private:
    std::string directory;
};
} // namespace testing_support
