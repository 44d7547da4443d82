#!/usr/bin/env python3
"""Draws the filter page's pictures into assets/ui/: the turning ring of its loading indicator,
the empty-result and failed-request marks, and the panel behind its content.

    python3 tools/art/select.py
"""
import math

from pngwrite import coverage, rounded_rect_distance, write_png

CYAN = (64, 214, 255)
AMBER = (255, 196, 96)
SLATE = (20, 30, 46)
SLATE_LIGHT = (38, 52, 74)


def loading_ring(size, width):
    """An arc of three quarters whose brightness rises towards its head (turned by the page)."""
    c = (size - 1) / 2
    r = size / 2 - width / 2 - 2

    def px(x, y):
        d = math.hypot(x - c, y - c)
        a = coverage(abs(d - r) - width / 2)
        angle = (math.atan2(y - c, x - c) + math.pi) / (2 * math.pi)  # 0..1 round the circle
        if angle > 0.75:
            return (*CYAN, 0)
        return (*CYAN, 255 * a * (0.15 + 0.85 * angle / 0.75))
    return px


def mark(size, color, cross):
    """A ring with a cross (failed) or a dash (nothing found) in it."""
    c = (size - 1) / 2
    r = size / 2 - 6

    def px(x, y):
        d = math.hypot(x - c, y - c)
        a = coverage(abs(d - r) - 3)
        u, v = x - c, y - c
        if cross:
            along = max(abs(u), abs(v)) <= r * 0.45
            a = max(a, coverage(min(abs(u - v), abs(u + v)) / math.sqrt(2) - 3) if along else 0)
        else:
            a = max(a, coverage(abs(v) - 3) if abs(u) <= r * 0.45 else 0)
        return (*color, 255 * a)
    return px


def panel(w, h, radius):
    """Translucent dark slate with a lighter rim."""
    def px(x, y):
        d = rounded_rect_distance(x, y, w, h, radius)
        a = coverage(d) * 215
        edge = coverage(abs(d + 1.0) - 1.0)
        if edge > 0:
            return (*SLATE_LIGHT, max(a, edge * 255))
        return (*SLATE, a)
    return px


if __name__ == "__main__":
    write_png("selectLoadingRing", 96, 96, loading_ring(96, 10))
    write_png("selectFailed", 96, 96, mark(96, AMBER, True))
    write_png("selectEmpty", 96, 96, mark(96, CYAN, False))
    write_png("selectPanel", 1000, 360, panel(1000, 360, 28))
