#!/usr/bin/env python3
"""Draws resources/PNG/MEGAPHONE.png: the strip of five 16 x 16 pictures the Sounds dialog puts
before an event: 0 disabled without a sound (a grey megaphone, crossed out), 1 a scheme sound
(a blue megaphone with sound waves), 2 the same disabled (crossed out), 3 a custom file (a green
megaphone with a note), 4 the same disabled. The ground is magenta, the colour of the bottom-left
pixel, which the dialog draws transparent. Run: python3 resources/sources/make_megaphone.py"""
import os

from png_writer import write_png

W, H = 16, 16
GROUND = (255, 0, 255)
OUTLINE = (40, 40, 40)
GREY = (170, 170, 170)
BLUE = (60, 110, 210)
GREEN = (40, 160, 70)
WAVE = (90, 90, 90)
CROSS = (210, 30, 30)


def megaphone(px, body):
    # Mouthpiece at the left, the horn widening to the right.
    for y in range(6, 10):
        for x in range(1, 4):
            px[y][x] = OUTLINE if y in (6, 9) or x == 1 else body
    for x in range(4, 11):
        half = 2 + (x - 4) * 4 // 6
        for y in range(8 - half, 8 + half):
            edge = y in (8 - half, 8 + half - 1) or x == 10
            px[y][x] = OUTLINE if edge else body


def waves(px):
    for y in (4, 11):
        px[y][12] = WAVE
    for y in range(5, 11):
        px[y][13] = WAVE
    for y in range(3, 13):
        px[y][15] = WAVE if y % 2 else GROUND


def note(px):
    for y in range(2, 10):
        px[y][13] = OUTLINE
    px[2][14] = px[3][15] = OUTLINE
    for y in (9, 10):
        for x in (11, 12):
            px[y][x] = OUTLINE


def cross(px):
    for i in range(12):
        px[2 + i][2 + i] = CROSS
        px[2 + i][3 + i] = CROSS
        px[13 - i][2 + i] = CROSS
        px[13 - i][3 + i] = CROSS


def picture(kind):
    px = [[GROUND] * W for _ in range(H)]
    megaphone(px, GREY if kind == 0 else BLUE if kind in (1, 2) else GREEN)
    if kind in (1, 2):
        waves(px)
    if kind in (3, 4):
        note(px)
    if kind in (0, 2, 4):
        cross(px)
    return px


if __name__ == "__main__":
    pictures = [picture(kind) for kind in range(5)]
    rows = [sum((p[y] for p in pictures), []) for y in range(H)]
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "PNG", "MEGAPHONE.png")
    write_png(out, rows)
