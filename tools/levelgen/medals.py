#!/usr/bin/env python3
"""Medal times of the worlds' levels, from the committed plain replays.

Each level whose plain replay (tests/replays/NNN.replay) exists is played headless by the game
with that replay; t is the level time of its finish (the report's level.elapsedTime). Gold is
t * 1.10, silver t * 1.35, bronze t * 1.80, each rounded up to the next half second.

  medals.py GRIMVALE [--write | --check] [--world-list FILE] [--replays DIR]

Without --write or --check it prints each level's time and medals. --write puts them into the
world list (only the "medals" arrays change); --check fails (status 1) when a level's medals in
the world list differ from the rule's, naming each such level.
"""

import argparse
import json
import math
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
FACTORS = (1.10, 1.35, 1.80)


def round_up_to_half(seconds):
    # A hair of float error must not push an exact half second up by another half.
    return math.ceil(round(seconds * 2.0, 6)) / 2.0


def medals_for(time):
    return [round_up_to_half(time * factor) for factor in FACTORS]


def replay_time(grimvale, level_file, replay):
    """The level time of the replay's finish, or None when the run does not finish."""
    with tempfile.TemporaryDirectory() as scratch:
        report = os.path.join(scratch, "report.json")
        command = [grimvale, "-test", level_file, "--headless", "--renderer", "empty", "--fixed-step",
                   "--seed", "1", "--replay", replay, "--report", report, "--save-dir", scratch]
        result = subprocess.run(command, cwd=os.path.dirname(grimvale), capture_output=True, text=True)
        if result.returncode != 0 or not os.path.exists(report):
            sys.stderr.write("%s: the game ended with status %d\n%s" % (level_file, result.returncode, result.stderr))
            return None
        with open(report, encoding="utf-8") as file:
            level = json.load(file).get("level") or {}
        if not level.get("finished"):
            sys.stderr.write("%s: the replay does not finish the level\n" % level_file)
            return None
        return float(level["elapsedTime"])


def plain_replay(replays, level_file):
    match = re.fullmatch(r"(\d+)\.lvl", level_file)
    path = os.path.join(replays, match.group(1) + ".replay") if match else None
    return path if path and os.path.isfile(path) else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("grimvale", help="the built game")
    parser.add_argument("--world-list", default=os.path.join(ROOT, "Resources", "world_list.json"))
    parser.add_argument("--replays", default=os.path.join(ROOT, "tests", "replays"))
    mode = parser.add_mutually_exclusive_group()
    mode.add_argument("--write", action="store_true")
    mode.add_argument("--check", action="store_true")
    args = parser.parse_args()

    grimvale = os.path.abspath(args.grimvale)
    with open(args.world_list, encoding="utf-8") as file:
        text = file.read()
    worlds = json.loads(text)["worlds"]
    wrong = []
    for world in worlds:
        for level in world["levels"]:
            replay = plain_replay(args.replays, level["file"])
            if not replay:
                print("%s: no plain replay; medals left as they are" % level["file"])
                continue
            time = replay_time(grimvale, level["file"], os.path.abspath(replay))
            if time is None:
                wrong.append(level["file"] + " (its replay does not finish)")
                continue
            medals = medals_for(time)
            print("%s: %.4f s -> gold %.1f, silver %.1f, bronze %.1f" % (level["file"], time, *medals))
            if level.get("medals") != medals:
                wrong.append("%s (has %s, the rule gives %s)" % (level["file"], level.get("medals"), medals))
            level["medals"] = medals
    if args.write:
        write_world_list(args.world_list, text, worlds)
    elif args.check and wrong:
        print("Medals that do not follow the rule:\n  " + "\n  ".join(wrong))
        return 1
    return 0


def write_world_list(path, old_text, worlds):
    """Only the medal arrays change: the file keeps its layout, one level a line."""
    text = old_text
    for world in worlds:
        for level in world["levels"]:
            if "medals" not in level:
                continue
            pattern = re.compile(r'("file":\s*"%s"[^\n]*?"medals":\s*)\[[^\]]*\]' % re.escape(level["file"]))
            replacement = "[%s]" % ", ".join("%g" % value for value in level["medals"])
            text = pattern.sub(lambda match: match.group(1) + replacement, text)
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as file:
        file.write(text)
    os.replace(temporary, path)


if __name__ == "__main__":
    sys.exit(main())
