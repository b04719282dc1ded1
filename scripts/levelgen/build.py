#!/usr/bin/env python3
"""Writes the eight level layouts and their 32 difficulty scenes into assets/scenes, the practice
course of "How to play", and the scene list of build.json. Run from the repository root:
python3 scripts/levelgen/build.py

The scene list keeps the menu first (build index 0) and the levels after it in order; every
other scene already in build.json (the demo and test scenes, or any added by hand) keeps its
place after them; the practice course is the first of them."""
import importlib
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import howtoplay  # noqa: E402  (found through the path above)

ASSETS = "assets"
MENU = "level0"


def main():
    levels = []
    layouts = {}
    for number in range(1, 9):
        try:
            module = importlib.import_module("layout%d" % number)
        except ModuleNotFoundError:
            continue
        course = module.build()
        name = "layout%d" % number
        levels += course.write(ASSETS, name)
        layouts[name] = "scenes/layouts/%s.json" % name
    howtoplay.write(ASSETS)
    layouts[howtoplay.LAYOUT] = "scenes/layouts/%s.json" % howtoplay.LAYOUT
    path = os.path.join(ASSETS, "scenes", "build.json")
    with open(path) as f:
        build = json.load(f)
    every_level = ["level%d%s" % (n, s) for n in range(1, 9) for s in ("e", "", "h", "i")]
    present = [n for n in every_level if os.path.exists(os.path.join(ASSETS, "scenes", n + ".json"))]
    others = [n for n in build.get("scenes", []) if n != MENU and n not in every_level and n != howtoplay.SCENE]
    build["scenes"] = [MENU] + present + [howtoplay.SCENE] + others
    kept = {k: v for k, v in build.get("layouts", {}).items() if not k.startswith("layout")}
    kept.update(layouts)
    build["layouts"] = kept
    with open(path, "w") as f:
        json.dump(build, f, indent=2)
        f.write("\n")
    print("wrote %d level scenes" % len(levels))


if __name__ == "__main__":
    main()
