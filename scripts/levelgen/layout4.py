"""Layout 4, "Clockwork Heights": sweeping arms to slip past, updrafts up the steps, crosswinds
and tailwinds, and the light going from afternoon through sunset and dusk to night, one section
at a time, with the view closing in as it darkens."""
from course import Look
from pieces_spin import SpinCourse, cog, crosswind, ghost, lamp, light_change, sweeper, tailwind_climb, updraft, view_distance, windmill

LOOK = Look(floor_a=(0.62, 0.52, 0.36), floor_b=(0.3, 0.5, 0.52), kerb=(0.78, 0.66, 0.42),
            ambient=(0.5, 0.45, 0.38), fog=(0.95, 0.75, 0.5), fog_start=30, fog_end=130,
            sun=(1.0, 0.82, 0.6), sun_rotation=(28, 40, 0), abyss=(0.4, 0.22, 0.18), far_clip=150)

# Ambient light and fog of sections 2 to 4.
SUNSET = ((0.47, 0.32, 0.33), (0.8, 0.45, 0.4))
DUSK = ((0.34, 0.28, 0.42), (0.42, 0.3, 0.5))
NIGHT = ((0.22, 0.24, 0.38), (0.14, 0.16, 0.3))
BRASS, TEAL, ROSE, VIOLET, ICE = (1.0, 0.78, 0.4), (0.35, 0.85, 0.8), (1.0, 0.5, 0.45), (0.65, 0.5, 1.0), (0.6, 0.85, 1.0)


def section_one(c):
    """Afternoon: the first sweeper and the first updraft, one at a time."""
    c.point(radius=1.0)
    windmill(c, 1, BRASS, distance=22)
    lamp(c, -1, BRASS, distance=14)
    c.forward(24, gems=1)
    c.checkpoint(keep_in_insane=True)
    c.forward(8)
    sweeper(c)
    cog(c, -1, TEAL, distance=6)
    c.forward(24)
    c.crate("zelena")
    c.forward(12, gems=1)
    c.turn("+x")
    lamp(c, 1, BRASS, distance=10)
    c.forward(36, gems=1)
    windmill(c, -1, TEAL, distance=-12, spin=-35)
    c.turn("z")
    c.forward(12)
    c.checkpoint()
    updraft(c, rise=3.0)
    c.forward(12)
    c.turn("-x")
    cog(c, 1, BRASS, distance=12)
    c.forward(36, gems=1)
    c.turn("z")
    c.forward(24)
    c.crate("modra")
    c.forward(12)
    c.board_and_gate(["zelena", "modra"])


def section_two(c):
    """Sunset: a crosswind across a long straight, a sweeper and a tailwind up the hill."""
    c.forward(4)
    light_change(c, *SUNSET)
    view_distance(c, 130)
    c.forward(24)
    ghost(c)
    c.forward(4)
    c.checkpoint()
    lamp(c, 1, ROSE, distance=6)
    crosswind(c, 36, {"easy": 0.8, "normal": 1.2, "hard": 1.5, "insane": 1.7}, gems=1)
    c.forward(8)
    c.turn("-x")
    windmill(c, 1, ROSE, distance=12)
    c.forward(36, gems=1)
    c.crate("zluta")
    c.forward(12)
    c.turn("z")
    c.forward(12)
    c.checkpoint()
    sweeper(c)
    cog(c, 1, ROSE, distance=2)
    c.forward(12)
    tailwind_climb(c)
    lamp(c, -1, ROSE, distance=6)
    c.forward(24)
    c.crate("cervena")
    c.forward(12)
    c.board_and_gate(["zluta", "cervena"])


def section_three(c):
    """Dusk: an updraft, a crosswind the other way and two sweepers in a row."""
    c.forward(4)
    light_change(c, *DUSK)
    view_distance(c, 115)
    c.forward(24)
    ghost(c)
    c.forward(4)
    c.checkpoint()
    updraft(c, rise=3.0)
    lamp(c, 1, VIOLET, distance=4)
    c.forward(12)
    c.turn("+x")
    c.forward(48, gems=1)
    c.crate("fialova")
    c.forward(12)
    c.turn("z")
    c.forward(12)
    c.checkpoint()
    crosswind(c, 30, {"easy": -0.6, "normal": -0.8, "hard": -0.9, "insane": -0.9}, gems=1)
    cog(c, -1, VIOLET, distance=-10)
    c.forward(8)
    sweeper(c)
    c.forward(4)
    sweeper(c, gems=0)
    windmill(c, -1, VIOLET, distance=4, spin=45)
    c.forward(24)
    c.crate("bila")
    c.forward(12)
    c.board_and_gate(["fialova", "bila"])


def section_four(c):
    """Night: lamps along the way, a last updraft and a tailwind, three colours for the last gate."""
    c.forward(4)
    light_change(c, *NIGHT)
    view_distance(c, 100)
    c.forward(24)
    ghost(c)
    c.forward(4)
    c.checkpoint()
    lamp(c, -1, ICE, distance=4)
    c.turn("-x")
    c.forward(36, gems=1)
    lamp(c, 1, ICE, distance=-10)
    c.crate("azurova")
    c.forward(12)
    c.turn("z")
    c.forward(12)
    updraft(c, rise=3.0, gems=1)
    lamp(c, 1, ICE, distance=4)
    c.forward(24)
    c.checkpoint()
    tailwind_climb(c, rise=2.5)
    c.forward(12)
    c.crate("oranzova")
    c.turn("+x")
    lamp(c, -1, ICE, distance=6)
    c.forward(36, gems=1)
    c.crate("zelena")
    c.forward(12)
    c.turn("z")
    c.forward(12)
    sweeper(c)
    c.forward(12)
    c.board_and_gate(["azurova", "oranzova", "zelena"])


def finale(c):
    c.forward(4)
    view_distance(c, 150)
    windmill(c, 1, ICE, distance=10, spin=50)
    c.forward(24, gems=2)
    c.checkpoint()
    lamp(c, -1, TEAL, distance=6)
    c.ramp(16, -2.0)
    c.forward(24, gems=1)
    lamp(c, 1, TEAL, distance=0)
    c.finish()


def build():
    c = SpinCourse(4, LOOK, width=4.5)
    section_one(c)
    section_two(c)
    section_three(c)
    section_four(c)
    finale(c)
    return c
