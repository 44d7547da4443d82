#!/usr/bin/env python3
"""Draws the home page's pictures into assets/ui/: the cards of the slot tiles and module
buttons with their focus frames, the carousel's backdrop, shade, frame, arrows and page dot, the
six module icons and the exit dialog with its buttons. Each picture is drawn at the size the
home layout shows it, so nothing is stretched.

    python3 tools/art/home.py
"""
import math

from pngwrite import coverage, rounded_rect_distance, write_png

CYAN = (64, 214, 255)
SLATE = (24, 34, 50)
SLATE_LIGHT = (38, 52, 74)
WHITE = (240, 246, 255)


def card(w, h, radius, color, alpha, rim=None, rim_alpha=0):
    """A rounded card filled with `color` at `alpha`, with an optional thin lighter rim."""
    def px(x, y):
        d = rounded_rect_distance(x, y, w, h, radius)
        a = coverage(d) * alpha
        if rim is not None:
            edge = coverage(abs(d + 1.0) - 1.0)
            if edge > 0:
                r, g, b = (c1 + (c2 - c1) * edge for c1, c2 in zip(color, rim))
                return (r, g, b, max(a, edge * rim_alpha))
        return (*color, a)
    return px


def ring(w, h, radius, width, color):
    """A rounded frame of `width` pixels just inside the rect, with a soft outer glow."""
    def px(x, y):
        d = rounded_rect_distance(x, y, w, h, radius)
        line = coverage(abs(d + width / 2) - width / 2)
        glow = max(0.0, 1 - abs(d + width + 3) / 6) * 0.35 if d < 0 else 0
        return (*color, 255 * max(line, glow))
    return px


def shade(w, h, radius):
    """The carousel's shade: dark slate rising from clear at the poster side to nearly opaque
    behind the caption."""
    def px(x, y):
        t = x / (w - 1)
        a = 70 + 170 * min(1.0, max(0.0, (t - 0.18) / 0.5))
        d = rounded_rect_distance(x, y, w, h, radius)
        return (*SLATE, a * coverage(d))
    return px


def disc(size, color):
    c = size / 2

    def px(x, y):
        return (*color, 255 * coverage(math.hypot(x + 0.5 - c, y + 0.5 - c) - size * 0.45))
    return px


def segment_distance(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(px - (ax + t * vx), py - (ay + t * vy))


def arrow(size, pointing_right):
    """A dark disc with a white chevron."""
    c = size / 2

    def px(x, y):
        fx, fy = x + 0.5, y + 0.5
        body = coverage(math.hypot(fx - c, fy - c) - size * 0.46)
        s = 1 if pointing_right else -1
        tip = (c + s * size * 0.1, c)
        top = (c - s * size * 0.1, c - size * 0.2)
        bottom = (c - s * size * 0.1, c + size * 0.2)
        d = min(segment_distance(fx, fy, *top, *tip), segment_distance(fx, fy, *bottom, *tip))
        line = coverage(d - size * 0.045)
        if line > 0:
            return (*WHITE, 255 * max(line, body * 0.8))
        return (*SLATE, 205 * body)
    return px


# ---- icons: white line drawings on a transparent ground, 56 x 56 ---------------------------------

def icon(size, shapes):
    """`shapes(fx, fy)` -> signed distance to the drawing's strokes (inside < 0)."""
    def px(x, y):
        return (*WHITE, 255 * coverage(shapes(x + 0.5, y + 0.5)))
    return px


def stroke_rect(fx, fy, x0, y0, x1, y1, r, width):
    w, h = x1 - x0, y1 - y0
    d = rounded_rect_distance(fx - x0 - 0.5, fy - y0 - 0.5, w, h, r)
    return abs(d) - width / 2


def triangle_distance(fx, fy, a, b, c):
    """Signed distance to a triangle (inside < 0)."""
    edges = ((a, b), (b, c), (c, a))
    d = min(segment_distance(fx, fy, *p, *q) for p, q in edges)
    def side(p, q):
        return (q[0] - p[0]) * (fy - p[1]) - (q[1] - p[1]) * (fx - p[0])
    signs = [side(p, q) for p, q in edges]
    inside = all(v >= 0 for v in signs) or all(v <= 0 for v in signs)
    return -d if inside else d


def film_icon(s):
    def shapes(fx, fy):
        frame = stroke_rect(fx, fy, s * 0.1, s * 0.2, s * 0.9, s * 0.8, s * 0.1, s * 0.07)
        cx, cy = s * 0.5, s * 0.5
        play = triangle_distance(fx, fy, (cx - s * 0.09, cy - s * 0.14), (cx - s * 0.09, cy + s * 0.14),
                                 (cx + s * 0.15, cy))
        return min(frame, play)
    return shapes


def mic_icon(s):
    def shapes(fx, fy):
        head = stroke_rect(fx, fy, s * 0.36, s * 0.1, s * 0.64, s * 0.56, s * 0.14, s * 0.07)
        # The cradle: the lower half of a circle around the head, then the stand.
        cx, cy, r = s * 0.5, s * 0.4, s * 0.24
        dc = abs(math.hypot(fx - cx, fy - cy) - r) - s * 0.035
        cradle = dc if fy > cy else 99
        stand = segment_distance(fx, fy, cx, cy + r, cx, s * 0.86) - s * 0.035
        foot = segment_distance(fx, fy, s * 0.34, s * 0.88, s * 0.66, s * 0.88) - s * 0.035
        return min(head, cradle, stand, foot)
    return shapes


def book_icon(s):
    def shapes(fx, fy):
        left = stroke_rect(fx, fy, s * 0.1, s * 0.2, s * 0.5, s * 0.8, s * 0.05, s * 0.07)
        right = stroke_rect(fx, fy, s * 0.5, s * 0.2, s * 0.9, s * 0.8, s * 0.05, s * 0.07)
        lines = min(segment_distance(fx, fy, s * 0.6, s * y, s * 0.8, s * y) for y in (0.38, 0.5, 0.62)) - s * 0.03
        return min(left, right, lines)
    return shapes


def apps_icon(s):
    def shapes(fx, fy):
        best = 99
        for gx in (0.14, 0.54):
            for gy in (0.14, 0.54):
                d = rounded_rect_distance(fx - s * gx - 0.5, fy - s * gy - 0.5, s * 0.32, s * 0.32, s * 0.08)
                best = min(best, d)
        return best
    return shapes


def search_icon(s):
    def shapes(fx, fy):
        lens = abs(math.hypot(fx - s * 0.42, fy - s * 0.42) - s * 0.24) - s * 0.045
        handle = segment_distance(fx, fy, s * 0.6, s * 0.6, s * 0.86, s * 0.86) - s * 0.06
        return min(lens, handle)
    return shapes


def user_icon(s):
    def shapes(fx, fy):
        head = math.hypot(fx - s * 0.5, fy - s * 0.33) - s * 0.17
        # Shoulders: the upper half of a wide ellipse.
        ex, ey = (fx - s * 0.5) / (s * 0.34), (fy - s * 0.9) / (s * 0.34)
        body = (math.hypot(ex, ey) - 1) * s * 0.34 if fy < s * 0.9 else 99
        return min(head, body)
    return shapes


def main():
    # Slot tiles: a card and its focus frame (the frame's node is 8 px larger than the card).
    write_png("homeCard", 366, 210, card(366, 210, 18, SLATE, 215, rim=SLATE_LIGHT, rim_alpha=255))
    write_png("homeCardFrame", 374, 218, ring(374, 218, 22, 5, CYAN))
    # Module buttons.
    write_png("homeModule", 176, 84, card(176, 84, 42, SLATE, 215, rim=SLATE_LIGHT, rim_alpha=255))
    write_png("homeModuleFrame", 184, 92, ring(184, 92, 46, 5, CYAN))
    # The carousel: backdrop, shade over the posters, hover frame, arrows and a page dot.
    write_png("homeHero", 1536, 440, card(1536, 440, 26, SLATE, 200, rim=SLATE_LIGHT, rim_alpha=255))
    write_png("homeHeroShade", 1536, 440, shade(1536, 440, 26))
    write_png("homeHeroFrame", 1548, 452, ring(1548, 452, 32, 6, CYAN))
    write_png("homeArrowLeft", 84, 84, arrow(84, False))
    write_png("homeArrowRight", 84, 84, arrow(84, True))
    write_png("homeDot", 20, 20, disc(20, (255, 255, 255)))
    # Module icons.
    for name, shapes in (("Film", film_icon), ("Ktv", mic_icon), ("Read", book_icon), ("Apps", apps_icon),
                         ("Search", search_icon), ("User", user_icon)):
        write_png("homeIcon" + name, 56, 56, icon(56, shapes(56)))
    # The same film icon large, for the fixed "all films" tile.
    write_png("homeIconFilmLarge", 128, 128, icon(128, film_icon(128)))
    # The exit dialog and its two buttons.
    write_png("homeDialog", 900, 420, card(900, 420, 30, SLATE, 240, rim=SLATE_LIGHT, rim_alpha=255))
    write_png("homeDialogButton", 280, 96, card(280, 96, 48, SLATE_LIGHT, 255, rim=(70, 92, 124), rim_alpha=255))
    write_png("homeDialogButtonFrame", 288, 104, ring(288, 104, 52, 5, CYAN))


if __name__ == "__main__":
    main()
