#!/usr/bin/env python3
"""End-to-end checks: the real grimvale program run headless with scripted input.

Each case runs the program on real files and checks what it leaves behind: its exit status, the
JSON it writes with --report, its log lines, its pictures and its save file. Runs that only look
at the report draw nothing (--renderer empty); the cases about pictures draw with OpenGL.

    python3 tests/e2e/e2e.py --list
    python3 tests/e2e/e2e.py --grimvale build/grimvale level_003 flow_progress

Standard library only. Exit status 0 when every case named passed, 1 when one failed.
"""

import argparse
import json
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import traceback
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
DATA = SOURCE / "tests" / "data"
REPLAYS = SOURCE / "tests" / "replays"

# Every committed level replay: 00N.replay finishes level N in one life, 00N-respawn.replay dies
# at least once on the way, 00N-naive.replay (replayfind's naive player) finishes in one life.
LEVEL_REPLAY = re.compile(r"^[0-9]{3}(-respawn|-naive)?$")

# Report fields that measure the run or the renderer, not what the game did: a drawn and an
# undrawn run of the same input differ in them. Everything else in the report is game state.
NOT_GAME_STATE = {
    "frameMs": "wall-clock time of each frame: differs between any two runs",
    "peakRssKb": "memory of the process: the OpenGL driver alone takes more",
    "overdraw": "fragments drawn per screen pixel: the empty renderer draws none",
    "submissions": "draws handed to the device: the empty renderer hands over none",
}


class CheckFailed(Exception):
    pass


def show(value):
    return json.dumps(value)


def same(actual, expected):
    """Equal and of the same JSON type: 1, 1.0 and true are three different answers."""
    return type(actual) is type(expected) and actual == expected


class Run:
    """One finished run of the program."""

    def __init__(self, command, cwd, status, output, errors, report_file):
        self.command = command
        self.cwd = cwd
        self.status = status
        self.output = output
        self.errors = errors
        self.report_file = report_file
        self.report_text = None
        if report_file and report_file.is_file():
            self.report_text = report_file.read_text()

    @property
    def report(self):
        if self.report_file is None:
            raise CheckFailed("this run was not asked for a report")
        if self.report_text is None:
            raise CheckFailed(f"no report written to {self.report_file}")
        try:
            return json.loads(self.report_text)
        except json.JSONDecodeError as error:
            raise CheckFailed(f"the report {self.report_file} is not JSON: {error}")

    def describe(self):
        lines = [f"$ {shlex.join(self.command)}", f"  in {self.cwd}", f"  exit status {self.status}"]
        if self.report_file is not None:
            lines.append(f"  report {self.report_file}:")
            lines.append(self.report_text.rstrip() if self.report_text is not None else "  (not written)")
        if self.output.strip():
            lines.append("  stdout:")
            lines.append(self.output.rstrip())
        lines.append("  stderr:" if self.errors.strip() else "  stderr: (empty)")
        if self.errors.strip():
            lines.append(self.errors.rstrip())
        return "\n".join(lines)


def value_at(report, path):
    """The value at a dotted path such as 'level.players.0.state'."""
    value = report
    for key in path.split("."):
        if isinstance(value, list) and key.isdigit() and int(key) < len(value):
            value = value[int(key)]
        elif isinstance(value, dict) and key in value:
            value = value[key]
        else:
            raise CheckFailed(f"the report has no {path}")
    return value


def expect(report, path, expected):
    actual = value_at(report, path)
    if not same(actual, expected):
        raise CheckFailed(f"report {path} is {show(actual)}, expected {show(expected)}")


def expect_all(report, expectations):
    for path, expected in expectations.items():
        expect(report, path, expected)


def png_size(file):
    """Width and height from a PNG's header chunk."""
    if not file.is_file():
        raise CheckFailed(f"{file} was not written")
    header = file.read_bytes()[:24]
    if len(header) < 24 or header[:8] != b"\x89PNG\r\n\x1a\n":
        raise CheckFailed(f"{file} is not a PNG")
    return int.from_bytes(header[16:20], "big"), int.from_bytes(header[20:24], "big")


def expect_png(file, size=(800, 600)):
    actual = png_size(file)
    if actual != size:
        raise CheckFailed(f"{file.name} is {actual[0]} x {actual[1]}, expected {size[0]} x {size[1]}")


def differences(first, second, path=""):
    """Dotted paths at which two JSON values differ, with both values."""
    if isinstance(first, dict) and isinstance(second, dict):
        found = []
        for key in sorted(set(first) | set(second)):
            where = f"{path}.{key}" if path else key
            if key not in first or key not in second:
                found.append(f"{where}: only in the {'first' if key in first else 'second'} report")
            else:
                found += differences(first[key], second[key], where)
        return found
    if isinstance(first, list) and isinstance(second, list):
        if len(first) != len(second):
            return [f"{path}: {len(first)} entries against {len(second)}"]
        found = []
        for index, (a, b) in enumerate(zip(first, second)):
            found += differences(a, b, f"{path}.{index}")
        return found
    return [] if same(first, second) else [f"{path}: {show(first)} against {show(second)}"]


def leaves(value, path=""):
    """Dotted paths of every value in a JSON document that is not an object or a list."""
    if isinstance(value, dict):
        return [leaf for key, item in value.items() for leaf in leaves(item, f"{path}.{key}" if path else key)]
    if isinstance(value, list):
        return [leaf for index, item in enumerate(value) for leaf in leaves(item, f"{path}.{index}")]
    return [path]


class Case:
    """A case's folder, its runs of the program, and the checks shared between cases."""

    def __init__(self, program, work):
        self.program = program
        self.work = work
        self.runs = []

    def run(self, *args, status=0, report=None, program=None, cwd=None):
        """Runs the program headless; its exit status must be `status`."""
        command = [str(program or self.program), "--headless"] + [str(arg) for arg in args]
        if report is not None:
            command += ["--report", str(report)]
            report.unlink(missing_ok=True)
        cwd = cwd or Path.cwd()
        done = subprocess.run(command, cwd=cwd, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              errors="replace")
        self.runs.append(Run(command, cwd, done.returncode, done.stdout, done.stderr, report))
        if done.returncode != status:
            raise CheckFailed(f"{Path(command[0]).name} exited with {done.returncode}, expected {status}")
        return self.runs[-1]

    def run_game(self, *args, drawn=False):
        """The game as the flow checks run it: a fixed step, seed 1, its save in the case's folder,
        nothing drawn unless asked. Returns the report."""
        renderer = [] if drawn else ["--renderer", "empty"]
        return self.run(*renderer, "--fixed-step", "--seed", "1", "--save-dir", self.work / "save", *args,
                        report=self.work / "report.json").report

    def play_level(self, name, folder, *extra):
        """Plays tests/replays/<name>.replay on its level; the level must be finished, in one life
        or, for a -respawn replay, after dying at least once. Returns the report."""
        level = name[:3] + ".lvl"
        folder.mkdir(parents=True, exist_ok=True)
        report = self.run("-test", level, "--fixed-step", "--seed", "1", "--replay", REPLAYS / f"{name}.replay",
                          "--save-dir", folder / "save", *extra, report=folder / "report.json").report
        if not isinstance(report.get("level"), dict):
            raise CheckFailed("the run did not end in a level")
        game = report["level"]
        expect(report, "level.file", level)
        deaths, time = value_at(report, "level.deaths"), value_at(report, "level.elapsedTime")
        if game.get("finished") is not True:
            raise CheckFailed(f"{level} was not finished (deaths {deaths}, time {time})")
        if name.endswith("-respawn"):
            if not deaths >= 1:
                raise CheckFailed(f"{name} finished without dying once")
        elif not same(deaths, 0):
            raise CheckFailed(f"{name} finished but died {deaths} times on the way")
        where = "" if folder == self.work else f" ({folder.name})"
        print(f"{name}{where}: {level} finished in {time} s with {deaths} deaths")
        return report


# Checks of the program itself, drawn with OpenGL: pictures, determinism, bad input, the report.

def check_screenshot(case):
    case.run("--frames", 60, "--screenshot", case.work / "out.png")
    expect_png(case.work / "out.png")


def check_deterministic(case):
    pictures = [case.work / "first.png", case.work / "second.png"]
    for picture in pictures:
        case.run("--frames", 30, "--fixed-step", "--seed", 7, "--screenshot", picture)
        expect_png(picture)
    if pictures[0].read_bytes() != pictures[1].read_bytes():
        raise CheckFailed("two runs with --fixed-step --seed 7 drew different pictures")


def check_bad_replay(case):
    replay = case.work / "bad.replay"
    replay.write_text("# a good line, then a bad one\n1 key-down SPACE\n2 key-down NO_SUCH_KEY\n")
    never = case.work / "never.png"
    run = case.run("--frames", 60, "--replay", replay, "--screenshot", never, status=2)
    named = "bad.replay:3: unknown key 'NO_SUCH_KEY'"
    if named not in run.errors:
        raise CheckFailed(f"the log does not name the malformed line: no \"{named}\" in stderr")
    if never.exists():
        raise CheckFailed("a frame ran despite the malformed replay")


def check_report(case):
    replay = case.work / "quit.replay"
    replay.write_text(f"3 key-down SPACE\n5 screenshot {case.work / 'frame5.png'}\n10 quit\n")
    report = case.run("--frames", 600, "--fixed-step", "--replay", replay, report=case.work / "report.json").report
    expect_png(case.work / "frame5.png")
    expect(report, "frames", 10)
    scene, p99, rss = value_at(report, "scene"), value_at(report, "frameMs.p99"), value_at(report, "peakRssKb")
    if not (isinstance(scene, str) and scene and isinstance(rss, int) and rss > 0
            and isinstance(p99, (int, float)) and p99 >= 0):
        raise CheckFailed("incomplete report: scene, frameMs.p99 or peakRssKb missing or out of range")


def check_level_drawn_or_not(case):
    """Level 1 played twice, drawn with OpenGL and with the empty renderer: the game must not
    notice. The drawn run's last frame must be a whole window."""
    picture = case.work / "opengl" / "end.png"
    drawn = case.play_level("001", case.work / "opengl", "--screenshot", picture)
    expect_png(picture)
    blind = case.play_level("001", case.work / "empty", "--renderer", "empty")
    for key in NOT_GAME_STATE:
        if key not in drawn or key not in blind:
            raise CheckFailed(f"the report has no {key} any more: the list of fields left out is stale")
    drawn, blind = ({key: value for key, value in report.items() if key not in NOT_GAME_STATE}
                    for report in (drawn, blind))
    found = differences(drawn, blind)
    if found:
        raise CheckFailed("drawing changed the game; the OpenGL run against the empty one:\n  "
                          + "\n  ".join(found))
    print(f"the same with and without drawing: {', '.join(leaves(drawn))}")
    print(f"left out: {'; '.join(f'{key} ({why})' for key, why in NOT_GAME_STATE.items())}")


# The game's flow, nothing drawn: menus by clicks and keys, a two-runner level, progress.

def window_point(x, y):
    """Window pixels of a design position (1024 x 768 shown whole in the 800 x 600 window)."""
    return f"{400 + int(x * 800 / 1024)} {300 - int(y * 800 / 1024)}"


PLAY, LEVEL1 = window_point(0, -324), window_point(-300, 200)

# name: (frames, replay or None, expected report values, drawn)
MENU_FLOWS = {
    "start": (5, None, {"scene": "MainMenu", "level": None, "maxLevel": 0}, False),
    "menu-clicks": (
        400,
        f"5 mouse-move {PLAY}\n6 mouse-down LEFT {PLAY}\n7 mouse-up LEFT {PLAY}\n"
        f"15 mouse-move {LEVEL1}\n16 mouse-down LEFT {LEVEL1}\n17 mouse-up LEFT {LEVEL1}\n140 quit\n",
        {"scene": "GameScene", "level.id": 1, "level.file": "001.lvl"}, False),
    # Level 7 is locked in the level menu, but its digit key starts it through the loading screen.
    "locked-level-key": (
        400, "5 key-down KEY_7\n6 key-up KEY_7\n130 quit\n",
        {"scene": "GameScene", "level.id": 7, "level.file": "007.lvl"}, False),
    "escape": (
        400, "5 key-down KEY_7\n6 key-up KEY_7\n130 key-down ESCAPE\n131 key-up ESCAPE\n135 quit\n",
        {"scene": "LevelMenu", "level": None}, False),
}


def menu_flow(frames, replay, expectations, drawn):
    def check(case):
        args = ["--frames", frames]
        if replay is not None:
            (case.work / "input.replay").write_text(replay)
            args += ["--replay", case.work / "input.replay"]
        expect_all(case.run_game(*args, drawn=drawn), expectations)
    return check


def check_two_runners(case):
    """Both runners die in the spikes, a press restarts the level, both pass the checkpoint to the
    finish."""
    report = case.run_game("-test", DATA / "scenes" / "flow.lvl", "--frames", 600, "--replay", REPLAYS / "flow.replay")
    expect_all(report, {
        "scene": "GameScene", "level.id": 0, "level.finished": True, "level.deaths": 2,
        "level.checkPoint.x": 2400.0, "level.players.0.index": 0, "level.players.1.index": 1,
        "level.players.0.state": "ROCK",
        "level.players.0.alive": True, "level.players.0.deaths": 1,
        "level.players.1.alive": True, "level.players.1.deaths": 1,
        # A level started with -test is level 0: finishing it is no progress and writes no save.
        "maxLevel": 0,
    })
    if (case.work / "save" / "save.dat").exists():
        raise CheckFailed("finishing the -test level wrote a save file")


def check_my_level(case):
    """A copy of level 1 dropped into the levels folder beside the save as bridge.lvl: --play starts
    it at once, and level 1's committed replay finishes it as it finishes level 1. Its best goes to
    my_records.json under its file name; the game's progress and records stay untouched. A click on
    the main menu's My levels then opens it, which lists it with that best."""
    levels = case.work / "save" / "levels"
    levels.mkdir(parents=True)
    bridge = levels / "bridge.lvl"
    shutil.copy2(case.program.parent / "Resources" / "001.lvl", bridge)
    (levels / "broken.lvl").write_text('{"leftBound": ')
    plain = case.play_level("001", case.work / "plain", "--renderer", "empty")
    report = case.run_game("--play", bridge, "--replay", REPLAYS / "001.replay")
    expect_all(report, {"scene": "GameScene", "level.id": 0, "level.file": str(bridge), "level.finished": True,
                        "level.deaths": 0, "level.elapsedTime": value_at(plain, "level.elapsedTime"),
                        "maxLevel": 0})
    for left_alone in ("save.dat", "records.json"):
        if (case.work / "save" / left_alone).exists():
            raise CheckFailed(f"finishing one of the player's own levels wrote {left_alone}")
    stored = json.loads((case.work / "save" / "my_records.json").read_text())
    best = [level for level in stored.get("levels", []) if level.get("file") == "bridge.lvl"]
    if stored.get("version") != 1 or len(best) != 1 or best[0].get("fewestDeaths") != 0 or \
            not 0 < best[0].get("bestTime", -1) <= report["level"]["elapsedTime"]:
        raise CheckFailed(f"my_records.json holds {stored}, expected bridge.lvl finished with its time")
    my_levels = window_point(0, -324 + 125)
    (case.work / "to-my-levels.replay").write_text(
        f"5 mouse-move {my_levels}\n6 mouse-down LEFT {my_levels}\n7 mouse-up LEFT {my_levels}\n")
    menu = case.run_game("--frames", 10, "--replay", case.work / "to-my-levels.replay")
    expect_all(menu, {"scene": "MyLevelsMenu", "menu.focus": "bridge", "menu.levels.0.name": "bridge",
                      "menu.levels.0.record": f"{best[0]['bestTime']:.2f} s, 0 deaths",
                      "menu.levels.1.name": "broken",
                      "menu.levels.1.problem": "not JSON: invalid value at offset 14"})


def replay_actions(name):
    """The (frame, action) lines of tests/replays/<name>.replay, comments left out."""
    for line in (REPLAYS / f"{name}.replay").read_text().splitlines():
        matched = re.match(r"^[ \t]*([0-9]+)[ \t]+(.*)$", re.sub("#.*", "", line))
        if matched:
            yield int(matched[1]), matched[2]


def paused_replay(name, offset, pause_at, pause_frames, action=lambda text: text):
    """The replay's lines moved on by `offset` frames, and those from `pause_at` (a level frame) on
    by `pause_frames` more, each action passed through `action`. The pause itself is left to the
    caller, in frames `offset + pause_at` and `offset + pause_at + pause_frames`."""
    moved = []
    for frame, text in replay_actions(name):
        if pause_at <= frame < pause_at + 2:
            raise CheckFailed(f"{name}.replay acts in frame {frame}, where the pause begins")
        moved.append(f"{offset + frame + (pause_frames if frame >= pause_at else 0)} {action(text)}")
    return moved


def finish_level1_from_the_menu(case):
    """Level 1 started from the main menu by its key, played with its committed replay moved on by
    the frames the loading screen takes (the key in frame 5, the game scene's first step in frame
    115 instead of 1). Returns the report."""
    shifted = ["5 key-down KEY_1", "6 key-up KEY_1"]
    shifted += [f"{frame + 114} {action}" for frame, action in replay_actions("001")]
    (case.work / "level1.replay").write_text("\n".join(shifted) + "\n")
    report = case.run_game("--frames", 3000, "--replay", case.work / "level1.replay")
    expect_all(report, {"level.id": 1, "level.finished": True, "maxLevel": 1})
    return report


def check_progress(case):
    """Level 1 finished from the main menu is progress: saved, and read again by the next start."""
    report = finish_level1_from_the_menu(case)
    save, expected = case.work / "save" / "save.dat", "0100000001000000"  # version 1, maxLevel 1
    if not save.is_file():
        raise CheckFailed(f"finishing level 1 wrote no {save}")
    if save.read_bytes().hex() != expected:
        raise CheckFailed(f"save.dat holds {save.read_bytes().hex()}, expected {expected}")
    records = case.work / "save" / "records.json"
    if not records.is_file():
        raise CheckFailed(f"finishing level 1 wrote no {records}")
    stored = json.loads(records.read_text())
    level1 = [level for level in stored.get("levels", []) if level.get("id") == 1]
    if stored.get("version") != 1 or len(level1) != 1 or level1[0].get("finished") is not True or \
            not 0 < level1[0].get("bestTime", -1) <= report["level"]["elapsedTime"] or \
            level1[0].get("fewestDeaths") != 0:
        raise CheckFailed(f"records.json holds {stored}, expected level 1 finished with its time")
    expect_all(case.run_game("--frames", 3), {"scene": "MainMenu", "maxLevel": 1})


def check_linked_player_files(case):
    """A save and records kept elsewhere through links: finishing level 1 writes the files the links
    lead to, and the links stay links."""
    save, kept = case.work / "save", case.work / "kept"
    save.mkdir()
    kept.mkdir()
    (kept / "records.json").write_text('{"version":1,"levels":[]}\n')
    (kept / "save.dat").write_bytes(bytes.fromhex("0100000000000000"))
    for name in ("records.json", "save.dat"):
        (save / name).symlink_to(Path("..") / "kept" / name)
    finish_level1_from_the_menu(case)
    for name in ("records.json", "save.dat"):
        if not (save / name).is_symlink() or os.readlink(save / name) != str(Path("..") / "kept" / name):
            raise CheckFailed(f"{save / name} is no longer the link to ../kept/{name}")
    if (kept / "save.dat").read_bytes().hex() != "0100000001000000":
        raise CheckFailed(f"the linked save.dat holds {(kept / 'save.dat').read_bytes().hex()}")
    if [level.get("id") for level in json.loads((kept / "records.json").read_text())["levels"]] != [1]:
        raise CheckFailed(f"the linked records.json holds {(kept / 'records.json').read_text()}")
    leftovers = sorted(path.name for folder in (save, kept) for path in folder.iterdir()
                       if path.name not in ("records.json", "save.dat", "levels"))
    if leftovers:
        raise CheckFailed(f"files left beside the player's files: {leftovers}")


def kind_of(path):
    """What is at a path, links not followed."""
    if path.is_symlink():
        return f"a link to {os.readlink(path)}"
    if not os.path.lexists(path):
        return "nothing"
    return "a folder" if path.is_dir() else "a pipe" if path.is_fifo() else "a file" if path.is_file() else "a device"


def check_player_files_not_regular(case):
    """Folders, pipes and links to /dev/null where the player's files belong: the game starts at
    once (a pipe is never waited on), says so in a line for each and leaves them where they are."""
    makers = {
        "pipe": (os.mkfifo, "a pipe, not a regular file"),
        "folder": (os.mkdir, "a folder, not a regular file"),
        "device": (lambda path: os.symlink("/dev/null", path), "a device, not a regular file"),
    }
    files = {"records.json": "Records file", "save.dat": "Save file", "settings.json": "Settings file"}
    for kind, (make, refusal) in makers.items():
        save = case.work / kind
        save.mkdir()
        for name in files:
            make(save / name)
        before = {name: kind_of(save / name) for name in files}
        run = run_bounded(case, ["--renderer", "empty", "--frames", 100, "-test", "001.lvl"], 0, save=save)
        for name, what in files.items():
            line = f"{what} {save / name} cannot be read ({refusal})"
            if line not in run.errors:
                raise CheckFailed(f"no \"{line}\" in stderr")
        after = {name: kind_of(save / name) for name in files}
        if after != before:
            raise CheckFailed(f"the {kind}s were changed: {before} became {after}")
        print(f"{kind}s: said, kept")


def check_report_into_devices(case):
    """--report /dev/stdout writes the report to standard output; a link to /dev/null takes it and
    stays a link, /dev/null a device."""
    command = [str(case.program), "--headless", "--renderer", "empty", "--frames", "3",
               "--save-dir", str(case.work / "save"), "--report", "/dev/stdout"]
    done = subprocess.run(command, cwd=case.work, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          errors="replace", timeout=30)
    case.runs.append(Run(command, case.work, done.returncode, done.stdout, done.stderr, None))
    if done.returncode != 0:
        raise CheckFailed(f"--report /dev/stdout exited with {done.returncode}")
    try:
        expect(json.loads(done.stdout), "frames", 3)
    except json.JSONDecodeError as error:
        raise CheckFailed(f"standard output is no report: {error}")
    null = case.work / "null.json"
    null.symlink_to("/dev/null")
    run_bounded(case, ["--renderer", "empty", "--frames", 3, "--report", null], 0)
    if kind_of(null) != "a link to /dev/null" or not Path("/dev/null").is_char_device():
        raise CheckFailed(f"{null} is now {kind_of(null)}")


def check_pause(case):
    """Level 1's committed replay with a pause of 60 frames by a gamepad's START, everything after it
    moved on by those frames: a paused level stands still, so it finishes exactly as without the
    pause, in the same time and steps. A key pressed while paused is dropped."""
    pause_at, pause_frames = 100, 60
    moved = ["90 gamepad-connect 0", f"{pause_at} gamepad-button 0 START 1", f"{pause_at + 1} gamepad-button 0 START 0",
             f"{pause_at + 30} key-down SPACE", f"{pause_at + 31} key-up SPACE",
             f"{pause_at + pause_frames} gamepad-button 0 START 1",
             f"{pause_at + pause_frames + 1} gamepad-button 0 START 0"]
    moved += paused_replay("001", 0, pause_at, pause_frames)
    (case.work / "paused.replay").write_text("\n".join(moved) + "\n")
    plain = case.play_level("001", case.work / "plain", "--renderer", "empty")
    paused = case.run_game("-test", "001.lvl", "--replay", case.work / "paused.replay")
    expect_all(paused, {"level.finished": True, "level.deaths": 0,
                        "level.elapsedTime": value_at(plain, "level.elapsedTime"),
                        "level.physicsSteps": value_at(plain, "level.physicsSteps")})


# A whole visit without the mouse: from the main menu into level 1 through the focus (right, left,
# left in the level menu: level 1 whether the focus starts there or, on a second visit, on level 2), level 1 played
# with its committed replay (moved on by the menus and the loading screen: the level's first step
# comes 121 frames after the press in frame 10, which is frame 1 of the replay, in frame 122),
# finished, back to the main menu, the music turned down, and the level menu showing the record.
LEVEL_OFFSET = 121
JOURNEYS = {
    # Gamepad only: START on the focused Play, the d-pad in the level menu, A opens level 1, A jumps,
    # START pauses for 60 frames and resumes, B leaves the finish and the level menu.
    "pad": {
        "before": ["2 gamepad-connect 0", "5 gamepad-button 0 START 1", "6 gamepad-button 0 START 0",
                   "7 gamepad-button 0 DPAD_RIGHT 1", "7 gamepad-button 0 DPAD_RIGHT 0",
                   "8 gamepad-button 0 DPAD_LEFT 1", "8 gamepad-button 0 DPAD_LEFT 0",
                   "9 gamepad-button 0 DPAD_LEFT 1", "9 gamepad-button 0 DPAD_LEFT 0",
                   "10 gamepad-button 0 BUTTON_A 1", "11 gamepad-button 0 BUTTON_A 0"],
        "jump": lambda text: text.replace("key-down SPACE", "gamepad-button 0 BUTTON_A 1")
                                 .replace("key-up SPACE", "gamepad-button 0 BUTTON_A 0"),
        "pause": ("gamepad-button 0 START 1", "gamepad-button 0 START 0"),
        "after": ["gamepad-button 0 BUTTON_B 1", "gamepad-button 0 BUTTON_B 0",   # finish: level menu
                  "gamepad-button 0 BUTTON_B 1", "gamepad-button 0 BUTTON_B 0",   # main menu
                  "gamepad-button 0 DPAD_RIGHT 1", "gamepad-button 0 DPAD_RIGHT 0",  # Exit
                  "gamepad-button 0 DPAD_UP 1", "gamepad-button 0 DPAD_UP 0",        # Settings
                  "gamepad-button 0 START 1", "gamepad-button 0 START 0",            # open it
                  "gamepad-button 0 DPAD_LEFT 1", "gamepad-button 0 DPAD_LEFT 0",    # music 90 %
                  "gamepad-button 0 BUTTON_B 1", "gamepad-button 0 BUTTON_B 0",      # main menu
                  "gamepad-button 0 START 1", "gamepad-button 0 START 0"],           # Play
    },
    # Keyboard only: Enter on Play, the arrows in the level menu, Enter opens level 1, Space jumps,
    # Escape leaves the finish and the level menu. (The keyboard pauses by the window losing focus,
    # which replays ignore on purpose.)
    "keys": {
        "before": ["5 key-down RETURN", "6 key-up RETURN", "7 key-down RIGHT", "7 key-up RIGHT",
                   "8 key-down LEFT", "8 key-up LEFT", "9 key-down LEFT", "9 key-up LEFT",
                   "10 key-down RETURN", "11 key-up RETURN"],
        "jump": lambda text: text,
        "pause": None,
        "after": ["key-down ESCAPE", "key-up ESCAPE", "key-down ESCAPE", "key-up ESCAPE",
                  "key-down RIGHT", "key-up RIGHT", "key-down UP", "key-up UP",
                  "key-down RETURN", "key-up RETURN", "key-down LEFT", "key-up LEFT",
                  "key-down ESCAPE", "key-up ESCAPE", "key-down RETURN", "key-up RETURN"],
    },
}
PAUSE_AT, PAUSE_FRAMES = 100, 60  # level frames

# From the main menu into world 1's first level by one kind of device alone (Worlds up from Play,
# world 1, its first level: the last press in frame 10, so the level starts LEVEL_OFFSET frames
# later as in the journeys above), level 1 played with its committed replay, its finish screen with
# the medal, and the press that leads on to the world's second level.
WORLDS, WORLD_1, WORLD_LEVEL_1 = window_point(0, -324 + 65), window_point(0, 170), window_point(-250, 168)
WORLD_JOURNEYS = {
    "pad": {
        "before": ["2 gamepad-connect 0", "5 gamepad-button 0 DPAD_UP 1", "5 gamepad-button 0 DPAD_UP 0",
                   "6 gamepad-button 0 START 1", "7 gamepad-button 0 START 0",
                   "8 gamepad-button 0 BUTTON_A 1", "8 gamepad-button 0 BUTTON_A 0",
                   "10 gamepad-button 0 BUTTON_A 1", "11 gamepad-button 0 BUTTON_A 0"],
        "jump": JOURNEYS["pad"]["jump"],
        "after": ["gamepad-button 0 BUTTON_A 1", "gamepad-button 0 BUTTON_A 0"],
        "end": {"scene": "GameScene", "level.id": 2, "level.file": "002.lvl"},
    },
    "keys": {
        "before": ["5 key-down UP", "5 key-up UP", "6 key-down RETURN", "7 key-up RETURN",
                   "8 key-down RETURN", "8 key-up RETURN", "10 key-down RETURN", "11 key-up RETURN"],
        "jump": lambda text: text,
        # On to level 2, then Escape back to the world's grid, which shows level 1's record.
        "after": ["key-down SPACE", "key-up SPACE", "key-down ESCAPE", "key-up ESCAPE"],
        "end": {"scene": "WorldLevelsMenu", "menu.world": 1, "menu.levels.0.medal": "Gold",
                "menu.levels.0.deaths": "0", "menu.levels.1.open": True, "menu.levels.2.open": False},
    },
    "mouse": {
        "before": [f"3 mouse-move {WORLDS}", f"4 mouse-down LEFT {WORLDS}", f"5 mouse-up LEFT {WORLDS}",
                   f"6 mouse-move {WORLD_1}", f"7 mouse-down LEFT {WORLD_1}", f"7 mouse-up LEFT {WORLD_1}",
                   f"8 mouse-move {WORLD_LEVEL_1}", f"9 mouse-down LEFT {WORLD_LEVEL_1}",
                   f"10 mouse-up LEFT {WORLD_LEVEL_1}"],
        "jump": lambda text: text.replace("key-down SPACE", "mouse-down LEFT 400 300")
                                 .replace("key-up SPACE", "mouse-up LEFT 400 300"),
        "after": ["mouse-down LEFT 400 300", "mouse-up LEFT 400 300"],
        "end": {"scene": "GameScene", "level.id": 2, "level.file": "002.lvl"},
    },
}


def world_journey(way):
    def check(case):
        journey = WORLD_JOURNEYS[way]
        script = list(journey["before"])
        level = paused_replay("001", LEVEL_OFFSET, 10 ** 9, 0, journey["jump"])
        end_of_level = int(level.pop().split()[0])
        script += level
        grid_frame, finish_screen = 9, end_of_level + 70
        after = finish_screen + 10
        for index in range(0, len(journey["after"]), 2):
            frame = after + 5 * index
            script += [f"{frame} {journey['after'][index]}", f"{frame + 1} {journey['after'][index + 1]}"]
        end = after + 5 * len(journey["after"]) + 5
        script.append(f"{end} quit")
        script.sort(key=lambda line: int(line.split()[0]))
        (case.work / "journey.replay").write_text("\n".join(script) + "\n")
        plain = case.play_level("001", case.work / "plain", "--renderer", "empty")

        def visit(frames):
            shutil.rmtree(case.work / "save", ignore_errors=True)
            return case.run_game("--frames", frames, "--replay", case.work / "journey.replay")

        grid = visit(grid_frame)
        expect_all(grid, {"scene": "WorldLevelsMenu", "menu.world": 1, "menu.levels.0.id": 1,
                          "menu.levels.0.open": True, "menu.levels.1.open": False,
                          "menu.focus": value_at(grid, "menu.levels.0.name")})
        time_line = value_at(plain, "level.finishLines")[0]
        expect_all(visit(finish_screen), {
            "scene": "GameScene", "level.id": 1, "level.finished": True, "level.deaths": 0,
            "level.finishLines": [time_line, "Death count: 0", value_at(plain, "level.finishLines")[2], "New best!",
                                  "Gold medal!", "Press to continue"]})
        expect_all(visit(end), dict(journey["end"], maxLevel=1))
    return check


def journey_script(way):
    """The replay of one journey and the frames to stop it at: mid-pause, on the finish screen
    with its last line shown, and at the end."""
    journey = JOURNEYS[way]
    script = list(journey["before"])
    pause_frames = PAUSE_FRAMES if journey["pause"] else 0
    if journey["pause"]:
        pause_frame = LEVEL_OFFSET + PAUSE_AT
        script += [f"{pause_frame} {journey['pause'][0]}", f"{pause_frame + 1} {journey['pause'][1]}",
                   f"{pause_frame + PAUSE_FRAMES} {journey['pause'][0]}",
                   f"{pause_frame + PAUSE_FRAMES + 1} {journey['pause'][1]}"]
    level = paused_replay("001", LEVEL_OFFSET, PAUSE_AT, pause_frames, journey["jump"])
    # The replay's last line quits once the level is finished; the journey goes on instead.
    end_of_level = int(level.pop().split()[0])
    script += level
    finish_screen = end_of_level + 70  # "Press to continue" shows 60 steps after the finish
    after = finish_screen + 10
    for index in range(0, len(journey["after"]), 2):
        frame = after + 5 * index
        script += [f"{frame} {journey['after'][index]}", f"{frame + 1} {journey['after'][index + 1]}"]
    end = after + 5 * len(journey["after"]) + 5
    script.append(f"{end} quit")
    stops = {"finish": finish_screen, "end": end}
    if journey["pause"]:
        stops["paused"] = LEVEL_OFFSET + PAUSE_AT + PAUSE_FRAMES // 2
    return sorted(script, key=lambda line: int(line.split()[0])), stops


def journey(way):
    def check(case):
        script, stops = journey_script(way)
        (case.work / "journey.replay").write_text("\n".join(script) + "\n")
        plain = case.play_level("001", case.work / "plain", "--renderer", "empty")

        def visit(stop, fresh=True):
            if fresh:
                shutil.rmtree(case.work / "save", ignore_errors=True)
            return case.run_game("--frames", stops[stop], "--replay", case.work / "journey.replay")

        if "paused" in stops:
            expect_all(visit("paused"), {"scene": "GameScene", "level.id": 1, "level.paused": True})
        # The level's time as the plain run's finish screen shows it (its report's elapsedTime runs on).
        time_line = value_at(plain, "level.finishLines")[0]
        time = float(re.match(r"Time: ([0-9.]+) seconds$", time_line)[1])
        # The gems the run collected, out of the level's nine.
        gems_line = f"Gems: {value_at(plain, 'level.gems')} / 9"
        expect_all(visit("finish"), {
            # The finish screen's time is the plain run's: the menus, the pause and the other
            # device changed nothing in the level.
            "scene": "GameScene", "level.id": 1, "level.finished": True, "level.deaths": 0,
            "level.finishLines": [time_line, "Death count: 0", gems_line, "New best!", "Press to continue"]})
        end = visit("end")
        expect_all(end, {"scene": "LevelMenu", "maxLevel": 1, "menu.focus": "level 2",
                         "menu.records": [{"level": 1, "mark": "*", "time": f"{time:.2f} s",
                                           "gems": str(value_at(plain, "level.gems"))}]})
        settings = json.loads((case.work / "save" / "settings.json").read_text())
        if settings.get("music") != 90:
            raise CheckFailed(f"settings.json holds {settings}, expected the music at 90")
        # The same visit again: the level's best stands, so the finish says so.
        expect(visit("finish", fresh=False), "level.finishLines",
               [time_line, "Death count: 0", gems_line, f"Best: {time:.2f} seconds", "Press to continue"])
    return check


# The soak: four players (two keys, a gamepad and the mouse; the game takes one runner per gamepad
# and mouse) pressing at random through every level in turn, nothing drawn, a level every 40 seconds
# of play, leaving each by Escape and starting the next by its digit key. While a runner is alive a
# newcomer joins by holding a key until the keyboard repeats it, so the key players sometimes hold
# that long. Run with --soak-minutes 60 for an hour.
SOAK = {"minutes": 10.0, "seed": 20261217, "level_frames": 2400}
SOAK_PLAYERS = [("key", "Q"), ("key", "P"), ("pad", 0), ("mouse", "LEFT")]
KEY_REPEAT_DELAY, KEY_REPEAT_EVERY = 30, 3  # frames, as a desktop keyboard repeats


def soak_presses(rng, player, start, end):
    """One player's presses between two frames: waits, taps, holds and double taps."""
    kind, which = player
    down, up = {"key": (f"key-down {which}", f"key-up {which}"),
                "pad": (f"gamepad-button {which} BUTTON_A 1", f"gamepad-button {which} BUTTON_A 0"),
                "mouse": (f"mouse-down {which} 400 300", f"mouse-up {which} 400 300")}[kind]
    lines, frame = [], start + rng.randint(0, 60)
    while frame < end:
        if rng.random() < 0.2:  # a double tap: turn round
            taps = [(frame, frame + 3), (frame + 8, frame + 11)]
        elif rng.random() < 0.15:  # held long: the keyboard repeats it
            taps = [(frame, frame + rng.randint(KEY_REPEAT_DELAY + 5, 60))]
        else:
            taps = [(frame, frame + rng.randint(1, 25))]
        for pressed, released in taps:
            if released >= end:
                continue
            lines += [f"{pressed} {down}", f"{released} {up}"]
            if kind == "key":
                lines += [f"{repeat} {down}" for repeat in range(pressed + KEY_REPEAT_DELAY, released, KEY_REPEAT_EVERY)]
        frame = taps[-1][1] + rng.randint(20, 120)
    return lines


def soak_script(minutes, seed, level_frames):
    """The soak's replay, and the frame at which each visit to a level ends."""
    import random
    rng = random.Random(seed)
    script = ["1 gamepad-connect 0"]
    visits, frame, ends = int(minutes * 3600) // level_frames, 5, []
    for visit in range(visits):
        level = visit % 7 + 1
        script += [f"{frame} key-down KEY_{level}", f"{frame + 1} key-up KEY_{level}"]
        # Nobody presses while the menus and the loading screen are up.
        for player in SOAK_PLAYERS:
            script += soak_presses(rng, player, frame + 130, frame + level_frames - 40)
        leave = frame + level_frames - 20
        script += [f"{leave} key-down ESCAPE", f"{leave + 1} key-up ESCAPE"]
        ends.append(leave + 10)
        frame += level_frames
    return sorted(script, key=lambda line: int(line.split()[0])), ends


def check_soak(case):
    """No crash, the last level reached, and the memory flat: the peak after a second round of the
    levels within 5 % of the peak after the first, when every level's pictures and sounds have
    been loaded once."""
    script, ends = soak_script(SOAK["minutes"], SOAK["seed"], SOAK["level_frames"])
    if len(ends) < 14:
        raise CheckFailed(f"{SOAK['minutes']} minutes make {len(ends)} visits; two rounds of the levels need 14")
    (case.work / "soak.replay").write_text("\n".join(script) + "\n")
    first_round = case.run_game("--frames", ends[6], "--replay", case.work / "soak.replay")
    whole = case.run_game("--frames", ends[-1], "--replay", case.work / "soak.replay")
    expect_all(first_round, {"scene": "LevelMenu"})
    expect_all(whole, {"scene": "LevelMenu"})
    before, after = value_at(first_round, "peakRssKb"), value_at(whole, "peakRssKb")
    print(f"soak: {len(ends)} levels in {ends[-1]} frames ({ends[-1] / 3600:.1f} minutes of play); "
          f"peak memory {before} KiB after the first round of the levels, {after} KiB at the end "
          f"({100.0 * (after - before) / before:+.1f} %); frame time {value_at(whole, 'frameMs')}")
    if after > before * 1.05:
        raise CheckFailed(f"the peak memory grew from {before} KiB to {after} KiB over the soak")


def check_no_sound_banks(case):
    """A copy of the game beside all its resources but the sound banks: runners cannot be made
    (their sounds are missing), so a press is logged and dropped and the game goes on."""
    game = case.work / "game"
    (game / "Resources").mkdir(parents=True)
    program = Path(shutil.copy2(case.program, game))
    for resource in sorted((case.program.parent / "Resources").iterdir()):
        if resource.suffix != ".bank":
            (game / "Resources" / resource.name).symlink_to(resource)
    replay = case.work / "press.replay"
    replay.write_text("10 key-down SPACE\n11 key-up SPACE\n20 key-down A\n40 quit\n")
    run = case.run("--renderer", "empty", "--fixed-step", "-test", DATA / "scenes" / "flow.lvl", "--replay", replay,
                   "--save-dir", case.work / "save", report=case.work / "report.json", program=program, cwd=game)
    if "Failed to create a player" not in run.errors:
        raise CheckFailed("the dropped runner was not logged: no \"Failed to create a player\" in stderr")
    expect(run.report, "frames", 40)
    players = value_at(run.report, "level.players")
    if not isinstance(players, list) or players:
        raise CheckFailed("a runner was made without its sounds")


def wav_float_stereo(file):
    """The samples of a 32-bit float WAVE file (as --audio-out writes it), after checking that its
    header says 48 kHz stereo."""
    data = file.read_bytes()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE" or data[12:16] != b"fmt ":
        raise CheckFailed(f"{file.name} is not a WAVE file with its format first")
    tag, channels, rate, _, align, bits = struct.unpack_from("<HHIIHH", data, 20)
    if (tag, channels, rate, align, bits) != (3, 2, 48000, 8, 32):
        raise CheckFailed(f"{file.name}: format {tag}, {channels} channels, {rate} Hz, {bits} bits; "
                          "expected 32-bit float (3), 2 channels, 48000 Hz")
    chunk, size = struct.unpack_from("<4sI", data, 36)
    if chunk != b"data" or size != len(data) - 44 or size % 8:
        raise CheckFailed(f"{file.name}: the data chunk does not hold the rest of the file in whole frames")
    return struct.unpack_from(f"<{size // 4}f", data, 44)


def flat_tops(samples):
    """Runs of three or more equal samples on one channel above 0.9: a wave held flat."""
    tops = 0
    for channel in (0, 1):
        run = 1
        for before, sample in zip(samples[channel::2], samples[channel + 2::2]):
            run = run + 1 if sample == before and abs(sample) > 0.9 else 1
            tops += run == 3
    return tops


def check_audio_out(case):
    """Level 1's replay played twice writing its sound: the same bytes both times, 800 stereo sample
    frames (1/60 s at 48 kHz) for every frame, not silent, never beyond full scale, never flat."""
    sounds = [case.work / "first" / "sound.wav", case.work / "second" / "sound.wav"]
    for sound in sounds:
        report = case.play_level("001", sound.parent, "--renderer", "empty", "--audio-out", sound)
    if sounds[0].read_bytes() != sounds[1].read_bytes():
        raise CheckFailed("two runs of the same replay wrote different sound")
    samples = wav_float_stereo(sounds[0])
    frames = value_at(report, "frames")
    if len(samples) != 2 * 800 * frames:
        raise CheckFailed(f"{len(samples) // 2} sample frames for {frames} frames, expected {800 * frames}")
    peak = max(abs(sample) for sample in samples)
    if peak < 0.01:
        raise CheckFailed(f"the sound is silent (peak {peak})")
    if peak > 1.0:
        raise CheckFailed(f"a sample reaches {peak}, beyond full scale")
    tops = flat_tops(samples)
    if tops:
        raise CheckFailed(f"{tops} flat tops in the sound")
    print(f"{sounds[0].name}: {frames} frames, {len(samples) // 2} sample frames, peak {peak:.4f}, no flat tops")


def check_audio_out_bad_path(case):
    """A sound file that cannot be written is said in the log and fails the run."""
    where = case.work / "no-such-folder" / "sound.wav"
    run = case.run("--renderer", "empty", "--fixed-step", "--frames", 5, "--save-dir", case.work / "save",
                   "--audio-out", where, status=3)
    if f"Failed to write the sound to {where}" not in run.errors:
        raise CheckFailed("the failed write was not logged")


# Command lines the harness must refuse or fail, each with a clear line and its exit status: 2 for a
# command line or replay it does not understand (before the first frame), 3 for a file it cannot
# write, 4 for a -test level it cannot load. name: (arguments, status, fragment of the log line);
# arguments are formatted with the case's folder as {work}.
BAD_RUNS = {
    "frames-negative": (["--frames", "-1"], 2, "Invalid value '-1' for --frames: not a whole number from 1 to"),
    "frames-word": (["--frames", "abc"], 2, "Invalid value 'abc' for --frames"),
    "frames-exponent": (["--frames", "1e3"], 2, "Invalid value '1e3' for --frames"),
    "frames-huge": (["--frames", "99999999999999999999999"], 2, "Invalid value '99999999999999999999999' for --frames"),
    "frames-missing": (["--renderer", "empty", "--frames"], 2, "Missing value for --frames"),
    "seed-word": (["--seed", "x", "--frames", "1"], 2, "Invalid value 'x' for --seed"),
    "unknown-argument": (["--frames", "1", "--fulscreen"], 2, "Unknown argument '--fulscreen'"),
    "test-then-switch": (["-test", "--fixed-step", "--frames", "1"], 2,
                         "Invalid value '--fixed-step' for -test: a switch where a name belongs"),
    "test-without-level": (["--frames", "1", "-test"], 2, "Missing value for -test"),
    "renderer-of-another-platform": (["--renderer", "d3d11", "--frames", "1"], 2,
                                     "--renderer d3d11 is not available on this platform"),
    "replay-device": (["--frames", "1", "--replay", "/dev/zero"], 2,
                      "/dev/zero:0: is not a regular file (a device or a pipe)"),
    "replay-pipe": (["--frames", "1", "--replay", "{work}/input.fifo"], 2,
                    "input.fifo:0: is not a regular file (a device or a pipe)"),
    "replay-folder": (["--frames", "1", "--replay", "{work}"], 2, ":0: is a folder, not a replay file"),
    "replay-missing": (["--frames", "1", "--replay", "{work}/missing.replay"], 2,
                       "missing.replay:0: cannot open the replay file: it does not exist"),
    "play-without-file": (["--frames", "1", "--play"], 2, "Missing value for --play"),
    "play-then-switch": (["--play", "--fixed-step", "--frames", "1"], 2,
                         "Invalid value '--fixed-step' for --play: a switch where a name belongs"),
    "watch-without-play": (["--renderer", "empty", "--frames", "1", "--watch"], 2, "--watch needs --play FILE"),
    "watch-with-a-value": (["--renderer", "empty", "--frames", "1", "--play", "{work}/broken.lvl", "--watch", "now"],
                           2, "Unknown argument 'now'"),
    "play-and-test": (["--renderer", "empty", "--frames", "1", "--play", "{work}/broken.lvl", "-test", "001.lvl"], 2,
                      "--play and -test cannot both be given"),
    "test-missing": (["--renderer", "empty", "--frames", "1", "-test", "{work}/missing.lvl"], 4,
                     "Failed to load the level {work}/missing.lvl given to -test"),
    "test-folder": (["--renderer", "empty", "--frames", "1", "-test", "{work}"], 4,
                    "Failed to load the level {work} given to -test"),
    "test-unparsable": (["--renderer", "empty", "--frames", "1", "-test", "{work}/broken.lvl"], 4,
                        "Failed to load the level {work}/broken.lvl given to -test"),
    "test-no-spawn-point": (["--renderer", "empty", "--frames", "1", "-test", "{work}/nowhere.lvl"], 4,
                            "{work}/nowhere.lvl: the level has no spawn point; it is not loaded"),
    "report-unwritable": (["--renderer", "empty", "--frames", "1", "--report", "{work}/no-such-folder/r.json"], 3,
                          "Failed to write report {work}/no-such-folder/r.json"),
    "screenshot-undrawn": (["--renderer", "empty", "--frames", "1", "--screenshot", "{work}/s.png"], 2,
                           "--screenshot {work}/s.png cannot be taken with --renderer empty, which draws nothing"),
    "replay-screenshot-undrawn": (["--renderer", "empty", "--frames", "9", "--replay", "{work}/shot.replay"], 2,
                                  "line 2 asks for the screenshot s.png, which --renderer empty cannot take"),
    "screenshot-unwritable": (["--frames", "1", "--screenshot", "{work}/no-such-folder/s.png"], 3,
                              "Failed to write the screenshot {work}/no-such-folder/s.png"),
    "record-draws-unwritable": (["--renderer", "empty", "--frames", "1", "--record-draws",
                                 "{work}/no-such-folder/d.draws"], 3, "Failed to write draw list {work}/no-such-folder/d.draws"),
    # Outputs into a pipe nobody reads fail at once instead of waiting for a reader.
    "report-pipe": (["--renderer", "empty", "--frames", "1", "--report", "{work}/output.fifo"], 3,
                    "Failed to write report {work}/output.fifo"),
    "record-draws-pipe": (["--renderer", "empty", "--frames", "1", "--record-draws", "{work}/output.fifo"], 3,
                          "Failed to write draw list {work}/output.fifo"),
    "audio-out-pipe": (["--renderer", "empty", "--fixed-step", "--frames", "5", "--audio-out", "{work}/output.fifo"], 3,
                       "Failed to write the sound to {work}/output.fifo"),
    "screenshot-pipe": (["--frames", "1", "--screenshot", "{work}/output.fifo"], 3,
                        "Failed to write the screenshot {work}/output.fifo"),
    "report-full-device": (["--renderer", "empty", "--frames", "1", "--report", "/dev/full"], 3,
                           "Failed to write report /dev/full"),
    "test-pipe": (["--renderer", "empty", "--frames", "1", "-test", "{work}/level.fifo"], 4,
                  "Passing over {work}/level.fifo: a pipe, not a regular file"),
}


def run_bounded(case, args, status, save=None):
    """Runs the program headless, its save in the case's folder (or `save`); it must end within 30 s
    (a refusal takes milliseconds; the bound only keeps a hang from stalling the suite)."""
    command = [str(case.program), "--headless", "--save-dir", str(save or case.work / "save")]
    command += [str(arg) for arg in args]
    try:
        done = subprocess.run(command, cwd=case.work, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, errors="replace", timeout=30)
    except subprocess.TimeoutExpired as expired:
        case.runs.append(Run(command, case.work, "killed", expired.stdout or "", expired.stderr or "", None))
        raise CheckFailed("the run did not end")
    case.runs.append(Run(command, case.work, done.returncode, done.stdout, done.stderr, None))
    if done.returncode != status:
        raise CheckFailed(f"{Path(command[0]).name} exited with {done.returncode}, expected {status}")
    return case.runs[-1]


def check_bad_runs(case):
    """Every bad command line of BAD_RUNS ends at once with its status and its line, and none of
    those refused before the first frame draws one."""
    (case.work / "broken.lvl").write_text('{"leftBound": ')
    (case.work / "nowhere.lvl").write_text('{"spawnPoints": [], "finishPoints": [], "wayPoints": [], "objects": []}')
    for pipe in ("input.fifo", "output.fifo", "level.fifo"):
        os.mkfifo(case.work / pipe)
    (case.work / "shot.replay").write_text("1 key-down SPACE\n2 screenshot s.png\n")
    failed = []
    for name, (args, status, fragment) in BAD_RUNS.items():
        args = [str(arg).format(work=case.work) for arg in args]
        try:
            run = run_bounded(case, args, status)
            line = fragment.format(work=case.work)
            if line not in run.errors:
                raise CheckFailed(f"no \"{line}\" in stderr")
            if status == 2 and "Failed to initialise the engine" in run.errors:
                raise CheckFailed("a refused command line is also called a failure to initialise")
            print(f"{name}: status {status}, \"{line}\"")
        except CheckFailed as failure:
            failed.append(f"{name}: {failure}")
    if failed:
        raise CheckFailed("; ".join(failed))


def check_level_over_cap(case):
    """A level with one object more than a level may have, made here, is refused whole: -test stops
    before its first frame with status 4 and the line naming the cap, and levelcheck, beside the
    game, calls it a problem."""
    level = case.work / "crowded.lvl"
    element = ('{"objectDefinitionId": 1, "positionX": 0, "positionY": 0, "rotation": 0, "scaleX": 1, '
               '"scaleY": 1, "flipX": false, "flipY": false, "zOrder": 0}')
    level.write_text('{"spawnPoints": [{"positionX": 0, "positionY": 0}], "finishPoints": [], "wayPoints": [], '
                     f'"objects": [{", ".join([element] * 10001)}]}}')
    line = f'{level}, "objects" has 10,001 elements, more than the 10,000 a level may have; the level is not loaded'

    run = run_bounded(case, ["--renderer", "empty", "--frames", "1", "-test", level, "--report",
                             case.work / "report.json"], 4)
    for expected in (line, f"Failed to load the level {level} given to -test"):
        if expected not in run.errors:
            raise CheckFailed(f"no \"{expected}\" in stderr")
    if (case.work / "report.json").exists():
        expect(json.loads((case.work / "report.json").read_text()), "frames", 0)

    command = [str(case.program.parent / "levelcheck"), str(level)]
    done = subprocess.run(command, cwd=case.work, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          errors="replace", timeout=30)
    case.runs.append(Run(command, case.work, done.returncode, done.stdout, done.stderr, None))
    if done.returncode == 0 or line not in done.stdout:
        raise CheckFailed(f"levelcheck exited with {done.returncode} without calling the level a problem")
    print(f"level-over-cap: grimvale status 4 and levelcheck status {done.returncode}, \"{line}\"")


def check_replay_with_byte_order_mark(case):
    """A replay saved by an editor that starts it with a UTF-8 byte-order mark plays as without one."""
    replay = case.work / "bom.replay"
    replay.write_bytes(b"\xef\xbb\xbf3 key-down SPACE\r\n4 key-up SPACE\r\n7 quit\r\n")
    report = case.run_game("--frames", 100, "--replay", replay)
    expect(report, "frames", 7)


def check_missing_level_in_play(case):
    """A copy of the game whose level 7 is missing: pressing 7 (which starts it through the loading
    screen) returns to the level menu, which says the level could not be loaded."""
    game = case.work / "game"
    (game / "Resources").mkdir(parents=True)
    program = Path(shutil.copy2(case.program, game))
    for resource in sorted((case.program.parent / "Resources").iterdir()):
        if resource.name != "007.lvl":
            (game / "Resources" / resource.name).symlink_to(resource)
    replay = case.work / "seven.replay"
    replay.write_text("5 key-down KEY_7\n6 key-up KEY_7\n200 quit\n")
    run = case.run("--renderer", "empty", "--fixed-step", "--replay", replay, "--save-dir", case.work / "save",
                   report=case.work / "report.json", program=program, cwd=game)
    if "Level 7 (007.lvl) could not be loaded; back to the level menu" not in run.errors:
        raise CheckFailed("the return to the level menu was not logged")
    expect_all(run.report, {"scene": "LevelMenu", "level": None, "menu.notice": "Level 7 could not be loaded"})


def level_replay(name):
    def check(case):
        case.play_level(name, case.work, "--renderer", "empty")
    return check


def cases():
    """Every case by name; the test names are these with e2e_ in front."""
    table = {
        "screenshot": check_screenshot,
        "deterministic": check_deterministic,
        "bad-replay": check_bad_replay,
        "report": check_report,
    }
    for replay in sorted(REPLAYS.glob("*.replay")):
        if LEVEL_REPLAY.match(replay.stem):
            table[f"level_{replay.stem}"] = level_replay(replay.stem)
    table["level_001-gl-vs-empty"] = check_level_drawn_or_not
    table["audio-out"] = check_audio_out
    table["audio-out-bad-path"] = check_audio_out_bad_path
    for name, flow in MENU_FLOWS.items():
        table[f"flow_{name}"] = menu_flow(*flow)
    table["flow_two-runners"] = check_two_runners
    table["flow_progress"] = check_progress
    table["flow_my-level"] = check_my_level
    table["flow_no-sound-banks"] = check_no_sound_banks
    table["flow_pause"] = check_pause
    table["bad-runs"] = check_bad_runs
    table["level-over-cap"] = check_level_over_cap
    table["replay-byte-order-mark"] = check_replay_with_byte_order_mark
    table["flow_missing-level"] = check_missing_level_in_play
    table["flow_linked-player-files"] = check_linked_player_files
    table["player-files-not-regular"] = check_player_files_not_regular
    table["report-into-devices"] = check_report_into_devices
    for way in JOURNEYS:
        table[f"journey_{way}"] = journey(way)
    for way in WORLD_JOURNEYS:
        table[f"journey_worlds-{way}"] = world_journey(way)
    table["soak"] = check_soak
    return table


def run_case(name, check, program, work):
    """Runs one case in a fresh WORK/name; on failure prints why and every run of the program."""
    work = work / name
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    case = Case(program, work)
    try:
        check(case)
        print(f"e2e_{name}: passed")
        return True
    except CheckFailed as failure:
        print(f"e2e_{name}: FAILED: {failure}", file=sys.stderr)
    except Exception:  # a report of an unexpected shape, a file that cannot be written
        print(f"e2e_{name}: FAILED:\n{traceback.format_exc()}", file=sys.stderr)
    for number, run in enumerate(case.runs, 1):
        print(f"\n--- run {number} of {len(case.runs)}:\n{run.describe()}", file=sys.stderr)
    return False


def main():
    sys.stdout.reconfigure(line_buffering=True)  # in order with stderr when both go to one pipe
    table = cases()
    parser = argparse.ArgumentParser(description="End-to-end checks of grimvale, run headless.",
                                     epilog="cases: " + " ".join(table))
    parser.add_argument("--grimvale", type=Path, default=Path("grimvale"), metavar="PROGRAM",
                        help="the program to check (default: ./grimvale)")
    parser.add_argument("--work", type=Path, default=Path("e2e"), metavar="FOLDER",
                        help="each case writes its files to FOLDER/CASE, emptied first (default: ./e2e)")
    parser.add_argument("--list", action="store_true", help="print the case names and stop")
    parser.add_argument("--soak-minutes", type=float, default=SOAK["minutes"], metavar="MINUTES",
                        help=f"minutes of play in the soak case (default {SOAK['minutes']:g})")
    parser.add_argument("case", nargs="*", metavar="CASE", help="cases to run, in this order")
    arguments = parser.parse_args()
    if arguments.list:
        print("\n".join(table))
        return 0
    if not arguments.case:
        parser.error("name at least one case (--list shows them)")
    unknown = [name for name in arguments.case if name not in table]
    if unknown:
        parser.error(f"no case {', '.join(unknown)} (--list shows them)")
    SOAK["minutes"] = arguments.soak_minutes
    program = arguments.grimvale.resolve()
    if not program.is_file():
        parser.error(f"{program} does not exist: build it, or say where it is with --grimvale")

    passed = [run_case(name, table[name], program, arguments.work.resolve()) for name in arguments.case]
    return 0 if all(passed) else 1


if __name__ == "__main__":
    sys.exit(main())
