/*
 * Starts ENet once per process through a function-local static, so every later call returns the
 * first result, and arranges its shutdown at exit.
 */
#include "EnetRuntime.h"

#include "tessel/core/Log.h"

#include <enet/enet.h>

#include <cstdlib>

namespace Grimvale
{
bool EnetRuntime::start()
{
    static const bool started = []
    {
        if (enet_initialize() != 0)
        {
            tessel::log("Could not start ENet: online races are unavailable");
            return false;
        }
        std::atexit(enet_deinitialize);
        return true;
    }();
    return started;
}
} // namespace Grimvale
