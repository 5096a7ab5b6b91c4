"""Background, near and overlay scenery for a stretch of level, from a fixed seed so files stay stable.

Each place has its own far layer, parallax rows and props, so the levels pass through a dusk forest, caves,
ruins and the castle instead of one forest throughout."""

import random

from levelkit import BAT, EYES, PICTURE, TILE

FAR_TREES = [70, 71, 72, 73, 74, 75, 76, 77]
BUSHES = [64, 65, 66]
STONES = [80, 81, 82, 83, 84, 85]
OVERLAYS = [90, 91, 92, 94]
TORCH = 88  # stands with its light (89) behind it

# far: (definition, scale x, scale y) drawn behind everything and carried along with the camera (depth 100),
#   its foot below the ground line; skies whose bands run across are stored at half width.
# rows: parallax rows from far to near: (definitions, depth, z, spacing, scales, foot row or ("hang", row)).
#   spacing is a fraction of the stretch after which the row's picture would leave a gap on screen: below 1
#   the row is continuous, above 1 its pictures stand apart. A hanging row has its top edge at the row
#   given, counted from the ground line.
# near: pictures just behind the ground; props: (share, definitions, lift, z) standing on the surfaces.
PLACES = {
    "night-forest": {
        "far": (95, 2, 2),
        "rows": [([67], 88, -330, 0.2, (1.7, 2.2), -1.5), ([67], 75, -320, 0.35, (1.1, 1.4), -1.5),
                 (FAR_TREES, 62, -300, 0.6, (1.3, 1.7), -1), (FAR_TREES, 42, -260, 1.0, (1.0, 1.4), -1)],
        "near": BUSHES + [62, 63],
        "props": [(0.45, [60, 61], -0.15, -20), (0.25, STONES, 0, -40), (0.15, [TORCH], 0, -30),
                  (0.15, BUSHES, -0.2, -45)],
        "overlays": OVERLAYS,
    },
    "forest-dusk": {
        "far": (100, 4, 2),
        "rows": [([101], 88, -330, 0.4, (1.6, 2.0), -1.5), ([102], 75, -320, 0.5, (1.2, 1.5), -1.5),
                 ([103], 62, -300, 0.6, (1.1, 1.4), -1), ([104], 42, -260, 0.7, (1.0, 1.2), -1),
                 ([70, 71, 74, 75], 30, -240, 2.5, (1.0, 1.3), -0.5)],
        "near": BUSHES,
        "props": [(0.45, [60, 61], -0.15, -20), (0.2, STONES, 0, -40), (0.15, [TORCH], 0, -30),
                  (0.2, BUSHES, -0.2, -45)],
        "overlays": OVERLAYS,
    },
    "caves": {
        "far": (110, 4, 4),
        "rows": [([111], 80, -340, 0.5, (1.2, 1.5), ("hang", 17)), ([115], 70, -330, 3.0, (1.0, 1.3), -1.5),
                 ([113], 62, -300, 0.8, (1.2, 1.6), -1), ([112], 45, -280, 0.7, (1.0, 1.2), ("hang", 19)),
                 ([114], 35, -260, 1.2, (1.0, 1.3), -0.5)],
        "near": [114],
        "props": [(0.35, [116], -0.1, -35), (0.3, [117], -0.1, -40), (0.2, [84, 82], 0, -40),
                  (0.15, [TORCH], 0, -30)],
        "overlays": [91, 94],
    },
    "ruins": {
        "far": (95, 2, 2),
        "rows": [([120], 88, -330, 0.5, (1.7, 2.0), -1.5), ([120], 75, -320, 0.6, (1.1, 1.3), -1.5),
                 ([121, 123, 122], 62, -300, 1.6, (1.1, 1.4), -1), (FAR_TREES, 55, -290, 1.6, (1.1, 1.4), -1),
                 ([121, 123, 122, 122], 40, -260, 2.0, (0.9, 1.1), -0.5)],
        "near": BUSHES + [62, 63],
        "props": [(0.35, [60, 61], -0.15, -20), (0.25, [80, 81, 82, 84], 0, -40), (0.1, [86], 0, -45),
                  (0.15, [TORCH], 0, -30), (0.15, BUSHES, -0.2, -45)],
        "overlays": OVERLAYS,
    },
    "peaks-dawn": {
        "far": (140, 4, 2),
        "rows": [([141], 88, -330, 0.5, (1.6, 2.0), -1.5), ([142], 72, -315, 0.6, (1.2, 1.5), -1.5),
                 ([143], 55, -290, 0.7, (1.0, 1.3), -1), ([143], 38, -260, 0.9, (0.9, 1.1), -0.5)],
        "near": [144] + BUSHES[:2],
        "props": [(0.3, [145], 0, -35), (0.3, [144], 0, -40), (0.2, STONES, 0, -40), (0.2, [60, 61], -0.15, -20)],
        "overlays": [91, 94],
    },
    "castle": {
        "far": (130, 4, 2),
        "rows": [([131], 88, -330, 0.9, (1.6, 2.0), -1.5), ([132], 75, -320, 2.5, (1.1, 1.4), -1.5),
                 ([133], 62, -300, 0.8, (1.2, 1.4), -1), ([132], 50, -280, 3.0, (0.9, 1.1), -1),
                 ([133], 35, -260, 1.0, (0.9, 1.0), -0.5)],
        "near": [],
        "props": [(0.3, [TORCH], 0, -30), (0.3, [134], 0, -35), (0.2, [60, 61], -0.15, -20),
                  (0.2, [84, 82], 0, -40)],
        "overlays": [91, 94],
    },
}


def _row(level, rnd, x0, x1, far_y, sky, ids, depth, z, spacing, scales, foot):
    """One parallax row from x0 to x1: pictures spaced so that on screen they overlap (spacing < 1) or stand
    apart (spacing > 1)."""
    x = x0 - 4 + rnd.uniform(-2, 2)
    while x < x1 + 4:
        definition = rnd.choice(ids)
        scale = round(rnd.uniform(*scales), 2)
        w, h = PICTURE[definition]
        if isinstance(foot, tuple):
            y = far_y + foot[1] - h * scale / TILE
        else:
            y = far_y + foot
        level.stand(definition, x, y, z=z, depth=depth, scale=scale, flip=rnd.random() < 0.5)
        # On screen a picture passes by at (1 - depth) of the camera's speed, so it covers w / (1 - depth).
        reach = w * scale / TILE / (1 - depth / 100.0)
        x += max(2.0, reach * spacing * rnd.uniform(0.75, 1.25))


def dress(level, x0, x1, surfaces, seed, sky=12, bats=3, eyes=2, far_y=0, place="night-forest"):
    """surfaces: (x0, x1, top) ground stretches in tiles where props may stand; place: a key of PLACES."""
    look = PLACES[place]
    rnd = random.Random(seed)
    # The far layer behind everything, carried along with the camera (depth 100), from below the ground up.
    far, scale_x, scale_y = look["far"]
    level.stand(far, 0, -2, z=-400, depth=100, scale=scale_y)["scaleX"] = scale_x
    for ids, depth, z, spacing, scales, foot in look["rows"]:
        _row(level, rnd, x0, x1, far_y, sky, ids, depth, z, spacing, scales, foot)
    # Just behind the ground.
    x = x0 + rnd.uniform(0, 4)
    while look["near"] and x < x1:
        level.stand(rnd.choice(look["near"]), x, far_y - 0.3, z=-200, depth=20, flip=rnd.random() < 0.5)
        x += rnd.uniform(6, 12)
    # Props standing on the ground, moving with it.
    for (a, b, top) in surfaces:
        if b - a < 4:
            continue
        x = a + rnd.uniform(1, 3)
        while x < b - 1.5:
            pick = rnd.random()
            for share, ids, lift, z in look["props"]:
                pick -= share
                if pick < 0:
                    break
            definition = rnd.choice(ids)
            level.stand(definition, x, top + lift, z=z)
            if definition == TORCH:
                level.stand(89, x, top - 0.5, z=z - 5)
            x += rnd.uniform(4, 9)
    # Eyes watching from the dark; bats overhead.
    for _ in range(eyes):
        a, b, top = rnd.choice(surfaces)
        level.stand(rnd.choice(EYES), rnd.uniform(a + 1, max(a + 1.5, b - 1)), top + 0.3, z=-190)
    for _ in range(bats + (x1 - x0) // 40):
        level.obj(BAT, rnd.uniform(x0, x1) * 80, rnd.uniform(sky - 8, sky) * 80, z=-150, flip=rnd.random() < 0.5)
    # Dark overlays along the bottom edge, in front of everything, moving a little against the camera.
    x = x0 + rnd.uniform(0, 6)
    while x < x1:
        level.stand(rnd.choice(look["overlays"]), x, -2.2, z=100, depth=-25, flip=rnd.random() < 0.5)
        x += rnd.uniform(9, 16)
