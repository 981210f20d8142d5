#!/usr/bin/env python3
"""Draws resources/PNG/TABLEBORDERS.png: the pictures of the four border buttons of the table
properties' Borders page, one 16 x 16 cell per picture number 1000020000 to 1000020013 (cell k is
number 1000020000 + k). Each shows the sample's shape (one cell, two rows, two columns or two by
two) with the lines the button sets drawn dark and the lines it leaves off dotted grey, on a
transparent ground, like the toolbar's pictures. Run: python3 resources/sources/make_table_borders.py"""
import os

from png_writer import write_png

SIZE = 16
CLEAR = (0, 0, 0, 0)
LINE = (0, 0, 0, 255)
DOTS = (150, 150, 150, 255)

# Picture number - 1000020000: (shape, outer lines on, inside lines on). Shapes: 0 one cell,
# 1 two rows, 2 two columns, 3 two by two.
PICTURES = [
    (0, False, False), (1, False, False), (3, False, False), (1, False, True), (3, False, True),
    (2, False, False), (2, False, True), (0, True, True), (1, True, False), (3, True, False),
    (1, True, True), (3, True, True), (2, True, False), (2, True, True),
]

LO, HI, MID = 1, 14, 7


def picture(shape, outer, inside):
    px = [[CLEAR] * SIZE for _ in range(SIZE)]

    def hline(y, on):
        for x in range(LO, HI + 1):
            if on or x % 2 == 1:
                px[y][x] = LINE if on else DOTS

    def vline(x, on):
        for y in range(LO, HI + 1):
            if on or y % 2 == 1:
                px[y][x] = LINE if on else DOTS

    # Inside lines first, so that the frame is drawn over their ends.
    if shape in (1, 3):
        hline(MID, inside)
    if shape in (2, 3):
        vline(MID, inside)
    hline(LO, outer)
    hline(HI, outer)
    vline(LO, outer)
    vline(HI, outer)
    return px


def main():
    cells = [picture(*entry) for entry in PICTURES]
    rows = [sum((cell[y] for cell in cells), []) for y in range(SIZE)]
    out = os.path.join(os.path.dirname(__file__), "..", "PNG", "TABLEBORDERS.png")
    write_png(out, rows)


if __name__ == "__main__":
    main()
