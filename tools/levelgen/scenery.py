"""Background, near and overlay scenery for a stretch of level, from a fixed seed so files stay stable."""

import random

FAR_TREES = [70, 71, 72, 73, 74, 75, 76, 77]
BUSHES = [64, 65, 66]
STONES = [80, 81, 82, 83, 84, 85]
OVERLAYS = [90, 91, 92, 94]


def dress(level, x0, x1, surfaces, seed, sky=12, bats=3, eyes=2, far_y=0):
    """surfaces: (x0, x1, top) ground stretches in tiles where props may stand."""
    rnd = random.Random(seed)
    # The night sky behind everything, carried along with the camera (depth 100), 4096 x 3840 px
    # from below the ground line up.
    level.stand(95, 0, -2, z=-400, depth=100, scale=2)
    # Far hills and cliffs, slow parallax.
    x = x0 - 4
    while x < x1 + 4:
        level.stand(67, x, far_y - 1.5, z=-330, depth=88, scale=round(rnd.uniform(1.7, 2.2), 2),
                    flip=rnd.random() < 0.5)
        x += rnd.uniform(16, 24)
    x = x0 - 2
    while x < x1 + 4:
        level.stand(67, x, far_y - 1.5, z=-320, depth=75, scale=round(rnd.uniform(1.1, 1.4), 2),
                    flip=rnd.random() < 0.5)
        x += rnd.uniform(12, 20)
    # Far forest, two rows at different depths.
    for depth, z, step, scale in ((62, -300, 5.0, 1.5), (42, -260, 7.0, 1.2)):
        x = x0 + rnd.uniform(-2, 3)
        while x < x1 + 2:
            level.stand(rnd.choice(FAR_TREES), x, far_y - 1, z=z, depth=depth, flip=rnd.random() < 0.5,
                        scale=round(scale * rnd.uniform(0.85, 1.15), 2))
            x += rnd.uniform(step * 0.6, step * 1.4)
    # Bushes and ruined walls just behind the ground.
    x = x0 + rnd.uniform(0, 4)
    while x < x1:
        level.stand(rnd.choice(BUSHES + [62, 63]), x, far_y - 0.3, z=-200, depth=20, flip=rnd.random() < 0.5)
        x += rnd.uniform(6, 12)
    # Props standing on the ground, moving with it.
    for (a, b, top) in surfaces:
        if b - a < 4:
            continue
        x = a + rnd.uniform(1, 3)
        while x < b - 1.5:
            choice = rnd.random()
            if choice < 0.45:
                level.stand(rnd.choice([60, 61]), x, top - 0.15, z=-20)
            elif choice < 0.7:
                level.stand(rnd.choice(STONES), x, top, z=-40)
            elif choice < 0.85:
                level.stand(88, x, top, z=-30)
                level.stand(89, x, top - 0.5, z=-35)
            else:
                level.stand(rnd.choice(BUSHES), x, top - 0.2, z=-45)
            x += rnd.uniform(4, 9)
    # Eyes watching from the bushes; bats in the sky.
    for _ in range(eyes):
        a, b, top = rnd.choice(surfaces)
        level.stand(rnd.choice([42, 43, 44]), rnd.uniform(a + 1, max(a + 1.5, b - 1)), top + 0.3, z=-190)
    for _ in range(bats + (x1 - x0) // 40):
        level.obj(50, rnd.uniform(x0, x1) * 80, rnd.uniform(sky - 8, sky) * 80, z=-150, flip=rnd.random() < 0.5)
    # Dark overlays along the bottom edge, in front of everything, moving a little against the camera.
    x = x0 + rnd.uniform(0, 6)
    while x < x1:
        level.stand(rnd.choice(OVERLAYS), x, -2.2, z=100, depth=-25, flip=rnd.random() < 0.5)
        x += rnd.uniform(9, 16)
