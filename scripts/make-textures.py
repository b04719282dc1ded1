#!/usr/bin/env python3
"""Draws the crate and LED pictures of the eight colours into assets/textures as PNG files.

Run from the repository root. Pure Python (zlib), so it needs nothing beyond the interpreter;
the output is committed and the same on every run.
"""
import math
import os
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


def main():
    out = os.path.join("assets", "textures")
    os.makedirs(out, exist_ok=True)
    for name, colour in COLOURS.items():
        size, pixel = crate(colour)
        write_png(os.path.join(out, "bedna" + name + ".png"), size, size, pixel)
        size, pixel = led(colour, True)
        write_png(os.path.join(out, "led" + name + ".png"), size, size, pixel)
    size, pixel = led((0, 0, 0), False)
    write_png(os.path.join(out, "ledcerna.png"), size, size, pixel)


if __name__ == "__main__":
    main()
