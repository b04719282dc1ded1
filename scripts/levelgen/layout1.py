"""Layout 1, "Meadow Steps": the first course. Crates, one colour at a time, and the boards and
gates that want them; gentle turns and two easy slopes."""
import math
import random

from course import Course, Look
from pieces_motion import climb
from pieces_scenery import Clearance, Piece, blob, cylinder, part, scatter
from pieces_spin import light_change

LOOK = Look(floor_a=(0.45, 0.62, 0.38), floor_b=(0.52, 0.7, 0.42), kerb=(0.85, 0.85, 0.8),
            ambient=(0.42, 0.45, 0.5), fog=(0.62, 0.78, 0.92), fog_start=40, fog_end=140,
            sun=(1.0, 0.96, 0.85), sun_rotation=(50, -30, 0), abyss=(0.2, 0.3, 0.45))


def build():
    c = Course(1, LOOK, width=4.5)
    c.point(radius=1.0)
    c.forward(24, gems=2)
    c.checkpoint(keep_in_insane=True)
    c.forward(12)
    c.crate("zelena")
    c.forward(16, gems=1)
    c.turn("+x")
    c.forward(24, gems=2)
    c.turn("z")
    c.forward(12)
    c.board_and_gate(["zelena"])
    c.forward(24)
    c.checkpoint()
    climb(c, 16, 2.0)
    c.forward(12, gems=1)
    c.turn("-x")
    c.forward(36, gems=2)
    c.crate("modra")
    c.forward(12)
    c.turn("z")
    c.forward(24)
    c.checkpoint()
    c.forward(24, gems=1)
    c.turn("+x")
    c.forward(24)
    c.crate("zluta")
    c.forward(12, gems=1)
    c.turn("z")
    c.forward(12)
    c.board_and_gate(["modra", "zluta"])
    c.forward(36, gems=2)
    c.checkpoint()
    c.turn("+x")
    c.forward(36)
    c.crate("modra")
    c.forward(12)
    c.turn("z")
    climb(c, 16, 1.5)
    c.forward(24, gems=1)
    c.checkpoint()
    c.turn("-x")
    c.forward(36, gems=1)
    c.turn("z")
    c.forward(24)
    c.ramp(16, -2.0)
    c.forward(24)
    c.turn("-x")
    c.forward(24, gems=1)
    c.turn("z")
    c.forward(36, gems=2)
    c.checkpoint()
    c.turn("+x")
    c.forward(36)
    c.crate("cervena")
    c.forward(12, gems=1)
    c.turn("z")
    c.forward(24)
    c.crate("zelena")
    c.forward(12)
    c.board_and_gate(["cervena", "zelena"])
    c.forward(36, gems=2)
    c.checkpoint()
    c.turn("-x")
    c.forward(24)
    c.turn("z")
    light_change(c, (0.5, 0.42, 0.38), (0.95, 0.74, 0.58))
    c.forward(48, gems=3)
    c.checkpoint()
    c.turn("+x")
    c.forward(24, gems=1)
    c.turn("z")
    c.forward(36, gems=2)
    c.finish()
    scenery(c)
    return c


GRASS = [(0.42, 0.66, 0.3), (0.5, 0.72, 0.34), (0.46, 0.7, 0.28)]
EARTH, ROOT = (0.5, 0.36, 0.24), (0.42, 0.38, 0.34)
LEAF = [(0.26, 0.55, 0.22), (0.33, 0.62, 0.25), (0.42, 0.66, 0.27)]
BARK = (0.45, 0.3, 0.18)
PETALS = [(1.0, 0.88, 0.3), (1.0, 0.55, 0.7), (0.97, 0.97, 0.95), (0.72, 0.58, 1.0)]
CLOUD = (0.97, 0.98, 1.0)
MILL, SAIL = (0.93, 0.9, 0.82), (0.95, 0.93, 0.88)


def scenery(c):
    """Meadow islands with trees and flowers floating beside the way, windmills on the larger
    ones, and clouds drifting below and around the course."""
    rng = random.Random(1)
    clear = Clearance(c)
    scatter(c, clear, rng, 3, windmill, 16.0, 30.0, turn=False)
    scatter(c, clear, rng, 22, island, 6.0, 24.0)
    scatter(c, clear, rng, 14, cloud, 10.0, 40.0)


def _sod(rng, diameter):
    """The floating clod an island stands on: grass on top, earth and rock tapering below."""
    return [cylinder("Grass", [0, -0.3, 0], 0.3, diameter, rng.choice(GRASS)),
            cylinder("Clod", [0, -1.3, 0], 1.0, diameter * 0.8, EARTH),
            cylinder("Root", [0, -2.5, 0], 1.2, diameter * 0.45, ROOT)]


def island(rng, y):
    """A meadow island with a tree or two and a few flowers, a little below or above the way."""
    diameter = rng.uniform(4.0, 7.5)
    parts = _sod(rng, diameter)
    top = 0.5
    for i in range(rng.randint(1, 2 if diameter < 5.5 else 3)):
        angle = rng.uniform(0, 2 * math.pi)
        reach = diameter * 0.25 * (i > 0)
        ox, oz = math.cos(angle) * reach, math.sin(angle) * reach
        height = rng.uniform(1.4, 2.4)
        crown = rng.uniform(2.2, 3.2)
        parts.append(cylinder("Trunk%d" % (i + 1), [ox, 0, oz], height, 0.5, BARK))
        parts.append(blob("Crown%d" % (i + 1), [ox, height + crown * 0.3, oz], [crown, crown * 0.85, crown], rng.choice(LEAF)))
        top = max(top, height + crown * 0.75)
    for i in range(2):
        angle = rng.uniform(0, 2 * math.pi)
        parts.append(blob("Flower%d" % (i + 1), [math.cos(angle) * diameter * 0.38, 0.1, math.sin(angle) * diameter * 0.38],
                          [0.45, 0.3, 0.45], rng.choice(PETALS)))
    return Piece("Island", parts, diameter / 2 + 0.6, 3.7, top, lift=rng.uniform(-6.0, 2.0))


def windmill(rng, y):
    """A windmill on a large island, its sails facing the camera and turning (they carry no
    batch tag: the batch is static)."""
    diameter = rng.uniform(6.0, 7.5)
    height = rng.uniform(5.0, 6.5)
    sails = [{"name": "Sail%d" % (i + 1), "rotation": [0, 0, 90 * i + 45],
              "children": [part("Cloth", [0, 1.9, 0], [0.8, 3.2, 0.06], "box", SAIL, static=False)]} for i in range(4)]
    hub = part("Hub", [0, 0, 0], [0.55, 0.55, 0.55], "sphere", (0.4, 0.3, 0.22), static=False)
    rotor = {"name": "Rotor", "position": [0, height - 0.4, -1.3],
             "components": [{"type": "Rotacka2norigid", "RotationSpeedZ": 35}], "children": [hub] + sails}
    parts = _sod(rng, diameter) + [
        cylinder("Tower", [0, 0, 0], height, 2.0, MILL),
        part("Cap", [0, height + 0.3, 0], [2.4, 1.2, 2.4], "sphere", (0.6, 0.32, 0.26)),
        rotor]
    return Piece("Windmill", parts, diameter / 2, 3.7, height + 4.0, lift=rng.uniform(-4.0, 0.0))


def cloud(rng, y):
    """A cloud of a few flattened puffs, far below the way or high off to the side."""
    parts = []
    width = 0.0
    for i in range(rng.randint(3, 4)):
        size = rng.uniform(2.5, 4.5)
        offset = (i - 1.5) * size * 0.55
        parts.append(blob("Puff%d" % (i + 1), [offset, rng.uniform(0.0, 0.6), rng.uniform(-0.8, 0.8)],
                          [size, size * 0.5, size * 0.8], CLOUD))
        width = max(width, abs(offset) + size / 2)
    lift = rng.choice((rng.uniform(-16.0, -8.0), rng.uniform(6.0, 12.0)))
    return Piece("Cloud", parts, width, 1.5, 2.0, lift=lift)
