#!/usr/bin/env python3
"""Draws resources/PNG/WINDOWS.png: the small mark the Date & Time dialog puts before the two
pictures that come from the desktop's regional settings: a tiny window (blue title bar, white
body with two grey lines, dark frame) on a transparent ground, 11 x 11 pixels like the toolbar's
small marks. Run: python3 resources/sources/make_windows_mark.py"""
import os

from png_writer import write_png

W, H = 11, 11
CLEAR = (0, 0, 0, 0)
FRAME = (60, 60, 60, 255)
TITLE = (40, 90, 190, 255)
BODY = (255, 255, 255, 255)
LINE = (160, 160, 160, 255)


def picture():
    px = [[CLEAR] * W for _ in range(H)]
    for y in range(1, 10):
        for x in range(0, 11):
            px[y][x] = FRAME if x in (0, 10) or y in (1, 9) else BODY
    for x in range(1, 10):
        px[2][x] = TITLE
        px[3][x] = TITLE
    for x in range(2, 9):
        px[5][x] = LINE
    for x in range(2, 7):
        px[7][x] = LINE
    return px


here = os.path.dirname(os.path.abspath(__file__))
write_png(os.path.join(here, "..", "PNG", "WINDOWS.png"), picture())
