#!/usr/bin/env python3
"""Draws the karaoke pages' pictures into assets/ui/: the buttons, keys, song-row actions and
singer tiles of the request desk, the KTV search page, the singer pages and the karaoke player,
each with its focus frame (8 px larger than the control), the liked mark and the timeline. Each
picture is drawn at the size the karaoke layouts show it, so nothing is stretched.

    python3 tools/art/ktv.py
"""
from home import CYAN, SLATE, SLATE_LIGHT, card, ring
from pngwrite import write_png

PINK = (255, 92, 138)


def control(name, w, h, radius, fill=SLATE, alpha=225):
    write_png(name, w, h, card(w, h, radius, fill, alpha, rim=SLATE_LIGHT, rim_alpha=255))
    write_png(name + "Frame", w + 8, h + 8, ring(w + 8, h + 8, radius + 4, 5, CYAN))


def main():
    control("ktvButton", 220, 76, 38)          # tabs, play all, delete all, the request badge
    control("ktvKey", 88, 76, 16)              # keyboard keys
    control("ktvSong", 600, 72, 20)            # a song row's title (sing now)
    control("ktvAction", 136, 64, 32)          # a song row's like / add / top / remove
    control("ktvTile", 180, 236, 20)           # a singer tile
    control("ktvPlayer", 168, 80, 40)          # the player's buttons
    write_png("ktvLiked", 136, 64, card(136, 64, 32, PINK, 255))
    write_png("ktvTrack", 1200, 12, card(1200, 12, 6, SLATE_LIGHT, 255))
    write_png("ktvTrackFill", 1200, 12, card(1200, 12, 6, CYAN, 255))


if __name__ == "__main__":
    main()
