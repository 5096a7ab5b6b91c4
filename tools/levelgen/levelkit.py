"""Small kit for laying out Grimvale levels on the 80 px grid and writing them as level files.

Coordinates are in tiles: column x grows to the right, row y upwards, row 0 is the first row above
the main ground line (so a floor whose top is at row 0 lies in rows -2 and -1). Every solid is placed
by its bottom-left tile; the file stores centres in pixels, as the game reads them.

Sizes come from the game's own definitions (Resources/definitions.json), and which definitions are
levers, items, portals and the like from the kinds of level object the build writes out of the
game's list of them (build/Resources/object_kinds.json; the environment variable
GRIMVALE_OBJECT_KINDS names another file)."""

import json
import os

TILE = 80

_REPOSITORY = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFINITIONS_FILE = os.path.join(_REPOSITORY, "Resources", "definitions.json")
KINDS_FILE = os.environ.get("GRIMVALE_OBJECT_KINDS",
                            os.path.join(_REPOSITORY, "build", "Resources", "object_kinds.json"))


def _load(path, what, hint=""):
    try:
        with open(path) as f:
            return json.load(f)
    except OSError as error:
        raise SystemExit("levelkit: cannot read %s, %s: %s%s" % (what, path, error.strerror, hint))


def _kind_types():
    kinds = _load(KINDS_FILE, "the kinds of level object",
                  "; build the game first, or name the file in GRIMVALE_OBJECT_KINDS")
    return {kind["name"]: kind["type"] for kind in kinds["kinds"]}


_DEFINITIONS = _load(DEFINITIONS_FILE, "the game's definitions")
_KIND_TYPES = _kind_types()
# Every object definition's picture size in pixels, and in tiles (whole numbers where they are whole).
PICTURE = {d["id"]: (d.get("width", 0), d.get("height", 0)) for d in _DEFINITIONS["objects"]}
SIZE = {i: tuple(p // TILE if p % TILE == 0 else p / TILE for p in size) for i, size in PICTURE.items()}
# How tall each enemy's body is, pixels: an enemy stands on the row it is placed on.
ENEMY_HEIGHT = {e["id"]: e["body"]["height"] for e in _DEFINITIONS["enemies"]}


def of_kind(kind):
    """The ids of the object definitions of a kind of level object, ascending."""
    if kind not in _KIND_TYPES:
        raise SystemExit("levelkit: the game has no kind of level object called %r" % kind)
    return sorted(d["id"] for d in _DEFINITIONS["objects"] if d.get("type", 1) == _KIND_TYPES[kind])


def the_one(kind):
    """The id of the only object definition of a kind."""
    ids = of_kind(kind)
    if len(ids) != 1:
        raise SystemExit("levelkit: expected one definition of kind %r, found %s" % (kind, ids or "none"))
    return ids[0]


# Solid definitions by size in tiles (width, height).
ROCK = {SIZE[i]: i for i in range(1, 15)}
GROUND = {SIZE[i][0]: i for i in (20, 21, 22, 23)}  # 2 rows tall, 13 is 3 rows (its extra row hides below)
SPIKES = {SIZE[i][0]: i for i in of_kind("hazard")}  # by width in tiles
ITEM = the_one("item")
BOUNCE_PAD = the_one("bounce_pad")
LEVER = the_one("lever")
ARROW = the_one("arrow")
PORTAL_IN, PORTAL_OUT = of_kind("portal")
EYES = of_kind("eyes")
BAT = the_one("bat")
UPDRAFT = the_one("updraft")  # a column of rising wind, 3 tiles wide and 6 high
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
                self.tile(ROCK[(size, size)], x + col, y + row)

    def ground(self, x0, x1, top=0):
        """Ground from column x0 to x1 (exclusive) with its surface at row `top`, two rows of earth
        squares over rock down to row -2."""
        x = x0
        while x < x1:
            if x1 - x >= 2:
                self.tile(GROUND[2], x, top - 2)
                x += 2
            else:
                self.tile(ROCK[(1, 1)], x, top - 1)
                self.tile(ROCK[(1, 1)], x, top - 2)
                x += 1
        if top > 0:
            self.rect(x0, -2, x1 - x0, top)

    def spikes(self, x, y, n):
        """n spike tiles standing on the surface at row y."""
        while n >= 2:
            self.obj(SPIKES[2], (x + 1) * TILE, y * TILE + 20)
            x += 2
            n -= 2
        if n:
            self.obj(SPIKES[1], (x + 0.5) * TILE, y * TILE + 20)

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

    def updraft(self, x, y):
        """A column of rising wind with its bottom-left tile at (x, y), behind the runners."""
        return self.tile(UPDRAFT, x, y, z=-5)

    def item(self, x, y):
        self.obj(ITEM, x * TILE, y * TILE)

    def enemy(self, definition, x, y, flip=False):
        self.enemies.append({"enemyDefinitionId": definition, "positionX": x * TILE,
                             "positionY": y * TILE + ENEMY_HEIGHT[definition] / 2 + 2, "rotation": 0,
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
