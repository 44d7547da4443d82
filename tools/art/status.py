#!/usr/bin/env python3
"""Draws the pictures of the status bar and the common widgets into assets/ui/: the eleven weather
pictures (ui/weather/weather0..10.png, in the order of the weather table: sun, cloud, overcast,
light rain, rain, heavy rain, showers, thunder, sleet, snow, heavy snow), the loading spinner's
ring (ui/spinner.png) and the frames of the small "working" animation (ui/gif/loading/frameNN.png).

    python3 tools/art/status.py
"""
import math

from pngwrite import ASSETS_UI, coverage, write_png

SUN = (255, 204, 72)
CLOUD = (226, 236, 248)
GREY = (150, 164, 184)
RAIN = (96, 190, 255)
SNOW = (240, 248, 255)
BOLT = (255, 220, 64)
CYAN = (64, 214, 255)
S = 96  # weather picture size


def blend(layers):
    """layers: list of (coverage_fn(x, y) -> 0..1, colour); later layers draw over earlier ones."""
    def px(x, y):
        r = g = b = a = 0.0
        for cov, col in layers:
            c = cov(x + 0.5, y + 0.5)
            if c <= 0:
                continue
            r, g, b = (r * (1 - c) + col[0] * c, g * (1 - c) + col[1] * c, b * (1 - c) + col[2] * c)
            a = a + (1 - a) * c
        return (r, g, b, 255 * a)
    return px


def disc(cx, cy, radius):
    return lambda x, y: coverage(math.hypot(x - cx, y - cy) - radius)


def union(*shapes):
    return lambda x, y: max(s(x, y) for s in shapes)


def cloud(dx=0, dy=0, scale=1.0):
    k = scale
    return union(disc(34 * k + dx, 50 * k + dy, 16 * k), disc(54 * k + dx, 42 * k + dy, 20 * k),
                 disc(70 * k + dx, 54 * k + dy, 14 * k),
                 lambda x, y: coverage(max(abs(x - (52 * k + dx)) - 20 * k, abs(y - (60 * k + dy)) - 8 * k)))


def sun(cx, cy, r):
    def rays(x, y):
        d = math.hypot(x - cx, y - cy)
        if d < r + 4 or d > r + 14:
            return 0.0
        ang = math.atan2(y - cy, x - cx)
        k = (ang / (2 * math.pi) * 8) % 1.0
        return coverage((abs(k - 0.5) - 0.12) * d * 0.8)
    return union(disc(cx, cy, r), rays)


def drops(xs, y0, length=14, color=RAIN):
    def cov(x, y):
        best = 0.0
        for x0 in xs:
            # a slanted line segment from (x0, y0) to (x0 - 5, y0 + length)
            t = max(0.0, min(1.0, ((x - x0) * -5 + (y - y0) * length) / (25 + length * length)))
            px, py = x0 - 5 * t, y0 + length * t
            best = max(best, coverage(math.hypot(x - px, y - py) - 3))
        return best
    return cov


def flakes(points, r=4.5):
    return union(*[disc(px, py, r) for px, py in points])


def bolt():
    poly = [(50, 62), (40, 82), (50, 80), (44, 96), (62, 74), (52, 76), (58, 62)]

    def inside(x, y):
        n, c = len(poly), False
        for i in range(n):
            (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                c = not c
        return 1.0 if c else 0.0
    return inside


def weather_pictures():
    (ASSETS_UI / "weather").mkdir(parents=True, exist_ok=True)
    pics = [
        [(sun(48, 48, 20), SUN)],
        [(sun(36, 34, 15), SUN), (cloud(6, 8), CLOUD)],
        [(cloud(-8, -6), GREY), (cloud(4, 6), CLOUD)],
        [(cloud(0, -10), CLOUD), (drops([46], 66), RAIN)],
        [(cloud(0, -10), CLOUD), (drops([36, 56], 66), RAIN)],
        [(cloud(0, -12), GREY), (drops([28, 46, 64], 62, 20), RAIN)],
        [(sun(30, 28, 12), SUN), (cloud(4, -4), CLOUD), (drops([44, 62], 70), RAIN)],
        [(cloud(0, -12), GREY), (bolt(), BOLT), (drops([30, 68], 66), RAIN)],
        [(cloud(0, -10), CLOUD), (drops([36], 66), RAIN), (flakes([(60, 76)]), SNOW)],
        [(cloud(0, -10), CLOUD), (flakes([(34, 74), (54, 80), (70, 70)]), SNOW)],
        [(cloud(0, -12), GREY), (flakes([(28, 70), (46, 80), (64, 70), (38, 90), (58, 90)], 5.5), SNOW)],
    ]
    for i, layers in enumerate(pics):
        write_png(f"weather/weather{i}", S, S, blend(layers))


def spinner():
    size = 120

    def ring(x, y):
        d = math.hypot(x - size / 2, y - size / 2)
        band = coverage(abs(d - 46) - 8)
        ang = (math.atan2(y - size / 2, x - size / 2) + math.pi) / (2 * math.pi)
        return band * min(1.0, 0.15 + ang)  # a tail that fades, so the turn is visible
    write_png("spinner", size, size, blend([(ring, CYAN)]))


def loading_frames():
    (ASSETS_UI / "gif" / "loading").mkdir(parents=True, exist_ok=True)
    size, n = 64, 8
    for f in range(n):
        def dots(x, y, f=f):
            best = 0.0
            for i in range(n):
                ang = 2 * math.pi * i / n
                cx, cy = size / 2 + 22 * math.cos(ang), size / 2 + 22 * math.sin(ang)
                strength = 1.0 - ((f - i) % n) / n
                best = max(best, coverage(math.hypot(x - cx, y - cy) - 5) * strength)
            return best
        write_png(f"gif/loading/frame{f:02d}", size, size, blend([(dots, CYAN)]))


if __name__ == "__main__":
    weather_pictures()
    spinner()
    loading_frames()
