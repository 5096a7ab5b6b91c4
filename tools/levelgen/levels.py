#!/usr/bin/env python3
"""Writes Resources/001.lvl .. 007.lvl. Jump reach at the fixed step (tiles of 80 px): run 12 tiles/s;
a held jump rises 5.1 tiles (5.7 against a wall, where friction halves gravity after the hold) and carries
8.6 tiles; a tap rises 1.4 tiles; a bounce pad jump rises 11.5 tiles. Gaps and walls below stay inside that."""

import os
import sys

from levelkit import ARROW, BOUNCE_PAD, LEVER, PORTAL_IN, PORTAL_OUT, Level
from scenery import dress
import world2

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "Resources")


def level1():
    """The first level teaches one idea at a time, each with room to fail: run, tap, hold, spikes,
    a wall to jump off. A player who only ever taps when something is one tile ahead gets through;
    holding and wall jumps pay in diamonds."""
    L = Level(-6, 130)
    L.rect(-6, 0, 1, 10)
    L.ground(-6, 42)
    L.spawn_at(2, 0)
    L.sign(7, 0, "Friends: hold a key\nof your own to join")
    # Running: nothing to do for a while, then the first hint.
    L.sign(17, 0, "Tap to hop")
    L.rect(25, 0, 6, 1)             # a low step: a tap gets up, missing it only stops the runner
    # A held jump over a dip whose floor is safe: falling in only means hopping out again.
    L.sign(36, 0, "Hold to\njump higher")
    L.checkpoint(39, 0)
    L.rect(42, -2, 6, 1)            # the dip's floor, one tile down
    L.ground(48, 70)
    # Spikes only now: one tile at a time, a tap clears them.
    L.spikes(55, 0, 1)
    L.spikes(62, 0, 1)
    L.pit(70, 71)
    L.ground(71, 79)
    for i, x in enumerate(range(73, 79, 2)):
        L.rect(x, 0, 2, i + 1)      # stairs up to row 3
    L.pit(79, 90)
    L.rect(80, 0, 3, 3)             # stepping stones at the stairs' height, a tile apart
    L.rect(84, 0, 2, 3)
    L.rect(87, 0, 3, 3)
    L.ground(90, 130)
    # A chimney to climb by jumping from wall to wall; running on passes under it.
    L.sign(95, 0, "Jump again\non a wall")
    L.rect(100, 3, 1, 6)            # the chimney's left wall hangs over the road
    L.rect(104, 2, 2, 8)            # its right wall, over a low tunnel
    L.rect(106, 9, 6, 1)            # the high road behind it
    L.checkpoint(99, 0)
    L.finish_at(122, 0)
    for x, y in ((44, 4.5), (45.5, 5), (47, 4.5), (55.5, 2.5), (62.5, 2.5), (85, 5.5), (102, 7), (108, 11),
                 (110, 11)):
        L.item(x, y)
    for p in ((2, 0), (24, 0), (26, 1), (31, 0), (41, 0), (48, 0), (55, 0), (63, 0), (70, 0), (72, 0),
              (78, 3), (86, 3), (90, 3), (91, 0), (99, 0), (103, 0), (107, 0), (122, 0)):
        L.way(*p)
    dress(L, -6, 130, [(-5, 25, 0), (31, 42, 0), (48, 55, 0), (90, 100, 0), (112, 130, 0)], seed=1,
          place="forest-dusk")
    return L


def level2():
    L = Level(-2, 100, top=24)
    L.ground(-2, 44)
    L.ground(44, 74)
    L.ground(78, 100)
    L.rect(-2, 0, 2, 16)            # left wall of the shaft
    L.rect(3, 3, 27, 2)             # the slab the run starts on
    L.rect(3, 5, 1, 5)              # right wall of the shaft above the slab
    L.rect(3, 10, 38, 1)            # the high road
    L.spawn_at(7, 5)
    # A dead end below: turn around with a double tap. No spikes before the wall, so a first try
    # that does not turn only stops the runner there.
    L.sign(31, 0, "Tap twice to turn")
    L.rect(41, 0, 3, 11)
    L.checkpoint(22, 0, flip=True)
    L.checkpoint(12, 11)
    # A chimney: run under the overhang, climb between the two walls.
    L.rect(56, 3, 1, 7)
    L.rect(60, 0, 3, 10)
    L.rect(63, 9, 7, 1)
    L.checkpoint(66, 10)
    L.pit_spikes(74, 78)
    L.finish_at(92, 0)
    for x, y in ((1.5, 6), (1.5, 9), (20, 7), (34, 1.2), (58.5, 6), (72, 13)):
        L.item(x, y)
    for p in ((7, 5), (29, 5), (32, 0), (20, 0), (1.5, 0), (1.5, 6), (2, 11), (12, 11), (40, 11), (50, 0),
              (58, 0), (58, 6), (61, 10), (66, 10), (70, 10), (80, 0), (92, 0)):
        L.way(*p)
    dress(L, -2, 100, [(4, 30, 5), (8, 38, 11), (44, 56, 0), (78, 100, 0)], seed=2, sky=20, place="forest-dusk")
    return L


def level3():
    L = Level(-6, 132, top=26)
    L.rect(-6, 0, 1, 10)
    L.ground(-6, 86)
    L.spawn_at(2, 0)
    # A bounce pad is the only way up the cliff; missing it only stops the runner at the cliff.
    L.sign(6, 0, "Jump on the pad\nto fly")
    L.tile(BOUNCE_PAD, 12, 0)
    L.rect(14, 0, 3, 9)
    L.rect(17, 8, 9, 1)
    L.item(13, 6)
    L.item(15.5, 11.5)
    # A tunnel whose roof breaks from below; break through to climb the ledge at its end.
    L.rect(30, 3, 4, 8)
    for i, x in enumerate(range(34, 40)):
        L.tile(52 + i % 3, x, 3)
    L.rect(40, 0, 10, 4)
    L.item(37, 5)
    L.item(38, 5)
    L.checkpoint(55, 0)
    # A box to push against the wall and climb from.
    L.tile(58, 60, 0)
    L.rect(67, 0, 2, 6)
    L.rect(69, 5, 8, 1)
    L.item(68, 8)
    L.checkpoint(80, 0)
    # A pit too wide for a plain jump: take the bounce pad.
    L.tile(BOUNCE_PAD, 85, 0)
    L.pit_spikes(86, 95)
    L.ground(95, 132)
    for x in (88, 90.5, 93):
        L.item(x, 9)
    # Breakable blocks with diamonds above them.
    for x in range(104, 110):
        L.tile(52 + x % 3, x, 3)
        L.item(x + 0.5, 4.6)
    L.finish_at(122, 0)
    for p in ((2, 0), (11, 0), (15, 9), (22, 9), (28, 0), (39, 0), (39, 4), (45, 4), (55, 0), (62, 0), (66, 1),
              (67, 6), (73, 6), (80, 0), (85, 0), (90, 9), (99, 0), (122, 0)):
        L.way(*p)
    dress(L, -6, 132, [(-5, 12, 0), (26, 30, 0), (50, 60, 0), (77, 85, 0), (95, 132, 0), (17, 26, 9)], seed=3,
          sky=22, place="caves")
    return L


def level4():
    L = Level(-6, 130, top=24)
    L.rect(-6, 0, 1, 10)
    L.ground(-6, 54)
    L.pit_spikes(54, 57)
    L.ground(57, 130)
    L.spawn_at(2, 0)
    # Run through the lever: the door ahead opens.
    L.sign(4, 0, "Levers open doors")
    L.stand(LEVER, 9, 0, z=0, connect=11)
    L.tile(59, 16, 0, ident=11)
    L.rect(16, 3, 1, 14)
    # Two levers in low passages crumble the two blocks of a wall far ahead.
    L.rect(24, 2, 4, 8)
    L.stand(LEVER, 26, 0, z=0, connect=12)
    L.rect(32, 2, 4, 8)
    L.stand(LEVER, 34, 0, z=0, connect=13)
    L.tile(55, 46, 0, ident=12)
    L.tile(55, 46, 1, ident=13)
    L.rect(46, 2, 1, 15)
    L.checkpoint(50, 0)
    # A dead end with a portal; it leads up onto the ledge behind the wall.
    L.rect(64, 0, 3, 16)
    L.stand(PORTAL_IN, 60, 0, z=0, ident=14, connect=15)
    L.rect(67, 7, 10, 1)
    L.obj(PORTAL_OUT, 69 * 80, 8 * 80 + 120, z=0, ident=15)
    L.item(72, 9)
    L.checkpoint(80, 0)
    # A lever on the high road opens the last door from afar.
    L.rect(86, 0, 4, 3)
    L.rect(90, 3, 8, 1)
    L.rect(90, 6, 8, 4)             # a low roof: no jumping over this lever
    L.stand(LEVER, 93, 4, z=0, connect=16)
    L.rect(98, 0, 1, 4)
    L.tile(59, 108, 0, ident=16)
    L.rect(108, 3, 1, 14)
    L.finish_at(120, 0)
    for p in ((2, 0), (9, 0), (18, 0), (26, 0), (34, 0), (44, 0), (50, 0), (55.5, 1.5), (58, 0), (69, 8), (76, 8), (80, 0),
              (88, 3), (93, 4), (100, 0), (110, 0), (120, 0)):
        L.way(*p)
    dress(L, -6, 130, [(-5, 16, 0), (17, 24, 0), (28, 32, 0), (36, 46, 0), (47, 54, 0), (57, 64, 0), (67, 86, 0), (99, 130, 0)], seed=4, sky=20, place="caves")
    return L


def level5():
    L = Level(-6, 150)
    L.rect(-6, 0, 1, 10)
    L.ground(-6, 150)
    L.spawn_at(2, 0)
    # A witch pacing between two bumps: jump over her or land on her.
    L.rect(12, 0, 1, 1)
    L.rect(30, 0, 1, 1)
    L.enemy(1, 24, 0, flip=True)
    # Two skeletons on a raised floor.
    L.rect(38, 0, 20, 1)
    L.rect(40, 1, 1, 1)
    L.rect(56, 1, 1, 1)
    L.enemy(2, 45, 1)
    L.enemy(2, 52, 1, flip=True)
    L.checkpoint(62, 0)
    # A sentry that does not move, under a low roof: stomp it.
    L.rect(72, 4, 10, 1)
    L.enemy(4, 77, 0)
    # Eye creatures, fast, turned by an arrow at the far end of their run.
    L.checkpoint(90, 0)
    L.rect(96, 0, 1, 1)
    L.enemy(3, 106, 0, flip=True)
    L.enemy(3, 112, 0)
    L.stand(ARROW, 120, 0, z=-5, flip=True)
    L.rect(100, 3, 3, 1)
    L.rect(108, 4, 3, 1)
    L.rect(116, 3, 3, 1)
    L.rect(124, 0, 1, 1)
    L.finish_at(138, 0)
    for x, y in ((21, 4), (47, 5), (77, 3.3), (101.5, 5), (109.5, 6), (117.5, 5)):
        L.item(x, y)
    for p in ((2, 0), (13, 1), (24, 0), (31, 0), (41, 2), (48, 1), (57, 1), (62, 0), (77, 0), (90, 0), (101, 4),
              (109, 5), (117, 4), (125, 1), (138, 0)):
        L.way(*p)
    dress(L, -6, 150, [(-5, 12, 0), (13, 30, 0), (31, 38, 0), (58, 96, 0), (125, 150, 0)], seed=5, place="ruins")
    return L


def level6():
    L = Level(-6, 140, top=26)
    L.rect(-6, 0, 1, 10)
    L.ground(-6, 14)
    L.spawn_at(2, 0)
    # Sand over spikes: keep running, it melts under you.
    L.pit_spikes(14, 22)
    for x in range(14, 22):
        L.tile(56, x, -1)
    L.ground(22, 78)
    L.ground(92, 140)
    L.checkpoint(28, 0)
    # A chimney with a sticky wall: hang on it, then jump off to climb.
    L.rect(40, 3, 1, 9)
    L.rect(44, 0, 3, 3)
    L.tile(57, 44, 3)
    L.tile(57, 44, 6)
    L.rect(45, 3, 2, 6)
    L.rect(44, 9, 3, 3)
    L.rect(47, 11, 10, 1)
    L.item(42.5, 7)
    L.checkpoint(52, 12)
    # A sand wall gives way when you lean on it; sand steps melt behind you.
    L.tile(56, 64, 0)
    L.tile(56, 64, 1)
    L.tile(56, 64, 2)
    L.rect(64, 3, 1, 10)
    L.checkpoint(70, 0)
    L.pit_spikes(78, 92)
    for x, y in ((80, 1), (81, 1), (84, 2), (85, 2), (88, 1), (89, 1)):
        L.tile(56, x, y)
    L.finish_at(128, 0)
    for x, y in ((18, 2), (80.5, 3.5), (84.5, 4.5), (88.5, 3.5)):
        L.item(x, y)
    for p in ((2, 0), (13, 0), (22, 0), (28, 0), (38, 0), (42, 0), (42, 6), (45, 12), (52, 12), (58, 0), (64, 0),
              (70, 0), (78, 0), (81, 2), (85, 3), (89, 2), (95, 0), (128, 0)):
        L.way(*p)
    dress(L, -6, 140, [(-5, 14, 0), (22, 40, 0), (57, 64, 0), (65, 78, 0), (92, 140, 0), (47, 57, 12)], seed=6,
          sky=22, place="ruins")
    return L


def level7():
    L = Level(-6, 240, top=26)
    L.rect(-6, 0, 1, 10)
    L.ground(-6, 20)
    L.spawn_at(2, 0)
    # Held jumps over spikes.
    L.spikes(10, 0, 2)
    L.pit_spikes(20, 25)
    L.ground(25, 60)
    # A bounce pad up the cliff.
    L.tile(BOUNCE_PAD, 30, 0)
    L.rect(32, 0, 3, 9)
    L.rect(35, 8, 8, 1)
    L.checkpoint(39, 9)
    # Breakable roof before a ledge.
    L.rect(48, 3, 3, 8)
    for x in range(51, 56):
        L.tile(52 + x % 3, x, 3)
    L.rect(56, 0, 4, 4)
    L.ground(60, 120)
    # A witch under a lever that opens the door.
    L.stand(LEVER, 66, 0, z=0, connect=21)
    L.enemy(1, 72, 0, flip=True)
    L.tile(59, 78, 0, ident=21)
    L.rect(78, 3, 1, 14)
    L.checkpoint(84, 0)
    # Chimney with a sticky wall.
    L.rect(90, 3, 1, 9)
    L.rect(94, 0, 3, 3)
    L.tile(57, 94, 3)
    L.tile(57, 94, 6)
    L.rect(95, 3, 2, 6)
    L.rect(94, 9, 3, 3)
    L.rect(97, 11, 8, 1)
    # Down, then a portal past the wall.
    L.rect(112, 0, 3, 16)
    L.stand(PORTAL_IN, 109, 0, z=0, ident=22, connect=23)
    L.rect(115, 6, 8, 1)
    L.obj(PORTAL_OUT, 117 * 80, 7 * 80 + 120, z=0, ident=23)
    L.checkpoint(120, 7)
    L.pit_spikes(120, 132)
    for x in range(123, 132):
        L.tile(56, x, -1)
    L.ground(132, 240)
    # Skeletons and a box to climb the last wall.
    L.enemy(4, 144, 0, flip=True)  # a sentry: walkers would wander into the sand pit
    L.checkpoint(152, 0)
    L.tile(58, 156, 0)
    L.rect(163, 0, 2, 5)
    L.rect(165, 4, 8, 1)
    L.enemy(3, 185, 0, flip=True)
    L.rect(176, 0, 1, 1)
    L.rect(196, 0, 1, 1)
    L.tile(BOUNCE_PAD, 200, 0)
    L.rect(202, 0, 2, 9)
    L.rect(204, 8, 6, 1)
    L.finish_at(226, 0)
    for x, y in ((11, 3), (22.5, 4), (31, 7), (53, 5), (72, 4), (93, 8), (116, 10), (127, 2), (186, 4), (201, 10)):
        L.item(x, y)
    for p in ((2, 0), (15, 0), (27, 0), (29, 0), (34, 9), (42, 9), (47, 0), (55, 0), (55, 4), (60, 0), (66, 0),
              (80, 0), (84, 0), (93, 0), (92, 6), (98, 12), (106, 0), (109, 0), (117, 7), (122, 7), (133, 0),
              (144, 0), (152, 0), (162, 0), (164, 5), (171, 5), (190, 0), (199, 0), (203, 9), (210, 0), (226, 0)):
        L.way(*p)
    dress(L, -6, 240, [(-5, 20, 0), (25, 32, 0), (60, 78, 0), (79, 90, 0), (132, 156, 0), (172, 200, 0),
                       (210, 240, 0), (35, 43, 9), (97, 105, 12)], seed=7, sky=22, place="castle")
    return L


if __name__ == "__main__":
    for n, make in enumerate((level1, level2, level3, level4, level5, level6, level7), start=1):
        make().write(os.path.join(OUT, "%03d.lvl" % n))
    world2.write_all(OUT)
