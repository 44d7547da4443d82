#!/usr/bin/env python3
"""Draws the shared pictures of the interface into assets/ui/: the four highlight pictures the
focusable controls swap in (selectSprite, againSelectSprite, collectActive, newKTVTypeSprite),
the glasses cursor (newCursor), a focus frame and the placeholder poster.

    python3 tools/art/common.py
"""
import math

from pngwrite import coverage, rounded_rect_distance, write_png

CYAN = (64, 214, 255)
GOLD = (255, 196, 64)


def frame(w, h, radius, width, color, fill_alpha=0):
    def px(x, y):
        d = rounded_rect_distance(x, y, w, h, radius)
        ring = coverage(abs(d + width / 2) - width / 2)
        inside = coverage(d) * fill_alpha / 255
        a = max(ring, inside)
        return (*color, 255 * a)
    return px


def check_frame(w, h):
    base = frame(w, h, 18, 6, CYAN)

    def px(x, y):
        r, g, b, a = base(x, y)
        # A check mark in the top-right corner.
        cx, cy = w - 34, 34
        if math.hypot(x - cx, y - cy) < 20:
            return (*GOLD, 255)
        return (r, g, b, a)
    return px


def star(size, color):
    cx = cy = size / 2
    outer, inner = size * 0.48, size * 0.2

    def inside(x, y):
        ang = math.atan2(y - cy, x - cx) + math.pi / 2
        r = math.hypot(x - cx, y - cy)
        sector = (ang % (2 * math.pi / 5)) / (2 * math.pi / 5)
        edge = inner + (outer - inner) * abs(1 - 2 * sector)
        return r - edge

    def px(x, y):
        return (*color, 255 * coverage(inside(x + 0.5, y + 0.5)))
    return px


def cursor(size):
    cx = cy = size / 2

    def px(x, y):
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        core = coverage(d - size * 0.18)
        ring = coverage(abs(d - size * 0.36) - 3)
        a = max(core, ring * 0.9)
        return (255, 255, 255, 255 * a) if core > ring else (*CYAN, 255 * a)
    return px


def poster(w, h):
    def px(x, y):
        t = y / (h - 1)
        d = rounded_rect_distance(x, y, w, h, 12)
        r, g, b = 28 + 20 * t, 36 + 16 * t, 58 + 30 * t
        # A film-strip mark in the middle.
        mx, my = abs(x - w / 2), abs(y - h / 2)
        if mx < w * 0.22 and my < h * 0.12:
            r, g, b = 90, 110, 150
        return (r, g, b, 255 * coverage(d))
    return px


def main():
    write_png("selectSprite", 240, 240, frame(240, 240, 18, 6, CYAN, fill_alpha=40))
    write_png("againSelectSprite", 240, 240, check_frame(240, 240))
    write_png("collectActive", 96, 96, star(96, GOLD))
    write_png("newKTVTypeSprite", 320, 96, frame(320, 96, 48, 5, CYAN, fill_alpha=70))
    write_png("newCursor", 64, 64, cursor(64))
    write_png("focusFrame", 240, 340, frame(240, 340, 16, 6, CYAN))
    write_png("placeholderPoster", 240, 340, poster(240, 340))


if __name__ == "__main__":
    main()
