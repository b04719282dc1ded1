"""Course pieces of the spinning layouts: sweeping arms to slip past, updrafts up a step, flat
boosters whose wind lasts until the next booster, view-distance zones, light changes between
sections, and scenery that switches itself off while its section is far away."""
import math

from course import (BALL_RADIUS, FLOOR_THICKNESS, HEADINGS, KERB_HEIGHT, SUFFIXES, WIDTH_FACTOR, Course, booster_stream,
                    r3)

# The ball's upward input. Small enough that the ordinary push barely lightens the ball, but an
# updraft multiplies it by (wind + 1) and pushes it whatever the ball's speed.
MOVE_JUMP = 0.0005
# Sweeper arm: its length from the pivot and its thickness; the reach is how near the pivot the
# ball's centre can come before the arm can touch the ball.
ARM_LENGTH = 3.4
ARM_THICKNESS = 0.5
# The arm's underside stands 0.35 over the floor; kerbs under it keep clear of it.
ARM_CLEAR_KERB = 0.3
ARM_REACH = ARM_LENGTH + ARM_THICKNESS / 2 + BALL_RADIUS
# The arm's body: heavy and with strong linear drag, so that a ball that bumps it cannot shove
# the pivot away; the torque per second spins it up within about a second.
ARM_MASS = 300.0
ARM_TORQUE = 27000.0
# Spin of the sweepers per difficulty, radians per second.
SWEEP_SPIN = {"easy": 0.7, "normal": 0.85, "hard": 1.0, "insane": 1.1}
# The ball passes a sweeper this far right of the pivot: inside the narrowest (insane) way.
SWEEP_LANE = 1.0
# How far each piece of scenery can be from the ball and still stay switched on while its
# section is not the current one: far enough that the fog has mostly swallowed it.
SCENERY_RANGE = 70.0


class SpinCourse(Course):
    """A course whose ball carries a small upward input, so that updrafts can lift it."""

    def fixed_objects(self, start_ball):
        objects = super().fixed_objects(start_ball)
        for obj in objects:
            if obj["name"] == "aPlayer":
                obj["components"].append({"type": "movement", "moveJump": MOVE_JUMP})
        return objects


def _frame(c):
    """The cursor's forward and right unit vectors (x, z)."""
    dx, dz = HEADINGS[c.heading]
    return (dx, dz), (dz, -dx)


def _across(c, depth, height, span=None):
    """The scale of a box across the way at the cursor, `depth` along it."""
    span = span or c.width * WIDTH_FACTOR["easy"] + 1.0
    return [span, height, depth] if c.heading == "z" else [depth, height, span]


def sweeper(c, gems=1):
    """A straight of 14 with an arm sweeping round a pivot in its middle, at ball height. The arm
    turns so that, on the right of the pivot, it crosses the way from the far end towards the
    ball; the ball waits short of its reach and goes as soon as the arm has swept past, which
    leaves it more than half a turn to cross."""
    length = 14.0
    pivot_at = length / 2.0
    # The arm sweeps over the kerbs: they stay under it.
    c.kerb_height = ARM_CLEAR_KERB
    c.forward(length, points=False, hazards=False)
    c.kerb_height = KERB_HEIGHT
    # forward() moved the cursor to the far end; work from the start of the straight.
    f, r = _frame(c)
    end = c.here()
    start = [end[0] - f[0] * length, end[1], end[2] - f[1] * length]

    def at(distance, side=0.0, up=0.0):
        return [start[0] + f[0] * distance + r[0] * side, start[1] + up, start[2] + f[1] * distance + r[1] * side]

    pivot = at(pivot_at, up=0.6)
    name = c.name("Sweeper")
    path = "Rotators/" + name
    c.add("Rotators", {
        "name": name, "position": r3(pivot),
        "components": [
            {"type": "RigidBody", "mass": ARM_MASS, "drag": 50, "angularDrag": 0.05, "useGravity": False},
            {"type": "BoxCollider", "center": [ARM_LENGTH / 2, 0, 0], "size": [ARM_LENGTH, ARM_THICKNESS, ARM_THICKNESS]},
            {"type": "Rotacka", "rotace": [0, ARM_TORQUE, 0], "maxRotacniRychlost": SWEEP_SPIN["normal"]}],
        "children": [
            {"name": "Arm", "position": [ARM_LENGTH / 2, 0, 0], "scale": [ARM_LENGTH, ARM_THICKNESS, ARM_THICKNESS],
             "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0.95, 0.55, 0.12]}]},
            {"name": "Knob", "position": [ARM_LENGTH, 0, 0], "scale": [0.7, 0.7, 0.7],
             "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": [1.0, 0.3, 0.15]},
                            {"type": "Light", "color": [1.0, 0.45, 0.2], "intensity": 1.2, "range": 4}]}]})
    for difficulty in SUFFIXES:
        if difficulty != "normal":
            c.override(difficulty, path, components={"Rotacka": {"maxRotacniRychlost": SWEEP_SPIN[difficulty]}})
    # The hub is only drawn: a collider there would rub against the spinning arm.
    c.add("Rotators", {"name": name + "Hub", "position": r3(at(pivot_at, up=0.5)), "scale": [0.6, 0.6, 0.6],
                       "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": [0.35, 0.3, 0.28]}]})
    for i in range(gems):
        c.gem(at(pivot_at + 5.5, side=-SWEEP_LANE * (i % 2), up=0.8))
    # Wait out of reach, and leave when the knob has swept a quarter turn back past the lane.
    wait = math.sqrt(ARM_REACH ** 2 - SWEEP_LANE ** 2) + 1.0
    c.point(at(pivot_at - wait - 1.5, side=SWEEP_LANE / 2, up=BALL_RADIUS), radius=1.0)
    angle = math.radians(-75.0)
    knob = [pivot[0] + ARM_LENGTH * (f[0] * math.sin(angle) + r[0] * math.cos(angle)), pivot[1],
            pivot[2] + ARM_LENGTH * (f[1] * math.sin(angle) + r[1] * math.cos(angle))]
    c.point(at(pivot_at - wait, side=SWEEP_LANE, up=BALL_RADIUS), radius=0.5, stop=True,
            waitFor=path + "/Knob", waitNear=r3(knob), waitWithin=0.6)
    c.point(at(pivot_at + wait, side=SWEEP_LANE, up=BALL_RADIUS), radius=1.0)
    c.point(radius=1.2)


def updraft(c, rise=3.0, gems=1):
    """A pad at the foot of a wall `rise` high, with an updraft over it that lifts the ball up the
    wall onto the way above. The updraft is a booster zone whose wind points up: it cancels most
    of gravity and multiplies the ball's small upward input, whatever the ball's speed."""
    pad = 5.0
    c.forward(pad, points=False, hazards=False)
    c.point(c.ahead(-pad / 2, up=BALL_RADIUS), radius=1.0, speed=2.5)
    # The wall: a block from below the lower floor up to the upper floor, deep enough that the
    # upper floor (which reaches back half the widest way's width) never roofs the pad.
    depth = c.width * WIDTH_FACTOR["easy"] / 2 + 0.5
    wall = c.ahead(depth / 2, up=(rise - FLOOR_THICKNESS) / 2)
    c.add("Course", {"name": c.name("Riser"), "tag": "CourseTiles", "position": r3(wall),
                     "scale": r3(_across(c, depth, rise + FLOOR_THICKNESS, c.width * WIDTH_FACTOR["easy"])),
                     "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "color": list(c.look.kerb)}]})
    height = rise + 1.6
    zone = c.ahead(-pad / 2 + 0.6, up=height / 2)
    c.add("Boosters", {"name": c.name("Updraft"), "tag": "boosterzona", "position": r3(zone),
                       "scale": r3(_across(c, pad + 1.2, height, c.width * WIDTH_FACTOR["easy"])),
                       "components": [{"type": "BoxCollider", "isTrigger": True},
                                      {"type": "MeshRenderer", "mesh": "box"},
                                      {"type": "Booster", "vitr": [0, 10, 0]}],
                       "children": [booster_stream([0, 10, 0], _across(c, pad + 1.2, height, c.width * WIDTH_FACTOR["easy"]))]})
    # What the player sees of it: a glowing grate with a fan turning in it, and four rods
    # marking the column of rising air.
    centre = c.ahead(-pad / 2)
    c.add("Scenery", {"name": c.name("Vent"), "position": r3(c.ahead(-pad / 2, up=0.03)),
                      "scale": r3(_across(c, pad - 1.0, 0.06, c.width - 0.6)),
                      "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0.4, 0.95, 1.0]},
                                     {"type": "Light", "color": [0.4, 0.9, 1.0], "intensity": 1.5, "range": 6}]})
    # The blades are children of the flattened hub: 6.8 x 1 x 1 of it is 3.4 x 0.03 x 0.5.
    blades = [{"name": "Blade%d" % (i + 1), "rotation": [0, 60 * i, 0], "scale": [6.8, 1, 1],
               "components": [{"type": "MeshRenderer", "mesh": "box", "color": [0.15, 0.2, 0.25]}]} for i in range(3)]
    c.add("Scenery", {"name": c.name("Fan"), "position": r3([centre[0], centre[1] + 0.07, centre[2]]), "scale": [0.5, 0.03, 0.5],
                      "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": [0.15, 0.2, 0.25]},
                                     {"type": "Rotacka2norigid", "RotationSpeedY": 240}],
                      "children": blades})
    f, r = _frame(c)
    half_d, half_w = (pad - 1.0) / 2, (c.width - 0.6) / 2
    for sf, sr in ((-1, -1), (-1, 1), (1, -1), (1, 1)):
        c.add("Scenery", {"name": c.name("Rod"),
                          "position": r3([centre[0] + f[0] * sf * half_d + r[0] * sr * half_w, centre[1] + height / 2,
                                          centre[2] + f[1] * sf * half_d + r[1] * sr * half_w]),
                          "scale": r3([0.12, height / 2, 0.12]),
                          "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": [0.55, 0.95, 1.0]}]})
    c.y += rise
    c.point(c.ahead(1.5, up=BALL_RADIUS), radius=1.0, speed=2.5)
    c.move(depth)
    c.forward(8, gems=gems)


def _booster_flat(c, name, wind, at=None):
    """A flat booster across the way (at the cursor unless `at` is given): its wind stays with
    the ball until it enters the next booster."""
    at = at if at is not None else c.here(1.0)
    c.add("Boosters", {"name": c.name(name), "tag": "boosterflat", "position": r3(at),
                       "scale": r3(_across(c, 1.0, 2.0)),
                       "components": [{"type": "BoxCollider", "isTrigger": True},
                                      {"type": "MeshRenderer", "mesh": "box"},
                                      {"type": "Booster", "vitr": r3(wind)}],
                       "children": [booster_stream(wind, _across(c, 1.0, 2.0))]})


def _wind_arrows(c, length, direction, colour):
    """Stripes painted along a windy stretch, leaning the way the wind blows."""
    n = int(length // 4)
    for i in range(n):
        d = (i + 0.5) * length / n
        pos = c.ahead(d, up=0.01)
        c.add("Scenery", {"name": c.name("Stripe"), "position": r3(pos),
                          "rotation": [0, direction, 0], "scale": [0.25, 0.02, 1.8],
                          "components": [{"type": "MeshRenderer", "mesh": "box", "color": list(colour)}]})


def crosswind(c, length, wind, gems=2):
    """A straight (heading z only) over which a flat booster blows sideways with `wind` (world X,
    per difficulty as a dict or one value for all); a still booster at its end ends the wind.
    The wind also multiplies the ball's sideways steering by (wind + 1)."""
    assert c.heading == "z", "a crosswind blows across a straight that runs forward"
    winds = wind if isinstance(wind, dict) else {d: wind for d in SUFFIXES}
    _booster_flat(c, "Crosswind", [winds["normal"], 0, 0])
    path = "Boosters/" + c.groups["Boosters"][-1]["name"]
    for difficulty, value in winds.items():
        if difficulty != "normal":
            c.override(difficulty, path, components={"Booster": {"vitr": [value, 0, 0]}})
    _wind_arrows(c, length, 25 if winds["normal"] > 0 else -25, (0.85, 0.95, 1.0))
    c.forward(length, gems=gems)
    _booster_flat(c, "Still", [0, 0, 0])


def tailwind_climb(c, length=16.0, rise=2.8, wind=3.2):
    """A slope (heading z only) with a flat booster at its foot blowing forward: inside such a
    wind the forward steering counts for nothing and the wind alone carries the ball up. A still
    booster two thirds up gives the steering back, and the rest of the climb takes off the speed
    the wind gave, since the ball cannot steer at all while it rolls faster than its cap."""
    assert c.heading == "z", "the tailwind blows along world Z"
    _booster_flat(c, "Tailwind", [0, 0, wind])
    _wind_arrows(c, length * 0.65, 0, (1.0, 0.9, 0.55))
    _booster_flat(c, "Still", [0, 0, 0], at=c.ahead(length * 0.65, up=rise * 0.65 + 1.0))
    c.ramp(length, rise)
    landing(c)


def landing(c):
    """A flat piece at the top of a slope, as long as half the widest way: the next straight's
    floor reaches back that far, and over a slope its front edge would stand up as a step."""
    length = c.width * WIDTH_FACTOR["easy"] / 2 + 1.0
    c.landing(length)
    c.point(radius=1.2)


def light_change(c, ambient, fog):
    """An ambient changer across the way: light and fog fade to these colours over 5 s."""
    c.add("Changers", {"name": c.name("Ambient"), "tag": "ambientchanger", "position": r3(c.here(1.0)),
                       "scale": r3(_across(c, 1.0, 2.0)),
                       "components": [{"type": "BoxCollider", "isTrigger": True},
                                      {"type": "AmbientChanger", "newAmbientColor": list(ambient), "newFogColor": list(fog)}]})


def ghost(c):
    """A ghost across the way at ball height: the ball rises here after a death, in the light
    and fog it had when it passed (a checkpoint box would keep the light of the last crate)."""
    c.add("Changers", {"name": c.name("Ghost"), "tag": "ghost", "position": r3(c.here(BALL_RADIUS)),
                       "scale": r3(_across(c, 1.0, 2.0)),
                       "components": [{"type": "BoxCollider", "isTrigger": True}, {"type": "Ghost"}]})


def view_distance(c, distance):
    """A view-distance zone across the way: the main camera's far clip becomes `distance`."""
    c.add("Changers", {"name": c.name("ViewRange"), "tag": "camerarangeghost", "position": r3(c.here(1.0)),
                       "scale": r3(_across(c, 1.0, 2.0)),
                       "components": [{"type": "BoxCollider", "isTrigger": True},
                                      {"type": "CameraSetRenderDistance", "cameraRange": int(distance)}]})


def _culled(c, components):
    return components + [{"type": "OcclusionCulling", "checkpoint": c.section, "vzdalenost": SCENERY_RANGE}]


def _column(c, top, height, thickness):
    """A column from `top` down into the haze (the cylinder mesh is two units tall)."""
    c.add("Scenery", {"name": c.name("Column"), "position": r3([top[0], top[1] - height / 2, top[2]]),
                      "scale": r3([thickness, height / 2, thickness]),
                      "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": list(c.look.kerb)}]})


def lamp(c, side, colour, distance=0.0):
    """A lamp post on a column beside the way; switched off with its section when far."""
    w = c.width * WIDTH_FACTOR["easy"] / 2 + 1.2
    base = c.ahead(distance, side=side * w)
    _column(c, base, 22.0, 0.5)
    c.add("Scenery", {"name": c.name("Lamp"), "position": r3([base[0], base[1] + 2.4, base[2]]), "scale": [0.6, 0.6, 0.6],
                      "components": _culled(c, [{"type": "MeshRenderer", "mesh": "sphere", "color": list(colour)},
                                                {"type": "Light", "color": list(colour), "intensity": 1.6, "range": 9}]),
                      "children": [{"name": "Post", "position": [0, -2.0, 0], "scale": [0.25, 3.0, 0.25],
                                    "components": _culled(c, [{"type": "MeshRenderer", "mesh": "cylinder", "color": [0.25, 0.22, 0.2]}])}]})


def windmill(c, side, colour, distance=0.0, spin=40.0):
    """A tower off the way with a turning rotor of four sails (turned only while seen)."""
    base = c.ahead(distance, side=side * (c.width * WIDTH_FACTOR["easy"] / 2 + 6.0))
    c.add("Scenery", {"name": c.name("Tower"), "position": r3([base[0], base[1] - 8.0, base[2]]), "scale": [2.2, 22.0, 2.2],
                      "components": _culled(c, [{"type": "MeshRenderer", "mesh": "box", "color": list(c.look.kerb)}])})
    r = _frame(c)[1]
    # The rotor faces the way: its local Z points across the course.
    yaw = math.degrees(math.atan2(-side * r[0], -side * r[1]))
    # Culling switches only its own object's parts: each sail is culled with the hub.
    sails = []
    for i in range(4):
        sails.append({"name": "Sail%d" % (i + 1), "rotation": [0, 0, 90 * i + 45],
                      "children": [{"name": "Cloth", "position": [0, 2.4, 0], "scale": [0.9, 4.2, 0.08],
                                    "components": _culled(c, [{"type": "MeshRenderer", "mesh": "box", "color": list(colour)}])}]})
    c.add("Scenery", {"name": c.name("Rotor"), "position": r3([base[0] - side * r[0] * 1.3, base[1] + 3.2, base[2] - side * r[1] * 1.3]),
                      "rotation": [0, round(yaw, 2), 0],
                      "components": _culled(c, [{"type": "MeshRenderer", "mesh": "sphere", "color": [0.3, 0.25, 0.2]},
                                                {"type": "Rotacka2norigid", "RotationSpeedZ": spin}]),
                      "children": sails})


def cog(c, side, colour, distance=0.0, up=4.0):
    """A spoked cog hanging in the air beside the way, turning slowly (only while seen)."""
    base = c.ahead(distance, side=side * (c.width * WIDTH_FACTOR["easy"] / 2 + 3.5), up=up)
    # Culling switches only its own object's parts, so every spoke carries its own.
    spokes = [{"name": "Spoke%d" % (i + 1), "rotation": [0, 0, 30 * i], "scale": [3.0, 0.2, 0.2],
               "components": _culled(c, [{"type": "MeshRenderer", "mesh": "box", "color": list(colour)}])} for i in range(6)]
    c.add("Scenery", {"name": c.name("Cog"), "position": r3(base),
                      "components": _culled(c, [{"type": "MeshRenderer", "mesh": "cylinder", "color": [0.3, 0.28, 0.25]},
                                                {"type": "Rotacka2norigid", "RotationSpeedY": 25}]),
                      "children": spokes})
