/*
 * Forks after flushing both stdio streams, and has the child SIGKILLed once its parent exits.
 */
#include "ForkTied.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace replayfind
{
pid_t forkTied()
{
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid == 0)
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    return pid;
}
} // namespace replayfind
