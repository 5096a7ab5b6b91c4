#pragma once

namespace Grimvale
{
// ENet's global set-up, done once per process by whoever needs ENet first, and undone at exit.
// For the main thread (the relay's thread only uses sockets made after it).
class EnetRuntime
{
public:
    // False, logged, when ENet cannot start.
    static bool start();
};
} // namespace Grimvale
