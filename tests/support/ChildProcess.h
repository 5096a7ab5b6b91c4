#pragma once

#ifndef _WIN32
#include <functional>
#include <string>

namespace testing_support
{
// How a child process ended and what it wrote to standard error (the log).
struct ChildRun
{
    bool exited = false; // by itself, not by a signal
    int status = -1;     // the exit status when it exited
    std::string log;
};

// Runs body in a forked child, its standard error caught for the parent. The child exits with 0
// when body added no test failure, 1 otherwise; failures print in the child's output as usual.
ChildRun runInChild(const std::function<void()>& body);

// Like runInChild, with the child as an ordinary user: permissions hold for it even when the
// tests run as root (the folder given is then handed to that user first).
ChildRun runUnprivileged(const std::string& folder, const std::function<void()>& body);
} // namespace testing_support
#endif
