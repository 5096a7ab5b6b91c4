#pragma once

#include <map>
#include <string>

namespace Grimvale
{
// Maps a device path to an external push-button device. It starts empty and nothing adds to it
// yet; the game scene looks devices up here.
class ButtonDeviceRegistry
{
public:
    static ButtonDeviceRegistry& getInstance();

    void* find(const std::string& path) const;
    void add(const std::string& path, void* device) { devices[path] = device; }

private:
    std::map<std::string, void*> devices;
};
} // namespace Grimvale
