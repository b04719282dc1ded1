"""The practice course that "How to play" opens: one short easy course on the first layout's
meadow, which shows each thing once (the keys, a gem, a crate and its LED, a board and its gate,
a checkpoint box, deadly ground and a rise) with a one-line hint as the ball reaches it. Its end
goes back to the menu: it has no finish that records, unlocks or reports anything."""
from course import BALL_RADIUS, WIDTH_FACTOR, Course, r3
from layout1 import LOOK

SCENE = "howtoplay"
LAYOUT = "practice"


def hint(c, text, seconds=4.0, depth=1.5, **fields):
    """A trigger across the way at the cursor that puts `text` on screen as the ball enters."""
    span = c.width * WIDTH_FACTOR["easy"]
    size = [span, 2.0, depth] if c.heading == "z" else [depth, 2.0, span]
    step = {"type": "HowToPlayStep", "hint": text, "seconds": seconds}
    step.update(fields)
    c.add("Hints", {"name": c.name("Hint"), "position": r3(c.here(1.0)),
                    "components": [{"type": "BoxCollider", "isTrigger": True, "size": size}, step]})


def deadly_patch(c, length, side_from):
    """Glowing deadly ground over the right part of the way, from `side_from` right of the centre
    to the kerb, for `length` ahead of the cursor."""
    span = c.width * WIDTH_FACTOR["easy"] / 2 - 0.3 - side_from
    centre = c.ahead(length / 2.0, side=side_from + span / 2, up=0.05)
    scale = [span, 0.1, length] if c.heading == "z" else [length, 0.1, span]
    c.add("Deadly", {"name": c.name("Deadly"), "tag": "deathground", "position": r3(centre), "scale": r3(scale),
                     "components": [{"type": "BoxCollider", "isTrigger": True},
                                    {"type": "MeshRenderer", "mesh": "box", "color": [1.0, 0.25, 0.1], "unlit": True}]})


def build():
    c = Course(1, LOOK, width=4.5)
    c.hazards = False
    hint(c, "Roll with the arrow keys or WASD; let go and the ball slows down", seconds=5.0)
    c.point(radius=1.0)
    c.forward(12)
    hint(c, "A gem: roll through it to pick it up")
    c.forward(10, gems=1)
    hint(c, "A crate: its colour lights an LED at the top of the screen")
    c.forward(4)
    c.crate("zelena")
    c.forward(10)
    c.turn("+x")
    c.forward(8)
    hint(c, "This board wants green: roll onto it and its gate sinks", seconds=5.0)
    c.forward(4)
    c.board_and_gate(["zelena"])
    c.forward(12)
    hint(c, "A checkpoint box: after a fall you rise here", seconds=5.0)
    c.forward(3)
    c.checkpoint()
    c.forward(9)
    c.turn("z")
    c.forward(6)
    hint(c, "Red is deadly: touch it and the ball rises at the last checkpoint", seconds=5.0)
    deadly_patch(c, 14.0, 1.2)
    c.add("Hints", {"name": "RiseHint", "position": r3(c.here(1.0)),
                    "components": [{"type": "HowToPlayStep", "afterRise": True, "seconds": 5.0,
                                    "hint": "You rose at the checkpoint: a fall costs only time"}]})
    c.forward(14)
    c.forward(8)
    c.finish()
    finish = c.groups["Finish"][0]
    # The end of practice is no level's finish: it only says so and goes back to the menu.
    del finish["tag"]
    finish["components"].append({"type": "HowToPlayStep", "finish": True, "seconds": 2.5,
                                 "hint": "Well done! Back to the menu..."})
    return c


def hint_line(c):
    """The line the hints show on, under the LEDs at the top of the screen."""
    c.add("Hints", {"name": "HintLine", "components": [
        {"type": "Text", "fontSize": 34, "align": "center", "color": [1.0, 0.95, 0.6, 1.0],
         "anchor": [0.5, 0], "position": [0, 92], "size": [1240, 52]},
        {"type": "HudMessage"}]})


def write(assets):
    c = build()
    hint_line(c)
    c.write_layout(assets, LAYOUT)
    c.write_scene(assets, SCENE, LAYOUT, "easy")
