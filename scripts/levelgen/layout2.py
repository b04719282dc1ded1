"""Layout 2, "Ember Canyon": boosters and shuttle platforms over a canyon at sunset. Booster zones
fling the ball down long straights, flat boosters carry it up climbs, and shuttles ferry it over
gaps in the floor, one of them up to a higher shelf. Crates of three colours open three gates."""
import random

from course import Course, Look, r3
from pieces_motion import booster_zone, climb, flat_booster_climb, shuttle
from pieces_spin import light_change

LOOK = Look(floor_a=(0.76, 0.5, 0.34), floor_b=(0.84, 0.6, 0.41), kerb=(0.96, 0.9, 0.78),
            ambient=(0.56, 0.42, 0.4), fog=(0.92, 0.6, 0.44), fog_start=45, fog_end=150,
            sun=(1.0, 0.78, 0.55), sun_rotation=(24, 60, 0), abyss=(0.6, 0.26, 0.17), ball=(0.2, 0.5, 0.95),
            pillar=(0.5, 0.27, 0.2))

ROCK = [(0.62, 0.33, 0.24), (0.7, 0.4, 0.28), (0.55, 0.28, 0.22), (0.78, 0.5, 0.34)]
MESA_TOP = (0.86, 0.66, 0.45)
LANTERN = (1.0, 0.72, 0.35)


def build():
    c = Course(2, LOOK, width=4.0)
    c.point(radius=1.0)
    c.forward(24, gems=2)
    c.checkpoint(keep_in_insane=True)
    c.forward(12)
    c.crate("zelena")
    c.forward(12, gems=1)
    booster_zone(c, 6, 6.0, runout=40, gems=2)
    c.turn("+x")
    c.forward(24, gems=1)
    c.turn("z")
    c.forward(12)
    c.board_and_gate(["zelena"])
    c.forward(24)
    c.checkpoint()
    climb(c, 16, 2.0)
    c.forward(12, gems=1)
    shuttle(c, 12)
    c.forward(12)
    c.crate("modra")
    c.forward(12, gems=1)
    c.turn("-x")
    c.forward(24, gems=1)
    c.turn("z")
    c.forward(12)
    c.checkpoint()
    flat_booster_climb(c, 20, 3.5, 3.2)
    c.forward(16, gems=1)
    shuttle(c, 14, rise=2.0)
    c.forward(12)
    c.crate("zelena")
    c.forward(12)
    c.turn("+x")
    c.forward(24, gems=1)
    c.turn("z")
    c.forward(12)
    c.board_and_gate(["modra", "zelena"])
    c.forward(24)
    c.checkpoint()
    shuttle(c, 12)
    shuttle(c, 12)
    c.forward(24, gems=1)
    booster_zone(c, 6, 6.0, runout=40, gems=2)
    c.ramp(16, -2.0)
    c.forward(24)
    c.checkpoint()
    c.turn("-x")
    c.forward(24, gems=1)
    shuttle(c, 12)
    c.forward(12)
    c.crate("cervena")
    c.forward(12)
    c.turn("z")
    c.forward(24)
    c.checkpoint()
    light_change(c, (0.46, 0.3, 0.34), (0.7, 0.38, 0.36))
    shuttle(c, 16)
    c.forward(12, gems=1)
    c.crate("modra")
    c.forward(12)
    c.board_and_gate(["cervena", "modra"])
    c.forward(24, gems=1)
    c.checkpoint()
    flat_booster_climb(c, 20, 3.5, 3.2)
    c.forward(16)
    c.crate("zelena")
    c.forward(12)
    c.turn("+x")
    c.forward(24, gems=1)
    shuttle(c, 12)
    c.forward(12)
    c.turn("z")
    c.forward(24)
    c.checkpoint()
    booster_zone(c, 6, 6.0, runout=40)
    c.turn("-x")
    c.forward(24)
    c.crate("cervena")
    c.forward(12)
    c.turn("z")
    c.forward(12)
    c.board_and_gate(["zelena", "cervena"])
    c.forward(36, gems=2)
    c.finish()
    scenery(c)
    return c


def _floor_spans(c):
    """Every floor piece and platform run as (x, z, half width in x, half width in z, top)."""
    spans = []
    for obj in c.groups["Course"] + c.groups.get("Platforms", []):
        (px, py, pz), (sx, _, sz) = obj["position"], obj["scale"]
        spans.append((px, pz, sx / 2, sz / 2, py))
        for comp in obj["components"]:
            if comp["type"] == "PlatformMover3":
                tx, ty, tz = comp["targetPos"]
                spans.append((tx, tz, sx / 2, sz / 2, ty))
    return spans


def _clear_of_course(c, x, z, margin):
    """Whether a point stands `margin` away from every floor piece and platform run."""
    return all(abs(x - px) >= hx + margin or abs(z - pz) >= hz + margin for px, pz, hx, hz, _ in _floor_spans(c))


def _under_camera(c, x, z):
    """Whether a point lies where the camera, behind the ball and above it, looks across it."""
    return any(abs(x - px) < hx + 5 and pz - hz - 13 < z < pz + hz for px, pz, hx, hz, _ in _floor_spans(c))


def scenery(c):
    """Rock spires rising out of the haze beside the way (low ones where the camera looks over
    them), flat-topped mesas further out, and lanterns on posts along the course."""
    rng = random.Random(2)
    x0, z0, x1, z1 = c.bounds
    low = c.low
    spires = 0
    for _ in range(600):
        if spires >= 80:
            break
        x, z = rng.uniform(x0 - 16, x1 + 16), rng.uniform(z0 - 4, z1 + 24)
        if not _clear_of_course(c, x, z, 3.0):
            continue
        near = not _clear_of_course(c, x, z, 10.0)
        width = rng.uniform(1.6, 3.4) if near else rng.uniform(4.0, 9.0)
        if _under_camera(c, x, z):
            top = low - rng.uniform(1.5, 6.0)
        elif near:
            top = c.start[1] + rng.uniform(-2.0, 5.0)
        else:
            top = c.start[1] + rng.uniform(-7.0, 3.0)
        height = top - (low - 30.0)
        colour = ROCK[rng.randrange(len(ROCK))]
        turn = [0, round(rng.uniform(0, 90), 1), 0]
        depth = width * rng.uniform(0.7, 1.3)
        # Scenery goes straight into its group: it must not widen the deadly ground or deepen it.
        scenery = c.groups.setdefault("Scenery", [])
        scenery.append({"name": c.name("Spire"), "tag": "CourseTiles", "position": r3([x, top - height / 2, z]),
                        "rotation": turn, "scale": r3([width, height, depth]),
                        "components": [{"type": "MeshRenderer", "mesh": "box", "color": list(colour)}]})
        scenery.append({"name": c.name("SpireTop"), "tag": "CourseTiles", "position": r3([x, top + 0.15, z]),
                        "rotation": turn, "scale": r3([width * 1.12, 0.3, depth * 1.12]),
                        "components": [{"type": "MeshRenderer", "mesh": "box", "color": list(MESA_TOP)}]})
        spires += 1
    lanterns(c)


def lanterns(c):
    """A lantern on a tall post out of the haze beside every checkpoint box and gate."""
    spots = [(obj["position"], 0.75) for obj in c.groups["Checkpoints"]] + [(obj["position"], 1.0) for obj in c.groups["Gates"]]
    for i, ((x, y, z), lift) in enumerate(spots):
        floor = y - lift
        offset = (c.width * 0.7 + 0.9) * (1 if i % 2 == 0 else -1)
        px, pz = (x + offset, z) if _clear_of_course(c, x + offset, z, 0.3) else (x, z + offset)
        height = floor + 1.6 - (c.low - 30.0)
        c.groups.setdefault("Scenery", []).append({"name": c.name("Lantern"), "position": r3([px, floor + 1.6, pz]), "children": [
            {"name": "Post", "tag": "CourseTiles", "position": r3([0, -height / 2, 0]), "scale": r3([0.3, height, 0.3]),
             "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0.3, 0.2, 0.18]}]},
            {"name": "Glow", "tag": "CourseTiles", "position": [0, 0.25, 0], "scale": [0.55, 0.55, 0.55],
             "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": list(LANTERN)}]}]})
