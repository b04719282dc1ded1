#!/usr/bin/env python3
"""Draws the game's pictures into assets/textures as PNG files: the crates and LEDs of the eight
colours (each also with its colour's symbol, for the "Colour symbols" setting), the surfaces of the eight courses (tiled in world units, so each repeats seamlessly),
the clouds of the sky and the finish's beam.

Run from the repository root. Pure Python (zlib), so it needs nothing beyond the interpreter;
the output is committed and the same on every run.
"""
import math
import os
import random
import struct
import zlib

COLOURS = {
    "zelena": (40, 200, 60),
    "cervena": (220, 40, 40),
    "fialova": (150, 60, 200),
    "zluta": (250, 225, 20),
    "modra": (40, 80, 230),
    "bila": (240, 240, 240),
    "azurova": (30, 220, 230),
    "oranzova": (250, 132, 0),
}


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def crate(colour):
    """A framed crate: a dark rim, a coloured face with planks and a cross brace."""
    size = 64
    rim = mix(colour, (20, 16, 12), 0.7)
    def pixel(x, y):
        edge = min(x, y, size - 1 - x, size - 1 - y)
        if edge < 5:
            return (*rim, 255)
        on_brace = abs(x - y) < 4 or abs(x - (size - 1 - y)) < 4
        if on_brace:
            return (*mix(colour, (255, 255, 255), 0.25), 255)
        plank = (y // 9) % 2
        grain = 0.08 * math.sin(x * 0.7 + y * 0.15)
        return (*mix(colour, (0, 0, 0), 0.18 * plank + grain + 0.08), 255)
    return size, pixel


def led(colour, lit):
    """A round lamp: bright with a glow when lit, a dark glass dome when not."""
    size = 32
    centre = (size - 1) / 2
    def pixel(x, y):
        r = math.hypot(x - centre, y - centre) / centre
        if r > 1.0:
            return (12, 12, 14, 255)
        if not lit:
            shade = int(40 + 30 * (1 - r))
            return (shade, shade, shade + 6, 255)
        core = max(0.0, 1.0 - r * 1.2)
        return (*mix(colour, (255, 255, 255), core * 0.8), 255)
    return size, pixel


# The shape that stands for each colour while "Colour symbols" is on. Colours that a colour-blind
# player may take for one another (red, green, orange, yellow; blue and purple; white and azure)
# get shapes of different outline, not a shape and its rotation.
SYMBOLS = {
    "zelena": "circle",
    "cervena": "triangle",
    "fialova": "cross",
    "zluta": "star",
    "modra": "square",
    "bila": "ring",
    "azurova": "bar",
    "oranzova": "diamond",
}


def star_points(tips=5, outer=1.0, inner=0.42):
    points = []
    for i in range(tips * 2):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / tips
        points.append((r * math.cos(a), r * math.sin(a) + 0.08))
    return points


def box(w, h):
    return [(-w, -h), (w, -h), (w, h), (-w, h)]


def plus(arm, reach):
    return [(-arm, -reach), (arm, -reach), (arm, -arm), (reach, -arm), (reach, arm), (arm, arm), (arm, reach),
            (-arm, reach), (-arm, arm), (-reach, arm), (-reach, -arm), (-arm, -arm)]


OUTLINES = {
    "square": box(0.78, 0.78),
    "diamond": [(0, -1.0), (1.0, 0), (0, 1.0), (-1.0, 0)],
    "triangle": [(0, -0.92), (1.09, 0.8), (-1.09, 0.8)],
    "star": star_points(),
    "cross": plus(0.3, 0.95),
    "bar": box(0.95, 0.3),
}


def polygon_distance(points, u, v):
    """Signed distance from (u, v) to the polygon's edge: negative inside."""
    best = float("inf")
    inside = False
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        ex, ey = x1 - x0, y1 - y0
        wx, wy = u - x0, v - y0
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        best = min(best, math.hypot(wx - ex * t, wy - ey * t))
        if (y0 > v) != (y1 > v) and u < x0 + (v - y0) * ex / ey:
            inside = not inside
    return -best if inside else best


def shape_distance(shape, u, v):
    """Signed distance from (u, v), both -1..1 with v downwards, to the shape's edge."""
    r = math.hypot(u, v)
    if shape == "circle":
        return r - 0.96
    if shape == "ring":
        return abs(r - 0.8) - 0.2
    return polygon_distance(OUTLINES[shape], u, v)


def with_symbol(size, pixel, shape, extent, ink, outline=0.0):
    """The picture `pixel` of side `size` with the shape over its middle, `extent` of the side
    across, in `ink`, ringed by a dark outline `outline` wide (in the shape's units) when given.
    Edges are blended over one pixel, so that they stay smooth at every size."""
    half = size * extent / 2
    step = 1.0 / half
    def cover(distance):
        return max(0.0, min(1.0, 0.5 - distance / step))
    def out(x, y):
        u = (x + 0.5 - size / 2) / half
        v = (y + 0.5 - size / 2) / half
        base = pixel(x, y)
        d = shape_distance(shape, u, v)
        colour = base[:3]
        if outline:
            colour = mix(colour, (14, 12, 16), cover(d - outline))
        colour = mix(colour, ink, cover(d))
        return (*colour, base[3])
    return size, out


def shaped_led(colour, shape):
    """A lit LED in the shape of its colour's symbol: the lamp itself takes the shape, bright on
    the dark glass, so that the outline reads even where the LED is a few pixels wide (a dark
    shape on a round lamp would read as a ring of colour). The picture is turned a quarter: the
    LED box's face towards the camera shows it turned back, so the shape stands upright there."""
    size = 64
    half = size * 0.46
    step = 1.0 / half
    def pixel(x, y):
        u = (x + 0.5 - size / 2) / half
        v = (y + 0.5 - size / 2) / half
        inside = max(0.0, min(1.0, 0.5 - shape_distance(shape, v, -u) / step))
        core = max(0.0, 1.0 - math.hypot(u, v) * 1.2)
        lamp = mix(colour, (255, 255, 255), core * 0.7)
        return (*mix((12, 12, 14), lamp, inside), 255)
    return size, pixel


def scaled(size, pixel, factor):
    """The picture drawn `factor` times larger, pixel for pixel."""
    return size * factor, lambda x, y: pixel(x // factor, y // factor)


def lattice(size, cells, seed):
    """A tileable value-noise function on [0, size): `cells` random values per side, smoothly blended."""
    rnd = random.Random(seed)
    grid = [[rnd.random() for _ in range(cells)] for _ in range(cells)]
    step = size / cells
    def value(x, y):
        fx, fy = x / step, y / step
        x0, y0 = int(math.floor(fx)), int(math.floor(fy))
        tx, ty = fx - x0, fy - y0
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a = grid[y0 % cells][x0 % cells]
        b = grid[y0 % cells][(x0 + 1) % cells]
        c = grid[(y0 + 1) % cells][x0 % cells]
        d = grid[(y0 + 1) % cells][(x0 + 1) % cells]
        return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty
    return value


def fbm(size, seed, octaves=4, base=4):
    layers = [lattice(size, base * 2 ** i, seed * 31 + i) for i in range(octaves)]
    def value(x, y):
        total, weight, w = 0.0, 0.0, 1.0
        for layer in layers:
            total += layer(x, y) * w
            weight += w
            w *= 0.5
        return total / weight
    return value


def grey(v, tint=(1.0, 1.0, 1.0)):
    v = max(0.0, min(1.0, v))
    return tuple(int(round(255 * v * t)) for t in tint) + (255,)


SURFACE = 128


def surface(kind):
    """A seamless surface picture near white, so that it keeps the colour it multiplies."""
    seed = zlib.crc32(kind.encode()) % 1000
    n = fbm(SURFACE, seed + 7)
    fine = lattice(SURFACE, 64, seed + 3)
    def grass(x, y):
        blade = fine(x, y * 0.35)
        return grey(0.74 + 0.2 * n(x, y) + 0.12 * blade - 0.1 * (blade > 0.8), (0.96, 1.0, 0.94))
    def sandstone(x, y):
        band = 0.5 + 0.5 * math.sin((y + 6 * n(x, y)) * 2 * math.pi * 6 / SURFACE)
        return grey(0.72 + 0.12 * band + 0.14 * n(x, y) + 0.06 * fine(x, y), (1.0, 0.97, 0.92))
    def blocks(x, y, rows=4, mortar=2):
        h = SURFACE // rows
        row = y // h
        shift = (h if row % 2 else 0)
        w = h * 2
        gx, gy = (x + shift) % w, y % h
        return gx < mortar or gy < mortar, (row * 7 + (x + shift) // w) % 5
    def stone(x, y):
        seam, which = blocks(x, y)
        if seam:
            return grey(0.5 + 0.1 * n(x, y))
        return grey(0.7 + 0.05 * which + 0.2 * n(x, y) + 0.05 * fine(x, y))
    def metal(x, y):
        edge = min(x % 64, y % 64, 63 - x % 64, 63 - y % 64)
        rivet = math.hypot((x % 64) - 6, (y % 64) - 6) < 2.2 or math.hypot((x % 64) - 57, (y % 64) - 57) < 2.2
        brushed = 0.06 * fine(x * 4 % SURFACE, y * 0.05)
        v = 0.76 + brushed + 0.1 * n(x, y)
        if edge < 2:
            v = 0.5
        elif rivet:
            v = 0.98
        return grey(v, (0.98, 0.98, 1.0))
    def planks(x, y):
        board = x // 16
        gap = x % 16 < 1
        grain = 0.5 + 0.5 * math.sin((x + 9 * n(x, y * 0.2)) * 1.3 + board)
        if gap:
            return grey(0.35)
        return grey(0.68 + 0.1 * grain + 0.1 * n(x + board * 17, y) + 0.04 * (board % 3), (1.0, 0.95, 0.88))
    def tiles(x, y):
        if x % 32 < 2 or y % 32 < 2:
            return grey(0.96)
        return grey(0.72 + 0.2 * n(x, y) + 0.05 * ((x // 32 + y // 32) % 2))
    def neon(x, y):
        line = min(x % 32, y % 32)
        glow = max(0.0, 1.0 - line / 3.0)
        return grey(0.55 + 0.45 * glow + 0.06 * n(x, y))
    def snow(x, y):
        sparkle = 0.12 if fine(x, y) > 0.93 else 0.0
        return grey(0.84 + 0.1 * n(x, y) + sparkle, (0.97, 0.98, 1.0))
    def rock(x, y):
        return grey(0.62 + 0.3 * n(x, y * 0.5) + 0.08 * fine(x, y))
    return {"grass": grass, "sandstone": sandstone, "stone": stone, "metal": metal, "planks": planks,
            "tiles": tiles, "neon": neon, "snow": snow, "rock": rock}[kind]


def clouds():
    n = fbm(256, 99, octaves=5, base=4)
    return 256, lambda x, y: grey(n(x, y) * 1.15 - 0.08)


def beam():
    """The finish's beam: gold, fading up its height and towards its edges."""
    width, height = 16, 64
    def pixel(x, y):
        up = y / (height - 1)
        a = (1.0 - up) ** 1.6 * 0.75
        return (255, 226, 120, int(round(255 * a)))
    return width, height, pixel


# The four ball skins (the lights' colours in OrvPlayer::SetNewBall) for the shop's buttons.
SKINS = [(255, 111, 0), (0, 71, 255), (0, 160, 255), (62, 255, 0)]
BALL_RED = (230, 64, 51)


def ball_skin(glow):
    """The ball as the shop shows it: the red striped ball, lit from the top left, in the halo
    that its skin's lights cast."""
    size = 128
    centre, radius = size / 2, size * 0.34

    def pixel(x, y):
        dx, dy = (x + 0.5 - centre) / radius, (y + 0.5 - centre) / radius
        d = math.hypot(dx, dy)
        if d > 1.0:
            halo = max(0.0, 1.0 - (d - 1.0) / 0.45)
            return (*glow, int(235 * halo * halo))
        z = math.sqrt(1.0 - d * d)
        light = max(0.0, (-dx * 0.45 - dy * 0.55 + z * 0.7))
        stripe = 1.0 if math.sin(math.atan2(dy, dx) * 3 + z * 2.5) > 0.55 else 0.0
        base = [c * (1 - stripe) + 245 * stripe for c in BALL_RED]
        rim = (1.0 - z) ** 2
        shine = max(0.0, light - 0.82) * 5.0
        rgb = [min(255, int(b * (0.35 + 0.75 * light) + g * 0.6 * rim + 255 * shine)) for b, g in zip(base, glow)]
        return (*rgb, 255)

    return size, pixel


def main():
    out = os.path.join("assets", "textures")
    os.makedirs(out, exist_ok=True)
    for name, colour in COLOURS.items():
        size, pixel = crate(colour)
        write_png(os.path.join(out, "bedna" + name + ".png"), size, size, pixel)
        # Twice the size, so that the symbol's edges stay sharp on a crate near the camera.
        size, pixel = with_symbol(*scaled(size, pixel, 2), SYMBOLS[name], 0.56, (250, 250, 250), outline=0.16)
        write_png(os.path.join(out, "bedna" + name + "symbol.png"), size, size, pixel)
        size, pixel = led(colour, True)
        write_png(os.path.join(out, "led" + name + ".png"), size, size, pixel)
        size, pixel = shaped_led(colour, SYMBOLS[name])
        write_png(os.path.join(out, "led" + name + "symbol.png"), size, size, pixel)
    size, pixel = led((0, 0, 0), False)
    write_png(os.path.join(out, "ledcerna.png"), size, size, pixel)
    for kind in ("grass", "sandstone", "stone", "metal", "planks", "tiles", "neon", "snow", "rock"):
        write_png(os.path.join(out, "surface" + kind + ".png"), SURFACE, SURFACE, surface(kind))
    size, pixel = clouds()
    write_png(os.path.join(out, "clouds.png"), size, size, pixel)
    width, height, pixel = beam()
    write_png(os.path.join(out, "beam.png"), width, height, pixel)
    for number, glow in enumerate(SKINS, start=1):
        size, pixel = ball_skin(glow)
        write_png(os.path.join(out, "ballskin%d.png" % number), size, size, pixel)


if __name__ == "__main__":
    main()
