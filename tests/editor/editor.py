#!/usr/bin/env python3
"""The level editor end to end: Tiled itself, headless, with the build's editor set-up (the Grimvale
extension and its palette), then the game on what Tiled wrote.

    python3 tests/editor/editor.py --list
    python3 tests/editor/editor.py --build build roundtrip_003 first-steps

roundtrip_NNN: Tiled opens Resources/NNN.lvl and saves it again; the saved file must hold the same
things as the original (compare_levels.py), and the game, played by tests/replays/NNN.replay on the
saved file, must finish it with the same report as on the original.

first-steps: Tiled exports tests/editor/data/first-steps.tmj, a level made in Tiled from an empty map
with the palette, to a level file; levelcheck must find nothing to fix, and the game, played by
tests/replays/first-steps.replay, must finish it in one life, as recorded in first-steps.expected.

Tiled runs with QT_QPA_PLATFORM=offscreen and a HOME, XDG_RUNTIME_DIR and XDG_CONFIG_HOME of the
case's own (the last holding a link to the build's editor/tiled), so it reads and writes no settings
of the user's. Standard library only; exit status 0 when every case named passed, 1 when one failed.
"""

import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import traceback
from pathlib import Path

SOURCE = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(SOURCE / "tests" / "e2e"))
from e2e import NOT_GAME_STATE, REPLAYS, Case, CheckFailed, differences, png_size  # noqa: E402

sys.path.insert(0, str(Path(__file__).resolve().parent))
from compare_levels import compare_levels  # noqa: E402

DATA = Path(__file__).resolve().parent / "data"
# Every shipped level with a committed replay, as tests/editor/CMakeLists.txt lists them.
LEVELS = sorted(level.stem for level in (SOURCE / "Resources").glob("[0-9][0-9][0-9].lvl")
                if (REPLAYS / f"{level.stem}.replay").exists())
FORMAT = "grimvale"  # the map format the extension registers


class Editor:
    """Tiled with the build's editor set-up, in a case's folder."""

    def __init__(self, tiled, editor_folder, case):
        self.tiled = tiled
        self.case = case
        home = case.work / "home"
        (home / "config").mkdir(parents=True)
        home.chmod(0o700)
        (home / "config" / "tiled").symlink_to(editor_folder / "tiled", target_is_directory=True)
        self.environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=str(home),
                                XDG_RUNTIME_DIR=str(home), XDG_CONFIG_HOME=str(home / "config"))

    def export(self, source, target, format=FORMAT):
        """Tiled reads source and writes target (a level file, unless another format is named)."""
        command = [self.tiled, "--export-map", format, str(source), str(target)]
        done = subprocess.run(command, env=self.environment, stdin=subprocess.DEVNULL, capture_output=True,
                              text=True, errors="replace", timeout=60)
        if done.returncode != 0 or not target.is_file():
            raise CheckFailed(f"{' '.join(command)} ended with status {done.returncode}:\n{done.stdout}{done.stderr}")


def game_state(report):
    """The report without what measures the run rather than the game."""
    return {key: value for key, value in report.items() if key not in NOT_GAME_STATE}


def play(case, level_file, replay, folder):
    """Plays the replay on the level file, from the file's own folder so the report names it alike."""
    folder.mkdir(parents=True, exist_ok=True)
    report = case.run("--renderer", "empty", "-test", level_file.name, "--fixed-step", "--seed", "1", "--replay",
                      replay, "--save-dir", folder / "save", report=folder / "report.json",
                      cwd=level_file.parent).report
    level = report.get("level")
    if not isinstance(level, dict) or level.get("finished") is not True:
        raise CheckFailed(f"{level_file} was not finished by {replay.name}")
    return report


def check_roundtrip(number, arguments):
    def check(case):
        original = case.work / "original" / f"{number}.lvl"
        saved = case.work / "saved" / f"{number}.lvl"
        original.parent.mkdir()
        saved.parent.mkdir()
        shutil.copyfile(SOURCE / "Resources" / f"{number}.lvl", original)
        Editor(arguments.tiled, arguments.editor, case).export(original, saved)

        changed = compare_levels(json.loads(original.read_text()), json.loads(saved.read_text()))
        if changed:
            raise CheckFailed("the saved level differs from the original:\n  " + "\n  ".join(changed))

        replay = REPLAYS / f"{number}.replay"
        expected = game_state(play(case, original, replay, case.work / "play-original"))
        actual = game_state(play(case, saved, replay, case.work / "play-saved"))
        found = differences(expected, actual)
        if found:
            raise CheckFailed("the saved level plays differently:\n  " + "\n  ".join(found))
        print(f"{number}.lvl: saved by Tiled, the same level, finished alike in {actual['level']['elapsedTime']} s")
    return check


# Where the game draws a picture, for the placement checks: the corners of the picture's texture
# ((0, 0) its top-left texel, (1, 1) its bottom-right) in the level's pixels, y upwards. An entity's
# node is moved, turned (clockwise by its rotation) and scaled (negated where flipped); its picture
# is a child at the definition's image offset, centred on it.
def game_corners(element, size, offset):
    turn = math.radians(-element.get("rotation", 0))
    scale_x = element.get("scaleX", 1) * (-1 if element.get("flipX") else 1)
    scale_y = element.get("scaleY", 1) * (-1 if element.get("flipY") else 1)
    corners = {}
    for u in (0, 1):
        for v in (0, 1):
            x = (offset[0] - size[0] / 2 + u * size[0]) * scale_x
            y = (offset[1] + size[1] / 2 - v * size[1]) * scale_y
            corners[(u, v)] = (element["positionX"] + x * math.cos(turn) - y * math.sin(turn),
                               element["positionY"] + x * math.sin(turn) + y * math.cos(turn))
    return corners


# The same corners as Tiled draws a tile object: anchored at its bottom-left corner, turned clockwise
# about it on a screen whose y grows downwards, the picture mirrored within its rectangle by the flip
# bits of its gid; brought back to the level's pixels through the map's origin.
def tiled_corners(placed, flipped_x, flipped_y, origin):
    turn = math.radians(placed["rotation"])
    corners = {}
    for u in (0, 1):
        for v in (0, 1):
            x = (1 - u if flipped_x else u) * placed["width"]
            y = -placed["height"] + (1 - v if flipped_y else v) * placed["height"]
            screen_x = placed["x"] + x * math.cos(turn) - y * math.sin(turn)
            screen_y = placed["y"] + x * math.sin(turn) + y * math.cos(turn)
            corners[(u, v)] = (screen_x + origin[0], origin[1] - screen_y)
    return corners


class TiledMap:
    """A map Tiled wrote as JSON: its things by what the palette's tiles say they are, in id order."""

    FLIP_X, FLIP_Y, TILE_BITS = 0x80000000, 0x40000000, 0x1FFFFFFF

    def __init__(self, path):
        self.map = json.loads(path.read_text())
        properties = {p["name"]: p["value"] for p in self.map.get("properties", [])}
        self.origin = (properties["originX"], properties["originY"])
        self.tiles = {}
        for tileset in self.map["tilesets"]:
            for tile in tileset.get("tiles", []):
                properties = {p["name"]: p["value"] for p in tile.get("properties", [])}
                self.tiles[tileset["firstgid"] + tile["id"]] = properties
        self.things = {}
        for layer in self.map["layers"]:
            for thing in layer.get("objects", []):
                tile = self.tiles.get(thing.get("gid", 0) & self.TILE_BITS, {})
                own = {p["name"]: p["value"] for p in thing.get("properties", [])}
                kind = ("objects" if "objectDefinitionId" in tile or "objectDefinitionId" in own else
                        "enemies" if "enemyDefinitionId" in tile or "enemyDefinitionId" in own else
                        tile.get("marker") or thing.get("type"))
                self.things.setdefault(kind, []).append(dict(thing, layer=layer, tile=tile))
        for things in self.things.values():
            things.sort(key=lambda thing: thing["id"])


def expect_near(what, expected, actual):
    if any(abs(a - b) > 0.01 for a, b in zip(expected, actual)):
        raise CheckFailed(f"{what}: Tiled shows ({actual[0]:.3f}, {actual[1]:.3f}), "
                          f"the game ({expected[0]:.3f}, {expected[1]:.3f})")


def check_pictures(level, tiled, arguments):
    """Every picture Tiled shows stands, turns, scales and mirrors as the game draws it."""
    definitions = json.loads((SOURCE / "Resources" / "definitions.json").read_text())
    for array, id_key in (("objects", "objectDefinitionId"), ("enemies", "enemyDefinitionId")):
        table = {definition["id"]: definition for definition in definitions[array]}
        for index, (element, thing) in enumerate(zip(level[array], tiled.things.get(array, []))):
            definition = table.get(element[id_key])
            if definition is None:  # no picture: a rectangle centred where the thing is
                centre = (thing["x"] + thing["width"] / 2 + tiled.origin[0],
                          tiled.origin[1] - thing["y"] - thing["height"] / 2)
                expect_near(f"{array} {index} (no definition), its centre",
                            (element["positionX"], element["positionY"]), centre)
                continue
            size = png_size(arguments.build / "Resources" / definition["texture"])
            offset = (definition.get("imageOffsetX", 0), definition.get("imageOffsetY", 0))
            expected = game_corners(element, size, offset)
            actual = tiled_corners(thing, bool(thing["gid"] & TiledMap.FLIP_X), bool(thing["gid"] & TiledMap.FLIP_Y),
                                   tiled.origin)
            for corner in expected:
                expect_near(f"{array} {index} ({definition['texture']}), texture corner {corner}", expected[corner],
                            actual[corner])


def check_markers_and_layers(level, tiled):
    """Markers are centred where the file puts them, facing its way; layers move as the game's depths."""
    for array, marker in (("spawnPoints", "spawn"), ("finishPoints", "finish"), ("checkPoints", "checkpoint"),
                          ("wayPoints", "waypoint")):
        for index, (element, thing) in enumerate(zip(level[array], tiled.things.get(marker, []))):
            centre = (thing["x"] + thing["width"] / 2 + tiled.origin[0],
                      tiled.origin[1] - thing["y"] + thing["height"] / 2)
            expect_near(f"{array} {index}, its centre", (element["positionX"], element["positionY"]), centre)
            if bool(thing["gid"] & TiledMap.FLIP_X) != (element.get("flipX") is True):
                raise CheckFailed(f"{array} {index} does not face the file's way")
    bounds = tiled.things["bounds"][0]
    expect_near("the bounds' lower left", (level["leftBound"], level["bottomBound"]),
                (bounds["x"] + tiled.origin[0], tiled.origin[1] - bounds["y"] - bounds["height"]))
    expect_near("the bounds' upper right", (level["rightBound"], level["topBound"]),
                (bounds["x"] + bounds["width"] + tiled.origin[0], tiled.origin[1] - bounds["y"]))
    # The game moves a thing of depth d by d % of the camera's x: Tiled's parallax factor 1 - d/100
    # about the point where the camera shows everything where the file puts it, the game's x = 0.
    if tiled.map.get("parallaxoriginx", 0) != -tiled.origin[0]:
        raise CheckFailed(f"the parallax origin is {tiled.map.get('parallaxoriginx', 0)}, not the game's x = 0")
    for element, thing in zip(level["objects"], tiled.things.get("objects", [])):
        factor = thing["layer"].get("parallaxx", 1)
        if abs(factor - (1 - element.get("depth", 0) / 100)) > 1e-9:
            raise CheckFailed(f"layer {thing['layer']['name']} moves by {factor}, "
                              f"not as depth {element.get('depth', 0)}")


def check_placements(arguments):
    def check(case):
        source = DATA / "placements.lvl"
        editor = Editor(arguments.tiled, arguments.editor, case)
        saved = case.work / "placements.lvl"
        editor.export(source, saved)
        level = json.loads(source.read_text())
        changed = compare_levels(level, json.loads(saved.read_text()))
        if changed:
            raise CheckFailed("the saved level differs from the original:\n  " + "\n  ".join(changed))
        shown = case.work / "placements.tmj"
        editor.export(source, shown, "json")
        tiled = TiledMap(shown)
        check_pictures(level, tiled, arguments)
        check_markers_and_layers(level, tiled)
        print("placements.lvl: saved alike; every picture where the game draws it")
    return check


def check_first_steps(arguments):
    def check(case):
        maps = case.work / "maps"
        maps.mkdir()
        shutil.copyfile(DATA / "first-steps.tmj", maps / "first-steps.tmj")
        # The map names its tilesets where a designer keeps it: beside a link to the build's palette.
        (maps / "palette").symlink_to(arguments.editor / "palette", target_is_directory=True)
        level = case.work / "level" / "first-steps.lvl"
        level.parent.mkdir()
        Editor(arguments.tiled, arguments.editor, case).export(maps / "first-steps.tmj", level)

        checked = subprocess.run([arguments.build / "levelcheck", level], cwd=arguments.build, capture_output=True,
                                 text=True, errors="replace", timeout=60)
        if checked.returncode != 0 or f"{level}: ok\n" not in checked.stdout:
            raise CheckFailed(f"levelcheck found something to fix:\n{checked.stdout}{checked.stderr}")

        report = game_state(play(case, level, REPLAYS / "first-steps.replay", case.work / "play"))
        expected = json.loads((DATA / "first-steps.expected").read_text())
        found = [difference for difference in differences(expected, report["level"])
                 if not difference.startswith("frames")]
        if found:
            raise CheckFailed("the level played otherwise than recorded:\n  " + "\n  ".join(found))
        if report["level"]["deaths"] != 0:
            raise CheckFailed(f"the replay died {report['level']['deaths']} times on the way")
        print(f"first-steps.lvl: exported by Tiled, clean, finished in {report['level']['elapsedTime']} s")
    return check


def run_case(name, check, program, work):
    """Runs one case in a fresh WORK/name; on failure prints why and every run of the game."""
    work = work / name
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    case = Case(program, work)
    try:
        check(case)
        print(f"editor_{name}: passed")
        return True
    except CheckFailed as failure:
        print(f"editor_{name}: FAILED: {failure}", file=sys.stderr)
    except Exception:  # a report of an unexpected shape, a file that cannot be written
        print(f"editor_{name}: FAILED:\n{traceback.format_exc()}", file=sys.stderr)
    for number, run in enumerate(case.runs, 1):
        print(f"\n--- run {number} of {len(case.runs)}:\n{run.describe()}", file=sys.stderr)
    return False


def cases(arguments):
    table = {f"roundtrip_{number}": check_roundtrip(number, arguments) for number in LEVELS}
    table["placements"] = check_placements(arguments)
    table["first-steps"] = check_first_steps(arguments)
    return table


def main():
    sys.stdout.reconfigure(line_buffering=True)
    parser = argparse.ArgumentParser(description="The level editor (Tiled and the Grimvale extension) end to end.")
    parser.add_argument("--build", type=Path, default=Path("build"), help="the build folder (default: ./build)")
    parser.add_argument("--tiled", default="tiled", help="the Tiled program (default: tiled, from PATH)")
    parser.add_argument("--work", type=Path, default=None, help="where the cases write (default: BUILD/editor-tests)")
    parser.add_argument("--list", action="store_true", help="print the case names and stop")
    parser.add_argument("case", nargs="*", metavar="CASE", help="cases to run, in this order")
    arguments = parser.parse_args()
    arguments.build = arguments.build.resolve()
    arguments.editor = arguments.build / "editor"
    table = cases(arguments)
    if arguments.list:
        print("\n".join(table))
        return 0
    unknown = [name for name in arguments.case if name not in table]
    if not arguments.case or unknown:
        parser.error(f"name cases among: {' '.join(table)}")
    if shutil.which(arguments.tiled) is None:
        parser.error(f"{arguments.tiled} is not installed: scripts/setup installs Tiled (Debian package tiled)")
    for needed in (arguments.build / "grimvale", arguments.editor / "tiled" / "extensions" / "grimvale" / "paths.json"):
        if not needed.exists():
            parser.error(f"{needed} does not exist: build the game first")

    work = (arguments.work or arguments.build / "editor-tests").resolve()
    program = arguments.build / "grimvale"
    passed = [run_case(name, table[name], program, work) for name in arguments.case]
    return 0 if all(passed) else 1


if __name__ == "__main__":
    sys.exit(main())
