#!/usr/bin/env python3
"""The level comparer's cases: what it takes for the same level, and what for another. Standard library."""

import copy
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from compare_levels import compare_levels  # noqa: E402

LEVEL = {
    "leftBound": -480, "bottomBound": -160, "rightBound": 4000, "topBound": 1760,
    "spawnPoints": [{"positionX": 160, "positionY": 70, "flipX": False}],
    "finishPoints": [{"positionX": 3600, "positionY": 80}],
    "checkPoints": [{"order": 1, "positionX": 1200, "positionY": 80, "flipX": False}],
    "wayPoints": [{"order": 0, "positionX": 160, "positionY": 60}],
    "enemies": [],
    "objects": [
        {"objectDefinitionId": 1, "positionX": -440.0, "positionY": 40.0, "rotation": 0, "scaleX": 1.0,
         "scaleY": 1.0, "flipX": False, "flipY": False, "zOrder": 0},
        {"objectDefinitionId": 49, "positionX": 560.0, "positionY": 100.0, "rotation": 0, "scaleX": 1.07,
         "scaleY": 1.0, "flipX": False, "flipY": False, "zOrder": 15, "physicsEnabled": False,
         "label": "Tap to hop", "id": 12, "connectedEntityId": 13},
    ],
}


def changed(change):
    level = copy.deepcopy(LEVEL)
    change(level)
    return level


# (name, how the saved file differs from LEVEL, whether it is the same level)
CASES = [
    ("identical", lambda level: None, True),
    ("integers written as such", lambda level: level["objects"][0].update(positionX=-440, scaleX=1), True),
    ("a rounding's worth off", lambda level: level["objects"][1].update(positionX=560.004), True),
    ("a hundredth off", lambda level: level["objects"][1].update(positionX=560.01), False),
    ("a default written out", lambda level: level["objects"][0].update(physicsEnabled=True, depth=0, id=0), True),
    ("a default of a checkpoint left out", lambda level: level["checkPoints"][0].pop("flipX"), True),
    ("an empty array left out", lambda level: level.pop("enemies"), True),
    ("a required array left out", lambda level: level.pop("wayPoints"), False),
    ("a label changed", lambda level: level["objects"][1].update(label="Tap"), False),
    ("a connection lost", lambda level: level["objects"][1].pop("connectedEntityId"), False),
    ("physics switched on", lambda level: level["objects"][1].update(physicsEnabled=True), False),
    ("a flip as a number", lambda level: level["objects"][0].update(flipX=0), False),
    ("a spawn's direction left out", lambda level: level["spawnPoints"][0].pop("flipX"), False),
    ("a key the original lacks", lambda level: level["objects"][0].update(note="x"), False),
    ("two objects swapped", lambda level: level["objects"].reverse(), False),
    ("an object more", lambda level: level["objects"].append(copy.deepcopy(level["objects"][0])), False),
    ("the bounds moved", lambda level: level.update(rightBound=4080), False),
]


class CompareLevelsTest(unittest.TestCase):
    """One test per case, named after it."""


def add_case(name, change, same):
    def test(self):
        found = compare_levels(LEVEL, changed(change))
        self.assertEqual(found == [], same, found)
    test.__doc__ = f"{name}: {'the same level' if same else 'another level'}"
    setattr(CompareLevelsTest, "test_" + name.replace(" ", "_").replace("'", ""), test)


for case in CASES:
    add_case(*case)


if __name__ == "__main__":
    unittest.main(verbosity=2)
