"""Layout 6, "Jade Lagoon": the first of the grand courses. All eight colours, four boards, and
the mechanics of the earlier courses one after another, high over a green lagoon."""
import math
import random

from course import Look
from pieces_scenery import Clearance, Piece, blob, box, cylinder, part, scatter
from pieces_monsters import GrandCourse, companion, monster_ground
from pieces_spin import ghost, light_change, sweeper, updraft, view_distance
import pieces_portal as portal
from pieces_motion import booster_zone, climb, flat_booster_climb, shuttle

LOOK = Look(floor_a=(0.36, 0.62, 0.6), floor_b=(0.3, 0.54, 0.55), kerb=(0.9, 0.96, 0.9),
            ambient=(0.36, 0.46, 0.48), fog=(0.6, 0.86, 0.84), fog_start=35, fog_end=130,
            sun=(1.0, 1.0, 0.92), sun_rotation=(45, 30, 0), abyss=(0.08, 0.36, 0.38), pillar=(0.42, 0.52, 0.5),
            ball=(0.95, 0.4, 0.6))


def build():
    c = GrandCourse(6, LOOK, width=4.0)
    c.point(radius=1.0)
    c.forward(24, gems=2)
    sweeper(c, gems=0)
    c.crate("zelena")
    c.forward(12)
    c.crate("oranzova")
    c.forward(12, gems=1)
    c.turn("+x")
    c.forward(24)
    c.turn("z")
    c.forward(12)
    c.board_and_gate(["zelena", "oranzova"])
    c.forward(24, gems=2)
    c.checkpoint(keep_in_insane=True)
    climb(c, 16, 2.5)
    c.forward(12)
    portal.ghost(c)
    c.forward(12, gems=1)
    portal.teleport_jump(c, gap=10, rise=1.5)
    c.forward(12)
    c.crate("bila")
    c.turn("-x")
    c.forward(36, gems=2)
    c.crate("azurova")
    c.forward(12)
    c.turn("z")
    c.forward(24)
    c.checkpoint()
    c.forward(12)
    c.board_and_gate(["bila", "azurova"])
    c.forward(12, gems=1)
    shuttle(c, 12)
    c.forward(12, gems=1)
    c.turn("+x")
    c.forward(24)
    c.crate("fialova")
    c.forward(8)
    monster_ground(c, 28, 11, monsters=[("goblin", 16, 2.5)], insane=[("goblin", 22, -3.0)], gems=1)
    c.turn("z")
    c.ramp(16, -2.5)
    c.forward(24)
    c.checkpoint()
    c.forward(12)
    portal.waypoint_platform(c, [("z", 9.0), ("-x", 9.0)], landing=10.0)
    c.forward(12, gems=1)
    c.turn("z")
    c.forward(12)
    c.crate("zluta")
    c.forward(12, gems=1)
    c.turn("-x")
    c.forward(24)
    c.turn("z")
    c.forward(12)
    c.forward(4)
    light_change(c, (0.3, 0.36, 0.45), (0.42, 0.6, 0.72))
    view_distance(c, 110)
    c.forward(8)
    ghost(c)
    c.forward(4)
    c.board_and_gate(["fialova", "zluta"])
    c.forward(12, gems=1)
    booster_zone(c, 6, 6.0, runout=40, gems=2)
    c.checkpoint()
    c.forward(4)
    updraft(c, rise=3.0)
    c.forward(8)
    c.crate("modra")
    c.forward(12)
    c.turn("+x")
    c.forward(24, gems=1)
    c.crate("cervena")
    c.forward(12)
    c.turn("z")
    c.forward(12)
    c.board_and_gate(["modra", "cervena"])
    c.forward(12, gems=1)
    flat_booster_climb(c, 20, 3.5, 3.2)
    c.forward(12, gems=1)
    shuttle(c, 14, rise=1.0)
    c.forward(12)
    c.checkpoint()
    c.forward(24, gems=1)
    c.finish()
    companion(c, "Monsters/Monster01")
    scenery(c)
    return c


JADE = [(0.24, 0.46, 0.4), (0.3, 0.52, 0.44), (0.2, 0.4, 0.36)]
SAND = (0.86, 0.8, 0.6)
PALM_BARK = (0.5, 0.38, 0.26)
FROND = [(0.2, 0.58, 0.3), (0.26, 0.64, 0.32)]
FALLS = (0.78, 0.96, 0.95)
LILY = [(0.22, 0.56, 0.3), (0.3, 0.62, 0.32)]
BLOSSOM = [(1.0, 0.6, 0.78), (1.0, 0.95, 0.85)]
CRYSTAL = (0.35, 1.0, 0.7)


def scenery(c):
    """Jade sea stacks rising out of the lagoon beside the way, palms on their sandy tops, some
    with a fall of water down one side or a glowing jade crystal, and lily pads far below."""
    rng = random.Random(6)
    clear = Clearance(c)
    # The lagoon is the top of the deadly ground, which lies 14 under the lowest part of the course.
    water = c.low - 13.0
    scatter(c, clear, rng, 14, lambda r, y: sea_stack(r, y, water), 7.0, 30.0)
    scatter(c, clear, rng, 28, lambda r, y: lily_pad(r, y, water), 3.0, 24.0)


def palm(rng, name, base):
    """A leaning palm: a trunk, a crown of drooping fronds and a few coconuts."""
    height = rng.uniform(2.6, 4.0)
    lean = rng.uniform(8.0, 20.0)
    tilt = math.radians(lean)
    top = [base[0] - math.sin(tilt) * height, base[1] + math.cos(tilt) * height, base[2]]
    mid = [(base[0] + top[0]) / 2, (base[1] + top[1]) / 2, base[2]]
    parts = [part(name + "Trunk", mid, [0.3, height / 2, 0.3], "cylinder", PALM_BARK, rotation=[0, 0, lean])]
    for i in range(5):
        yaw = 72 * i + rng.uniform(-12, 12)
        a = math.radians(yaw)
        centre = [top[0] + math.sin(a) * 1.1, top[1] - 0.3, top[2] + math.cos(a) * 1.1]
        parts.append(part(name + "Frond%d" % (i + 1), centre, [0.55, 0.06, 2.4], "box", rng.choice(FROND), rotation=[25, yaw, 0]))
    parts.append(blob(name + "Nuts", [top[0], top[1] - 0.25, top[2]], [0.5, 0.35, 0.5], (0.42, 0.3, 0.18)))
    return parts, top[1] - base[1] + 0.3


def sea_stack(rng, y, water):
    """A column of jade rock from the water to about the way's height, with a sandy top."""
    diameter = rng.uniform(3.0, 5.5)
    height = y + rng.uniform(-4.0, 1.0) - water
    parts = [cylinder("Rock", [0, 0, 0], height, diameter, rng.choice(JADE)),
             cylinder("Ledge", [0, height * 0.55, 0], 0.5, diameter * 1.12, rng.choice(JADE)),
             cylinder("Sand", [0, height, 0], 0.25, diameter * 1.05, SAND)]
    top = height + 0.25
    above = 0.5
    for i in range(1 if diameter < 4.2 else 2):
        angle = rng.uniform(0, 2 * math.pi)
        reach = diameter * 0.22 * i
        fronds, tall = palm(rng, "Palm%d" % (i + 1), [math.cos(angle) * reach, top, math.sin(angle) * reach])
        parts += fronds
        above = max(above, tall)
    if rng.random() < 0.35:
        # Water falls down the face towards the course's start, where the camera sees it.
        parts.append(box("Falls", [0, height / 2, -diameter / 2 - 0.02], [diameter * 0.35, height, 0.08], FALLS, unlit=True))
    elif rng.random() < 0.5:
        parts.append(part("Crystal", [diameter * 0.25, top + 0.5, -diameter * 0.2], [0.9, 1.4, 0.9], "gem", CRYSTAL,
                          rotation=[180, 20, 0], unlit=True))
    # The palms' fronds reach out over the edge of the top.
    return Piece("Stack", parts, diameter * 0.56 + 2.5, 0.0, top + above, lift=water - y)


def lily_pad(rng, y, water):
    """A lily pad floating on the lagoon, sometimes with a blossom."""
    diameter = rng.uniform(1.8, 3.4)
    parts = [cylinder("Pad", [0, 0, 0], 0.06, diameter, rng.choice(LILY))]
    if rng.random() < 0.4:
        parts.append(blob("Blossom", [diameter * 0.15, 0.15, 0], [0.6, 0.35, 0.6], rng.choice(BLOSSOM)))
    return Piece("Lily", parts, diameter / 2, 0.0, 0.5, lift=water + 0.02 - y)
