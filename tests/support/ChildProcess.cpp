/*
 * Forks a child whose standard error goes into a pipe. The child runs a preparation step and then
 * the body, and exits with 2 if preparation failed, otherwise 1 or 0 depending on whether a test
 * failure was recorded. The parent drains the pipe before waiting, so a child that writes a lot
 * cannot block on a full pipe.
 */
#ifndef _WIN32
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support
{
namespace
{
// The user "nobody" of most systems.
constexpr uid_t ORDINARY_ID = 65534;

ChildRun run(const std::function<void()>& body, const std::function<bool()>& prepare)
{
    ChildRun result;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return result;
    // Flushing before fork stops buffered output from being written by both processes.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return result;
    if (child == 0)
    {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[1]);
        if (!prepare())
            _exit(2);
        body();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    // The parent closes its write end so that read returns 0 once the child exits.
    close(pipeEnds[1]);
    char buffer[4096];
    ssize_t count = 0;
    while ((count = read(pipeEnds[0], buffer, sizeof(buffer))) > 0)
        result.log.append(buffer, static_cast<std::size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
    {
        result.exited = true;
        result.status = WEXITSTATUS(status);
    }
    return result;
}
} // namespace

ChildRun runInChild(const std::function<void()>& body)
{
    return run(body, [] { return true; });
}

ChildRun runUnprivileged(const std::string& folder, const std::function<void()>& body)
{
    return run(body,
               [&folder]
               {
                   // A process that isn't root already lacks the privileges, so there is nothing
                   // to hand over.
                   if (geteuid() != 0)
                       return true;
                   std::error_code error;
                   for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
                       if (lchown(entry.path().c_str(), ORDINARY_ID, ORDINARY_ID) != 0)
                           return false;
                   // setgid must run before setuid, because after giving up root the process can
                   // no longer change its group.
                   return lchown(folder.c_str(), ORDINARY_ID, ORDINARY_ID) == 0 && setgid(ORDINARY_ID) == 0 &&
                          setuid(ORDINARY_ID) == 0;
               });
}
} // namespace testing_support
#endif
