#!/usr/bin/env python3
"""Draws the pictures of the installing dialog in resources/PNG: PC (72 x 64, a monitor and its
tower), FLASHDRIVE (72 x 40, a memory stick with its plug) and DOWNARROW (28 x 36, the arrow from
the source to the destination). The dialog centres them on its white panel. Shapes are sampled
4 x 4 times a pixel; where nothing is drawn the picture is transparent.
Run: python3 resources/sources/make_install_pictures.py"""
from make_help_pictures import Canvas, polygon, rect, segment, vertical


def pc():
    c = Canvas(72, 64)
    # The monitor: a dark frame, a blue screen, its foot.
    c.shape(rect(2, 4, 50, 40), (60, 64, 72))
    c.shape(rect(5, 7, 47, 36), vertical((120, 175, 240), (40, 95, 185), 7, 36))
    c.shape(polygon([(20, 40), (32, 40), (35, 50), (17, 50)]), (90, 94, 104))
    c.shape(rect(12, 50, 40, 54), (60, 64, 72))
    # A page on the screen.
    c.shape(rect(17, 11, 35, 33), (250, 250, 255))
    for k, length in enumerate((14, 11, 15, 9, 13)):
        c.shape(rect(19, 14 + k * 3.8, 19 + length, 15.2 + k * 3.8), (120, 130, 150))
    # The tower beside it.
    c.shape(rect(54, 10, 70, 58), vertical((215, 218, 225), (160, 165, 175), 10, 58))
    c.shape(rect(54, 10, 55, 58), (90, 94, 104))
    c.shape(rect(69, 10, 70, 58), (90, 94, 104))
    for k in range(2):
        c.shape(rect(57, 15 + k * 6, 67, 18 + k * 6), (110, 115, 125))
    c.shape(rect(60, 48, 64, 52), (60, 170, 80))
    # The keyboard.
    c.shape(polygon([(4, 57), (48, 57), (51, 63), (1, 63)]), (120, 124, 134))
    c.save('PC.png')


def flash_drive():
    c = Canvas(72, 40)
    # The plug: a metal sleeve with its two windows.
    c.shape(rect(2, 12, 20, 28), vertical((225, 228, 235), (165, 170, 180), 12, 28))
    c.shape(rect(6, 16, 10, 19), (80, 84, 94))
    c.shape(rect(6, 21, 10, 24), (80, 84, 94))
    # The body, rounded at its far end, and its light.
    body = [(20, 6), (62, 6), (68, 10), (70, 20), (68, 30), (62, 34), (20, 34)]
    c.shape(polygon(body), vertical((255, 150, 60), (205, 85, 20), 6, 34))
    c.shape(segment(20, 6, 20, 34, 1.5), (140, 60, 15))
    c.shape(rect(26, 12, 52, 16), (255, 205, 150))
    c.shape(rect(58, 18, 62, 22), (80, 220, 100))
    c.save('FLASHDRIVE.png')


def down_arrow():
    c = Canvas(28, 36)
    c.shape(rect(9, 1, 19, 20), vertical((140, 200, 120), (50, 140, 60), 1, 20))
    c.shape(polygon([(1, 18), (27, 18), (14, 35)]), (50, 140, 60))
    c.save('DOWNARROW.png')


if __name__ == '__main__':
    pc()
    flash_drive()
    down_arrow()
