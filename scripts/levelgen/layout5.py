"""Layout 5, "Goblin Fen": a boardwalk over a marsh at dusk, where monsters wait on wide grounds.
The ball rams through them (its strike hurts them, their blows cost it health, and a ball with no
health left rises at its rise point); crates and boards as before, kept away from the monsters."""
from course import Look
from pieces_motion import climb
from pieces_monsters import CombatCourse, companion, lanterns, monster_ground, trees_beside
from pieces_spin import light_change

LOOK = Look(floor_a=(0.5, 0.38, 0.26), floor_b=(0.57, 0.44, 0.3), kerb=(0.3, 0.24, 0.18),
            ambient=(0.42, 0.37, 0.48), fog=(0.46, 0.38, 0.52), fog_start=30, fog_end=115,
            sun=(1.0, 0.74, 0.52), sun_rotation=(30, 40, 0), abyss=(0.14, 0.28, 0.2), far_clip=130,
            pillar=(0.27, 0.21, 0.16))

# Deeper in the fen the dusk turns green and close.
DEEP_AMBIENT = (0.34, 0.4, 0.38)
DEEP_FOG = (0.3, 0.42, 0.36)


def straight(c, length, gems=0, lamps=False):
    """A plain stretch of boardwalk with its dressing."""
    trees_beside(c, length)
    if lamps:
        lanterns(c, length)
    c.forward(length, gems=gems)


def build():
    c = CombatCourse(5, LOOK, width=4.5)
    c.point(radius=1.0)
    straight(c, 36, gems=2, lamps=True)
    c.checkpoint(keep_in_insane=True)
    straight(c, 12)
    c.crate("zelena")
    straight(c, 12, gems=1)
    c.turn("+x")
    straight(c, 24, gems=1, lamps=True)
    c.turn("z")
    straight(c, 12)
    c.board_and_gate(["zelena"])
    straight(c, 24)
    c.checkpoint()
    # The first goblin, alone on a wide ground.
    monster_ground(c, 28, 11, monsters=[("goblin", 18, 2.5)], insane=[("goblin", 24, -3.0)], gems=1)
    straight(c, 24, gems=1, lamps=True)
    c.checkpoint()
    c.turn("-x")
    straight(c, 36)
    c.turn("z")
    straight(c, 24, lamps=True)
    # Topped by a square landing: the next straight reaching back over the slope's top would stand
    # up as a step that a slow ball cannot climb.
    climb(c, 16, 2.0)
    straight(c, 12)
    c.crate("modra")
    c.turn("-x")
    straight(c, 24, gems=1)
    c.turn("z")
    # Two goblins, one after the other (one on easy).
    monster_ground(c, 32, 12, monsters=[("goblin", 12, -3.0), ("goblin", 26, 3.0, ["easy"])],
                   insane=[("brute", 22, 0.0)], gems=1)
    straight(c, 36, lamps=True)
    c.checkpoint()
    straight(c, 12)
    c.crate("zluta")
    straight(c, 12, gems=1)
    c.turn("+x")
    straight(c, 36)
    c.turn("z")
    straight(c, 12)
    c.board_and_gate(["modra", "zluta"])
    straight(c, 24)
    c.checkpoint()
    light_change(c, DEEP_AMBIENT, DEEP_FOG)
    straight(c, 12, lamps=True)
    # A brute and its goblin.
    monster_ground(c, 36, 12, monsters=[("brute", 14, 2.0), ("goblin", 28, -3.0)],
                   insane=[("goblin", 8, 3.5), ("goblin", 32, 3.5)], gems=2)
    straight(c, 24, gems=1)
    c.checkpoint()
    c.turn("-x")
    straight(c, 36)
    c.crate("cervena")
    straight(c, 12, gems=1)
    c.turn("z")
    straight(c, 24, lamps=True)
    c.ramp(16, -2.0)
    straight(c, 12)
    c.turn("+x")
    straight(c, 36, gems=1, lamps=True)
    c.turn("z")
    c.checkpoint()
    straight(c, 12)
    # The warband: three in a row, the last a brute (two on easy).
    monster_ground(c, 44, 13, monsters=[("goblin", 10, 3.0), ("goblin", 22, -3.0, ["easy"]), ("brute", 34, 0.0)],
                   insane=[("goblin", 16, 0.0), ("brute", 40, -3.5)], gems=1)
    straight(c, 36)
    c.checkpoint()
    straight(c, 12)
    c.crate("bila")
    straight(c, 24)
    c.board_and_gate(["cervena", "bila"])
    straight(c, 24, gems=1, lamps=True)
    c.turn("-x")
    straight(c, 36, gems=1)
    c.turn("z")
    c.checkpoint()
    straight(c, 48, gems=2, lamps=True)
    c.finish()
    companion(c, "Monsters/Monster01")
    return c
