"""Monster pieces for the level builder: a course whose ball fights back, monster grounds, and the
marsh scenery that dresses them.

The ball of a `CombatCourse` carries the companion's side of combat: a Fighter (its health, which
monsters' blows lower), BallStrike (a fast ram hurts and stuns a monster) and FighterRise (a ball
whose health runs out dies and rises at its rise point, like on deadly ground). The scene also
gets its BallCombatStats.

Monsters come from the shared templates "BogGoblin" and "MarshBrute" (templates/combat.json).
They float at the ball's height and chase it straight, through anything, at about 1.7 units a
second, so the ball outruns them at a cruise. A monster ground is a wide stretch of floor that the
route crosses at ramming speed: monsters that come at the ball meet it fast enough to be hurt.
Keep boards, where the ball stands still, well beyond a ground (at least its follow range).
"""
from course import Course, r3
from pieces_spin import SpinCourse

# The ball's figures: a goblin's blow takes 3, a brute's 5.
BALL_HEALTH = {"easy": 16, "normal": 10, "hard": 10, "insane": 10}
BALL_DAMAGE = 2
# Fast enough for BallStrike's 4 units per second, well below the movement's cap of 5 per axis.
RAM_SPEED = 4.6

KINDS = {
    # template, height of its centre above the floor, object scale
    "goblin": ("BogGoblin", 0.5, 1.0),
    "brute": ("MarshBrute", 0.68, 1.35),
}
# Per difficulty, fields of Mob that differ from the template's (normal keeps the template).
MOB_BY_DIFFICULTY = {
    "goblin": {"easy": {"damage": 2, "waitAfterAttack": 2.5},
               "hard": {"maxHealth": 4, "damage": 4, "waitAfterAttack": 1.0},
               "insane": {"maxHealth": 4, "damage": 4, "waitAfterAttack": 1.0, "rangeFollow": 12}},
    "brute": {"easy": {"maxHealth": 2, "damage": 3, "waitAfterAttack": 3.0},
              "hard": {"maxHealth": 6, "damage": 6, "waitAfterAttack": 1.5},
              "insane": {"maxHealth": 6, "damage": 6, "waitAfterAttack": 1.5, "rangeFollow": 11}},
}


class CombatCourse(Course):
    """A course whose ball has the companion's combat side (see the module's note)."""

    def fixed_objects(self, start_ball):
        objects = super().fixed_objects(start_ball)
        for obj in objects:
            if obj["name"] == "aPlayer":
                obj["components"] += [
                    {"type": "Fighter", "maxHealth": BALL_HEALTH["normal"], "damage": BALL_DAMAGE, "combatEscapeTime": 3},
                    {"type": "BallStrike", "strikeSpeed": 4, "strikeStun": 1},
                    {"type": "FighterRise"}]
        objects.append({"name": "CombatStats", "components": [
            {"type": "BallCombatStats", "startingballHealth": BALL_HEALTH["normal"]}]})
        for difficulty, health in BALL_HEALTH.items():
            if health != BALL_HEALTH["normal"]:
                self.override(difficulty, "aPlayer", components={"Fighter": {"maxHealth": health}})
                self.override(difficulty, "CombatStats", components={"BallCombatStats": {"startingballHealth": health}})
        return objects


def monster_object(c, kind, position, mob=None):
    """A monster of `kind` standing on the floor at `position`; `mob` holds Mob fields of its own."""
    template, lift, scale = KINDS[kind]
    fields = {"type": "Mob", "OrvPlayer": "aPlayer"}
    fields.update(mob or {})
    obj = {"name": c.name("Monster"), "template": template,
           "position": r3([position[0], position[1] + lift, position[2]]), "components": [fields]}
    if scale != 1.0:
        obj["scale"] = [scale, scale, scale]
    return obj


def monster(c, kind, distance, side, only=None, absent=()):
    """A monster of `kind` standing on the floor `distance` ahead of the cursor and `side` to its
    right, with each difficulty's figures: in every difficulty but those in `absent`, or with
    `only` (a list of difficulties) in those alone."""
    position = c.ahead(distance, side=side)
    if only:
        for difficulty in only:
            c.add_only([difficulty], "MoreMonsters",
                       monster_object(c, kind, position, MOB_BY_DIFFICULTY[kind].get(difficulty)))
        return
    path = c.add("Monsters", monster_object(c, kind, position))
    for difficulty, fields in MOB_BY_DIFFICULTY[kind].items():
        if difficulty in absent:
            c.override(difficulty, path, remove=True)
        else:
            c.override(difficulty, path, components={"Mob": fields})


# Monster grounds are peat and moss, not boardwalk.
GROUND_COLOURS = ((0.3, 0.36, 0.22), (0.34, 0.4, 0.24))
# The side (as a sign of the cursor's right) away from the camera, for ways across its view.
FAR_SIDE = {"z": None, "+x": -1, "-x": 1}
STONE, REED, BARK, IRON = (0.42, 0.42, 0.46), (0.45, 0.5, 0.22), (0.3, 0.22, 0.16), (0.2, 0.17, 0.15)


def monster_ground(c, length, width, monsters=(), insane=(), gems=0):
    """A wide stretch of `length` by `width` where monsters wait; the route crosses it at ramming
    speed. `monsters` are (kind, distance, side from the ground's start[, difficulties it is
    absent from]) and `insane` the insane extras, (kind, distance, side). The way's own width
    narrows with the difficulty like any floor."""
    for kind, distance, side, *absent in monsters:
        monster(c, kind, distance, side, absent=absent[0] if absent else ())
    for kind, distance, side in insane:
        monster(c, kind, distance, side, only=["insane"])
    ground_scenery(c, length, width)
    kept = c.width, c.look.floor_a, c.look.floor_b
    c.width = width
    c.look.floor_a, c.look.floor_b = GROUND_COLOURS
    c.forward(length, gems=gems, speed=RAM_SPEED, hazards=False)
    c.width, c.look.floor_a, c.look.floor_b = kept


def ground_scenery(c, length, width):
    """Standing stones, mushrooms and reeds along the edges of a monster ground, clear of the way."""
    # Inside the narrowest (insane) floor, so that nothing stands on air.
    edge = width * 0.35 - 0.6
    n = max(2, int(length // 9))
    for i in range(n):
        along = length * (i + 0.5) / n
        side = edge if i % 2 == 0 else -edge
        if i % 3 == 1:
            mushroom(c, c.ahead(along, side=side), 0.9 + 0.2 * (i % 2))
        else:
            standing_stone(c, c.ahead(along, side=side), 1.6 + 0.3 * (i % 3))
        reeds(c, c.ahead(along + length / (2 * n), side=-side * 0.85))


def part(name, position, scale, mesh, colour, rotation=None):
    """One static mesh of the scenery, batched with the course's tiles."""
    obj = {"name": name, "tag": "CourseTiles", "position": r3(position), "scale": r3(scale),
           "components": [{"type": "MeshRenderer", "mesh": mesh, "color": list(colour)}]}
    if rotation:
        obj["rotation"] = rotation
    return obj


def scenery(c, prefix, base, parts):
    c.groups.setdefault("Scenery", []).append({"name": c.name(prefix), "position": r3(base), "children": parts})


def standing_stone(c, base, height):
    turn = (c.counters.get("Stone", 0) * 37) % 90
    scenery(c, "Stone", base, [part("Rock", [0, height / 2, 0], [0.7, height, 0.5], "box", STONE, [0, turn, 4])])


def mushroom(c, base, size):
    scenery(c, "Mushroom", base, [
        part("Stem", [0, 0.35 * size, 0], [0.25 * size, 0.35 * size, 0.25 * size], "cylinder", (0.9, 0.86, 0.76)),
        part("Cap", [0, 0.75 * size, 0], [0.9 * size, 0.35 * size, 0.9 * size], "sphere", (0.78, 0.2, 0.3)),
        part("Spot", [0.15 * size, 0.9 * size, 0.2 * size], [0.18 * size, 0.1 * size, 0.18 * size], "sphere", (0.98, 0.95, 0.9))])


def reeds(c, base):
    """A tuft of reeds: a few thin stalks of different heights, leaning a little."""
    stalks = [part("Stalk%d" % (i + 1), [dx, h / 2, dz], [0.06, h / 2, 0.06], "cylinder", REED, [8 * (i % 2) - 4, 0, 6 - 4 * i])
              for i, (dx, dz, h) in enumerate(((0, 0, 1.3), (0.18, 0.1, 1.0), (-0.12, -0.14, 0.9)))]
    scenery(c, "Reeds", base, stalks)


def dead_tree(c, base, height):
    """A bare marsh tree on an islet of its own beside the course."""
    lean = (c.counters.get("Tree", 0) * 53) % 40 - 20
    scenery(c, "Tree", base, [
        part("Islet", [0, -0.3, 0], [3.2, 0.6, 3.2], "cylinder", (0.24, 0.3, 0.2)),
        part("Trunk", [0, height / 2, 0], [0.45, height / 2, 0.45], "cylinder", BARK),
        part("Branch", [0.5, height * 0.75, 0], [0.2, height * 0.3, 0.2], "cylinder", BARK, [0, lean, 50]),
        part("Crown", [0, height, 0], [2.2, 1.4, 2.2], "sphere", (0.2, 0.3, 0.18))])


def lantern(c, base):
    """A lantern on a pole that rises from the marsh beside the way, a warm spot in the dusk (it is
    drawn bright; it sheds no light). The pole stands clear of the floor at every width."""
    scenery(c, "Lantern", base, [
        part("Post", [0, -1.0, 0], [0.12, 2.8, 0.12], "cylinder", IRON),
        part("Lamp", [0, 1.95, 0], [0.32, 0.4, 0.32], "box", (1.0, 0.78, 0.3)),
        part("Roof", [0, 2.22, 0], [0.46, 0.12, 0.46], "box", IRON)])


def lanterns(c, length, every=16.0):
    """Lantern posts along the straight that starts at the cursor: on both edges of a way that
    runs away from the camera, on the far edge only of one that crosses its view."""
    far = FAR_SIDE[c.heading]
    for i in range(int(length // every)):
        sign = far or (1 if i % 2 == 0 else -1)
        lantern(c, c.ahead(every * (i + 0.5), side=(c.width * 0.7 + 0.4) * sign))


def trees_beside(c, length, spacing=20.0, offset=9.0, height=5.0):
    """Dead trees on islets beside the straight ahead, staggered on both sides (on the far side
    only of a way that crosses the camera's view, where the near side would stand in it)."""
    far = FAR_SIDE[c.heading]
    for i in range(int(length // spacing)):
        side = offset * (far or (1 if i % 2 == 0 else -1))
        dead_tree(c, c.ahead(spacing * (i + 0.5), side=side, up=-2.0 - (i % 3)), height + (i % 2))


class GrandCourse(CombatCourse, SpinCourse):
    """A course of the last layouts: the ball fights monsters and updrafts can lift it."""


def companion(c, target):
    """The companion sphere: it hovers by the ball, and while `target` (a monster's path) lives it
    flies up beside the ball and fires sparks; once the target is gone it idles a unit lower."""
    c.add("Companion", {"name": "Esmerald", "position": r3(c.start), "scale": [0.45, 0.45, 0.45],
                        "components": [{"type": "EsmeraldBall", "objectToAttack": target, "offset": [0.9, 1.4, 0.3],
                                        "shotTemplate": "CompanionShot"},
                                       {"type": "MeshRenderer", "mesh": "sphere", "color": [0.3, 1.0, 0.6], "unlit": True}]})
