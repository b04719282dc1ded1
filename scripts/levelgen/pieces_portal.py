"""Course pieces for teleports, ghosts and way-point platforms, laid with the level builder.

Each piece starts at the builder's cursor and leaves it where the way goes on, adding its own
autopilot way-points. The way-point platform never pauses at its ends, so it does not stop beside
the floor: at its first way-point it slides in under the edge of the floor it leaves, and at its
last it hovers over the floor it reaches. The ball drops on from above and rolls off downhill,
which lets it board and leave at any moment of the platform's turn, not only in one exact frame.
Every crossing therefore lowers the way by PLATFORM_DROP; teleports can lift it again.
"""
from course import BALL_RADIUS, FLOOR_THICKNESS, HEADINGS, WIDTH_FACTOR, r3

# Gap between the platform and the floor it slides under or over.
CLEARANCE = 0.1
PLATFORM_THICKNESS = 0.4
PLATFORM_SIZE = 5.0
# How far the platform reaches under (or over) a floor at either end of its run.
PLATFORM_OVERLAP = 2.5
PLATFORM_DROP = 2 * CLEARANCE + PLATFORM_THICKNESS + FLOOR_THICKNESS
# Way-point platform speeds, units per second: the ball must still steer on top of the fastest.
PLATFORM_SPEED = {"easy": 1.8, "normal": 2.4, "hard": 3.0, "insane": 3.4}
# Corners of a platform's run are cut this far back, so that the ball on it never takes a full
# right-angle jolt.
CORNER_CUT = 1.5


def _along(heading):
    return "z" if heading == "z" else "x"


def _offset(point, heading, distance, up=0.0):
    dx, dz = HEADINGS[heading]
    return [point[0] + dx * distance, point[1] + up, point[2] + dz * distance]


def _span(c):
    """The widest way of all difficulties, for triggers that the ball must not slip past."""
    return c.width * max(WIDTH_FACTOR.values()) + 1.0


def edge_floor(c, length, gems=0, point=True, kerbs_open_start=0.0):
    """A straight of `length` whose far end is a clean edge exactly at the new cursor (a plain
    straight reaches half a width further, to fill corners). Its near end relies on the piece
    before it, which reaches half a width into it."""
    for i in range(gems):
        c.gem(c.ahead(length * (i + 1) / (gems + 1), up=0.8))
    c.landing(length, kerbs_open_start)
    if point:
        c.point(radius=1.2)


def _box(name, position, scale, colour):
    return {"name": name, "tag": "CourseTiles", "position": r3(position), "scale": r3(scale),
            "components": [{"type": "MeshRenderer", "mesh": "box", "color": list(colour)}]}


def _disc(name, position, diameter, colour, height=0.06):
    # The cylinder mesh is two units tall: half the height as scale.
    return {"name": name, "tag": "CourseTiles", "position": r3(position), "scale": r3([diameter, height / 2, diameter]),
            "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": list(colour)}]}


def _portal_frame(c, prefix, centre, heading, colour, glow):
    """Two posts and a lintel around a pad, outside the widest way, with bands of light between
    them that the ball rolls through. Scenery only: nothing here collides."""
    span = _span(c)
    dx, dz = HEADINGS[heading]
    rx, rz = dz, -dx
    parts = []
    for side in (-1, 1):
        post = [centre[0] + rx * side * (span / 2 + 0.3), centre[1] + 1.6, centre[2] + rz * side * (span / 2 + 0.3)]
        parts.append(_box(c.name(prefix + "Post"), post, [0.5, 3.2, 0.5], colour))
    lintel_scale = [span + 1.1, 0.5, 0.6] if heading == "z" else [0.6, 0.5, span + 1.1]
    parts.append(_box(c.name(prefix + "Lintel"), [centre[0], centre[1] + 3.45, centre[2]], lintel_scale, colour))
    # Thin bands rather than a solid veil, so that the pad across the gap shows through.
    band_scale = [span, 0.12, 0.05] if heading == "z" else [0.05, 0.12, span]
    for i in range(4):
        height = centre[1] + 0.7 + 0.75 * i
        parts.append(_box(c.name(prefix + "Band"), [centre[0], height, centre[2]], band_scale, glow))
    for part in parts:
        c.add("Portals", part)


def teleport_jump(c, gap, rise=0.0, colour=(0.45, 0.3, 0.7), glow=(0.55, 0.95, 1.0)):
    """A teleport at the end of the way, across a `gap` of nothing from where the way goes on,
    `rise` higher. The ball lands at rest on a matching pad, which becomes its rise point."""
    heading = c.heading
    span = _span(c)
    edge_floor(c, 4.0, point=False)
    pad = c.ahead(-1.8)
    trigger = [span, 1.2, 1.4] if heading == "z" else [1.4, 1.2, span]
    number = c.counters.get("Teleport", 0) + 1
    exit_name = "Exit%02d" % number
    c.add("Portals", {"name": c.name("Teleport"), "tag": "teleport", "position": r3([pad[0], pad[1] + BALL_RADIUS, pad[2]]),
                      "components": [{"type": "BoxCollider", "isTrigger": True, "size": r3(trigger)},
                                     {"type": "AudioSource", "clip": "deska", "length": 1},
                                     {"type": "Teleport", "destination": "Portals/" + exit_name},
                                     {"type": "TouchEffect", "effect": "TeleportFlash"},
                                     {"type": "TouchEffect", "effect": "TeleportArrival", "at": "Portals/" + exit_name}]})
    c.add("Portals", _disc(c.name("Pad"), pad, 2.6, glow))
    _portal_frame(c, "Entry", pad, heading, colour, glow)
    c.point(position=[pad[0], pad[1] + BALL_RADIUS, pad[2]], radius=1.0)
    c.move(gap)
    c.y += rise
    landing = c.ahead(2.0)
    # The ball appears a hair above the pad and settles; there it rises after a death, too.
    c.add("Portals", {"name": exit_name, "position": r3([landing[0], landing[1] + BALL_RADIUS + 0.05, landing[2]]),
                      "children": [_disc("Ring", [0, -BALL_RADIUS - 0.02, 0], 2.6, glow)]})
    _portal_frame(c, "Exit", landing, heading, colour, glow)
    edge_floor(c, 5.0)


def ghost(c, ahead=0.0, colour=(0.85, 0.9, 1.0)):
    """A ghost volume across the way `ahead` of the cursor: passing it makes that spot the rise
    point. A wisp floats above it, two sparks circling it."""
    span = _span(c)
    size = [span, 2.0, 1.2] if c.heading == "z" else [1.2, 2.0, span]
    wisp = {"name": "Wisp", "position": [0, 3.2, 0], "components": [{"type": "Rotacka2norigid", "RotationSpeedY": 70}],
            "children": [{"name": "Core", "scale": [0.7, 0.9, 0.7], "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": list(colour)}]},
                         {"name": "SparkA", "position": [0.8, 0.2, 0], "scale": [0.2, 0.2, 0.2],
                          "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": [0.6, 0.95, 1.0]}]},
                         {"name": "SparkB", "position": [-0.8, -0.2, 0], "scale": [0.2, 0.2, 0.2],
                          "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": [0.6, 0.95, 1.0]}]}]}
    c.add("Ghosts", {"name": c.name("Ghost"), "tag": "ghost", "position": r3(c.ahead(ahead, up=BALL_RADIUS)),
                     "components": [{"type": "BoxCollider", "isTrigger": True, "size": r3(size)},
                                    {"type": "Ghost"}, {"type": "AudioAnim"}],
                     "children": [wisp]})


def _run(start, legs):
    """The platform's way-points: `legs` of (heading, length) from `start`, with each corner cut."""
    points = [list(start)]
    here = list(start)
    for i, (heading, length) in enumerate(legs):
        turn_next = i + 1 < len(legs) and legs[i + 1][0] != heading
        cut = CORNER_CUT if turn_next else 0.0
        if i > 0 and legs[i - 1][0] != heading:
            here = _offset(here, heading, CORNER_CUT)
            points.append(list(here))
            length -= CORNER_CUT
        here = _offset(here, heading, length - cut)
        points.append(list(here))
        if cut:
            here = _offset(here, heading, cut)
    return points


def waypoint_platform(c, legs, dock=10.0, landing=8.0, landing_gems=1, colour=(0.3, 0.6, 0.7), trim=(0.9, 0.8, 0.4)):
    """A dock of `dock` ahead with a ghost on it (a missed platform costs only the dock), then a
    gap crossed on a way-point platform that runs `legs` ((heading, length) pairs, the first along
    the way) and back. The way goes on from the far end, PLATFORM_DROP lower, along the last leg.
    The dock is long so that the column under its middle stays clear of the platform."""
    assert legs[0][0] == c.heading, "the platform sets off along the way"
    ghost(c, ahead=3.0)
    edge_floor(c, dock, point=False)
    near_floor = c.y
    top = near_floor - FLOOR_THICKNESS - CLEARANCE
    centre_y = top - PLATFORM_THICKNESS / 2
    first = _offset(c.here(), c.heading, PLATFORM_SIZE / 2 - PLATFORM_OVERLAP)
    first[1] = centre_y
    waypoints = _run(first, legs)
    last, last_heading = waypoints[-1], legs[-1][0]
    name = c.name("Platform")
    path = "Platforms/" + name
    c.add("Platforms", {"name": name, "position": r3(first), "scale": [PLATFORM_SIZE, PLATFORM_THICKNESS, PLATFORM_SIZE],
                        # Heavy and slow to turn: the ball dropping on it neither sinks nor tips it.
                        "components": [{"type": "RigidBody", "mass": 200, "useGravity": False, "angularDrag": 50},
                                       {"type": "BoxCollider"},
                                       {"type": "MeshRenderer", "mesh": "box", "color": list(colour)},
                                       {"type": "PlatformMover4", "waypoints": [r3(w) for w in waypoints],
                                        "speedUp": PLATFORM_SPEED["normal"]}],
                        "children": [{"name": "Trim", "position": [0, 0.5, 0], "scale": [0.35, 0.05, 0.35],
                                      "components": [{"type": "MeshRenderer", "mesh": "box", "color": list(trim)}]}]})
    for difficulty, speed in PLATFORM_SPEED.items():
        if difficulty != "normal":
            c.override(difficulty, path, components={"PlatformMover4": {"speedUp": speed}})
    for w in waypoints:
        c.grow(w, [PLATFORM_SIZE, 1, PLATFORM_SIZE])

    # Wait at the edge for the platform to turn under it, then ride near its leading side and
    # roll off once it stands over the far floor.
    c.point(position=_offset(c.here(BALL_RADIUS), c.heading, -0.8), radius=0.6, stop=True,
            waitFor=path, waitNear=r3(first), waitWithin=0.25)
    dx, dz = HEADINGS[last_heading]
    c.point(position=r3(_offset(last, last_heading, 1.0, up=PLATFORM_THICKNESS / 2 + BALL_RADIUS)), radius=1.0,
            ride=path, rideOffset=[dx * 1.0, 0.0, dz * 1.0], waitFor=path, waitNear=r3(last), waitWithin=0.25)

    c.heading = last_heading
    far_edge = _offset(last, last_heading, PLATFORM_SIZE / 2 - PLATFORM_OVERLAP)
    c.x, c.z = far_edge[0], far_edge[2]
    c.y = near_floor - PLATFORM_DROP
    # The platform hovers over the first PLATFORM_OVERLAP of the landing, lower than a kerb's top.
    edge_floor(c, landing, gems=landing_gems, kerbs_open_start=PLATFORM_OVERLAP + 0.3)
