#!/usr/bin/env python3
"""Writes the game's OBJ meshes into assets/meshes/: a cut gem and a crate with bevelled edges.

Both are convex and centred on the origin, which is how each face's turning order is settled:
a face's corners turn so that (b - a) x (c - a) points away from the centre. Run from anywhere;
the files are committed, so this is only needed after a change here.
"""
import math
import os
import sys

# The assets folder may be given as the one argument (a scratch folder, to compare with what is
# committed); the repository's by default.
ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
OUT = os.path.join(ASSETS, "meshes")


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def unit(a):
    n = math.sqrt(dot(a, a))
    return (a[0] / n, a[1] / n, a[2] / n)


def faces_out(corners):
    """Whether the corners turn so that the face looks away from the origin."""
    n = cross(sub(corners[1], corners[0]), sub(corners[2], corners[0]))
    centre = tuple(sum(c[i] for c in corners) / len(corners) for i in range(3))
    return dot(n, centre) > 0


def num(x):
    text = f"{x:.5f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


class Obj:
    def __init__(self, title):
        self.lines = [f"# {title}", "# Made by scripts/make-meshes.py; edit that, not this file."]
        self.positions = {}
        self.normals = {}
        self.uvs = {}
        self.body = []

    def index(self, table, key, keyword):
        if key not in table:
            table[key] = len(table) + 1
            self.body.append(f"{keyword} " + " ".join(num(x) for x in key))
        return table[key]

    def face(self, corners, uvs=None):
        if not faces_out(corners):
            corners = corners[::-1]
            uvs = uvs[::-1] if uvs else uvs
        normal = unit(cross(sub(corners[1], corners[0]), sub(corners[2], corners[0])))
        n = self.index(self.normals, tuple(round(x, 5) for x in normal), "vn")
        parts = []
        for i, c in enumerate(corners):
            v = self.index(self.positions, tuple(round(x, 5) for x in c), "v")
            if uvs is None:
                parts.append(f"{v}//{n}")
            else:
                t = self.index(self.uvs, tuple(round(x, 5) for x in uvs[i]), "vt")
                parts.append(f"{v}/{t}/{n}")
        self.body.append("f " + " ".join(parts))

    def write(self, name):
        with open(os.path.join(OUT, name), "w") as f:
            f.write("\n".join(self.lines + ["o " + name[:-4]] + self.body) + "\n")


def gem():
    """An eight-sided cut stone: a flat table, a crown down to the girdle, a pavilion to a point."""
    sides = 8
    obj = Obj("A cut gem, 1 unit across the girdle, flat-shaded facets.")
    ring = lambda r, y, turn: [(r * math.cos(2 * math.pi * (i + turn) / sides), y,
                                r * math.sin(2 * math.pi * (i + turn) / sides)) for i in range(sides)]
    table, girdle = ring(0.28, 0.3, 0.5), ring(0.5, 0.08, 0.0)
    culet = (0.0, -0.5, 0.0)
    obj.face(table)
    for i in range(sides):
        j = (i + 1) % sides
        obj.face([girdle[i], girdle[j], table[i]])
        obj.face([girdle[j], table[j], table[i]])
        obj.face([girdle[i], girdle[j], culet])
    obj.write("gem.obj")


def crate():
    """A unit cube with its edges and corners cut off by `bevel`, each face textured 0..1."""
    bevel = 0.08
    h, s = 0.5 - bevel, 0.5
    obj = Obj("A 1 x 1 x 1 crate with bevelled edges and corners.")

    def point(axis, sign, a, b):
        p = [0.0, 0.0, 0.0]
        p[axis], p[(axis + 1) % 3], p[(axis + 2) % 3] = sign * s, a, b
        return tuple(p)

    for axis in range(3):
        for sign in (-1, 1):
            corners = [point(axis, sign, a, b) for a, b in ((-h, -h), (h, -h), (h, h), (-h, h))]
            uvs = [((a + s) / (2 * s), (b + s) / (2 * s)) for a, b in ((-h, -h), (h, -h), (h, h), (-h, h))]
            obj.face(corners, uvs)
    for a in range(3):
        c, d = (a + 1) % 3, (a + 2) % 3
        for sa in (-1, 1):
            for sc in (-1, 1):
                def p(va, vc, vd):
                    q = [0.0, 0.0, 0.0]
                    q[a], q[c], q[d] = va, vc, vd
                    return tuple(q)
                obj.face([p(sa * s, sc * h, -h), p(sa * s, sc * h, h), p(sa * h, sc * s, h), p(sa * h, sc * s, -h)])
    for sx in (-1, 1):
        for sy in (-1, 1):
            for sz in (-1, 1):
                obj.face([(sx * s, sy * h, sz * h), (sx * h, sy * s, sz * h), (sx * h, sy * h, sz * s)])
    obj.write("crate.obj")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    gem()
    crate()
