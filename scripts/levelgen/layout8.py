"""Layout 8, "Storm Summit": the last course climbs in long slopes to a summit under a violet
storm sky; every colour, every board asks for more, and everything the game has on the way."""
import math
import random

from course import Look
from pieces_scenery import Clearance, Piece, blob, box, cylinder, scatter, wayside
from pieces_monsters import GrandCourse, companion, monster_ground
from pieces_spin import ghost, light_change, sweeper, updraft, view_distance
import pieces_portal as portal
from pieces_motion import climb, flat_booster_climb, shuttle

LOOK = Look(floor_a=(0.55, 0.52, 0.6), floor_b=(0.47, 0.45, 0.53), kerb=(0.9, 0.85, 1.0),
            ambient=(0.34, 0.3, 0.42), fog=(0.42, 0.36, 0.55), fog_start=30, fog_end=120,
            sun=(0.85, 0.8, 1.0), sun_rotation=(45, -50, 0), abyss=(0.18, 0.12, 0.28), pillar=(0.42, 0.4, 0.48),
            ball=(0.95, 0.95, 0.95))


def build():
    c = GrandCourse(8, LOOK, width=4.0)
    c.point(radius=1.0)
    c.forward(24, gems=2)
    c.crate("azurova")
    c.forward(12)
    c.crate("fialova")
    c.forward(12)
    c.board_and_gate(["azurova", "fialova"])
    c.forward(6)
    flat_booster_climb(c, 20, 3.5, 3.2)
    c.forward(12, gems=1)
    c.checkpoint(keep_in_insane=True)
    c.turn("+x")
    c.forward(24)
    c.crate("zelena")
    c.forward(12, gems=1)
    c.turn("z")
    climb(c, 20, 2.5)
    c.forward(12)
    c.crate("cervena")
    c.forward(12)
    c.crate("zluta")
    c.forward(12)
    c.forward(4)
    sweeper(c)
    c.board_and_gate(["zelena", "cervena", "zluta"])
    c.forward(24, gems=2)
    c.checkpoint()
    c.forward(12)
    portal.ghost(c)
    c.forward(12)
    portal.teleport_jump(c, gap=12, rise=2.0)
    c.forward(12)
    c.turn("-x")
    c.forward(36, gems=2)
    c.crate("modra")
    c.turn("z")
    climb(c, 20, 2.5)
    c.forward(12, gems=1)
    c.crate("bila")
    c.forward(12)
    light_change(c, (0.24, 0.2, 0.32), (0.28, 0.22, 0.4))
    view_distance(c, 100)
    c.forward(8)
    ghost(c)
    c.checkpoint()
    c.forward(8)
    monster_ground(c, 36, 12, monsters=[("brute", 14, 2.0), ("goblin", 28, -3.0)],
                   insane=[("goblin", 20, 3.0), ("brute", 32, -2.0)], gems=1)
    c.forward(8)
    c.turn("+x")
    c.forward(24)
    c.crate("oranzova")
    c.forward(12, gems=1)
    c.turn("z")
    c.forward(12)
    c.forward(4)
    updraft(c, rise=3.0)
    c.forward(8)
    c.board_and_gate(["modra", "bila", "oranzova"])
    c.forward(24, gems=2)
    c.crate("zelena")
    c.forward(12)
    c.crate("cervena")
    c.forward(12)
    c.board_and_gate(["zelena", "cervena"])
    c.forward(12, gems=1)
    shuttle(c, 14, rise=2.0)
    c.forward(12, gems=1)
    c.checkpoint()
    c.forward(12)
    portal.waypoint_platform(c, [("z", 9.0), ("-x", 9.0), ("z", 7.0)], landing=10.0)
    c.forward(12, gems=1)
    climb(c, 20, 2.5)
    c.forward(24, gems=2)
    c.finish()
    companion(c, "Monsters/Monster01")
    scenery(c)
    return c


CRAG = [(0.3, 0.27, 0.36), (0.36, 0.32, 0.42), (0.26, 0.23, 0.32)]
SNOW = (0.9, 0.88, 0.96)
STORM = [(0.3, 0.24, 0.4), (0.36, 0.3, 0.46), (0.26, 0.2, 0.34)]
BOLT = (0.9, 0.82, 1.0)
IRON = (0.2, 0.18, 0.24)


def scenery(c):
    """Jagged snow-capped crags rising out of the storm round the climb, dark storm clouds above
    the way with lightning frozen under some of them, and lightning rods beside the way."""
    rng = random.Random(8)
    clear = Clearance(c)
    ground = c.low - 14.0
    wayside(c, clear, lightning_rod, 20.0, 2.0)
    scatter(c, clear, rng, 20, lambda r, y: crag(r, y, ground), 8.0, 32.0)
    scatter(c, clear, rng, 14, storm_cloud, 16.0, 40.0)


def lightning_rod(i):
    """A tall iron rod from the haze beside the way, its tip glowing."""
    parts = [cylinder("Rod", [0, -30.0, 0], 34.0, 0.18, IRON),
             box("Fin", [0, 3.3, 0], [0.5, 0.08, 0.08], IRON),
             blob("Tip", [0, 4.1, 0], [0.3, 0.3, 0.3], BOLT, unlit=True)]
    return Piece("Rod", parts, 0.5, 30.0, 4.3)


def crag(rng, y, ground):
    """A crag of two or three leaning rock blades from the ground to about the way's height,
    the tallest capped with snow."""
    height = y + rng.uniform(-4.0, 8.0) - ground
    parts = []
    for i in range(rng.randint(2, 3)):
        tall = height * (1.0 - 0.22 * i)
        width, depth = rng.uniform(2.0, 4.0), rng.uniform(1.6, 3.0)
        lean = rng.uniform(-6.0, 6.0)
        ox, oz = (i - 1) * 1.4, rng.uniform(-0.8, 0.8)
        turn = rng.uniform(0, 90)
        parts.append(box("Blade%d" % (i + 1), [ox, tall / 2, oz], [width, tall, depth], rng.choice(CRAG),
                         rotation=[lean, turn, lean * 0.5]))
        if i == 0:
            parts.append(box("Snow", [ox, tall - 0.4, oz], [width * 1.05, 1.0, depth * 1.05], SNOW,
                             rotation=[lean, turn, lean * 0.5]))
    return Piece("Crag", parts, 4.2 + height * math.sin(math.radians(6.0)), 0.0, height + 0.2, lift=ground - y)


def storm_cloud(rng, y):
    """A heavy storm cloud high beside the way; under some a bolt of lightning, zigzagging down."""
    parts = []
    for i in range(4):
        size = rng.uniform(4.0, 7.0)
        parts.append(blob("Puff%d" % (i + 1), [(i - 1.5) * size * 0.5, rng.uniform(-0.5, 0.8), rng.uniform(-1.5, 1.5)],
                          [size, size * 0.45, size * 0.8], rng.choice(STORM)))
    below = 2.0
    if rng.random() < 0.5:
        x, top = 0.0, -0.8
        for i in range(4):
            step = rng.uniform(2.5, 3.5)
            dx = rng.choice((-1, 1)) * rng.uniform(0.6, 1.2)
            angle = math.degrees(math.atan2(dx, step))
            parts.append(box("Bolt%d" % (i + 1), [x + dx / 2, top - step / 2, 0], [0.18, math.hypot(dx, step), 0.18], BOLT,
                             rotation=[0, 0, angle], unlit=True))
            x, top = x + dx, top - step
        below = -top
    return Piece("Storm", parts, 9.0, below, 3.0, lift=rng.uniform(3.0, 9.0))
