#!/usr/bin/env python3
"""End-to-end checks of online races: real grimvale processes racing over real sockets on 127.0.0.1.

One host and two joiners, headless, a fixed step, each with a replay for its own runner on
level 3: their reports must agree with each other and with a local run of the same presses
merged. The same through a relay that delays and drops datagrams; a machine with another level
(out of sync); a joiner and a host killed mid-race; a joiner that never gets in; connection
requests that nobody follows up, sent to take the host's places.

    python3 tests/e2e/race.py --grimvale build/grimvale race_three-machines

Standard library only. Exit status 0 when every case named passed, 1 when one failed.
"""

import argparse
import json
import signal
import socket
import struct
import subprocess
import sys
import time
from pathlib import Path

import re

from e2e import LEVEL_OFFSET, REPLAYS, CheckFailed, Run, expect, replay_actions, run_case, value_at

LEVEL = "003.lvl"
FRAMES = 1000
# Each machine's key, and how it plays. The host's runner plays the level's replay through: its
# first press joins at once. A joiner's first press comes in the same step and does not join
# (someone runs already), so it holds its key until it repeats, which joins it one step later; it
# then plays the replay's first jump only and falls into the first pit. (Two runners that both go
# on get stuck at the lever the second one pulls back.)
MACHINES = [("Ann", "Q", 0), ("Bob", "P", 1), ("Cy", "M", 1)]
JOINER_LAST_FRAME = 60
# A race runs a press this many steps after its frame (on loopback it keeps the least delay): the
# presses go that much earlier, so that they land where the level's replay has them.
LOOPBACK_DELAY = 2
# A run that waits on the others for longer than this has hung.
RUN_SECONDS = 120


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


# ENet's connection request as it travels (enet/protocol.h), in network order: the header naming
# no peer yet (0xFFF) with its sent-time flag and time, then the 48 bytes of the CONNECT command
# (command with its acknowledge flag, channel, sequence number; the sender's peer number, session
# numbers, MTU, window, channels, bandwidths, throttle interval, acceleration and deceleration,
# connect ID, data).
ENET_CONNECT = struct.Struct("!HH BBH HBB IIIIIIIIII")


def forge_requests(port, count, sockets):
    """Sends the host on 127.0.0.1:port `count` connection requests, each from a UDP port of its
    own and never followed up. The sockets go into `sockets`, kept open so the ports stay apart."""
    for _ in range(count):
        forger = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sockets.append(forger)
        forger.bind(("127.0.0.1", 0))
        forger.sendto(ENET_CONNECT.pack(0x8000 | 0xFFF, 0, 0x80 | 2, 0xFF, 1, 0, 0xFF, 0xFF, 1400, 65536, 2, 0, 0,
                                        5000, 2, 2, 0x5EED0000 + len(sockets), 0), ("127.0.0.1", port))


def machine_replay(key, shift):
    """Level 3's replay for one machine's key, moved on by `shift` frames; a joiner also presses
    its key once in the host's first frame, so that its hold repeats into a join."""
    lines = []
    for frame, action in replay_actions(LEVEL[:3]):
        if action.startswith("quit") or (shift and frame > JOINER_LAST_FRAME):
            continue
        lines.append((frame + shift - LOOPBACK_DELAY, action.replace("SPACE", key)))
    if shift:
        first = min(frame for frame, _ in lines)
        lines.insert(0, (first - shift, f"key-down {key}"))
    return lines


class Race:
    """The processes of one race, started together and waited for."""

    def __init__(self, case, port):
        self.case = case
        self.port = port
        self.processes = []

    def start(self, index, *extra, replay=None, role=None, frames=None):
        name, key, shift = MACHINES[index]
        folder = self.case.work / name
        folder.mkdir(parents=True, exist_ok=True)
        replay = replay or machine_replay(key, shift)
        script = folder / "presses.replay"
        script.write_text("".join(f"{frame} {action}\n" for frame, action in replay))
        if role is None:
            role = ["-test", LEVEL, "--host", self.port, "--wait-for", len(MACHINES) - 1] if index == 0 else \
                ["--join", f"127.0.0.1:{self.port}"]
        command = [str(self.case.program), "--headless", "--renderer", "empty", "--fixed-step", "--seed", 1,
                   "--frames", FRAMES if frames is None else frames, "--name", name, "--save-dir", folder / "save",
                   "--replay", script, "--report", folder / "report.json", *role, *extra]
        command = [str(part) for part in command]
        (folder / "report.json").unlink(missing_ok=True)
        # The logs go to files: a case may read them while the race runs.
        with open(folder / "out.log", "w") as output, open(folder / "log.txt", "w") as errors:
            process = subprocess.Popen(command, cwd=Path.cwd(), stdin=subprocess.DEVNULL, stdout=output,
                                       stderr=errors)
        self.processes.append((command, process, folder))
        return process

    def wait_for_log(self, index, text):
        """Waits until machine `index` has logged `text` (the machines start slowly on a busy one)."""
        log = self.case.work / MACHINES[index][0] / "log.txt"
        deadline = time.monotonic() + RUN_SECONDS
        while time.monotonic() < deadline:
            if log.is_file() and text in log.read_text(errors="replace"):
                return
            time.sleep(0.05)
        raise CheckFailed(f"{MACHINES[index][0]} never logged {text!r}")

    def finish(self, statuses):
        """Waits for every process; each must exit with its status (None: killed, any)."""
        runs = []
        deadline = time.monotonic() + RUN_SECONDS
        for (command, process, folder), status in zip(self.processes, statuses):
            try:
                process.wait(timeout=max(1.0, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
            output = (folder / "out.log").read_text(errors="replace")
            errors = (folder / "log.txt").read_text(errors="replace")
            report = folder / "report.json" if status is not None else None
            run = Run(command, Path.cwd(), process.returncode, output, errors, report)
            self.case.runs.append(run)
            runs.append(run)
        for run, status in zip(runs, statuses):
            if status is not None and run.status != status:
                raise CheckFailed(f"{run.command[run.command.index('--name') + 1]} exited with {run.status}, "
                                  f"expected {status}")
        return runs


def race_level(report):
    """The level as the report has it, but for the file's name, which each machine finds its own way."""
    level = dict(value_at(report, "level"))
    level.pop("file", None)
    return level


def merged_replay(case, delay):
    """Every machine's presses in one local replay, each `delay` frames later: what the race ran."""
    lines = []
    for _, key, shift in MACHINES:
        lines += [(frame + delay, action) for frame, action in machine_replay(key, shift)]
    lines.sort(key=lambda line: line[0])
    script = case.work / "merged.replay"
    script.write_text("".join(f"{frame} {action}\n" for frame, action in lines))
    return script


def expect_same_race(runs):
    levels = [race_level(run.report) for run in runs]
    for run, level in zip(runs[1:], levels[1:]):
        if level != levels[0]:
            raise CheckFailed(f"the reports differ:\n{json.dumps(levels[0])}\n{json.dumps(level)}")
    players = levels[0]["players"]
    if [player.get("machine") for player in players] != [0, 1, 2]:
        raise CheckFailed(f"the runners are not one per machine in order: {json.dumps(players)}")
    return levels[0]


def three_machines(case, *joiner_extra):
    race = Race(case, free_port())
    for index in range(len(MACHINES)):
        race.start(index, *(joiner_extra if index else ()))
    runs = race.finish([0, 0, 0])
    level = expect_same_race(runs)
    for run in runs:
        expect(run.report, "online.ending", "")
        expect(run.report, "online.droppedPackets", 0)
    return runs, level


def check_three_machines(case):
    runs, level = three_machines(case)
    if level["finished"] is not True:
        raise CheckFailed(f"the race did not finish: {json.dumps(level)}")
    delay = value_at(runs[0].report, "online.delay")
    local = case.run("-test", LEVEL, "--renderer", "empty", "--fixed-step", "--seed", 1, "--frames", FRAMES,
                     "--save-dir", case.work / "local-save", "--replay", merged_replay(case, delay),
                     report=case.work / "local.json").report
    level_local = race_level(local)
    for player in level["players"]:
        player.pop("machine")
    if level_local != level:
        raise CheckFailed(f"the race and a local run of its presses differ:\n{json.dumps(level)}\n"
                          f"{json.dumps(level_local)}")
    print(f"race: {len(runs)} machines, delay {delay}, finished in {level['elapsedTime']:.2f} s, "
          f"{[run.report['online']['bytesSent'] for run in runs]} bytes sent")


# The worsened link: 80 +- 20 ms each way and 5 % of the datagrams lost each way. A step should
# wait at most a round trip at the longest delay and one retransmission by ENet (its first
# timeout, before it has measured the link, is 500 ms); spare copies of inputs and bundles make
# most losses good a step later. The waits are wall-clock times, which a busy machine stretches at
# will: they are printed against that bound, not asserted (race_figures measures them too).
IMPAIRMENT = "80,20,5,7"
WAIT_BOUND_MS = 2 * (80 + 20) + 500


def check_impaired(case):
    runs, level = three_machines(case, "--net-impair", IMPAIRMENT)
    waits = [value_at(run.report, "online.longestWaitMs") for run in runs]
    print(f"race through 80 +- 20 ms and 5 % loss: longest waits {waits} ms (bound {WAIT_BOUND_MS} ms), "
          f"delay {[value_at(run.report, 'online.delay') for run in runs]}")


def check_out_of_sync(case):
    other = case.work / "other.lvl"
    text = (Path.cwd() / "Resources" / LEVEL).read_text()
    # The same level but for its start, a little higher: the runners fall from elsewhere.
    spawn = '"spawnPoints": [{"positionX": 160, "positionY": 70'
    if spawn not in text:
        raise CheckFailed(f"{LEVEL} no longer starts where this case expects")
    other.write_text(text.replace(spawn, spawn[:-2] + "90", 1))
    race = Race(case, free_port())
    for index in range(len(MACHINES)):
        race.start(index, *(("-test", other) if index == 2 else ()))
    runs = race.finish([3, 3, 3])
    steps = set()
    for run in runs:
        ending = value_at(run.report, "online.ending") if run.report_text else ""
        if not ending.startswith("Out of sync at step "):
            raise CheckFailed(f"a machine ended with {ending!r}, not out of sync")
        steps.add(ending)
    if len(steps) != 1:
        raise CheckFailed(f"the machines disagree on where: {steps}")
    if "state at step" not in runs[0].errors + runs[0].output:
        raise CheckFailed("the host did not write the states to its log")
    print(f"race: {steps.pop()} on all three machines")


def check_joiner_killed(case):
    race = Race(case, free_port())
    processes = [race.start(index) for index in range(len(MACHINES))]
    race.wait_for_log(0, "started with")
    processes[2].send_signal(signal.SIGKILL)
    runs = race.finish([0, 0, None])
    if "Cy left" not in runs[0].errors:
        raise CheckFailed("the host did not see the killed joiner leave")
    for run in runs[:2]:
        if value_at(run.report, "level.finished") is not True:
            raise CheckFailed("the race did not go on to the finish without the killed joiner")
    if race_level(runs[0].report) != race_level(runs[1].report):
        raise CheckFailed("the two machines left disagree")


def check_host_killed(case):
    race = Race(case, free_port())
    processes = [race.start(index) for index in range(len(MACHINES))]
    race.wait_for_log(0, "started with")
    processes[0].send_signal(signal.SIGKILL)
    runs = race.finish([None, 0, 0])
    for run in runs[1:]:
        expect(run.report, "scene", "MainMenu")
        expect(run.report, "online.ending", "The host left")


def check_never_in(case):
    """A run of --join that never gets into the race stops with exit status 4 saying why: nobody
    listens on the port, a socket there never answers, or the level the host starts is not here."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as silent:
        silent.bind(("127.0.0.1", 0))
        for port in (free_port(), silent.getsockname()[1]):
            run = case.run("--renderer", "empty", "--join", f"127.0.0.1:{port}", "--frames", 100, "--save-dir",
                           case.work / "save", status=4, report=case.work / "report.json")
            expect(run.report, "online.ending", "Could not reach the host")
            if f"Could not join a race on 127.0.0.1:{port}: Could not reach the host; the run stops with exit " \
               "status 4" not in run.errors:
                raise CheckFailed("the joiner did not say why its run stopped")

    race = Race(case, free_port())
    race.start(0, role=["-test", LEVEL, "--host", race.port, "--wait-for", 1])
    race.start(1, "-test", "no-such-level.lvl")
    runs = race.finish([0, 4])
    if "the race's level is not here; the run stops with exit status 4" not in runs[1].errors:
        raise CheckFailed("the joiner without the level did not say why its run stopped")


def check_forged_requests(case):
    """Connection requests that nobody follows up, each from a port of its own, neither keep a
    joiner out nor stop a race: 8 and then 300 before the joiner comes, 300 more once the race runs."""
    race = Race(case, free_port())
    sockets = []
    try:
        race.start(0, role=["-test", LEVEL, "--host", race.port, "--wait-for", 1])
        race.wait_for_log(0, "Hosting a race on port")
        forge_requests(race.port, 8, sockets)
        forge_requests(race.port, 300, sockets)
        race.start(1)
        race.wait_for_log(0, "started with 2 machines")
        forge_requests(race.port, 300, sockets)
        runs = race.finish([0, 0])
    finally:
        for forger in sockets:
            forger.close()
    if race_level(runs[0].report) != race_level(runs[1].report):
        raise CheckFailed("the two machines disagree")
    for run in runs:
        expect(run.report, "online.machines", ["Ann", "Bob"])
        expect(run.report, "online.ending", "")
        expect(run.report, "online.droppedPackets", 0)
    if "connection attempts that did not complete" not in runs[0].errors:
        raise CheckFailed("the host never gave up a forged request: did they reach it?")
    print(f"race of two machines through {len(sockets)} forged connection requests: "
          f"{value_at(runs[0].report, 'level.physicsSteps')} steps on both")


def check_figures(case):
    """Not a test: the traffic and the waits of four machines racing 1200 steps (20 s of play) on
    loopback and through 80 +- 20 ms and 5 % loss each way, for the notes."""
    global MACHINES, FRAMES
    saved = MACHINES, FRAMES
    MACHINES, FRAMES = MACHINES + [("Dee", "L", 1)], 1200
    try:
        for label, extra in (("loopback", ()), ("80 ms, 5 % loss", ("--net-impair", IMPAIRMENT))):
            race = Race(case, free_port())
            for index in range(len(MACHINES)):
                race.start(index, *(extra if index else ()))
            runs = race.finish([0] * len(MACHINES))
            for run in runs:
                online = run.report["online"]
                seconds = run.report["frames"] / 60.0
                print(f"{label}: machine {online['machine']}: {online['bytesSent'] / seconds:.0f} B/s sent, "
                      f"{online['bytesReceived'] / seconds:.0f} B/s received, delay {online['delay']} steps, "
                      f"longest wait {online['longestWaitMs']:.0f} ms")
            case.runs.clear()
    finally:
        MACHINES, FRAMES = saved


# A race from the menus, keyboard only. Each list is (frame, key): the key goes down in that frame
# and up in the next. The host goes Online (left, up from Play), hosts, and once its friend is
# in (the host screen waits for one without counting frames) picks a level and opens level 1.
HOST_MENU_KEYS = [(5, "LEFT"), (9, "UP"), (13, "RETURN"), (17, "RETURN"), (21, "RETURN"), (25, "RETURN")]
# The host's Enter on level 1 in its frame 25; the level's steps then run from the frame
# LEVEL_OFFSET - 9 frames later on (as in the menus' journeys, where Enter in frame 10 leads to
# the level's first step in frame 120).
HOST_FIRST_STEP = 25 + LEVEL_OFFSET - 9
# The joiner's way to the join screen: Online, down to "Join a race", open it.
JOIN_MENU_KEYS = [(5, "LEFT"), (9, "UP"), (13, "RETURN"), (17, "DOWN"), (21, "RETURN")]
# The field starts with "127.0.0.1": it is cleared first, then the whole address typed.
TYPE_FROM = 25
KEY_OF = {**{str(digit): f"KEY_{digit}" for digit in range(10)}, ".": "PERIOD", ":": "OEM_1"}


def key_presses(keys):
    lines = []
    for frame, key in keys:
        lines += [(frame, f"key-down {key}"), (frame + 1, f"key-up {key}")]
    return lines


# The whole way from the menus, in host frames: level 1 raced to the finish, a press that leads
# both machines on to level 2, the host's Escape to its level menu (the joiner to its lobby) and
# its Enter on the level focused there, which starts the next race on both; a press starts it.
LEVEL_ONE_FINISH = 620  # the replay's frame
CONTINUE_AFTER = 100
ESCAPE_AFTER = 100
ENTER_AFTER = 30
START_SECOND_RACE = 10  # its step
# Steps of the second race each machine runs: the joiner stops first, the host runs on alone.
JOINER_SECOND_RACE_STEPS = 60
HOST_SECOND_RACE_STEPS = 100


def host_level_one():
    """Level 1's replay in host frames, as the race runs it: its frame f is the level's frame f
    in a run of its own, the presses a race delay early."""
    shift = HOST_FIRST_STEP - 1 - LOOPBACK_DELAY
    return [(frame + shift, action.replace("SPACE", "Q"))
            for frame, action in replay_actions("001") if not action.startswith("quit")]


def joiner_address_keys(address):
    """The joiner's way to the join screen, the field cleared and `address` typed; and the frame
    of the Enter that joins."""
    keys = JOIN_MENU_KEYS[:]
    frame = TYPE_FROM
    for key in ["BACKSPACE"] * len("127.0.0.1") + [KEY_OF[character] for character in address]:
        keys.append((frame, key))
        frame += 2
    enter = frame + 2
    return key_presses(keys + [(enter, "RETURN")]), enter


def check_menus(case):
    race = Race(case, 0)
    onward = LEVEL_ONE_FINISH + HOST_FIRST_STEP - 1 + CONTINUE_AFTER
    escape = onward + ESCAPE_AFTER
    enter_again = escape + ENTER_AFTER
    second_first_step = enter_again + LEVEL_OFFSET - 9
    host_keys = HOST_MENU_KEYS + [(onward - LOOPBACK_DELAY, "Q"), (escape - LOOPBACK_DELAY, "ESCAPE"),
                                  (enter_again, "RETURN"),
                                  (second_first_step + START_SECOND_RACE - LOOPBACK_DELAY, "Q")]
    race.start(0, replay=key_presses(host_keys) + host_level_one(), role=[],
               frames=second_first_step + HOST_SECOND_RACE_STEPS)
    race.wait_for_log(0, "Hosting a race on port ")
    log = (case.work / MACHINES[0][0] / "log.txt").read_text(errors="replace")
    port = re.search(r"Hosting a race on port ([0-9]+)", log)[1]

    joiner, enter = joiner_address_keys(f"127.0.0.1:{port}")
    # In the joiner's Enter frame its lobby opens and waits without counting frames; the level
    # opened from there runs its first step in a frame of that same number, and every step after
    # it a frame on, as on the host. Back in its lobby after the host's Escape, it waits so again.
    # Its runner plays the host's presses a step later: its first press comes in the step the
    # host's runner starts in and does not join, so its key is held until it repeats.
    to_joiner = enter - HOST_FIRST_STEP
    joiner_race = [(frame + to_joiner + 1, action.replace("Q", "P")) for frame, action in host_level_one()]
    joiner_race.insert(0, (joiner_race[0][0] - 1, "key-down P"))
    lobby_again = escape + to_joiner
    race.start(1, replay=joiner + joiner_race, role=[], frames=lobby_again + JOINER_SECOND_RACE_STEPS)
    runs = race.finish([0, 0])

    # Each machine keeps its own player's progress and record of level 1: the same finish.
    saves = [case.work / name / "save" for name, _, _ in MACHINES[:2]]
    for save in saves:
        if (save / "save.dat").read_bytes().hex() != "0100000001000000":  # version 1, maxLevel 1
            raise CheckFailed(f"{save / 'save.dat'} does not hold level 1 finished")
    records = [json.loads((save / "records.json").read_text()) for save in saves]
    if records[0] != records[1] or not records[0]["levels"] or not records[0]["levels"][0]["finished"]:
        raise CheckFailed(f"the machines' records of level 1 differ or lack the finish: {records}")
    # Then both went on to level 2 and raced it again from the host's level menu.
    for run in runs:
        expect(run.report, "scene", "GameScene")
        expect(run.report, "level.id", 2)
        expect(run.report, "online.ending", "")
    expect(runs[1].report, "online.machines", ["Ann", "Bob"])
    expect(runs[1].report, "level.physicsSteps", JOINER_SECOND_RACE_STEPS - START_SECOND_RACE)
    if "Race on 002.lvl started with 2 machines" not in runs[0].errors:
        raise CheckFailed("the host's level menu did not start a race of both machines")
    level_one = records[0]["levels"][0]
    print(f"race from the menus on port {port}: level 1 in {level_one['bestTime']:.2f} s on both machines, "
          f"then level 2 raced again from the host's level menu")


def check_screen_reports(case):
    """The online screens in the run report: the online menu's focus, and the join screen's
    address, cursor and lines after a bad address."""
    script = case.work / "screens.replay"
    script.write_text("".join(f"{frame} {action}\n" for frame, action in key_presses(JOIN_MENU_KEYS[:4])))
    report = case.run_game("--frames", 30, "--replay", script)
    expect(report, "scene", "OnlineMenu")
    expect(report, "menu", {"focus": "Join a race"})

    typed = [(TYPE_FROM + 2 * index, "BACKSPACE") for index in range(9)]
    typed += [(typed[-1][0] + 2 * (index + 1), key) for index, key in enumerate(["X", "OEM_1", "KEY_0", "RETURN"])]
    script.write_text("".join(f"{frame} {action}\n" for frame, action in key_presses(JOIN_MENU_KEYS + typed)))
    report = case.run_game("--frames", typed[-1][0] + 5, "--replay", script)
    expect(report, "scene", "JoinMenu")
    expect(report, "menu", {"address": "x:0", "cursor": 3,
                            "lines": ["x:0[ ]", '"x:0" is not an address: type HOST or HOST:PORT']})
    expect(report, "online", None)


def cases():
    return {
        "race_three-machines": check_three_machines,
        "race_impaired": check_impaired,
        "race_out-of-sync": check_out_of_sync,
        "race_joiner-killed": check_joiner_killed,
        "race_host-killed": check_host_killed,
        "race_never-in": check_never_in,
        "race_forged-requests": check_forged_requests,
        "race_figures": check_figures,
        "race_menus": check_menus,
        "race_screen-reports": check_screen_reports,
    }


def main():
    sys.stdout.reconfigure(line_buffering=True)
    table = cases()
    parser = argparse.ArgumentParser(description="End-to-end checks of online races, run headless.",
                                     epilog="cases: " + " ".join(table))
    parser.add_argument("--grimvale", type=Path, default=Path("grimvale"), metavar="PROGRAM")
    parser.add_argument("--work", type=Path, default=Path("e2e"), metavar="FOLDER")
    parser.add_argument("case", nargs="+", metavar="CASE")
    arguments = parser.parse_args()
    unknown = [name for name in arguments.case if name not in table]
    if unknown:
        parser.error(f"no case {', '.join(unknown)}")
    program = arguments.grimvale.resolve()
    passed = [run_case(name, table[name], program, arguments.work.resolve()) for name in arguments.case]
    return 0 if all(passed) else 1


if __name__ == "__main__":
    sys.exit(main())
