#!/usr/bin/env python3
"""Draws the pictures of the help family in resources/PNG: TIPBULB (124 x 43, the light bulb and
rays of the tips window's header), ABOUT (130 x 268, the About box's quill over a page),
REMINDERLOGO (260 x 60, the update reminder's banner, which its dialog turns upright) and
CONNECTING (32 x 32, a globe with two arrows, shown while a remote host is contacted). Shapes are
sampled 4 x 4 times a pixel; where nothing is drawn the picture is transparent.
Run: python3 resources/sources/make_help_pictures.py"""
import math
import os

from png_writer import write_png

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'PNG')
SS = 4


class Canvas:
    def __init__(self, w, h, ground=None):
        self.w, self.h = w, h
        self.px = [[ground if ground else (0, 0, 0, 0) for _ in range(w)] for _ in range(h)]

    def shape(self, inside, colour):
        """inside(x, y) -> bool for a point in pixel units; colour (r, g, b) or a function of (x, y)."""
        for py in range(self.h):
            for px in range(self.w):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS):
                            hits += 1
                if hits:
                    c = colour(px + 0.5, py + 0.5) if callable(colour) else colour
                    self.blend(px, py, c, hits / (SS * SS))

    def blend(self, x, y, c, a):
        r, g, b, da = self.px[y][x]
        da /= 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        mix = lambda s, d: round((s * a + d * da * (1 - a)) / oa)
        self.px[y][x] = (mix(c[0], r), mix(c[1], g), mix(c[2], b), round(oa * 255))

    def save(self, name):
        write_png(os.path.join(OUT, name), self.px)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: (r - width) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def segment(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return (x - ax - t * dx) ** 2 + (y - ay - t * dy) ** 2 <= (width / 2) ** 2
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        for i in range(len(points)):
            (x0, y0), (x1, y1) = points[i], points[i - 1]
            if (y0 > y) != (y1 > y) and x < (x1 - x0) * (y - y0) / (y1 - y0) + x0:
                hit = not hit
        return hit
    return inside


def vertical(top, bottom, y0, y1):
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
    return colour


def quill(c, ox, oy, scale, angle, ink):
    """A feather from the nib at (ox, oy), pointing up along angle (degrees from vertical)."""
    s, co = math.sin(math.radians(angle)), math.cos(math.radians(angle))
    to = lambda u, v: (ox + (u * co + v * s) * scale, oy + (-v * co + u * s) * scale)
    vane = [to(0, 0.18), to(0.10, 0.35), to(0.22, 0.62), to(0.26, 0.85), to(0.18, 1.0), to(0.02, 0.95),
            to(-0.10, 0.70), to(-0.12, 0.45), to(-0.06, 0.25)]
    c.shape(polygon(vane), vertical((250, 250, 255), (170, 190, 230), oy - scale, oy))
    for k in range(1, 9):
        a, b = to(0, 0.2 + k * 0.09), to(0.2 if k % 2 else -0.1, 0.28 + k * 0.09)
        c.shape(segment(a[0], a[1], b[0], b[1], max(0.6, scale * 0.008)), (150, 165, 205))
    a, b = to(0, 0), to(0.04, 1.0)
    c.shape(segment(a[0], a[1], b[0], b[1], max(1.0, scale * 0.015)), (95, 80, 60))
    nib = [to(0, -0.02), to(0.025, 0.12), to(-0.025, 0.12)]
    c.shape(polygon(nib), ink)


def tip_bulb():
    c = Canvas(124, 43)
    cx, cy = 21, 17
    for k in range(9):
        a = math.radians(-200 + k * 27.5)
        c.shape(segment(cx + 15 * math.cos(a), cy + 15 * math.sin(a), cx + 20 * math.cos(a), cy + 20 * math.sin(a), 2),
                (245, 190, 40))
    c.shape(circle(cx, cy, 11), vertical((255, 250, 190), (250, 205, 60), 6, 28))
    c.shape(polygon([(cx - 6, 25), (cx + 6, 25), (cx + 4.5, 31), (cx - 4.5, 31)]), (250, 205, 60))
    c.shape(ring(cx, cy, 11, 1.3), (150, 110, 20))
    c.shape(segment(cx - 3, cy + 3, cx, cy - 2, 1.2), (200, 120, 20))
    c.shape(segment(cx, cy - 2, cx + 3, cy + 3, 1.2), (200, 120, 20))
    for k in range(3):
        c.shape(rect(cx - 5, 31.5 + k * 2.6, cx + 5, 33.3 + k * 2.6), (140, 140, 150))
    c.shape(rect(cx - 2.5, 39.5, cx + 2.5, 41), (90, 90, 100))
    # A page with lines of text, the bulb's idea.
    c.shape(polygon([(52, 6), (100, 6), (108, 14), (108, 40), (52, 40)]), (255, 255, 255))
    c.shape(polygon([(100, 6), (108, 14), (100, 14)]), (205, 215, 235))
    for k, length in enumerate((40, 34, 44, 28, 38)):
        c.shape(rect(57, 12 + k * 5.5, 57 + min(length, 46), 13.6 + k * 5.5), (95, 120, 185))
    edge = lambda x, y: (52 <= x <= 108 and 6 <= y <= 40) and not (53 <= x <= 107 and 7 <= y <= 39 and y - 6 > x - 100)
    c.shape(lambda x, y: edge(x, y) and not (x > 100 and y < 14 and y - 6 < x - 100), (120, 130, 150))
    c.save('TIPBULB.png')


def about():
    c = Canvas(130, 268)
    c.shape(rect(0, 0, 130, 268), vertical((40, 70, 150), (15, 30, 80), 0, 268))
    for k in range(14):
        c.shape(segment(-10, 40 + k * 18, 140, 10 + k * 18, 0.8), (70, 100, 180))
    c.shape(polygon([(18, 120), (104, 108), (114, 236), (28, 248)]), (250, 248, 240))
    for k in range(9):
        y0 = 132 + k * 11
        c.shape(segment(30, y0 + 2 - k * 0.15, 96 - (k % 3) * 9, y0 - 7 - k * 0.15, 1.6), (120, 130, 160))
    quill(c, 60, 226, 170, 12, (20, 20, 30))
    c.shape(circle(59, 231, 3.5), (20, 20, 60))
    c.save('ABOUT.png')


def reminder_logo():
    c = Canvas(260, 60)
    c.shape(rect(0, 0, 260, 60), vertical((60, 95, 175), (20, 40, 100), 0, 60))
    for k in range(10):
        c.shape(segment(k * 30 - 20, 60, k * 30 + 20, 0, 1), (80, 115, 195))
    c.shape(rect(0, 52, 260, 60), (245, 190, 40))
    quill(c, 30, 50, 48, 40, (20, 20, 30))
    # Three rising bars: something newer is there.
    for k in range(3):
        c.shape(rect(200 + k * 16, 40 - k * 10, 210 + k * 16, 48), (250, 250, 255))
    c.save('REMINDERLOGO.png')


def connecting():
    c = Canvas(32, 32)
    c.shape(circle(16, 16, 12), vertical((120, 180, 245), (30, 90, 190), 4, 28))
    land = [(9, 9), (15, 7), (17, 12), (13, 15), (14, 21), (10, 19), (7, 14)]
    c.shape(polygon(land), (70, 170, 80))
    c.shape(polygon([(19, 17), (24, 15), (26, 20), (21, 25)]), (70, 170, 80))
    c.shape(ring(16, 16, 12, 1.2), (20, 50, 120))
    c.shape(segment(2, 29, 12, 29, 2), (40, 40, 40))
    c.shape(polygon([(12, 26), (16, 29), (12, 32)]), (40, 40, 40))
    c.shape(segment(20, 2.5, 30, 2.5, 2), (40, 40, 40))
    c.shape(polygon([(20, 0), (16, 2.5), (20, 5)]), (40, 40, 40))
    c.save('CONNECTING.png')


if __name__ == '__main__':
    tip_bulb()
    about()
    reminder_logo()
    connecting()
