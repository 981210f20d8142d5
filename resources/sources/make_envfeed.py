#!/usr/bin/env python3
"""Draws resources/PNG/ENVFEED.png: twelve feed pictures side by side, methods 0..5 face up then
0..5 face down. Each shows the printer's tray (grey), the feed direction (an arrow) and where the
envelope enters: portrait at the left, centre or right (0-2), landscape at the left edge at the
bottom or top by the face (3, 5) or centred (4). Face up shows the address lines, face down the
flap. Run: python3 resources/sources/make_envfeed.py"""
import os

from png_writer import write_png

W, H = 48, 46
TRAY = (150, 150, 150)
TRAY_DARK = (90, 90, 90)
PAPER = (255, 255, 255)
INK = (0, 0, 0)
ADDRESS = (40, 40, 160)
ARROW = (200, 30, 30)
BACK = (255, 255, 255)


def picture(method, face_up):
    px = [[BACK] * W for _ in range(H)]

    def rect(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(H, y1)):
            for x in range(max(0, x0), min(W, x1)):
                px[y][x] = colour

    def frame(x0, y0, x1, y1, colour):
        for x in range(x0, x1):
            px[y0][x] = colour
            px[y1 - 1][x] = colour
        for y in range(y0, y1):
            px[y][x0] = colour
            px[y][x1 - 1] = colour

    # The tray: a slot 40 wide below the arrow.
    tx0, ty0, tx1, ty1 = 4, 10, 44, 44
    rect(tx0, ty0, tx1, ty1, TRAY)
    frame(tx0, ty0, tx1, ty1, TRAY_DARK)
    # The feed arrow above the tray, pointing into the printer.
    for k in range(5):
        rect(24 - k, 2 + k, 25 + k, 3 + k, ARROW)
    rect(23, 0, 26, 3, ARROW)
    # The envelope.
    if method <= 2:
        ew, eh = 14, 24
        x = {0: tx0 + 2, 1: (tx0 + tx1 - ew) // 2, 2: tx1 - 2 - ew}[method]
        y = ty0 + 2
    else:
        ew, eh = 30, 14
        x = tx0 + 2
        bottom = ty1 - 2 - eh
        top = ty0 + 2
        if method == 3:
            y = bottom if face_up else top
        elif method == 4:
            y = (ty0 + ty1 - eh) // 2
        else:
            y = top if face_up else bottom
    rect(x, y, x + ew, y + eh, PAPER)
    frame(x, y, x + ew, y + eh, INK)
    if face_up:
        # Address lines in the middle of the envelope, along its long side.
        if ew > eh:
            for k in range(3):
                rect(x + ew // 3, y + 5 + 2 * k, x + ew - 5 - 2 * k, y + 6 + 2 * k, ADDRESS)
        else:
            for k in range(3):
                rect(x + 5 + 2 * k, y + eh // 3, x + 6 + 2 * k, y + eh - 5 - 2 * k, ADDRESS)
    else:
        # The flap: a V from the corners of one long side.
        if ew > eh:
            for k in range(ew // 2):
                yy = y + k * (eh - 4) // (ew // 2)
                px[yy][x + k] = INK
                px[yy][x + ew - 1 - k] = INK
        else:
            for k in range(eh // 2):
                xx = x + k * (ew - 4) // (eh // 2)
                px[y + k][xx] = INK
                px[y + eh - 1 - k][xx] = INK
    return px


pictures = [picture(m, True) for m in range(6)] + [picture(m, False) for m in range(6)]
strip = [sum((p[y] for p in pictures), []) for y in range(H)]
here = os.path.dirname(os.path.abspath(__file__))
write_png(os.path.join(here, "..", "PNG", "ENVFEED.png"), strip)
