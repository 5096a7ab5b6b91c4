/*
 * One process-wide registry, made on first use; find returns null for any path never added.
 */
#include "controllers/ButtonDeviceRegistry.h"

namespace Grimvale
{
ButtonDeviceRegistry& ButtonDeviceRegistry::getInstance()
{
    static ButtonDeviceRegistry registry;
    return registry;
}

void* ButtonDeviceRegistry::find(const std::string& path) const
{
    const auto found = devices.find(path);
    return found == devices.end() ? nullptr : found->second;
}
} // namespace Grimvale
