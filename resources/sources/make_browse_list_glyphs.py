#!/usr/bin/env python3
"""Draws resources/PNG/BROWSESTRLST.png: the six 9 x 10 glyphs of the browse list's scroll buttons
side by side (first page, page up, line up, line down, page down, last page), the top row for
enabled buttons in black, the bottom row for disabled ones in grey with a white relief. The ground
is olive, the colour of the bottom-left pixel, which the program makes see-through.
Run: python3 resources/sources/make_browse_list_glyphs.py"""
import os

from png_writer import write_png

GW, GH = 9, 10
W, H = 6 * GW, 2 * GH
GROUND = (128, 128, 0)
INK = (0, 0, 0)
GREY = (128, 128, 128)
WHITE = (255, 255, 255)


def up_arrow(top):
    # A filled triangle pointing up, four rows high, its tip at row top.
    points = []
    for r in range(4):
        for x in range(4 - r, 5 + r):
            points.append((x, top + r))
    return points


def bar(y):
    return [(x, y) for x in range(1, 8)]


def glyph_points(kind):
    # Drawn pointing up, then mirrored for the lower buttons.
    if kind == 0:  # first page: a bar above an arrow
        up = bar(1) + up_arrow(3)
    elif kind == 1:  # page up: two arrows
        up = up_arrow(1) + up_arrow(5)
    else:  # line up: one arrow
        up = up_arrow(3)
    return up


def glyph(index):
    kinds = [0, 1, 2, 2, 1, 0]
    points = glyph_points(kinds[index])
    if index >= 3:
        points = [(x, GH - 1 - y) for (x, y) in points]
    return points


def picture():
    px = [[GROUND] * W for _ in range(H)]
    for i in range(6):
        for (x, y) in glyph(i):
            px[y][i * GW + x] = INK
        for (x, y) in glyph(i):
            if y + 1 < GH and x + 1 < GW:
                px[GH + y + 1][i * GW + x + 1] = WHITE
        for (x, y) in glyph(i):
            px[GH + y][i * GW + x] = GREY
    # The bottom-left pixel keeps the ground colour.
    px[H - 1][0] = GROUND
    return px


here = os.path.dirname(os.path.abspath(__file__))
write_png(os.path.join(here, "..", "PNG", "BROWSESTRLST.png"), picture())
