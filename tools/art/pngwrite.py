"""Writes RGBA pictures as PNG with zlib only, so that every picture of the interface is drawn
by our own code. Shared by the scripts in tools/art/."""
import struct
import zlib
from pathlib import Path

ASSETS_UI = Path(__file__).resolve().parents[2] / "assets" / "ui"


def write_png(name, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) with y = 0 at the top row; writes assets/ui/<name>.png."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows.extend(bytes((clamp(r), clamp(g), clamp(b), clamp(a))))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    ASSETS_UI.mkdir(parents=True, exist_ok=True)
    path = ASSETS_UI / f"{name}.png"
    path.write_bytes(png)
    print(f"wrote {path}")


def clamp(v):
    return max(0, min(255, int(round(v))))


def coverage(d):
    """Antialiased coverage of a pixel whose centre lies at signed distance d (inside < 0)."""
    return max(0.0, min(1.0, 0.5 - d))


def rounded_rect_distance(x, y, w, h, radius):
    """Signed distance from pixel centre (x, y) to a w x h rounded rectangle at the origin."""
    px, py = x + 0.5 - w / 2, y + 0.5 - h / 2
    qx, qy = abs(px) - (w / 2 - radius), abs(py) - (h / 2 - radius)
    outside = (max(qx, 0) ** 2 + max(qy, 0) ** 2) ** 0.5
    return outside + min(max(qx, qy), 0) - radius
