"""Layout 7, "Night Circuit": a zigzag through the dark between lit pylons, all eight colours
asked for in threes, and the mechanics of the earlier courses mixed together."""
import random

from course import Look
from pieces_scenery import Clearance, Piece, blob, box, cylinder, scatter, wayside
from pieces_monsters import GrandCourse, companion, monster_ground
from pieces_spin import crosswind, ghost, light_change, sweeper, updraft, view_distance
import pieces_portal as portal
from pieces_motion import booster_zone, climb, shuttle

LOOK = Look(floor_a=(0.3, 0.34, 0.5), floor_b=(0.24, 0.28, 0.42), kerb=(0.6, 0.9, 1.0),
            ambient=(0.22, 0.24, 0.35), fog=(0.08, 0.1, 0.2), fog_start=25, fog_end=100,
            sun=(0.6, 0.7, 1.0), sun_rotation=(60, 20, 0), abyss=(0.05, 0.08, 0.2), pillar=(0.3, 0.32, 0.45),
            ball=(1.0, 0.8, 0.2), far_clip=110)


def build():
    c = GrandCourse(7, LOOK, width=4.0)
    c.point(radius=1.0)
    c.forward(24, gems=2)
    c.crate("cervena")
    c.forward(4)
    sweeper(c)
    c.turn("-x")
    c.forward(24, gems=1)
    c.crate("modra")
    c.forward(12)
    c.turn("z")
    c.forward(24)
    c.crate("zelena")
    c.forward(12)
    c.board_and_gate(["cervena", "modra", "zelena"])
    c.forward(12, gems=1)
    shuttle(c, 12)
    c.forward(12, gems=1)
    c.checkpoint(keep_in_insane=True)
    c.forward(12)
    portal.waypoint_platform(c, [("z", 9.0), ("+x", 9.0)], landing=10.0)
    c.forward(36, gems=2)
    c.crate("bila")
    c.forward(4)
    c.turn("z")
    crosswind(c, 30, {"easy": 0.8, "normal": 1.1, "hard": 1.3, "insane": 1.5}, gems=1)
    light_change(c, (0.16, 0.18, 0.3), (0.04, 0.05, 0.14))
    view_distance(c, 90)
    c.forward(8)
    ghost(c)
    climb(c, 20, 2.0)
    c.forward(12)
    c.crate("fialova")
    c.forward(12, gems=1)
    c.turn("-x")
    c.forward(24)
    c.checkpoint()
    c.forward(12)
    c.crate("oranzova")
    c.turn("z")
    c.forward(12)
    c.board_and_gate(["bila", "fialova", "oranzova"])
    c.forward(12, gems=1)
    monster_ground(c, 32, 12, monsters=[("goblin", 12, -3.0), ("brute", 24, 2.0)], insane=[("goblin", 28, 3.0)], gems=1)
    c.forward(8)
    c.turn("+x")
    c.forward(24, gems=1)
    c.checkpoint()
    c.forward(12)
    portal.ghost(c)
    c.forward(12)
    portal.teleport_jump(c, gap=12, rise=2.0)
    c.forward(12)
    c.crate("zluta")
    c.forward(4)
    c.turn("z")
    c.forward(8)
    updraft(c, rise=3.0)
    c.forward(8)
    c.ramp(20, -2.0)
    c.forward(24)
    c.crate("azurova")
    c.forward(12, gems=1)
    c.turn("-x")
    c.forward(24)
    c.turn("z")
    c.forward(12)
    c.board_and_gate(["zluta", "azurova"])
    c.forward(12, gems=1)
    booster_zone(c, 6, 6.0, runout=40, gems=2)
    c.checkpoint()
    c.turn("+x")
    c.forward(24, gems=1)
    c.turn("z")
    c.forward(36, gems=2)
    c.finish()
    companion(c, "Monsters/Monster01")
    scenery(c)
    return c


CONCRETE = [(0.12, 0.13, 0.2), (0.16, 0.17, 0.26), (0.1, 0.11, 0.17)]
NEON = [(0.2, 0.95, 1.0), (1.0, 0.3, 0.85), (1.0, 0.75, 0.25), (0.5, 0.45, 1.0)]
BEACON = (1.0, 0.2, 0.2)
STEEL = (0.22, 0.24, 0.32)


def scenery(c):
    """A city of dark towers banded with neon standing out of the haze round the circuit, red
    beacons on their masts, and street lamps in two colours beside the way."""
    rng = random.Random(7)
    clear = Clearance(c)
    ground = c.low - 14.0
    wayside(c, clear, street_lamp, 18.0, 2.0)
    scatter(c, clear, rng, 18, lambda r, y: tower(r, y, ground), 9.0, 34.0)


def street_lamp(i):
    """A lamp post from the haze beside the way, its head over the way glowing cyan or magenta
    in turn."""
    colour = NEON[i % 2]
    parts = [cylinder("Post", [0, -30.0, 0], 32.6, 0.2, STEEL),
             box("Arm", [-0.35, 2.6, 0], [0.8, 0.1, 0.14], STEEL),
             blob("Head", [-0.7, 2.5, 0], [0.38, 0.26, 0.38], colour, unlit=True)]
    return Piece("StreetLamp", parts, 0.5, 30.0, 2.8)


def tower(rng, y, ground):
    """A block of the night city from the ground far below to about the way's height or higher,
    with neon bands round its upper floors and a mast with a red beacon on its roof."""
    width, depth = rng.uniform(3.0, 6.0), rng.uniform(3.0, 6.0)
    height = y + rng.uniform(-3.0, 12.0) - ground
    parts = [box("Block", [0, height / 2, 0], [width, height, depth], rng.choice(CONCRETE))]
    colour = rng.choice(NEON)
    for i in range(rng.randint(2, 4)):
        level = height - 1.2 - i * rng.uniform(1.6, 2.4)
        parts.append(box("Band%d" % (i + 1), [0, level, 0], [width + 0.08, 0.22, depth + 0.08], colour, unlit=True))
    mast = rng.uniform(1.5, 3.5)
    parts.append(cylinder("Mast", [0, height, 0], mast, 0.15, STEEL))
    parts.append(blob("Beacon", [0, height + mast + 0.15, 0], [0.35, 0.35, 0.35], BEACON, unlit=True))
    return Piece("Tower", parts, max(width, depth) * 0.71, 0.0, height + mast + 0.4, lift=ground - y)
