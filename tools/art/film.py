#!/usr/bin/env python3
"""Draws the film detail page's own pictures into assets/ui/: the lit and unlit stars of the
score dialog and the loading ring turning over the preview. Frames and panels of the page are
plain coloured rectangles of the layout, so they stay crisp at every size.

    python3 tools/art/film.py
"""
import math

from common import GOLD, star
from pngwrite import coverage, write_png

DIM = (70, 84, 108)
CYAN = (64, 214, 255)


def loading_ring(size):
    """Three quarters of a ring, fading towards its open end, for the turning spinner."""
    c = size / 2

    def px(x, y):
        fx, fy = x + 0.5 - c, y + 0.5 - c
        d = abs(math.hypot(fx, fy) - size * 0.38) - size * 0.06
        angle = (math.atan2(fy, fx) + math.pi) / (2 * math.pi)
        if angle > 0.75:
            return (*CYAN, 0)
        return (*CYAN, 255 * coverage(d) * (0.25 + 0.75 * angle / 0.75))
    return px


def main():
    write_png("filmStarOn", 72, 72, star(72, GOLD))
    write_png("filmStarOff", 72, 72, star(72, DIM))
    write_png("filmLoading", 72, 72, loading_ring(72))


if __name__ == "__main__":
    main()
