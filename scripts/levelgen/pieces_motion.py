"""Course pieces that move the ball: booster zones, flat boosters on climbs, shuttle platforms.

Each piece lays its own floor from the cursor like the pieces of course.py and records the
autopilot's way-points. Difficulty changes the pieces themselves: booster zones blow gentler on
easy and harder on hard and insane; shuttle platforms are longer and slower on easy, shorter and
faster with shorter pauses on hard and insane.

The ball's movement adds no force once any axis of its velocity reaches the cap, so a booster
zone leaves the ball rolling out of control for a while: a zone is short, and its runout is a
long straight (or a climb) with no turn. Zones and flat boosters blow along "z" only: inside a
wind with a forward part the sideways steering still works at any speed.
"""
from course import FLOOR_THICKNESS, HEADINGS, WIDTH_FACTOR, booster_stream, r3

# Booster zone strength per difficulty, as a share of the layout's wind.
ZONE_WIND = {"easy": 0.7, "normal": 1.0, "hard": 1.15, "insane": 1.3}
# Shuttle timing per difficulty: speed out (with the ball), speed back, pause at the near end,
# pause at the far end. Speeds stay under the ball's cap so that the ball can keep station on a
# moving platform.
SHUTTLE_TIMING = {"easy": (2.4, 3.0, 3.5, 3.0), "normal": (3.0, 3.5, 3.0, 2.5),
                  "hard": (3.4, 4.2, 2.6, 2.2), "insane": (3.8, 4.5, 2.4, 2.0)}
# A platform's length along its run, per difficulty.
SHUTTLE_LENGTH = {"easy": 5.5, "normal": 5.0, "hard": 4.6, "insane": 4.3}
# Air between a platform at either end and the floor it meets.
SHUTTLE_CLEARANCE = 0.1
PLATFORM_MASS = 400.0
ZONE_HEIGHT = 1.6
CHEVRON_STEP = 1.5


def _along(c):
    return "z" if c.heading == "z" else "x"


def _chevron(c, position, colour, group):
    """Two glowing strips meeting in a point that shows the way of the wind (heading "z")."""
    for side in (-1, 1):
        arm = [position[0] + side * 0.45, position[1] + 0.012, position[2] - 0.35]
        c.add(group, {"name": c.name("Chevron"), "tag": "CourseTiles", "position": r3(arm),
                      "rotation": [0, side * -40, 0], "scale": [0.18, 0.02, 1.25],
                      "components": [{"type": "MeshRenderer", "mesh": "box", "color": list(colour)}]})


def booster_zone(c, length, wind, runout, gems=0, colour=(0.35, 0.9, 1.0)):
    """A straight of `length` under a hidden booster zone blowing `wind` forward, then a runout
    straight of `runout` where the ball coasts back under its cap; `gems` ride the runout."""
    assert c.heading == "z", "booster zones blow along z, where sideways steering survives the wind"
    start = c.here()
    c.forward(length, hazards=False)
    centre = [start[0], start[1] + ZONE_HEIGHT / 2, (start[2] + c.z) / 2]
    width = c.width * WIDTH_FACTOR["easy"]
    path = c.add("Boosters", {"name": c.name("Booster"), "tag": "boosterzona", "position": r3(centre),
                              "scale": r3([width, ZONE_HEIGHT, length]),
                              "components": [{"type": "BoxCollider", "isTrigger": True},
                                             {"type": "Booster", "vitr": r3([0, 0, wind])},
                                             {"type": "MeshRenderer", "mesh": "box", "color": [0.4, 0.8, 1.0, 0.3]}],
                              "children": [booster_stream([0, 0, wind], [width, ZONE_HEIGHT, length])]})
    for difficulty, share in ZONE_WIND.items():
        if share != 1.0:
            c.override(difficulty, path, components={"Booster": {"vitr": r3([0, 0, wind * share])}})
    z = start[2] + CHEVRON_STEP / 2
    while z < c.z:
        _chevron(c, [start[0], start[1], z], colour, "Boosters")
        z += CHEVRON_STEP
    c.forward(runout, gems=gems)


def _pad(c, prefix, wind, colour):
    """A flat booster across the way at the cursor, and the glowing band that shows it."""
    width = c.width * WIDTH_FACTOR["easy"]
    position = c.here(0.3)
    c.add("Boosters", {"name": c.name(prefix), "tag": "boosterflat", "position": r3(position),
                       "scale": r3([width, 0.6, 1.0]),
                       "components": [{"type": "BoxCollider", "isTrigger": True},
                                      {"type": "Booster", "vitr": r3(wind)}],
                       "children": [booster_stream(wind, [width, 0.6, 1.0])]})
    c.add("Boosters", {"name": c.name("Band"), "tag": "CourseTiles", "position": r3(c.here(0.012)),
                       "scale": r3([c.width * WIDTH_FACTOR["insane"], 0.02, 0.8]),
                       "components": [{"type": "MeshRenderer", "mesh": "box", "color": list(colour)}]})


def climb(c, length, rise):
    """A ramp of `rise` over `length` that tops out on a square landing: a straight of course.py
    reaching back over the ramp's top would stand up from it as a step."""
    c.ramp(length, rise)
    c.landing(c.width * WIDTH_FACTOR["easy"] / 2 + 0.2)


def flat_booster_climb(c, length, rise, wind, colour=(1.0, 0.55, 0.15)):
    """A pad that sets a forward wind, a climb of `rise` over `length` that the wind carries the
    ball up, and a pad at the top that calms it again (a flat booster's wind outlasts the pad)."""
    assert c.heading == "z", "flat boosters blow along z"
    c.forward(3, hazards=False)
    _pad(c, "BoostPad", [0, 0, wind], colour)
    for i in range(1, 3):
        _chevron(c, c.ahead(-CHEVRON_STEP * i), colour, "Boosters")
    c.forward(2, hazards=False, points=False)
    climb(c, length, rise)
    _pad(c, "CalmPad", [0, 0, 0], (0.55, 0.5, 0.45))
    c.forward(4, hazards=False)


def shuttle(c, gap, rise=0.0, approach=5.0, landing=5.0, colour=(0.3, 0.28, 0.3), rim=(0.95, 0.55, 0.2)):
    """A landing of `approach`, a gap of `gap` in the floor bridged by a platform that shuttles
    from the near edge to the far one, `rise` higher, and a landing of `landing` beyond. The route
    stops short of the brink, waits for the platform to come back to it from the far end (so that
    a whole pause lies ahead), rides it until it stands at the far end and rolls off."""
    dx, dz = HEADINGS[c.heading]
    along = _along(c)
    normal_length = SHUTTLE_LENGTH["normal"]
    assert gap >= SHUTTLE_LENGTH["easy"] + 2 * SHUTTLE_CLEARANCE + 2.0, "a shuttle's gap leaves it room to travel"
    assert approach >= c.width * WIDTH_FACTOR["easy"] / 2 + 1.5 and landing >= c.width * WIDTH_FACTOR["easy"] / 2, \
        "the landings hold the reach of the neighbouring straights and the ball's stop"
    c.landing(approach)
    for box in c.groups.get("Checkpoints", []):
        bx, _, bz = box["position"]
        assert abs(bx - c.x) + abs(bz - c.z) > 3.0, "a ball rising at a checkpoint on the brink rolls into the gap"
    top = c.y

    def ends(length):
        near = c.ahead(SHUTTLE_CLEARANCE + length / 2, up=-FLOOR_THICKNESS / 2)
        far = c.ahead(gap - SHUTTLE_CLEARANCE - length / 2, up=rise - FLOOR_THICKNESS / 2)
        return near, far

    def scale(length, width):
        return r3([width, FLOOR_THICKNESS, length] if along == "z" else [length, FLOOR_THICKNESS, width])

    near, far = ends(normal_length)
    speed_out, speed_back, wait_near, wait_far = SHUTTLE_TIMING["normal"]
    name = c.name("Shuttle")
    path = c.add("Platforms", {
        "name": name, "position": r3(near), "scale": scale(normal_length, c.width),
        "components": [{"type": "RigidBody", "mass": PLATFORM_MASS, "useGravity": False, "angularDrag": 20},
                       {"type": "BoxCollider"},
                       {"type": "MeshRenderer", "mesh": "box", "color": list(colour)},
                       {"type": "PlatformMover3", "targetPos": r3(far), "speedUp": speed_out, "speedDown": speed_back,
                        "cekejStart": wait_near, "cekejEnd": wait_far}],
        "children": [{"name": "Deck", "position": [0, 0.52, 0], "scale": [0.96, 0.06, 0.96],
                      "components": [{"type": "MeshRenderer", "mesh": "box", "color": list(rim)}]}]})
    c.grow(far, [c.width, 1, c.width])
    for difficulty, (out, back, w_near, w_far) in SHUTTLE_TIMING.items():
        if difficulty == "normal":
            continue
        length = SHUTTLE_LENGTH[difficulty]
        d_near, d_far = ends(length)
        width = max(3.0, c.width * WIDTH_FACTOR[difficulty])
        c.override(difficulty, path, position=r3(d_near), scale=scale(length, width),
                   components={"PlatformMover3": {"targetPos": r3(d_far), "speedUp": out, "speedDown": back,
                                                  "cekejStart": w_near, "cekejEnd": w_far}})
    station = c.ahead(-1.0, up=0.5)
    # Each difficulty has its own platform length, so its own ends to wait for.
    per_ends = {d: ends(SHUTTLE_LENGTH[d]) for d in SHUTTLE_LENGTH}
    _point_per_difficulty(c, per_ends, lambda e: e[1], station, radius=0.6, stop=True, waitFor=path, waitWithin=0.6)
    _point_per_difficulty(c, per_ends, lambda e: e[0], station, radius=0.6, stop=True, waitFor=path, waitWithin=0.3)
    _point_per_difficulty(c, per_ends, lambda e: e[1], [far[0], top + rise + 0.5, far[2]], radius=1.0,
                          ride=path, waitFor=path, waitWithin=0.3)
    c.x, c.z = c.x + dx * gap, c.z + dz * gap
    c.y = top + rise
    c.landing(landing)
    c.point(radius=1.2)


def _point_per_difficulty(c, per_ends, pick, position, **fields):
    """A way-point that waits for a platform to reach one of its ends, which lie elsewhere on
    each difficulty: the layout holds the normal end, the other scenes override it."""
    c.point(position, waitNear=r3(pick(per_ends["normal"])), **fields)
    path = "AutopilotRoute/" + c.route[-1]["name"]
    for difficulty, end in per_ends.items():
        if difficulty != "normal":
            c.override(difficulty, path, components={"RoutePoint": {"waitNear": r3(pick(end))}})
