"""Scenery for the level builder: where it may stand (off the way, out of the camera's view of the
ball), a scatter that fills the space round a finished course, and the static shapes it is made of.

Scenery is laid after the whole course, so that it can keep clear of every stretch of it. It goes
straight into the "Scenery" group rather than through Course.add: it must not widen or deepen the
deadly ground. Its meshes are tagged "CourseTiles" and merge into the course's static batch, so
nothing here may move; a piece that turns carries no tag.
"""
import math

from course import WIDTH_FACTOR, r3

# The camera follows the ball this far above and behind it (along -z), whatever the way's heading.
CAMERA_UP = 6.5
CAMERA_BACK = 8.5
# Room kept round the line from the camera to the ball, and between scenery and the way.
SIGHT_PAD = 1.2
WAY_PAD = 1.0
# Half the width of the corridor the ball rolls along between two way-points (gaps, rides).
ROUTE_HALF = 2.2
# Spacing of the ball positions the camera's sight is checked from, along the route.
SIGHT_STEP = 1.5
GRID = 4.0
# Groups of the course that are the way or stand on it; scenery keeps clear of all of them.
WAY_GROUPS = ("Course", "Platforms", "Portals", "Gates", "Boards", "Checkpoints", "Crates", "Finish",
              "Rotators", "Boosters", "Changers", "Ghosts", "Monsters", "Scenery")


def _rect(x, z, hx, hz):
    return (x - hx, z - hz, x + hx, z + hz)


class Clearance:
    """The plan of a finished course (rectangles of its floors, platform runs, route and what
    stands on them) and the sight lines from the camera to the ball along the route."""

    def __init__(self, c):
        self.rects = []
        self._add_groups(c)
        self._add_platform_runs(c)
        self._add_route(c)
        self.sight = {}
        self._add_sight_lines(c)

    def _add_groups(self, c):
        widen = (WIDTH_FACTOR["easy"] - 1.0) / 2.0
        for group in WAY_GROUPS:
            for obj in c.groups.get(group, []):
                (x, _, z) = obj["position"]
                sx, _, sz = [abs(s) for s in obj.get("scale", [1.0, 1.0, 1.0])]
                if "children" in obj:
                    # Wisps, sweeper arms, portal exits: their reach, not their own scale.
                    sx, sz = max(sx, 7.5), max(sz, 7.5)
                grow = widen * min(sx, sz) if group == "Course" else 0.0
                self.rects.append(_rect(x, z, sx / 2 + grow, sz / 2 + grow))

    def _add_platform_runs(self, c):
        for platform in c.groups.get("Platforms", []):
            half = max(platform["scale"][0], platform["scale"][2]) / 2 + 0.5
            for comp in platform["components"]:
                if comp["type"] == "PlatformMover3":
                    run = [platform["position"], comp["targetPos"]]
                elif comp["type"] == "PlatformMover4":
                    run = comp["waypoints"]
                else:
                    continue
                for a, b in zip(run, run[1:]):
                    self.rects.append((min(a[0], b[0]) - half, min(a[2], b[2]) - half,
                                       max(a[0], b[0]) + half, max(a[2], b[2]) + half))

    def _route(self, c):
        return [p["position"] for p in c.route]

    def _add_route(self, c):
        route = self._route(c)
        for a, b in zip(route, route[1:]):
            self.rects.append((min(a[0], b[0]) - ROUTE_HALF, min(a[2], b[2]) - ROUTE_HALF,
                               max(a[0], b[0]) + ROUTE_HALF, max(a[2], b[2]) + ROUTE_HALF))

    def _add_sight_lines(self, c):
        """Points on the lines from the camera to the ball, for balls along the route and as far
        to either side as the widest way lets the player roll."""
        lean = c.width * WIDTH_FACTOR["easy"] / 2 - 0.5
        route = self._route(c)
        for a, b in zip(route, route[1:]):
            dx, dz = b[0] - a[0], b[2] - a[2]
            length = math.hypot(dx, dz)
            steps = max(1, int(length / SIGHT_STEP))
            side = (dz / length, -dx / length) if length > 1e-6 else (1.0, 0.0)
            for i in range(steps + 1):
                t = i / steps
                ball = [a[k] + (b[k] - a[k]) * t for k in range(3)]
                for s in (-lean, 0.0, lean):
                    self._add_sight(ball[0] + side[0] * s, ball[1], ball[2] + side[1] * s)

    def _add_sight(self, x, y, z):
        for i in range(9):
            t = i / 8.0
            px, py, pz = x, y + CAMERA_UP * t, z - CAMERA_BACK * t
            self.sight.setdefault((int(px // GRID), int(pz // GRID)), []).append((px, py, pz))

    def way_distance(self, x, z):
        """The plan distance from (x, z) to the nearest part of the way (0 on it)."""
        best = float("inf")
        for x0, z0, x1, z1 in self.rects:
            dx = max(x0 - x, 0.0, x - x1)
            dz = max(z0 - z, 0.0, z - z1)
            best = min(best, math.hypot(dx, dz))
        return best

    def in_sight(self, x, z, radius, bottom, top):
        """Whether an upright piece of plan `radius` from `bottom` to `top` stands in the camera's
        view of the ball anywhere along the route."""
        reach = radius + SIGHT_PAD
        cells = int(math.ceil(reach / GRID))
        cx, cz = int(x // GRID), int(z // GRID)
        for i in range(cx - cells, cx + cells + 1):
            for k in range(cz - cells, cz + cells + 1):
                for px, py, pz in self.sight.get((i, k), ()):
                    if bottom - SIGHT_PAD < py < top + SIGHT_PAD and math.hypot(px - x, pz - z) < reach:
                        return True
        return False

    def fits(self, x, z, radius, bottom, top):
        return self.way_distance(x, z) >= radius + WAY_PAD and not self.in_sight(x, z, radius, bottom, top)


class Piece:
    """One piece of scenery before it is placed: its parts (relative to its foot), its plan
    radius, how far it reaches below and above its foot, and how high its foot stands above the
    way nearby when it is scattered."""

    def __init__(self, prefix, parts, radius, below, above, lift=0.0):
        self.prefix, self.parts, self.radius, self.below, self.above = prefix, parts, radius, below, above
        self.lift = lift


def part(name, position, scale, mesh, colour, rotation=None, unlit=False, static=True):
    """One mesh of a piece; static ones are batched with the course's tiles."""
    renderer = {"type": "MeshRenderer", "mesh": mesh, "color": list(colour)}
    if unlit:
        renderer["unlit"] = True
    obj = {"name": name, "position": r3(position), "scale": r3(scale), "components": [renderer]}
    if static:
        obj["tag"] = "CourseTiles"
    if rotation:
        obj["rotation"] = r3(rotation)
    return obj


def place(c, clear, piece, x, y, z, yaw=0.0):
    """Adds `piece` with its foot at (x, y, z) if it fits there; returns whether it did."""
    if not clear.fits(x, z, piece.radius, y - piece.below, y + piece.above):
        return False
    obj = {"name": c.name(piece.prefix), "position": r3([x, y, z]), "children": piece.parts}
    if yaw:
        obj["rotation"] = [0, round(yaw, 1), 0]
    c.groups.setdefault("Scenery", []).append(obj)
    # Later pieces keep clear of this one as they do of the way.
    clear.rects.append(_rect(x, z, piece.radius, piece.radius))
    return True


def scatter(c, clear, rng, count, make, near, far, turn=True, tries=30):
    """Up to `count` pieces from `make(rng, y)` (y: the height of the route point they are placed
    by), each `near` to `far` from a random point of the route, where they fit, turned at random
    about the vertical unless `turn` is false. Returns how many were placed."""
    route = [p["position"] for p in c.route]
    placed = 0
    for _ in range(count * tries):
        if placed >= count:
            break
        ax, ay, az = route[rng.randrange(len(route))]
        angle = rng.uniform(0.0, 2.0 * math.pi)
        distance = rng.uniform(near, far)
        x, z = ax + math.cos(angle) * distance, az + math.sin(angle) * distance
        piece = make(rng, ay)
        if place(c, clear, piece, x, ay + piece.lift, z, rng.uniform(0.0, 360.0) if turn else 0.0):
            placed += 1
    return placed


def wayside(c, clear, make, every, offset):
    """Pieces from `make(i)` beside the floors of the course, every `every` along each straight,
    `offset` beyond the widest floor's edge and turned so that their local -x faces the way: on
    both sides of a way that runs away from the camera, on the far side only of one that crosses
    its view. Each goes in only where it fits."""
    edge_factor = WIDTH_FACTOR["easy"] / 2
    for floor in list(c.groups["Course"]):
        if not floor["name"].startswith("Floor") or "rotation" in floor:
            continue
        (x, y, z), (sx, sy, sz) = floor["position"], floor["scale"]
        along_z = sz > sx
        length, width = (sz, sx) if along_z else (sx, sz)
        side_dist = width * edge_factor + offset
        # (side, yaw): the yaw turns local +x away from the way on that side.
        sides = ((-1, 180.0), (1, 0.0)) if along_z else ((1, -90.0),)
        for i in range(int(length // every)):
            d = -length / 2 + every * (i + 0.5)
            for s, yaw in sides:
                px, pz = (x + s * side_dist, z + d) if along_z else (x + d, z + s * side_dist)
                place(c, clear, make(i + (s > 0)), px, y + sy / 2, pz, yaw)


# ---- shapes ------------------------------------------------------------------------------------

def cylinder(name, base, height, diameter, colour, **kw):
    """An upright cylinder standing on `base` (the mesh is two units tall)."""
    return part(name, [base[0], base[1] + height / 2, base[2]], [diameter, height / 2, diameter], "cylinder", colour, **kw)


def blob(name, centre, size, colour, **kw):
    """A sphere of `size` ([x, y, z] diameters) round `centre`."""
    return part(name, centre, size, "sphere", colour, **kw)


def box(name, centre, size, colour, **kw):
    return part(name, centre, size, "box", colour, **kw)
