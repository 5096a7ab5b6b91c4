"""Small kit for laying out Grimvale levels on the 80 px grid and writing them as level files.

Coordinates are in tiles: column x grows to the right, row y upwards, row 0 is the first row above
the main ground line (so a floor whose top is at row 0 lies in rows -2 and -1). Every solid is placed
by its bottom-left tile; the file stores centres in pixels, as the game reads them."""

import json

TILE = 80

# Solid definitions by size in tiles (width, height).
ROCK = {(1, 1): 1, (2, 1): 2, (3, 1): 3, (4, 1): 4, (1, 2): 5, (1, 3): 6, (1, 4): 7, (2, 2): 8,
        (6, 1): 9, (2, 3): 10, (3, 2): 11, (8, 1): 12, (4, 4): 13, (3, 3): 14}
GROUND = {2: 20, 3: 21, 10: 22, 13: 23}  # 2 rows tall, 13 is 3 rows (its extra row hides below)
SIZE = {k: v for v, k in ROCK.items()}
SIZE.update({20: (2, 2), 21: (3, 2), 22: (10, 2), 23: (13, 3), 24: (1, 1), 52: (1, 1), 53: (1, 1), 54: (1, 1),
             55: (1, 1), 56: (1, 1), 57: (1, 3), 58: (1, 1), 59: (1, 3), 30: (1, 0.5), 31: (2, 0.5),
             41: (1, 0.5)})
# Pictures that are not solids, by their size in pixels, so they can stand on the ground.
PICTURE = {32: (120, 60), 40: (80, 120), 42: (120, 60), 43: (120, 60), 44: (120, 60), 45: (160, 240),
           46: (160, 240), 47: (80, 120), 48: (40, 40), 49: (480, 200), 50: (80, 80), 51: (80, 80), 60: (320, 80),
           61: (240, 120), 62: (240, 240), 63: (400, 320), 64: (240, 120), 65: (200, 100), 66: (320, 140),
           67: (800, 640), 70: (240, 560), 71: (200, 480), 72: (280, 520), 73: (360, 600), 74: (160, 400),
           75: (320, 640), 76: (240, 360), 77: (400, 720), 80: (80, 200), 81: (120, 240), 82: (96, 160),
           83: (160, 320), 84: (80, 120), 85: (200, 280), 86: (320, 280), 87: (480, 240), 88: (80, 160),
           89: (320, 320), 90: (800, 240), 91: (240, 80), 92: (200, 120), 93: (160, 320), 94: (320, 100),
           95: (2048, 1920), 96: (80, 320),
           100: (1024, 1920), 101: (800, 480), 102: (800, 480), 103: (800, 400), 104: (800, 480), 110: (1024, 960),
           111: (800, 480), 112: (800, 560), 113: (640, 320), 114: (480, 240), 115: (240, 1280), 116: (160, 160),
           117: (160, 120), 120: (800, 480), 121: (480, 560), 122: (160, 480), 123: (640, 360), 130: (1024, 1920),
           131: (800, 640), 132: (240, 800), 133: (800, 320), 134: (80, 240)}
SIGN = 49       # a signpost whose board carries a hint
PIT_SHADE = 96  # a gradient from clear to black, one tile wide, stretched across a pit


class Level:
    def __init__(self, left, right, bottom=-2, top=22):
        self.bounds = (left * TILE, bottom * TILE, right * TILE, top * TILE)
        self.objects = []
        self.enemies = []
        self.checkpoints = []
        self.finish = []
        self.spawn = None
        self.waypoints = []
        self.next_id = 100

    # -- placing ------------------------------------------------------------------------------
    def obj(self, definition, cx, cy, z=0, depth=0, flip=False, physics=True, ident=None, connect=None,
            scale=1.0, scale_x=None, label=None):
        # Callers layer with greater z in front; layers draw greater z first, so the file holds -z.
        entry = {"objectDefinitionId": definition, "positionX": round(cx, 2), "positionY": round(cy, 2),
                 "rotation": 0, "scaleX": scale if scale_x is None else scale_x, "scaleY": scale, "flipX": flip,
                 "flipY": False, "zOrder": -z}
        if depth:
            entry["depth"] = depth
        if not physics:
            entry["physicsEnabled"] = False
        if ident is not None:
            entry["id"] = ident
        if connect is not None:
            entry["connectedEntityId"] = connect
        if label is not None:
            entry["label"] = label
        self.objects.append(entry)
        return entry

    def tile(self, definition, x, y, **kw):
        w, h = SIZE[definition]
        return self.obj(definition, (x + w / 2) * TILE, (y + h / 2) * TILE, **kw)

    def rect(self, x, y, w, h):
        """Fills w x h tiles with square rocks, largest first. Only squares: the physics pushes a runner
        out along the axis where the centres lie further apart, so a long slab would shove a runner
        standing near its end sideways instead of holding it up."""
        free = [[True] * w for _ in range(h)]
        for row in range(h):
            for col in range(w):
                if not free[row][col]:
                    continue
                size = 1
                for s in (4, 3, 2):
                    if row + s <= h and col + s <= w and all(free[r][c] for r in range(row, row + s)
                                                             for c in range(col, col + s)):
                        size = s
                        break
                for r in range(row, row + size):
                    for c in range(col, col + size):
                        free[r][c] = False
                self.tile({1: 1, 2: 8, 3: 14, 4: 13}[size], x + col, y + row)

    def ground(self, x0, x1, top=0):
        """Ground from column x0 to x1 (exclusive) with its surface at row `top`, two rows of earth
        squares over rock down to row -2."""
        x = x0
        while x < x1:
            if x1 - x >= 2:
                self.tile(20, x, top - 2)
                x += 2
            else:
                self.tile(1, x, top - 1)
                self.tile(1, x, top - 2)
                x += 1
        if top > 0:
            self.rect(x0, -2, x1 - x0, top)

    def spikes(self, x, y, n):
        """n spike tiles standing on the surface at row y."""
        while n >= 2:
            self.obj(31, (x + 1) * TILE, y * TILE + 20)
            x += 2
            n -= 2
        if n:
            self.obj(30, (x + 0.5) * TILE, y * TILE + 20)

    def pit_spikes(self, x0, x1):
        self.spikes(x0, -2, x1 - x0)

    def pit(self, x0, x1):
        """A spiked pit from column x0 to x1 (exclusive), darkening towards its bottom: the shade stands
        on the pit's floor, stretched across it, behind the spikes."""
        w, h = PICTURE[PIT_SHADE]
        self.obj(PIT_SHADE, (x0 + x1) / 2 * TILE, -2 * TILE + h / 2, z=-5, physics=False,
                 scale_x=(x1 - x0) * TILE / w)
        self.pit_spikes(x0, x1)

    def sign(self, x, y, text):
        """A hint sign with its bottom on row y, centred on column x; "\\n" breaks the text into two
        lines. It stands behind the runners and holds nothing up."""
        return self.stand(SIGN, x, y, z=-15, physics=False, label=text)

    def stand(self, definition, x, y, z=-10, depth=0, flip=False, scale=1.0, **kw):
        """A picture standing with its bottom on row y, centred on column x (tiles, may be fractional)."""
        w, h = PICTURE[definition]
        h *= scale
        px = x * TILE
        if depth:
            # Appear at x when the camera is there: the parallax offset adds depth % of the camera x.
            px = px * (1 - depth / 100.0)
            left, _, right, _ = self.bounds
            if not left <= px <= right:
                return None  # would stand outside the level; the camera never shows it there anyway
        return self.obj(definition, px, y * TILE + h / 2, z=z, depth=depth, flip=flip, scale=scale, **kw)

    def item(self, x, y):
        self.obj(48, x * TILE, y * TILE)

    def enemy(self, definition, x, y, flip=False, heights={1: 160, 2: 148, 3: 100, 4: 148}):
        self.enemies.append({"enemyDefinitionId": definition, "positionX": x * TILE,
                             "positionY": y * TILE + heights[definition] / 2 + 2, "rotation": 0,
                             "scaleX": 1, "scaleY": 1, "flipX": flip, "flipY": False})

    def checkpoint(self, x, y, flip=False):
        self.checkpoints.append({"order": len(self.checkpoints) + 1, "positionX": x * TILE,
                                 "positionY": y * TILE + 80, "flipX": flip})

    def finish_at(self, x, y):
        self.finish.append({"positionX": x * TILE, "positionY": y * TILE + 80})

    def spawn_at(self, x, y, flip=False):
        self.spawn = {"positionX": x * TILE, "positionY": y * TILE + 70, "flipX": flip}

    def way(self, x, y):
        self.waypoints.append({"order": len(self.waypoints), "positionX": x * TILE, "positionY": y * TILE + 60})

    def new_id(self):
        self.next_id += 1
        return self.next_id

    # -- writing ------------------------------------------------------------------------------
    def write(self, path):
        left, bottom, right, top = self.bounds
        lines = ["{",
                 '  "leftBound": %d, "bottomBound": %d, "rightBound": %d, "topBound": %d,' % (left, bottom, right, top),
                 '  "spawnPoints": [%s],' % json.dumps(self.spawn)]
        def array(name, items, last=False):
            lines.append('  "%s": [' % name)
            for i, item in enumerate(items):
                lines.append("    " + json.dumps(item) + ("," if i + 1 < len(items) else ""))
            lines.append("  ]" + ("" if last else ","))
        array("finishPoints", self.finish)
        array("checkPoints", self.checkpoints)
        array("wayPoints", self.waypoints)
        array("enemies", self.enemies)
        array("objects", self.objects, last=True)
        lines.append("}")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
