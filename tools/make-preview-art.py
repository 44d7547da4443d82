#!/usr/bin/env python3
"""Draws the pictures of the sample layouts in assets/layouts/preview (a poster and a ring) as PNG.

Every pixel is computed here (no image library, no downloads): the PNG is written with zlib.

    python3 tools/make-preview-art.py [OUTPUT_DIR]
"""
import math
import struct
import sys
import zlib
from pathlib import Path


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(png)
    print(f"wrote {path}")


def lerp(a, b, t):
    return a + (b - a) * t


def poster(x, y, w=150, h=210):
    """A night sky poster: deep blue to violet, a glowing planet, a ring of stars, a bright band."""
    t = y / (h - 1)
    r, g, b = lerp(10, 70, t), lerp(20, 30, t), lerp(60, 110, t)
    # The planet.
    cx, cy, pr = w * 0.62, h * 0.36, w * 0.26
    d = math.hypot(x - cx, y - cy)
    if d < pr:
        shade = 0.55 + 0.45 * max(0.0, 1 - math.hypot(x - (cx - pr * 0.4), y - (cy - pr * 0.4)) / (pr * 1.6))
        r, g, b = 240 * shade, 170 * shade, 90 * shade
    elif d < pr * 1.35:
        glow = 1 - (d - pr) / (pr * 0.35)
        r, g, b = lerp(r, 255, glow * 0.5), lerp(g, 190, glow * 0.5), lerp(b, 120, glow * 0.5)
    # A tilted ring around the planet.
    ex, ey = (x - cx) / (pr * 1.9), (y - cy) / (pr * 0.45)
    rx = ex * math.cos(0.3) + ey * math.sin(0.3)
    ry = -ex * math.sin(0.3) + ey * math.cos(0.3)
    if abs(math.hypot(rx, ry) - 1) < 0.08 and not (d < pr and ry < 0):
        r, g, b = 255, 225, 170
    # Stars from a fixed hash.
    if ((x * 7349 + y * 1931) ^ (x * y * 31)) % 173 == 0 and d > pr * 1.4:
        r, g, b = 255, 255, 255
    # A title band at the bottom.
    if h * 0.80 < y < h * 0.86 and w * 0.12 < x < w * 0.88:
        r, g, b = 230, 240, 255
    return (int(r), int(g), int(b), 255)


def ring(x, y, size=256):
    """A white ring with soft edges (for radial progress fills)."""
    c = (size - 1) / 2
    d = math.hypot(x - c, y - c)
    outer, inner = size * 0.48, size * 0.36
    a = max(0.0, min(1.0, outer - d + 0.5)) * max(0.0, min(1.0, d - inner + 0.5))
    return (255, 255, 255, int(a * 255))


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "layouts" / "preview"
    out.mkdir(parents=True, exist_ok=True)
    write_png(out / "poster.png", 150, 210, poster)
    write_png(out / "ring.png", 256, 256, ring)


if __name__ == "__main__":
    main()
