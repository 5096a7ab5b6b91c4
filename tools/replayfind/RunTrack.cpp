/*
 * Records a replay frame by frame without touching the caller's run. record forks a child that
 * plays the presses on its copy of the run and takes a capture of each frame. The child sends the
 * frames back through a pipe: first the count, then the raw TrackFrame bytes. The parent reads
 * them, reaps the child and keeps the frames only when both the data and a zero exit status
 * arrived, so frames is either complete or empty.
 */
#include "RunTrack.h"

#include "ForkTied.h"
#include "GameRun.h"
#include "entities/Level.h"
#include "entities/Player.h"
#include "scenes/GameScene.h"

#include <sys/wait.h>
#include <unistd.h>

#include <type_traits>

namespace replayfind
{
namespace
{
// Adding a member such as a std::string to TrackFrame would stop this from compiling.
static_assert(std::is_trivially_copyable<TrackFrame>::value, "frames travel through a pipe as bytes");

bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0)
    {
        // write may send only part of the buffer, so the loop sends the rest; a return of zero or
        // less ends with false.
        const ssize_t written = write(fd, bytes, size);
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool readAll(int fd, void* data, std::size_t size)
{
    auto* bytes = static_cast<char*>(data);
    while (size > 0)
    {
        // A return of zero means the other end was closed before all the bytes came.
        const ssize_t got = read(fd, bytes, size);
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}
} // namespace

TrackFrame RunTrack::capture(const GameRun& run)
{
    TrackFrame state;
    const auto scene = run.getScene();
    // With no scene the frame stays at its defaults: not alive, not finished, checkpoint -1.
    if (!scene)
        return state;
    const Probe probe = run.probe();
    state.alive = probe.alive;
    state.finished = probe.finished;
    state.deaths = probe.deaths;
    // The checkpoint is stored as its rank in the level's list, so frames hold no pointers and can
    // be compared.
    if (const auto& level = scene->getLevel(); level && scene->getCheckPoint())
        state.checkPoint = static_cast<int32_t>(level->getCheckPointRank(scene->getCheckPoint().get()));
    // Only the first player's grounding and box are recorded.
    if (!scene->getPlayers().empty())
    {
        const auto& runner = *scene->getPlayers().front();
        state.grounded = runner.isGrounded();
        if (runner.getBody())
            state.runner = boxOf(*runner.getBody());
    }
    state.camera = scene->getLevelCamera().getPosition();
    state.halfView = scene->getLevelCamera().getHalfView();
    return state;
}

bool RunTrack::record(GameRun& run, const std::vector<Press>& presses, uint64_t lastFrame)
{
    frames.clear();
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = forkTied();
    if (pid < 0)
    {
        close(fds[0]);
        close(fds[1]);
        return false;
    }
    if (pid == 0)
    {
        close(fds[0]);
        // Frames before the run's current one stay default, so each index equals its frame number;
        // the current state fills the last slot.
        std::vector<TrackFrame> played(run.getFrame() + 1);
        played.back() = capture(run);
        // Stops at lastFrame or right after a finished frame is captured, so a finished track ends
        // on the finish.
        while (run.getFrame() < lastFrame && !played.back().finished)
        {
            run.frame(isDown(presses, run.getFrame() + 1));
            played.push_back(capture(run));
        }
        const uint64_t count = played.size();
        const bool sent = writeAll(fds[1], &count, sizeof(count)) &&
                          writeAll(fds[1], played.data(), played.size() * sizeof(TrackFrame));
        _exit(sent ? 0 : 1);
    }
    // The parent closes its write end so that a child that exits without writing gives end of file
    // instead of a read that blocks.
    close(fds[1]);
    uint64_t count = 0;
    // A count of zero, or one larger than lastFrame + 1, is refused before any resize.
    bool received = readAll(fds[0], &count, sizeof(count)) && count > 0 && count <= lastFrame + 1;
    if (received)
    {
        frames.resize(count);
        received = readAll(fds[0], frames.data(), frames.size() * sizeof(TrackFrame));
    }
    close(fds[0]);
    int status = 0;
    // The child is reaped only after the pipe is drained, so a child blocked on a full pipe can
    // still finish.
    waitpid(pid, &status, 0);
    if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        frames.clear();
        return false;
    }
    return true;
}
} // namespace replayfind
