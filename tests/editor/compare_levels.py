#!/usr/bin/env python3
"""Compares two level files as the game reads them: the same things in the same order, with the same
fields; numbers equal to the precision the level files are written in (hundredths).

A key left out and the same key holding the value the game takes for it when it is missing count as
the same ("physicsEnabled": true, "depth": 0, "id": 0, a checkpoint's "flipX": false, and an empty
"checkPoints" or "enemies"); anything else must match exactly, unknown keys included.

    compare_levels.py EXPECTED.lvl ACTUAL.lvl

Standard library only. Exit status 0 when the files match, 1 when they differ (each difference on a
line), 2 when one cannot be read.
"""

import json
import sys

PRECISION = 0.005  # half a hundredth: what rounding to the file's two decimals leaves

# What the game takes for a key a file leaves out, per array ("" for the root).
DEFAULTS = {
    "": {"leftBound": 0, "bottomBound": 0, "rightBound": 0, "topBound": 0, "checkPoints": [], "enemies": []},
    "finishPoints": {"id": 0},
    "checkPoints": {"id": 0, "order": 0, "flipX": False},
    "enemies": {"id": 0},
    "objects": {"id": 0, "physicsEnabled": True, "depth": 0},
}
ARRAYS = ["spawnPoints", "finishPoints", "checkPoints", "wayPoints", "enemies", "objects"]


def same_value(expected, actual):
    if isinstance(expected, bool) or isinstance(actual, bool):
        return type(expected) is type(actual) and expected == actual
    if isinstance(expected, (int, float)) and isinstance(actual, (int, float)):
        return abs(expected - actual) <= PRECISION
    return expected == actual


def compare_fields(expected, actual, defaults, where, differences):
    for key in sorted(set(expected) | set(actual)):
        if key in ARRAYS and where == "":
            continue
        missing = object()
        want = expected.get(key, defaults.get(key, missing))
        got = actual.get(key, defaults.get(key, missing))
        if want is missing or got is missing:
            side = "the saved file" if got is missing else "the original"
            differences.append(f"{where or 'root'}: \"{key}\" is missing from {side}")
        elif not same_value(want, got):
            differences.append(f"{where or 'root'}: \"{key}\" is {json.dumps(got)}, expected {json.dumps(want)}")


def compare_levels(expected, actual):
    differences = []
    compare_fields(expected, actual, DEFAULTS[""], "", differences)
    for array in ARRAYS:
        want = expected.get(array, DEFAULTS[""].get(array))
        got = actual.get(array, DEFAULTS[""].get(array))
        if want is None or got is None:
            differences.append(f"\"{array}\" is missing from {'the saved file' if got is None else 'the original'}")
            continue
        if len(want) != len(got):
            differences.append(f"\"{array}\" has {len(got)} elements, expected {len(want)}")
        for index, (a, b) in enumerate(zip(want, got)):
            compare_fields(a, b, DEFAULTS.get(array, {}), f"\"{array}\" element {index}", differences)
    return differences


def read(path):
    try:
        with open(path, encoding="utf-8") as file:
            return json.load(file)
    except (OSError, ValueError) as error:
        print(f"compare_levels: cannot read {path}: {error}", file=sys.stderr)
        sys.exit(2)


def main():
    if len(sys.argv) != 3:
        print("usage: compare_levels.py EXPECTED.lvl ACTUAL.lvl", file=sys.stderr)
        return 2
    differences = compare_levels(read(sys.argv[1]), read(sys.argv[2]))
    for difference in differences:
        print(difference)
    if differences:
        print(f"{sys.argv[2]} differs from {sys.argv[1]} in {len(differences)} places")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
