#include "FuzzSupport.h"

#include "tessel/core/Args.h"
#include "tessel/core/FileSystem.h"
#include "tessel/engine/Engine.h"
#include "tessel/platform/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fuzz_support
{
namespace
{
std::string& folder()
{
    static std::string path;
    return path;
}

void removeFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder(), ignored);
}
} // namespace

void startEngine()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // In memory where the system has such a folder: each input is written before it is read, and
    // on a busy disk a single open can stall past the one-second limit for a slow input.
    std::error_code ignored;
    const std::filesystem::path memory("/dev/shm");
    const auto base =
        std::filesystem::is_directory(memory, ignored) ? memory : std::filesystem::temp_directory_path();
    folder() = (base / ("grimvale-fuzz-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(folder());
    std::atexit(removeFolder);
    tessel::setArgs({"fuzz", "--renderer", "empty"});
    tessel::Settings settings;
    if (!tessel::theEngine().init(settings))
    {
        std::fprintf(stderr, "fuzz: the engine could not start\n");
        std::abort();
    }
    tessel::theEngine().getFileSystem()->addResourcePath(folder());
}

std::string writeInput(const std::string& name, const uint8_t* data, std::size_t size)
{
    std::ofstream out(inputPath(name), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return name;
}

std::string inputPath(const std::string& name)
{
    return folder() + tessel::DIRECTORY_SEPARATOR + name;
}

std::string asText(const uint8_t* data, std::size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

std::vector<uint8_t> asBytes(const uint8_t* data, std::size_t size)
{
    return std::vector<uint8_t>(data, data + size);
}
} // namespace fuzz_support
