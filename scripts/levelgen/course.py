"""The level builder: lays a course piece by piece and writes a layout plus its difficulties.

A course is walked like a turtle. The cursor stands on the floor's top surface at the centre of
the way, facing one of three headings: "z" (forward, away from the camera), "+x" (right) or
"-x" (left); courses never run back towards the camera. Each piece lays floor from the cursor
and moves it on, and records way-points of the autopilot's route along the centre line.

The layout file holds the normal difficulty. Easy, hard and insane are written as scenes on that
layout: easy widens every floor piece and adds kerbs, hard narrows the way and lines straights
with deadly strips, insane narrows it further and drops every other checkpoint box. Pieces that
need their own difficulty values (platform speeds, extra monsters) pass them in `per`.
"""
import json
import math
import os

SUFFIXES = {"easy": "e", "normal": "", "hard": "h", "insane": "i"}
WIDTH_FACTOR = {"easy": 1.4, "normal": 1.0, "hard": 0.8, "insane": 0.7}
HEADINGS = {"z": (0.0, 1.0), "+x": (1.0, 0.0), "-x": (-1.0, 0.0)}
FLOOR_THICKNESS = 0.5
BALL_RADIUS = 0.5
# A sunk gate drops this far (the gate's default number of steps times its step).
GATE_SINK = 2.1
# Easy kerbs stand higher than the ball's centre: a lower step is one a fast ball hops over.
KERB_HEIGHT = 0.6
# Flat way a ball finds ahead of every rise point before any slope.
SAFE_STRETCH = 4.5
LED_ORDER = [("Zelena", "zelena"), ("Cervena", "cervena"), ("Fialova", "fialova"), ("Zluta", "zluta"),
             ("Modra", "modra"), ("Bila", "bila"), ("Azurova", "azurova"), ("Oranzova", "oranzova")]
CRATE_COLOUR = {"zelena": "Zelena", "cervena": "Cervena", "fialova": "Fialova", "zluta": "Zluta",
                "modra": "Modra", "bila": "Bila", "azurova": "Azurova", "oranzova": "Oranzova"}
# The tint of the pieces a crate of each colour bursts into (templates/effects.json "CrateBurst").
CRATE_TINT = {"zelena": [0.2, 0.9, 0.3, 1], "cervena": [0.95, 0.2, 0.15, 1], "fialova": [0.7, 0.3, 0.9, 1],
              "zluta": [1.0, 0.9, 0.1, 1], "modra": [0.2, 0.4, 1.0, 1], "bila": [0.95, 0.95, 0.95, 1],
              "azurova": [0.2, 0.9, 1.0, 1], "oranzova": [1.0, 0.55, 0.1, 1]}


def r3(v):
    return [round(float(c), 4) for c in v]


def booster_stream(wind, size):
    """The streaks that show a booster zone's wind (templates/effects.json "BoosterStream"): a
    child of the zone, starting anywhere in its `size` (world units) and flying with the wind."""
    length = math.sqrt(sum(c * c for c in wind)) or 1.0
    return {"name": "Stream", "template": "BoosterStream",
            "components": [{"type": "ParticleSystem", "direction": r3([c / length for c in wind]), "area": r3(size)}]}


def quat_axis_angle(axis, degrees):
    half = math.radians(degrees) / 2.0
    s = math.sin(half)
    return [round(axis[0] * s, 6), round(axis[1] * s, 6), round(axis[2] * s, 6), round(math.cos(half), 6)]


class Look:
    """How a layout looks: floor colours, light, fog and the deadly ground below."""

    def __init__(self, floor_a, floor_b, kerb, ambient, fog, fog_start, fog_end, sun, sun_rotation,
                 abyss, ball=(0.9, 0.25, 0.2), far_clip=140, pillar=(0.6, 0.56, 0.5),
                 lamp=(1.0, 0.95, 0.75)):
        self.floor_a, self.floor_b, self.kerb = floor_a, floor_b, kerb
        self.ambient, self.fog, self.fog_start, self.fog_end = ambient, fog, fog_start, fog_end
        self.sun, self.sun_rotation, self.abyss, self.ball, self.far_clip = sun, sun_rotation, abyss, ball, far_clip
        self.pillar, self.lamp = pillar, lamp


class Theme:
    """The materials and sky of a course: the pictures of its floor, its pillars and its other
    fixtures (all tiled in world units), and the sky above it."""

    def __init__(self, floor, pillar, props, sky, clouds, stars=0.0, sun=1.0, floor_tiling=3.0):
        self.floor, self.pillar, self.props = floor, pillar, props
        self.sky, self.clouds, self.stars, self.sun = sky, clouds, stars, sun
        self.floor_tiling = floor_tiling


THEMES = {
    1: Theme("grass", "rock", "planks", sky=(0.28, 0.52, 0.9), clouds=0.5),
    2: Theme("sandstone", "rock", "planks", sky=(0.46, 0.32, 0.5), clouds=0.35, sun=1.3),
    3: Theme("stone", "stone", "stone", sky=(0.1, 0.08, 0.26), clouds=0.3, stars=0.6, sun=0.6),
    4: Theme("metal", "metal", "metal", sky=(0.32, 0.48, 0.82), clouds=0.45, floor_tiling=4.0),
    5: Theme("planks", "rock", "planks", sky=(0.18, 0.16, 0.3), clouds=0.55, stars=0.3, sun=0.7, floor_tiling=4.0),
    6: Theme("tiles", "stone", "metal", sky=(0.22, 0.52, 0.86), clouds=0.4, floor_tiling=4.0),
    7: Theme("neon", "metal", "metal", sky=(0.01, 0.02, 0.08), clouds=0.1, stars=1.0, sun=0.3, floor_tiling=4.0),
    8: Theme("snow", "rock", "stone", sky=(0.18, 0.15, 0.3), clouds=0.85, sun=0.4),
}
DEFAULT_THEME = THEMES[1]


def dress(objects, theme, in_course=False):
    """Gives every plain surface its theme's picture, tiled in world units: the course's floors
    and kerbs the floor's, pillars the pillar's, everything else (gates, platforms, scenery) the
    fixtures'. Lit renderers that already have a picture, see-through ones and gems keep theirs."""
    for obj in objects:
        course = in_course or obj.get("name") in ("Course", "Kerbs")
        for comp in obj.get("components", []):
            if comp.get("type") != "MeshRenderer" or comp.get("unlit") or "texture" in comp:
                continue
            colour = comp.get("color", [1, 1, 1])
            if len(colour) > 3 and colour[3] < 1 or obj.get("tag") == "diamond":
                continue
            name = obj.get("name", "")
            if obj.get("tag") == "deathground" and name == "DeathGround":
                # Far below, seen at a slant: large tiles, or the picture would shimmer.
                comp["texture"], comp["tiling"] = "surface" + theme.pillar, 24.0
            elif course:
                comp["texture"], comp["tiling"] = "surface" + theme.floor, theme.floor_tiling
            elif name.startswith("Pillar"):
                comp["texture"], comp["tiling"] = "surface" + theme.pillar, 3.0
            else:
                comp["texture"], comp["tiling"] = "surface" + theme.props, 2.0
        dress(obj.get("children", []), theme, course)


class Course:
    def __init__(self, number, look, start=(0.0, 0.0, 0.0), width=4.0):
        self.number = number
        self.look = look
        self.x, self.y, self.z = start
        self.start = start
        self.heading = "z"
        self.width = width
        self.groups = {}          # root group name -> list of child objects (the layout)
        self.extra = {d: {} for d in SUFFIXES}   # difficulty -> group -> objects only it has
        self.overrides = {d: [] for d in SUFFIXES}
        self.route = []
        self.counters = {}
        self.low = self.y
        self.bounds = [self.x, self.z, self.x, self.z]
        self.section = 1
        self.kerbs = True
        # Kerbs of the pieces laid next; a piece with something sweeping low across it lowers them.
        self.kerb_height = KERB_HEIGHT
        self.hazards = True
        # Every floor piece in the order laid, for the easy kerbs (see kerb_pieces), and the side
        # of the next piece that lies on the inside of a turn at its start.
        self.way = []
        self.turn_inside = None
        # The last rise point laid on the way, and the heading it was laid on.
        self.last_rise = None

    # ---- bookkeeping -------------------------------------------------------------------------
    def name(self, prefix):
        n = self.counters.get(prefix, 0) + 1
        self.counters[prefix] = n
        return "%s%02d" % (prefix, n)

    def add(self, group, obj):
        """Adds `obj` under the root `group` of the layout; returns its path."""
        self.groups.setdefault(group, []).append(obj)
        self.grow(obj.get("position", [self.x, self.y, self.z]), obj.get("scale", [1, 1, 1]))
        return group + "/" + obj["name"]

    def add_only(self, difficulties, group, obj):
        """Adds `obj` under `group` in the given difficulties only (a root group of its own there)."""
        for d in difficulties:
            self.extra[d].setdefault(group, []).append(json.loads(json.dumps(obj)))
        self.grow(obj.get("position", [self.x, self.y, self.z]), obj.get("scale", [1, 1, 1]))

    def override(self, difficulty, path, **fields):
        entry = {"path": path}
        entry.update(fields)
        self.overrides[difficulty].append(entry)

    def grow(self, position, scale):
        half = max(abs(scale[0]), abs(scale[2])) / 2.0
        self.bounds[0] = min(self.bounds[0], position[0] - half)
        self.bounds[1] = min(self.bounds[1], position[2] - half)
        self.bounds[2] = max(self.bounds[2], position[0] + half)
        self.bounds[3] = max(self.bounds[3], position[2] + half)
        self.low = min(self.low, position[1])

    def here(self, up=0.0):
        return [self.x, self.y + up, self.z]

    def ahead(self, distance, side=0.0, up=0.0):
        """A point `distance` ahead of the cursor and `side` to its right."""
        dx, dz = HEADINGS[self.heading]
        rx, rz = dz, -dx
        return [self.x + dx * distance + rx * side, self.y + up, self.z + dz * distance + rz * side]

    # ---- the route ---------------------------------------------------------------------------
    def point(self, position=None, **fields):
        """A way-point of the autopilot (fields of RoutePoint: radius, speed, stop, waitSeconds,
        waitFor, waitNear, waitWithin, ride, rideOffset). Defaults to the cursor, ball height."""
        pos = position if position is not None else self.here(BALL_RADIUS)
        comp = {"type": "RoutePoint"}
        comp.update(fields)
        self.route.append({"name": "P%03d" % (len(self.route) + 1), "position": r3(pos), "components": [comp]})

    # ---- floor -------------------------------------------------------------------------------
    def tile_colour(self):
        n = self.counters.get("Floor", 0)
        return self.look.floor_a if n % 2 == 0 else self.look.floor_b

    def floor_box(self, centre, length, width, along, rotation=None, extend=True, kerbs_open_start=0.0):
        """One floor piece: a box whose top is the way's surface."""
        name = self.name("Floor")
        colour = self.tile_colour()
        total = length + (width if extend else 0.0)
        scale = [width, FLOOR_THICKNESS, total] if along == "z" else [total, FLOOR_THICKNESS, width]
        # Neighbouring flat pieces overlap at corners; a hair of height keeps their tops from flickering.
        lift = 0.002 * (self.counters["Floor"] % 2)
        obj = {"name": name, "tag": "CourseTiles", "position": r3([centre[0], centre[1] - FLOOR_THICKNESS / 2 + lift, centre[2]]),
               "scale": r3(scale),
               "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "color": list(colour)}]}
        if rotation:
            obj["rotation"] = rotation
        path = self.add("Course", obj)
        self.lay_way(centre, length, width, rotation=rotation, extend=extend, open_start=kerbs_open_start)
        self.pillar([centre[0], centre[1] - FLOOR_THICKNESS, centre[2]], 26.0, self.look.pillar, min(width * 0.5, 2.0))
        for difficulty, factor in WIDTH_FACTOR.items():
            if factor == 1.0:
                continue
            w = width * factor
            t = length + (w if extend else 0.0)
            s = [w, FLOOR_THICKNESS, t] if along == "z" else [t, FLOOR_THICKNESS, w]
            self.override(difficulty, path, scale=r3(s))
        return path

    def forward(self, length, width=None, gems=0, points=True, speed=None, hazards=None):
        """A flat straight of `length` ahead; `gems` evenly along it."""
        width = width or self.width
        along = "z" if self.heading == "z" else "x"
        mid = self.ahead(length / 2.0)
        self.floor_box(mid, length, width, along)
        if (self.hazards if hazards is None else hazards) and length >= 10:
            self.deadly_strips(length, width)
        for i in range(gems):
            self.gem(self.ahead(length * (i + 1) / (gems + 1), up=0.8))
        steps = max(1, int(length // 12))
        for _ in range(steps):
            self.move(length / steps)
            if points:
                fields = {"radius": 1.2}
                if speed:
                    fields["speed"] = speed
                self.point(**fields)

    def ramp(self, length, rise, width=None):
        """A straight slope of `length` (horizontal) climbing `rise` (negative: down)."""
        self.keep_flat_after_rise()
        width = width or self.width
        dx, dz = HEADINGS[self.heading]
        slope = math.degrees(math.atan2(rise, length))
        along = "z" if self.heading == "z" else "x"
        if along == "z":
            rotation = quat_axis_angle((1, 0, 0), -slope)
        else:
            rotation = quat_axis_angle((0, 0, 1), slope * dx)
        real = math.hypot(length, rise)
        # The box's centre lies half a thickness below the middle of the slope, along its normal.
        sin, cos = math.sin(math.radians(slope)), math.cos(math.radians(slope))
        normal = (-dx * sin, cos, -dz * sin)
        mid = self.ahead(length / 2.0, up=rise / 2.0)
        centre = [mid[i] - normal[i] * FLOOR_THICKNESS / 2 for i in range(3)]
        scale = [width, FLOOR_THICKNESS, real] if along == "z" else [real, FLOOR_THICKNESS, width]
        colour = self.tile_colour()
        obj = {"name": self.name("Floor"), "tag": "CourseTiles", "position": r3(centre), "rotation": rotation, "scale": r3(scale),
               "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "color": list(colour)}]}
        path = self.add("Course", obj)
        self.lay_way(mid, real, width, rotation=rotation, extend=False, slope=slope)
        for difficulty, factor in WIDTH_FACTOR.items():
            if factor != 1.0:
                w = width * factor
                s = [w, FLOOR_THICKNESS, real] if along == "z" else [real, FLOOR_THICKNESS, w]
                self.override(difficulty, path, scale=r3(s))
        end = self.ahead(length, up=rise)
        self.x, self.y, self.z = end
        self.point(radius=1.2)

    def landing(self, length, kerbs_open_start=0.0):
        """A flat floor of `length` ahead that stops square at both ends: a straight reaches half a
        width past its ends (so that corners close), which would fill a gap or stand up as a step
        over a slope's top. The pieces next to a landing still reach into it. Its kerbs leave the
        first `kerbs_open_start` open, for a platform that reaches over that end."""
        self.floor_box(self.ahead(length / 2.0), length, self.width, "z" if self.heading == "z" else "x", extend=False,
                       kerbs_open_start=kerbs_open_start)
        self.move(length)

    def turn(self, heading):
        """Faces `heading`; the corner is the overlap of the two straights. A lit pylon marks the
        outside of the bend."""
        assert heading in HEADINGS, heading
        if heading != self.heading:
            self.pylon(heading)
            old, new = HEADINGS[self.heading], HEADINGS[heading]
            # The inside of the bend: towards the new heading for the piece that ends here, and
            # back along the old one for the piece that starts here (sides: +1 right, -1 left).
            if self.way:
                self.way[-1]["turn_out"] = 1 if old[1] * new[0] - old[0] * new[1] > 0 else -1
            self.turn_inside = 1 if new[1] * -old[0] - new[0] * -old[1] > 0 else -1
        self.heading = heading

    def pylon(self, new_heading):
        out = self.width * WIDTH_FACTOR["easy"] / 2 + 0.8
        ox, oz = HEADINGS[self.heading]
        nx, nz = HEADINGS[new_heading]
        foot = [self.x + ox * out - nx * out, self.y + 3.0, self.z + oz * out - nz * out]
        self.pillar(foot, 30.0, self.look.pillar, 0.5)
        self.groups.setdefault("Scenery", []).append(
            {"name": self.name("Lamp"), "tag": "CourseTiles", "position": r3([foot[0], foot[1] + 0.3, foot[2]]),
             "scale": [0.8, 0.8, 0.8], "components": [{"type": "MeshRenderer", "mesh": "sphere", "color": list(self.look.lamp), "unlit": True,
                                                         "glow": 3.0}]})

    def gap(self, length):
        """Moves on `length` with no floor (something else must carry the ball across)."""
        self.move(length)

    def move(self, distance):
        """Moves the cursor `distance` ahead at the same height."""
        self.x, _, self.z = self.ahead(distance)

    def rise_point(self, obj):
        """Remembers `obj` (a checkpoint box or crate at the cursor) as the last rise point."""
        self.last_rise = {"obj": obj, "heading": self.heading}

    def keep_flat_after_rise(self):
        """A ball that rises must find flat way ahead: a slope starting less than SAFE_STRETCH
        after the last rise point moves that point back along the way it stood on."""
        rise = self.last_rise
        if not rise:
            return
        position = rise["obj"]["position"]
        short = SAFE_STRETCH - math.hypot(position[0] - self.x, position[2] - self.z)
        if short <= 0 or abs(position[1] - self.y) > 1.5:
            return
        dx, dz = HEADINGS[rise["heading"]]
        rise["obj"]["position"] = r3([position[0] - dx * short, position[1], position[2] - dz * short])

    def lay_way(self, centre, length, width, rotation=None, extend=True, slope=0.0, open_start=0.0):
        """Records a floor piece of the way: `centre` on its top surface, `length` along the
        heading (before a straight's reach past its ends), `slope` in degrees of climb, and how
        much of its start its kerbs leave open."""
        self.way.append({"centre": list(centre), "length": length, "width": width, "heading": self.heading,
                         "rotation": rotation, "extend": extend, "slope": slope, "kerbs": self.kerbs, "kerb_height": self.kerb_height,
                         "open_start": open_start,
                         "turn_in": self.turn_inside, "turn_out": None})
        self.turn_inside = None

    def kerb_pieces(self):
        """Easy: a kerb along both sides of every floor piece, as long as the floor reaches, so
        that neighbouring pieces' kerbs meet, and the kerbs that close the ends and corners; only
        the inside of a bend stays open, where the way goes on."""
        kerbs = []
        for piece in self.way:
            if not piece["kerbs"]:
                continue
            w = piece["width"] * WIDTH_FACTOR["easy"]
            reach = self.reach(piece)
            for side in (-1, 1):
                # The inside of a bend stays open up to the corner's inner point, half a width
                # along from the cursor where the piece meets the bend.
                start = -reach / 2 + piece["open_start"]
                if piece["turn_in"] == side:
                    start = max(start, -piece["length"] / 2 + w / 2)
                end = reach / 2 if piece["turn_out"] != side else piece["length"] / 2 - w / 2
                for start, end in self.free_runs(piece, start, end, side * (w / 2 - 0.15)):
                    kerbs.append(self.side_kerb(piece, start, end, side, w))
        return self.closing_kerbs(kerbs)

    def free_runs(self, piece, start, end, side):
        """The stretches of [start, end] along a piece, `side` to its right, that run on no other
        piece's way: a kerb reaching past a bend into the next straight would bar it."""
        if piece["slope"]:
            return [(start, end)] if end - start >= 0.3 else []
        runs, run_start, step = [], None, 0.25
        count = max(1, int((end - start) / step))
        for i in range(count + 1):
            at = start + (end - start) * i / count
            free = not self.on_other_piece(piece, 1, at, side, lanes_only=True)
            if free and run_start is None:
                run_start = at
            if not free and run_start is not None:
                runs.append((run_start, at - step / 2))
                run_start = None
        if run_start is not None:
            runs.append((run_start, end))
        return [(a, b) for a, b in runs if b - a >= 0.3]

    def side_kerb(self, piece, start, end, side, w):
        """A kerb along a piece's side (`side` -1 left, 1 right) from `start` to `end` along it."""
        dx, dz = HEADINGS[piece["heading"]]
        rx, rz = dz, -dx
        climb = math.radians(piece["slope"])
        along = (dx * math.cos(climb), math.sin(climb), dz * math.cos(climb))
        normal = (-dx * math.sin(climb), math.cos(climb), -dz * math.sin(climb))
        mid = (start + end) / 2
        offset = side * (w / 2 - 0.15)
        height = piece["kerb_height"]
        up = height / 2
        pos = [piece["centre"][0] + along[0] * mid + rx * offset + normal[0] * up,
               piece["centre"][1] + along[1] * mid + normal[1] * up,
               piece["centre"][2] + along[2] * mid + rz * offset + normal[2] * up]
        scale = [0.3, height, end - start] if piece["heading"] == "z" else [end - start, height, 0.3]
        kerb = {"name": "Kerb", "tag": "CourseTiles", "position": r3(pos), "scale": r3(scale),
                "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "color": list(self.look.kerb)}]}
        if piece["rotation"]:
            kerb["rotation"] = piece["rotation"]
        return kerb

    def closing_kerbs(self, kerbs):
        """Adds to the side kerbs those across the way: behind the start, beyond the end, on the
        outer sides of each bend and beside a change of width; then numbers them all."""
        if kerbs:
            first, last = self.way[0], self.way[-1]
            kerbs.append(self.cross_kerb(first, -1, self.reach(first) / 2))
            kerbs.append(self.cross_kerb(last, 1, self.reach(last) / 2))
        # A bend's corner is walled on its two outer sides, whichever piece reaches into it.
        for piece in self.way:
            w = piece["width"] * WIDTH_FACTOR["easy"]
            if piece["turn_out"] and piece["kerbs"]:
                kerbs.append(self.cross_kerb(piece, 1, piece["length"] / 2 + w / 2))
            if piece["turn_in"] and piece["kerbs"]:
                kerbs.append(self.cross_kerb(piece, -1, piece["length"] / 2 + w / 2))
        # Where the way widens or narrows, the wider piece's end is walled beside the narrower one.
        for before, after in zip(self.way, self.way[1:]):
            if before["heading"] != after["heading"] or before["width"] == after["width"] or not after["kerbs"]:
                continue
            wide, narrow, end = (after, before, -1) if after["width"] > before["width"] else (before, after, 1)
            kerbs += self.cross_kerb_beside(wide, end, narrow["width"] * WIDTH_FACTOR["easy"])
        for i, kerb in enumerate(kerbs):
            kerb["name"] = "Kerb%02d" % (i + 1)
        return kerbs

    def reach(self, piece):
        w = piece["width"] * WIDTH_FACTOR["easy"]
        return piece["length"] + (w if piece["extend"] else 0.0)

    def cross_kerb(self, piece, end, distance, span=None, side_offset=0.0):
        """A kerb across the way, `distance` from a flat piece's centre towards its start (`end`
        -1) or its far end (1), standing just inside that line; `span` wide (the easy way's
        width), centred `side_offset` to the right."""
        w = piece["width"] * WIDTH_FACTOR["easy"]
        span = span or w
        dx, dz = HEADINGS[piece["heading"]]
        rx, rz = dz, -dx
        along = end * (distance - 0.15)
        # Along a slope `distance` runs on the slope; past its ends the floor beside it is level.
        climb = math.radians(piece["slope"])
        run, half = along * math.cos(climb), piece["length"] / 2
        height = math.sin(climb) * max(-half, min(half, along))
        tall = piece["kerb_height"]
        pos = [piece["centre"][0] + dx * run + rx * side_offset, piece["centre"][1] + height + tall / 2,
               piece["centre"][2] + dz * run + rz * side_offset]
        scale = [span, tall, 0.3] if piece["heading"] == "z" else [0.3, tall, span]
        return {"name": "Kerb", "tag": "CourseTiles", "position": r3(pos), "scale": r3(scale),
                "components": [{"type": "BoxCollider"}, {"type": "MeshRenderer", "mesh": "box", "color": list(self.look.kerb)}]}

    def cross_kerb_beside(self, wide, end, narrow):
        """The kerbs across the end of the wider piece where a narrower one (`narrow` wide on
        easy) goes on, leaving out what lies on another piece's floor (the way may turn within the
        wider piece's reach)."""
        w = wide["width"] * WIDTH_FACTOR["easy"]
        kerbs = []
        for side in (-1, 1):
            steps = [narrow / 2 + (w - narrow) / 2 * (i + 0.5) / 16 for i in range(16)]
            free = [o for o in steps if not self.on_other_piece(wide, end, self.reach(wide) / 2 - 0.15, side * o)]
            runs, run = [], []
            for o in free:
                if run and o - run[-1] > (w - narrow) / 16 * 1.5:
                    runs.append(run)
                    run = []
                run.append(o)
            if run:
                runs.append(run)
            cell = (w - narrow) / 32
            for r in runs:
                lo, hi = r[0] - cell, r[-1] + cell
                kerbs.append(self.cross_kerb(wide, end, self.reach(wide) / 2, hi - lo, side * (lo + hi) / 2))
        return kerbs

    def on_other_piece(self, piece, end, along, side, lanes_only=False):
        """Whether the point `along` towards `end` and `side` to the right of a flat piece's centre
        lies on the easy floor of another flat piece at the same height. With `lanes_only` a piece
        laid the same way counts only where the point lies well inside its lane, not on its edge:
        a straight's kerb runs on along the next straight's edge."""
        dx, dz = HEADINGS[piece["heading"]]
        x = piece["centre"][0] + dx * end * along + dz * side
        z = piece["centre"][2] + dz * end * along - dx * side
        for other in self.way:
            if other is piece or other["slope"] or abs(other["centre"][1] - piece["centre"][1]) > 0.3:
                continue
            ox, oz = HEADINGS[other["heading"]]
            half_along, half_across = self.reach(other) / 2, other["width"] * WIDTH_FACTOR["easy"] / 2
            rel_x, rel_z = x - other["centre"][0], z - other["centre"][2]
            if lanes_only and other["heading"] == piece["heading"]:
                half_across -= 0.6
            if abs(rel_x * ox + rel_z * oz) <= half_along and abs(rel_x * oz - rel_z * ox) <= half_across:
                return True
        return False

    def deadly_strips(self, length, width):
        """Hard and insane: glowing deadly strips along alternate edges of a long straight."""
        strip = 0.5
        side = 1 if self.counters.get("Strip", 0) % 2 == 0 else -1
        for difficulty in ("hard", "insane"):
            w = width * WIDTH_FACTOR[difficulty]
            offset = side * (w / 2 - strip / 2)
            centre = self.ahead(length / 2.0, side=offset, up=0.05)
            along = "z" if self.heading == "z" else "x"
            scale = [strip, 0.1, length * 0.6] if along == "z" else [length * 0.6, 0.1, strip]
            name = "Strip%02d" % (self.counters.get("Strip", 0) + 1)
            self.extra[difficulty].setdefault("DeadlyStrips", []).append(
                {"name": name, "tag": "deathground", "position": r3(centre), "scale": r3(scale),
                 "components": [{"type": "BoxCollider", "isTrigger": True},
                                {"type": "MeshRenderer", "mesh": "box", "color": [1.0, 0.25, 0.1], "unlit": True}]})
        self.counters["Strip"] = self.counters.get("Strip", 0) + 1

    # ---- things on the way -------------------------------------------------------------------
    def gem(self, position):
        self.add("Gems", {"name": self.name("Gem"), "tag": "diamond", "position": r3(position), "scale": [0.5, 0.5, 0.5],
                          "rotation": [45, 0, 45],
                          "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.6, 1.6, 1.6]},
                                         {"type": "MeshRenderer", "mesh": "box", "color": [0.2, 1.0, 0.6], "gloss": 0.8},
                                         {"type": "Rotacka2norigid", "RotationSpeedY": 90},
                                         {"type": "TouchEffect", "effect": "GemSparkle"}]})

    def checkpoint(self, keep_in_insane=None):
        """A checkpoint box on the way at the cursor. Insane keeps every other one."""
        name = self.name("Resume")
        box = {"name": name, "tag": "resumebox", "position": r3(self.here(0.75)), "scale": [1.5, 1.5, 1.5],
               "components": [{"type": "BoxCollider", "isTrigger": True},
                              {"type": "MeshRenderer", "mesh": "box", "color": [0.3, 0.7, 1.0, 0.5]},
                              {"type": "ResumeBoxHide"}]}
        path = self.add("Checkpoints", box)
        self.rise_point(box)
        keep = keep_in_insane if keep_in_insane is not None else self.counters["Resume"] % 2 == 1
        if not keep:
            self.override("insane", path, remove=True)

    def crate(self, colour, name=None):
        """A crate of `colour` (a flag name such as "zelena") on the way at the cursor."""
        title = CRATE_COLOUR[colour]
        crate_name = name or self.name("Bedna" + title)
        crate = {"name": crate_name, "tag": colour + "bedna", "position": r3(self.here(0.6)), "scale": [1.2, 1.2, 1.2],
                 "components": [{"type": "BoxCollider", "isTrigger": True},
                                {"type": "MeshRenderer", "mesh": "box", "texture": "bedna" + colour},
                                {"type": "Rotacka2norigid", "RotationSpeedY": 30},
                                {"type": "TouchEffect", "effect": "CrateBurst", "tint": CRATE_TINT[colour]}]}
        self.add("Crates", crate)
        self.rise_point(crate)

    def board_and_gate(self, colours, gate_distance=3.0):
        """A detection board at the cursor demanding `colours`, and its gate `gate_distance` ahead
        across the whole way. The route stops on the board and waits for the gate to sink."""
        gate_name = self.name("Gate")
        along = "z" if self.heading == "z" else "x"
        span = self.width * WIDTH_FACTOR["easy"] + 1.2
        gate_pos = self.ahead(gate_distance, up=1.0)
        scale = [span, 2.0, 0.5] if along == "z" else [0.5, 2.0, span]
        gate_path = self.add("Gates", {"name": gate_name, "position": r3(gate_pos), "scale": r3(scale),
                                       "components": [{"type": "BoxCollider"},
                                                      {"type": "MeshRenderer", "mesh": "box", "color": [0.55, 0.35, 0.2]},
                                                      {"type": "GateGoDown"}]})
        # The controller starts in section 1; a board names the section that opens behind its gate.
        self.section += 1
        board = {"type": "DetekcniDeskaMrize", "checkpoint": self.section, "branaCoseOtevira": gate_path}
        for colour in colours:
            board["need" + CRATE_COLOUR[colour]] = True
        self.add("Boards", {"name": self.name("Board"), "tag": "detekcnideska", "position": r3(self.here(0.05)),
                            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [2.0, 1.0, 2.0]},
                                           board,
                                           {"type": "AudioSource", "clip": "deska", "length": 1},
                                           {"type": "MeshRenderer", "mesh": "box", "color": [0.7, 0.7, 0.75]}]})
        sunk = [gate_pos[0], gate_pos[1] - GATE_SINK, gate_pos[2]]
        self.point(radius=0.6, stop=True, waitFor=gate_path, waitNear=r3(sunk), waitWithin=0.05)

    def finish(self):
        """The end of the level: a glowing pad at the cursor, tagged "levelcompleted"."""
        self.add("Finish", {"name": "Finish", "tag": "levelcompleted", "position": r3(self.here(0.75)), "scale": [2.5, 1.5, 2.5],
                            "components": [{"type": "BoxCollider", "isTrigger": True},
                                           {"type": "Light", "color": [1.0, 0.85, 0.3], "intensity": 2, "range": 8}],
                            "children": [{"name": "Beacon", "scale": [1, 0.5, 1],
                                          "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": [1.0, 0.85, 0.2, 0.6], "unlit": True,
                                                          "glow": 5.0}]}]})
        # A column of light over the finish, seen from far along the course.
        self.add("Finish", {"name": "Beam", "position": r3(self.here(12.0)), "scale": [1.6, 12.0, 1.6],
                            "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": [1.0, 1.0, 1.0, 0.9],
                                            "texture": "beam", "unlit": True}]})
        self.point(radius=0.5)

    def pillar(self, position, height, colour, thickness=1.2):
        """Scenery: a column from `position` down into the haze below the course (the cylinder
        mesh is two units tall)."""
        self.groups.setdefault("Scenery", []).append(
            {"name": self.name("Pillar"), "tag": "CourseTiles",
             "position": r3([position[0], position[1] - height / 2, position[2]]), "scale": r3([thickness, height / 2, thickness]),
             "components": [{"type": "MeshRenderer", "mesh": "cylinder", "color": list(colour)}]})

    # ---- writing -----------------------------------------------------------------------------
    def fixed_objects(self, start_ball):
        look = self.look
        theme = THEMES.get(self.number, DEFAULT_THEME)
        sx, sy, sz = start_ball
        leds = []
        for i, (title, _) in enumerate(LED_ORDER):
            leds.append({"name": "LED" + title, "position": r3([-1.05 + 0.3 * i, 2.55, 5.0]), "scale": [0.2, 0.2, 0.03],
                         "components": [{"type": "MeshRenderer", "mesh": "box", "texture": "ledcerna", "unlit": True, "glow": 0.45},
                                        {"type": "Ledky", "texturaCerna": "ledcerna"}]})
        player = {"type": "OrvPlayer"}
        for title, flag in LED_ORDER:
            player[flag + "led"] = "Main Camera/LEDs/LED" + title
        return [
            {"name": "UIStarter", "components": [{"type": "OrvUIStarter", "menuUI_ANDROID": "OrvUI_ANDROID"}]},
            {"name": "Lighting", "components": [{"type": "SceneLighting", "ambientLight": list(look.ambient), "fog": True,
                                                 "fogColor": list(look.fog), "fogStart": look.fog_start, "fogEnd": look.fog_end,
                                                 "skyColor": list(theme.sky), "clouds": theme.clouds, "stars": theme.stars,
                                                 "sun": theme.sun}]},
            {"name": "Sun", "rotation": list(look.sun_rotation),
             "components": [{"type": "Light", "kind": "directional", "color": list(look.sun), "intensity": 1.0}]},
            {"name": "aPlayer", "template": "Ball", "position": r3(start_ball),
             "components": [player, {"type": "MeshRenderer", "mesh": "sphere", "color": list(look.ball), "texture": "ballstripes",
                                            "gloss": 0.7, "blobShadow": True}]},
            {"name": "Main Camera", "tag": "MainCamera", "position": r3([sx, sy + 6.5, sz - 8.5]), "rotation": [32, 0, 0],
             "components": [{"type": "Camera", "fieldOfView": 60, "farClip": look.far_clip}, {"type": "camerapohyb"}],
             "children": [{"name": "LEDs", "children": leds}]},
            {"name": "StartPoint", "components": [{"type": "OrvPlayerStartPoint", "startPoint": r3(start_ball),
                                                   "pracPoint": r3(start_ball)}]},
            {"name": "CourseTiles", "components": [{"type": "combine"}]},
        ]

    def abyss(self):
        """The deadly ground: one trigger under the whole course, drawn as a glowing floor far below."""
        margin = 40.0
        x0, z0, x1, z1 = self.bounds
        y = self.low - 14.0
        return {"name": "DeathGround", "tag": "deathground",
                "position": r3([(x0 + x1) / 2, y, (z0 + z1) / 2]), "scale": r3([x1 - x0 + 2 * margin, 2.0, z1 - z0 + 2 * margin]),
                "components": [{"type": "BoxCollider", "isTrigger": True},
                               {"type": "MeshRenderer", "mesh": "box", "color": list(self.look.abyss)}]}

    def write(self, assets, layout_name):
        """Writes the layout and its four difficulties, "level" + number + suffix; returns their names."""
        self.write_layout(assets, layout_name)
        names = []
        for difficulty, suffix in SUFFIXES.items():
            name = "level%d%s" % (self.number, suffix)
            self.write_scene(assets, name, layout_name, difficulty)
            names.append(name)
        return names

    def write_layout(self, assets, layout_name):
        start_ball = [self.start[0], self.start[1] + BALL_RADIUS, self.start[2]]
        objects = self.fixed_objects(start_ball)
        for group, children in self.groups.items():
            objects.append({"name": group, "children": children})
        objects.append(self.abyss())
        dress(objects, THEMES.get(self.number, DEFAULT_THEME))
        objects.append({"name": "AutopilotRoute", "children": self.route})
        dump(os.path.join(assets, "scenes", "layouts", layout_name + ".json"), {"objects": objects})
        kerbs = self.kerb_pieces()
        if kerbs:
            self.extra["easy"]["Kerbs"] = kerbs

    def write_scene(self, assets, name, layout_name, difficulty):
        """One scene on the layout: its difficulty's overrides and the objects only it has."""
        scene = {"layout": layout_name}
        if self.overrides[difficulty]:
            scene["overrides"] = self.overrides[difficulty]
        extra = [{"name": g, "children": c} for g, c in self.extra[difficulty].items()]
        dress(extra, THEMES.get(self.number, DEFAULT_THEME))
        if extra:
            scene["objects"] = extra
        dump(os.path.join(assets, "scenes", name + ".json"), scene)


def dump(path, data):
    """Writes JSON with one object or override per line, so that diffs of level data stay readable."""
    def render(value, indent):
        pad = "  " * indent
        if isinstance(value, dict) and "children" in value and value["children"]:
            head = {k: v for k, v in value.items() if k != "children"}
            inner = ",\n".join(render(c, indent + 1) for c in value["children"])
            text = json.dumps(head, separators=(", ", ": "))[:-1]
            return pad + text + (", " if len(head) else "") + '"children": [\n' + inner + "\n" + pad + "]}"
        return pad + json.dumps(value, separators=(", ", ": "))
    parts = []
    for key, value in data.items():
        if isinstance(value, list):
            inner = ",\n".join(render(v, 2) for v in value)
            parts.append('  "%s": [\n%s\n  ]' % (key, inner))
        else:
            parts.append('  "%s": %s' % (key, json.dumps(value)))
    with open(path, "w") as f:
        f.write("{\n" + ",\n".join(parts) + "\n}\n")
