"""Layout 3, "Twilight Ruins": a causeway of old stone in a violet dusk. It brings the teleports
(portal arches that send the ball across a gap and up), the ghosts (wisps that move the rise
point) and the way-point platforms (rafts that run a bent course over the chasm and back)."""
import random

import pieces_portal as portal
from course import Course, Look, r3
from pieces_spin import light_change

LOOK = Look(floor_a=(0.47, 0.44, 0.6), floor_b=(0.57, 0.53, 0.69), kerb=(0.88, 0.84, 0.95),
            ambient=(0.4, 0.36, 0.5), fog=(0.36, 0.3, 0.52), fog_start=35, fog_end=130,
            sun=(0.95, 0.88, 1.0), sun_rotation=(45, 35, 0), abyss=(0.3, 0.12, 0.42), ball=(0.95, 0.6, 0.2))

STONE = [(0.46, 0.42, 0.55), (0.52, 0.48, 0.6), (0.4, 0.37, 0.5)]
ROCK = (0.3, 0.26, 0.34)
CRYSTAL = [(0.45, 0.9, 1.0), (0.75, 0.55, 1.0), (1.0, 0.6, 0.85)]
# Scenery stands at least this far beside the centre line, clear of the widest way.
CLEAR = 6.5


def column(c, rng, side, back):
    """A ruined column on a floating rock beside the way, its top broken off."""
    base = c.ahead(-back, side=side * (CLEAR + rng.uniform(0.0, 3.0)), up=rng.uniform(-1.5, 0.5))
    height = rng.uniform(1.0, 3.5)
    colour = list(rng.choice(STONE))
    rock = {"name": "Rock", "position": [0, -0.9, 0], "scale": r3([rng.uniform(2.2, 3.2), 1.8, rng.uniform(2.2, 3.2)]),
            "rotation": r3([rng.uniform(-8, 8), rng.uniform(0, 90), rng.uniform(-8, 8)]),
            "components": [{"type": "MeshRenderer", "mesh": "box", "color": list(ROCK)}]}
    shaft = {"name": "Shaft", "position": r3([0, height / 2, 0]), "scale": r3([1.1, height / 2, 1.1]),
             "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": colour}]}
    capital = {"name": "Capital", "position": r3([0, height + 0.15, 0]), "scale": [1.5, 0.3, 1.5],
               "rotation": r3([rng.uniform(-15, 15), rng.uniform(0, 90), rng.uniform(-15, 15)]),
               "components": [{"type": "MeshRenderer", "mesh": "box", "color": colour}]}
    c.add("Ruins", {"name": c.name("Column"), "position": r3(base), "children": [rock, shaft, capital]})


def crystal(c, rng, side, back):
    """A floating crystal, far out over the chasm, slowly turning."""
    spot = c.ahead(rng.uniform(-4.0, 4.0) - back, side=side * rng.uniform(12.0, 26.0), up=rng.uniform(-3.0, 7.0))
    size = rng.uniform(0.8, 2.2)
    c.add("Ruins", {"name": c.name("Crystal"), "position": r3(spot), "rotation": [45, rng.uniform(0, 90), 35],
                    "scale": r3([size, size * 1.6, size]),
                    "components": [{"type": "MeshRenderer", "mesh": "box", "color": list(rng.choice(CRYSTAL))},
                                   {"type": "Rotacka2norigid", "RotationSpeedY": rng.uniform(10, 25)}]})


def spire(c, rng, side, back):
    """A far tower of the old city ahead, most of it lost in the fog."""
    spot = c.ahead(rng.uniform(10.0, 40.0) - back, side=side * rng.uniform(40.0, 70.0))
    height = rng.uniform(14.0, 34.0)
    width = rng.uniform(2.5, 4.0)
    c.add("Ruins", {"name": c.name("Spire"), "tag": "CourseTiles",
                    "position": r3([spot[0], spot[1] + height / 2 - 8.0, spot[2]]), "scale": r3([width, height + 16.0, width]),
                    "components": [{"type": "MeshRenderer", "mesh": "box", "color": list(rng.choice(STONE))}]})


def scenery(c, rng, back=0.0):
    """Ruins on both sides of the way, `back` behind the cursor."""
    for side in (-1, 1):
        if rng.random() < 0.5:
            column(c, rng, side, back)
        if rng.random() < 0.6:
            crystal(c, rng, side, back)
        if rng.random() < 0.25:
            spire(c, rng, side, back)


def straight(c, rng, length, gems=0):
    """A straight with ruins along it, a group every 12 units."""
    c.forward(length, gems=gems)
    for i in range(max(1, int(length // 12))):
        scenery(c, rng, back=i * 12.0)


def finale(c, rng):
    """The shrine at the end: a ring of columns round the finish and a great crystal above it."""
    for side in (-1, 1):
        for back in (-3.0, 3.0):
            column(c, rng, side, back)
    c.add("Ruins", {"name": c.name("Crystal"), "position": r3(c.ahead(7.0, up=3.0)), "rotation": [45, 20, 35],
                    "scale": [2.6, 4.2, 2.6],
                    "components": [{"type": "MeshRenderer", "mesh": "box", "color": list(CRYSTAL[0])},
                                   {"type": "Rotacka2norigid", "RotationSpeedY": 20}]})


def _occupied(c):
    """The course's floor pieces and the sweeps of its platforms, as (x0, z0, x1, z1) in plan."""
    rects = []
    for floor in c.groups["Course"]:
        (x, _, z), (sx, _, sz) = floor["position"], floor["scale"]
        rects.append((x - sx / 2, z - sz / 2, x + sx / 2, z + sz / 2))
    half = portal.PLATFORM_SIZE / 2
    for platform in c.groups["Platforms"]:
        route = next(p["waypoints"] for p in platform["components"] if p["type"] == "PlatformMover4")
        for a, b in zip(route, route[1:]):
            rects.append((min(a[0], b[0]) - half, min(a[2], b[2]) - half, max(a[0], b[0]) + half, max(a[2], b[2]) + half))
    return rects


def _distance(rect, x, z):
    dx = max(rect[0] - x, 0.0, x - rect[2])
    dz = max(rect[1] - z, 0.0, z - rect[3])
    return (dx * dx + dz * dz) ** 0.5


def clear_the_way(c):
    """Drops scenery that another stretch of the course or a platform runs into: every piece keeps
    a margin of half its own size (a column with its rock counts as 3 wide) plus 3 units from
    every floor and platform sweep, the far towers 25."""
    rects = _occupied(c)
    kept = []
    for obj in c.groups["Ruins"]:
        (x, _, z), scale = obj["position"], obj.get("scale", [1.0, 1.0, 1.0])
        margin = max(abs(scale[0]), abs(scale[2]), 3.0) / 2 + (25.0 if obj["name"].startswith("Spire") else 3.0)
        if all(_distance(r, x, z) >= margin for r in rects):
            kept.append(obj)
    c.groups["Ruins"] = kept


def first_stretch(c, rng):
    """Start, the green crate and the first teleport, up to the first board."""
    c.point(radius=1.0)
    straight(c, rng, 24, gems=2)
    c.checkpoint(keep_in_insane=True)
    straight(c, rng, 12)
    c.crate("zelena")
    straight(c, rng, 12)
    portal.ghost(c)
    straight(c, rng, 12)
    portal.teleport_jump(c, gap=10, rise=2.0)
    straight(c, rng, 12, gems=1)
    c.turn("+x")
    straight(c, rng, 24, gems=2)
    c.turn("z")
    straight(c, rng, 12)
    c.board_and_gate(["zelena"])


def second_stretch(c, rng):
    """The first raft, a climb, and the blue and yellow crates for the second board."""
    straight(c, rng, 24)
    c.checkpoint()
    straight(c, rng, 12, gems=1)
    portal.waypoint_platform(c, [("z", 9.0), ("-x", 9.0)], landing=10.0)
    scenery(c, rng)
    straight(c, rng, 12)
    c.crate("modra")
    straight(c, rng, 12)
    c.turn("z")
    straight(c, rng, 24)
    c.checkpoint()
    c.ramp(16, 1.5)
    straight(c, rng, 12, gems=1)
    c.crate("zluta")
    straight(c, rng, 12)
    c.board_and_gate(["modra", "zluta"])


def third_stretch(c, rng):
    light_change(c, (0.3, 0.26, 0.42), (0.22, 0.16, 0.36))
    """The second teleport and the three-legged raft; red and green again for the third board."""
    straight(c, rng, 24, gems=1)
    c.checkpoint()
    c.turn("+x")
    straight(c, rng, 24)
    portal.ghost(c)
    straight(c, rng, 12)
    portal.teleport_jump(c, gap=12, rise=2.0)
    straight(c, rng, 24, gems=2)
    c.turn("z")
    straight(c, rng, 24)
    c.checkpoint()
    straight(c, rng, 12)
    portal.waypoint_platform(c, [("z", 8.0), ("+x", 8.0), ("z", 7.0)], landing=10.0)
    scenery(c, rng)
    straight(c, rng, 24)
    c.crate("cervena")
    c.turn("-x")
    straight(c, rng, 36, gems=2)
    c.checkpoint()
    c.turn("z")
    straight(c, rng, 12)
    c.crate("zelena")
    straight(c, rng, 12)
    c.board_and_gate(["cervena", "zelena"])


def fourth_stretch(c, rng):
    """The last raft and teleport, purple and azure for the fourth board."""
    straight(c, rng, 24, gems=1)
    c.checkpoint()
    straight(c, rng, 12)
    portal.waypoint_platform(c, [("z", 7.0), ("-x", 10.0)], landing=10.0)
    scenery(c, rng)
    straight(c, rng, 24)
    c.crate("fialova")
    straight(c, rng, 12)
    c.turn("z")
    c.checkpoint()
    straight(c, rng, 24, gems=1)
    portal.ghost(c)
    straight(c, rng, 12)
    portal.teleport_jump(c, gap=10, rise=1.5)
    straight(c, rng, 24)
    c.crate("azurova")
    straight(c, rng, 12)
    c.board_and_gate(["fialova", "azurova"])


def home_stretch(c, rng):
    """A last climb and two bends to the finish."""
    straight(c, rng, 24, gems=1)
    c.checkpoint()
    c.ramp(16, 1.5)
    straight(c, rng, 24)
    c.turn("-x")
    straight(c, rng, 24)
    c.turn("z")
    straight(c, rng, 24)
    c.checkpoint()
    c.turn("+x")
    straight(c, rng, 24)
    c.turn("z")
    straight(c, rng, 24)
    c.finish()
    finale(c, rng)


def build():
    rng = random.Random(3)
    c = Course(3, LOOK, width=4.5)
    for stretch in (first_stretch, second_stretch, third_stretch, fourth_stretch, home_stretch):
        stretch(c, rng)
    clear_the_way(c)
    return c
