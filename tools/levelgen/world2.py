#!/usr/bin/env python3
"""Writes Resources/201.lvl .. 208.lvl, the windswept world. The updraft (a column of rising wind three tiles
wide and six high) lifts a runner inside it at 6 tiles/s while it drifts on at 6 tiles/s, so a runner that
runs in climbs about five tiles before it leaves the column's far side or floats out of its top; a held jump
into the wind goes higher than either. Other reach numbers are at the top of levels.py."""

import os
import sys

from levelkit import ARROW, BOUNCE_PAD, LEVER, PORTAL_IN, PORTAL_OUT, Level
from scenery import dress

OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "Resources")
PLACE = "peaks-dawn"


def level201():
    """Meets the wind where falling costs nothing, then lets it carry the runner up a cliff and over two
    pits; one spike before the finish. A newcomer who only taps gets through; held jumps into the wind reach
    the diamonds."""
    L = Level(-6, 112, top=24)
    L.rect(-6, 0, 1, 10)
    L.ground(-6, 50)
    L.spawn_at(2, 0)
    L.sign(8, 0, "Wind lifts you up")
    L.updraft(14, 0)                # on flat ground: up, then down again on the far side
    L.checkpoint(24, 0)
    L.updraft(27, 0)                # beside a cliff: up its face onto the high road
    L.rect(30, 0, 10, 4)
    L.checkpoint(43, 0)
    L.pit(50, 53)
    L.updraft(50, -2)               # a pit filled with wind
    L.ground(53, 62)
    L.pit(62, 68)
    L.updraft(62, -2)               # a wider one, two columns side by side
    L.updraft(65, -2)
    L.ground(68, 112)
    L.checkpoint(72, 0)
    L.updraft(80, 0)
    L.rect(83, 0, 2, 5)             # a pillar the wind carries over
    L.spikes(97, 0, 1)              # one tile, as in the first world: a tap clears it
    L.finish_at(106, 0)
    for x, y in ((15.5, 7.5), (35, 6.5), (51.5, 6.5), (65, 7.5), (81.5, 8), (97.5, 2.5)):
        L.item(x, y)
    for p in ((2, 0), (13, 0), (16, 4), (20, 0), (26, 0), (29, 4), (33, 4), (39, 4), (43, 0), (49, 0), (52, 3),
              (55, 0), (61, 0), (65, 4), (69, 0), (72, 0), (79, 0), (83, 5), (88, 0), (96, 0), (98, 0), (106, 0)):
        L.way(*p)
    dress(L, -6, 112, [(-5, 14, 0), (17, 27, 0), (30, 40, 4), (40, 50, 0), (53, 62, 0), (68, 80, 0), (86, 112, 0)],
          seed=201, sky=22, place=PLACE)
    return L


def level202():
    """Tests the wind: pits with spikes under it, a column that starts above the ground and must be jumped
    into, and two columns stacked up a high cliff."""
    L = Level(-6, 120, top=28)
    L.rect(-6, 0, 1, 10)
    L.ground(-6, 20)
    L.spawn_at(2, 0)
    L.pit(20, 23)
    L.updraft(20, -2)
    L.ground(23, 34)
    L.pit(34, 39)
    L.updraft(35, -2)               # the wind stands a tile off the edge: run off, it catches you
    L.ground(39, 120)
    L.checkpoint(43, 0)
    L.sign(46, 0, "Jump into\nthe wind")
    L.updraft(50, 2)                # starts above the ground: a tap reaches it
    L.rect(53, 0, 8, 7)             # the high road at row 7
    L.checkpoint(64, 0)
    L.updraft(72, 0)
    L.updraft(72, 6)                # stacked: twelve tiles of wind up the cliff
    L.rect(75, 0, 6, 10)
    L.checkpoint(86, 0)
    L.spikes(92, 0, 2)
    L.finish_at(104, 0)
    for x, y in ((21.5, 6.5), (36.5, 6.5), (51.5, 10), (73.5, 13.5), (93, 3)):
        L.item(x, y)
    for p in ((2, 0), (19, 0), (21, 3), (25, 0), (33, 0), (37, 3), (41, 0), (48, 0), (51, 5), (54, 7), (60, 7),
              (64, 0), (71, 0), (73, 6), (76, 10), (80, 10), (86, 0), (91, 0), (95, 0), (104, 0)):
        L.way(*p)
    dress(L, -6, 120, [(-5, 20, 0), (23, 34, 0), (39, 50, 0), (53, 61, 7), (61, 72, 0), (81, 120, 0)],
          seed=202, sky=24, place=PLACE)
    return L


def level203():
    """Bounce pads and wind: a pad throws the runner over a wall, into the wind above it for the diamonds; a
    pit too wide for a held jump is crossed by jumping into the wind in its middle; the wind climbs a cliff
    that a pad beside it makes quicker."""
    L = Level(-6, 130, top=30)
    L.rect(-6, 0, 1, 10)
    L.ground(-6, 40)
    L.spawn_at(2, 0)
    L.tile(BOUNCE_PAD, 14, 0)
    L.updraft(13, 9)                # high up, over the pad's arc
    L.rect(16, 0, 2, 10)            # the wall
    L.checkpoint(26, 0)
    L.sign(33, 0, "Jump into\nthe wind")
    L.pit(40, 50)
    L.updraft(44, -2)
    L.ground(50, 92)
    L.ground(97, 130)
    L.checkpoint(56, 0)
    L.tile(BOUNCE_PAD, 64, 0)
    L.updraft(67, 0)
    L.updraft(67, 6)
    L.rect(70, 0, 4, 11)            # a cliff the wind climbs
    L.rect(74, 10, 6, 1)
    L.checkpoint(86, 0)
    L.pit(92, 97)
    L.tile(BOUNCE_PAD, 91, 0)
    L.finish_at(112, 0)
    for x, y in ((14.5, 8), (14.5, 15.5), (45.5, 8), (68.5, 14), (77, 13), (94.5, 9)):
        L.item(x, y)
    for p in ((2, 0), (13, 0), (16, 10), (17, 10), (22, 0), (26, 0), (39, 0), (45, 4), (52, 0), (56, 0), (63, 0),
              (68, 8), (71, 11), (77, 11), (82, 0), (86, 0), (90, 0), (95, 6), (100, 0), (112, 0)):
        L.way(*p)
    dress(L, -6, 130, [(-5, 13, 0), (18, 40, 0), (50, 64, 0), (80, 91, 0), (97, 130, 0)], seed=203, sky=26,
          place=PLACE)
    return L


def level204():
    """Walls and wind: the wind carries the runner up a shaft between two walls and jumps off the walls at
    its top reach the ledge behind; under a low roof the wind only lifts the runner to the roof."""
    L = Level(-6, 130, top=30)
    L.rect(-6, 0, 1, 10)
    L.ground(-6, 130)
    L.spawn_at(2, 0)
    L.sign(8, 0, "Jump off the wall\nat the top")
    L.rect(15, 2, 1, 12)            # the shaft's left wall hangs over the road
    L.updraft(16, 0)
    L.rect(19, 0, 2, 10)            # its right wall, lower
    L.rect(21, 9, 8, 1)             # the high road behind it
    L.checkpoint(24, 10)
    L.checkpoint(34, 0)
    L.rect(40, 4, 12, 1)            # a low roof: the wind under it only lifts you to it
    L.updraft(44, 0)
    L.spikes(55, 0, 2)              # out from under the roof first
    L.checkpoint(60, 0)
    L.updraft(66, 0)
    L.rect(69, 0, 1, 14)            # a high wall: the wind climbs its face
    L.updraft(66, 6)
    L.rect(65, 6, 1, 9)             # and a wall behind, to jump between
    L.rect(70, 13, 8, 1)
    L.checkpoint(82, 0)
    L.spikes(90, 0, 2)
    L.spikes(98, 0, 3)
    L.finish_at(112, 0)
    for x, y in ((17.5, 8), (25, 12), (46, 2.5), (56, 3), (67.5, 12), (74, 15.5), (99.5, 3.5)):
        L.item(x, y)
    for p in ((2, 0), (14, 0), (17, 6), (19, 10), (24, 10), (30, 0), (34, 0), (42, 0), (47, 1), (52, 0), (54, 0), (60, 0),
              (65, 0), (67, 8), (70, 14), (76, 14), (80, 0), (82, 0), (89, 0), (97, 0), (103, 0), (112, 0)):
        L.way(*p)
    dress(L, -6, 130, [(-5, 15, 0), (29, 40, 0), (52, 66, 0), (78, 130, 0)], seed=204, sky=26, place=PLACE)
    return L


def level205():
    """Turning in the wind: a dead end whose way on lies behind, up a column the runner passed over; a double
    tap turns it back into the wind, which climbs a cliff, then a wall to jump off at the top."""
    L = Level(-6, 112, top=30)
    L.rect(-6, 0, 1, 24)
    L.ground(-6, 44)
    L.ground(48, 112)
    L.rect(17, 7, 8, 1)             # the ledge the run starts on, high over the way back
    L.spawn_at(18, 8)
    L.sign(27, 0, "Tap twice to turn")
    L.rect(30, 0, 2, 12)            # the dead end
    L.updraft(14, 0)                # behind, under the start
    L.rect(0, 0, 14, 5)             # the cliff the wind climbs, heading left
    L.checkpoint(9, 5, flip=True)
    L.rect(0, 5, 1, 12)             # a wall with wind up its face
    L.updraft(1, 5)
    L.rect(4, 11, 26, 1)            # the high road back, right again
    L.checkpoint(14, 12)
    L.pit_spikes(44, 48)
    L.updraft(45, -2)
    L.checkpoint(52, 0)
    L.spikes(58, 0, 2)
    L.updraft(66, 0)
    L.rect(69, 0, 3, 5)
    L.checkpoint(78, 0)
    L.spikes(86, 0, 1)
    L.finish_at(98, 0)
    for x, y in ((15.5, 7.5), (2.5, 14), (22, 14), (46.5, 6.5), (59, 3), (67.5, 8)):
        L.item(x, y)
    for p in ((18, 8), (24, 8), (26, 0), (16, 3), (12, 5), (5, 5), (3, 8), (3, 11), (6, 12), (20, 12), (29, 12),
              (34, 0), (43, 0), (46, 3), (52, 0), (57, 0), (65, 0), (70, 5), (78, 0), (85, 0), (98, 0)):
        L.way(*p)
    dress(L, -6, 112, [(14, 30, 0), (1, 14, 5), (32, 44, 0), (72, 112, 0)], seed=205, sky=26, place=PLACE)
    return L


def level206():
    """Portals and wind: a portal drops the runner over a pit of wind, and the wind lifts it into a portal
    hanging in the air that leads to a high road."""
    L = Level(-6, 124, top=30)
    L.rect(-6, 0, 1, 10)
    L.ground(-6, 30)
    L.spawn_at(2, 0)
    L.rect(24, 0, 3, 16)            # a dead end with a portal before it
    L.stand(PORTAL_IN, 20, 0, z=0, ident=11, connect=12)
    L.obj(PORTAL_OUT, 29 * 80, 6 * 80 + 120, z=0, ident=12)
    L.pit(30, 39)
    L.updraft(30, -2)
    L.updraft(33, -2)
    L.updraft(36, -2)
    L.ground(39, 88)
    L.ground(93, 124)
    L.checkpoint(44, 0)
    L.updraft(52, 0)
    L.obj(PORTAL_IN, 57 * 80, 6 * 80, z=0, ident=13, connect=14)   # hangs in the air beside the wind
    L.rect(60, 0, 2, 16)            # no way on along the ground
    L.rect(64, 12, 12, 1)
    L.obj(PORTAL_OUT, 65 * 80, 13 * 80 + 120, z=0, ident=14)
    L.checkpoint(70, 13)
    L.checkpoint(82, 0)
    L.pit(88, 93)
    L.updraft(89, -2)
    L.spikes(100, 0, 2)
    L.finish_at(112, 0)
    for x, y in ((31.5, 7), (37.5, 7), (53.5, 8.5), (73, 14.5), (90.5, 6.5), (101, 3)):
        L.item(x, y)
    for p in ((2, 0), (19, 0), (29, 6), (34, 3), (40, 0), (44, 0), (51, 0), (55, 5), (65, 13), (75, 13), (79, 0),
              (82, 0), (87, 0), (91, 3), (95, 0), (99, 0), (104, 0), (112, 0)):
        L.way(*p)
    dress(L, -6, 124, [(-5, 20, 0), (39, 52, 0), (64, 76, 13), (76, 88, 0), (93, 124, 0)], seed=206, sky=26,
          place=PLACE)
    return L


def level207():
    """Levers and wind: a lever up where only the wind carries the runner opens the door ahead, and a lever
    hanging in a pit of wind crumbles the last wall."""
    L = Level(-6, 124, top=28)
    L.rect(-6, 0, 1, 10)
    L.ground(-6, 70)
    L.spawn_at(2, 0)
    L.stand(LEVER, 8, 0, z=0, connect=11)
    L.tile(59, 16, 0, ident=11)
    L.rect(16, 3, 1, 14)
    L.updraft(24, 0)
    L.rect(27, 5, 5, 1)             # a ledge the wind reaches, with a lever on it
    L.stand(LEVER, 29, 6, z=0, connect=12)
    L.checkpoint(36, 0)
    L.tile(59, 44, 0, ident=12)
    L.rect(44, 3, 1, 14)
    L.checkpoint(50, 0)
    L.pit(70, 79)
    L.updraft(70, -2)
    L.updraft(73, -2)
    L.updraft(76, -2)
    L.stand(LEVER, 74.5, 3, z=0, connect=13)   # in the wind: lifted through it
    L.ground(79, 124)
    L.tile(55, 88, 0, ident=13)
    L.tile(55, 88, 1, ident=14)
    L.stand(LEVER, 83, 0, z=0, connect=14)
    L.rect(88, 2, 1, 15)
    L.checkpoint(92, 0)
    L.finish_at(110, 0)
    for x, y in ((25.5, 8), (31, 7.5), (60, 3), (71.5, 7), (77.5, 7), (100, 3)):
        L.item(x, y)
    for p in ((2, 0), (8, 0), (18, 0), (23, 0), (26, 4), (29, 6), (33, 0), (36, 0), (46, 0), (50, 0), (69, 0),
              (74, 3), (80, 0), (83, 0), (90, 0), (92, 0), (110, 0)):
        L.way(*p)
    dress(L, -6, 124, [(-5, 16, 0), (32, 44, 0), (45, 70, 0), (89, 124, 0)], seed=207, sky=24, place=PLACE)
    return L


def level208():
    """All of it: wind over spikes, a pad into the wind, a chimney of wind, a portal over a pit of wind, a
    lever the wind carries the runner to, and a last cliff and pit of wind."""
    L = Level(-6, 200, top=30)
    L.rect(-6, 0, 1, 10)
    L.ground(-6, 20)
    L.spawn_at(2, 0)
    L.pit(20, 26)
    L.updraft(21, -2)
    L.ground(26, 59)
    L.tile(BOUNCE_PAD, 36, 0)
    L.updraft(35, 9)
    L.rect(38, 0, 2, 10)
    L.checkpoint(46, 0)
    L.rect(53, 2, 1, 12)            # a shaft of wind between two walls
    L.updraft(54, 0)
    L.rect(57, 0, 2, 10)
    L.rect(59, 9, 6, 1)
    L.checkpoint(62, 10)
    L.ground(59, 76)
    L.rect(70, 0, 3, 16)
    L.stand(PORTAL_IN, 67, 0, z=0, ident=11, connect=12)
    L.obj(PORTAL_OUT, 75 * 80, 6 * 80 + 120, z=0, ident=12)
    L.pit(76, 85)
    L.updraft(76, -2)
    L.updraft(79, -2)
    L.updraft(82, -2)
    L.ground(85, 164)
    L.ground(170, 200)
    L.checkpoint(90, 0)
    L.updraft(98, 0)
    L.rect(101, 5, 5, 1)
    L.stand(LEVER, 103, 6, z=0, connect=13)
    L.tile(59, 114, 0, ident=13)
    L.rect(114, 3, 1, 14)
    L.checkpoint(118, 0)
    L.spikes(124, 0, 2)
    L.updraft(130, 0)
    L.updraft(130, 6)
    L.rect(133, 0, 6, 10)           # the last cliff, climbed in the wind
    L.checkpoint(146, 0)
    L.spikes(156, 0, 2)
    L.pit(164, 170)
    L.updraft(165, -2)
    L.finish_at(184, 0)
    for x, y in ((22.5, 6.5), (36.5, 15.5), (55.5, 8), (80.5, 7), (101.5, 9), (125, 3), (131.5, 13.5),
                 (157, 3), (166.5, 6.5)):
        L.item(x, y)
    for p in ((2, 0), (19, 0), (22, 3), (28, 0), (35, 0), (38, 10), (39, 10), (44, 0), (46, 0), (52, 0), (55, 6),
              (57, 10), (62, 10), (66, 0), (75, 6), (80, 3), (86, 0), (90, 0), (97, 0), (100, 4), (103, 6),
              (108, 0), (116, 0), (118, 0), (123, 0), (129, 0), (131, 6), (134, 10), (138, 10), (146, 0), (155, 0),
              (163, 0), (167, 3), (172, 0), (184, 0)):
        L.way(*p)
    dress(L, -6, 200, [(-5, 20, 0), (26, 36, 0), (40, 53, 0), (85, 98, 0), (106, 124, 0), (139, 164, 0), (170, 200, 0)],
          seed=208, sky=26, place=PLACE)
    return L

# What ships: the levels whose replays prove they can be finished. The drafts below are laid out but
# no route through them has been found yet, so they are not written until one is.
LEVELS = {201: level201, 202: level202, 203: level203, 204: level204, 206: level206}
DRAFTS = {205: level205, 207: level207, 208: level208}


def write_all(out):
    for number, make in LEVELS.items():
        make().write(os.path.join(out, "%03d.lvl" % number))


if __name__ == "__main__":
    write_all(OUT)
