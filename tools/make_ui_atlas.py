#!/usr/bin/env python3
"""Draws the common interface atlas (assets/UI/Atlas/Common.atlas.png + Common.atlas.json).

Standard library only: the PNG is written by hand with zlib and struct, so the atlas can be regenerated on any
machine. Shapes are drawn white or in soft greys so that an Image's colour tints them.
"""
import json
import math
import os
import struct
import zlib

SIZE = 1024
# The template check skips JSON names with a second extension; a plain ATLAS_NAME + ".json" would be read as a template.
ATLAS_NAME = "Common.atlas"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "UI", "Atlas")


class Canvas:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def blend(self, x, y, rgba, coverage):
        if coverage <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        r, g, b, a = rgba
        a = a / 255.0 * min(coverage, 1.0)
        dr, dg, db, da = self.pixels[y][x]
        da /= 255.0
        out_a = a + da * (1 - a)
        if out_a <= 0:
            return

        def mix(src, dst):
            return int(round((src * a + dst * da * (1 - a)) / out_a))

        self.pixels[y][x] = (mix(r, dr), mix(g, dg), mix(b, db), int(round(out_a * 255)))

    def rounded_rect(self, x0, y0, w, h, radius, rgba):
        """Anti-aliased rounded rectangle; coverage comes from the distance to the rounded outline."""
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                px, py = x + 0.5 - x0, y + 0.5 - y0
                qx = max(abs(px - w / 2) - (w / 2 - radius), 0)
                qy = max(abs(py - h / 2) - (h / 2 - radius), 0)
                d = math.hypot(qx, qy) - radius
                self.blend(x, y, rgba, 0.5 - d)

    def disc(self, cx, cy, radius, rgba):
        for y in range(int(cy - radius - 1), int(cy + radius + 2)):
            for x in range(int(cx - radius - 1), int(cx + radius + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) - radius
                self.blend(x, y, rgba, 0.5 - d)

    def polygon(self, points, rgba, samples=4):
        """Convex or concave polygon by supersampled even-odd filling."""
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(int(min(xs)), int(max(xs)) + 1):
                inside = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if point_in_polygon(x + (sx + 0.5) / samples, y + (sy + 0.5) / samples, points):
                            inside += 1
                self.blend(x, y, rgba, inside / (samples * samples))

    def ring(self, cx, cy, outer, inner, rgba):
        """Anti-aliased annulus between two radii."""
        for y in range(int(cy - outer - 1), int(cy + outer + 2)):
            for x in range(int(cx - outer - 1), int(cx + outer + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, rgba, min(0.5 - (d - outer), 0.5 + (d - inner), 1.0))

    def outline(self, outer, inner, rgba, samples=4):
        """The area inside `outer` and outside `inner` (two polygons), supersampled."""
        xs = [p[0] for p in outer]
        ys = [p[1] for p in outer]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            for x in range(int(min(xs)), int(max(xs)) + 1):
                inside = 0
                for sy in range(samples):
                    for sx in range(samples):
                        px, py = x + (sx + 0.5) / samples, y + (sy + 0.5) / samples
                        if point_in_polygon(px, py, outer) and not point_in_polygon(px, py, inner):
                            inside += 1
                self.blend(x, y, rgba, inside / (samples * samples))

    def fill(self, x0, y0, w, h, rgba):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                self.pixels[y][x] = rgba

    def png(self):
        raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in self.pixels)

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                chunk(b"IEND", b""))


def point_in_polygon(x, y, points):
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        xi, yi = points[i]
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


def star(cx, cy, outer, inner):
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        ang = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + r * math.cos(ang), cy + r * math.sin(ang)))
    return pts


def main():
    c = Canvas(SIZE, SIZE)
    white = (255, 255, 255, 255)
    sprites = {}

    # Panel: white rounded rectangle with a faint lower rim, sliced on its corners.
    c.rounded_rect(0, 128, 128, 128, 18, (200, 206, 214, 255))
    c.rounded_rect(0, 128, 128, 125, 18, white)
    sprites["Panel"] = {"rect": [0, 128, 128, 128], "border": [22, 22, 22, 22]}

    # Button: a pill with a darker bottom edge so a tinted button reads as raised.
    c.rounded_rect(64, 0, 96, 48, 16, (190, 190, 190, 255))
    c.rounded_rect(64, 0, 96, 44, 16, white)
    c.rounded_rect(70, 4, 84, 14, 7, (255, 255, 255, 60))
    sprites["Button"] = {"rect": [64, 0, 96, 48], "border": [18, 18, 18, 18]}

    # Field: a flat rounded box with a thin grey outline, for input fields and list rows.
    c.rounded_rect(160, 0, 48, 48, 10, (170, 176, 186, 255))
    c.rounded_rect(162, 2, 44, 44, 8, white)
    sprites["Field"] = {"rect": [160, 0, 48, 48], "border": [12, 12, 12, 12]}

    # White pixel block (4x4 so sampling at its centre never bleeds into neighbours).
    c.fill(208, 0, 8, 8, white)
    sprites["White"] = {"rect": [210, 2, 4, 4]}

    # Icons, 48x48 each, on the second row.
    c.polygon(star(24, 88, 22, 9), white)
    sprites["IconStar"] = {"rect": [0, 64, 48, 48]}

    c.disc(72, 88, 21, white)
    c.disc(72, 88, 15, (0, 0, 0, 0))
    for y in range(64, 112):
        for x in range(48, 96):
            d = math.hypot(x + 0.5 - 72, y + 0.5 - 88)
            if d < 15.5:
                c.pixels[y][x] = (0, 0, 0, 0)
    c.disc(72, 88, 9, white)
    sprites["IconCoin"] = {"rect": [48, 64, 48, 48]}

    c.polygon([(104, 70), (136, 88), (104, 106)], white)
    sprites["IconPlay"] = {"rect": [96, 64, 48, 48]}

    # Heart: two discs and a triangle.
    c.disc(160, 82, 10, white)
    c.disc(176, 82, 10, white)
    c.polygon([(151, 87), (185, 87), (168, 107)], white)
    sprites["IconHeart"] = {"rect": [144, 64, 48, 48]}

    # Check mark.
    c.polygon([(196, 88), (204, 80), (212, 90), (230, 70), (238, 78), (212, 106)], white)
    sprites["IconCheck"] = {"rect": [192, 64, 48, 48]}

    # Soft round shadow / glow, for blob shadows and particles.
    # 62 pixels with a clear gutter of two to its neighbours, so a large glow never filters in their edges.
    for y in range(0, 62):
        for x in range(0, 62):
            d = math.hypot(x + 0.5 - 31, y + 0.5 - 31) / 31
            if d < 1:
                a = (1 - d) ** 1.5
                c.pixels[y][x] = (255, 255, 255, int(round(a * 255)))
    sprites["SoftDisc"] = {"rect": [0, 0, 62, 62]}

    draw_game_icons(c, sprites)

    os.makedirs(ROOT, exist_ok=True)
    with open(os.path.join(ROOT, ATLAS_NAME + ".png"), "wb") as f:
        f.write(c.png())
    with open(os.path.join(ROOT, ATLAS_NAME + ".json"), "w") as f:
        json.dump({"pixelsPerUnit": 100, "sprites": sprites}, f, indent=4, sort_keys=True)
        f.write("\n")


# ---- icons named by the game database and the screens ---------------------------------------------------
# Drawn in colour (they are shown untinted), each in its own square cell below the shapes above; shapes are
# given in cell units (0..1, y down) so one drawing serves every size.

CELL = 64


def rgb(hex_colour, alpha=255):
    h = hex_colour.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), alpha)


def shade(colour, factor):
    r, g, b, a = colour
    return (min(255, int(r * factor)), min(255, int(g * factor)), min(255, int(b * factor)), a)


class Cell:
    def __init__(self, canvas, x, y, size):
        self.c, self.x, self.y, self.s = canvas, x, y, size

    def p(self, u, v):
        return (self.x + u * self.s, self.y + v * self.s)

    def poly(self, pts, colour):
        self.c.polygon([self.p(u, v) for u, v in pts], colour, samples=3)

    def disc(self, u, v, r, colour):
        x, y = self.p(u, v)
        self.c.disc(x, y, r * self.s, colour)

    def ring(self, u, v, outer, inner, colour):
        x, y = self.p(u, v)
        self.c.ring(x, y, outer * self.s, inner * self.s, colour)

    def outline(self, outer, inner, colour):
        self.c.outline([self.p(u, v) for u, v in outer], [self.p(u, v) for u, v in inner], colour, samples=3)

    def line(self, a, b, width, colour):
        """A stroke with round ends from a to b (cell units)."""
        (u0, v0), (u1, v1) = a, b
        length = math.hypot(u1 - u0, v1 - v0)
        nu, nv = -(v1 - v0) / length * width / 2, (u1 - u0) / length * width / 2
        self.poly([(u0 + nu, v0 + nv), (u1 + nu, v1 + nv), (u1 - nu, v1 - nv), (u0 - nu, v0 - nv)], colour)
        self.disc(u0, v0, width / 2, colour)
        self.disc(u1, v1, width / 2, colour)

    def box(self, u, v, w, h, radius, colour):
        x, y = self.p(u, v)
        self.c.rounded_rect(int(round(x)), int(round(y)), max(1, int(round(w * self.s))), max(1, int(round(h * self.s))),
                            max(0.5, radius * self.s), colour)


def coin(cell, u=0.5, v=0.5, r=0.42):
    gold = rgb("#f5b82e")
    cell.disc(u, v, r, shade(gold, 0.75))
    cell.disc(u, v - r * 0.06, r * 0.94, gold)
    cell.disc(u, v - r * 0.06, r * 0.62, rgb("#ffd866"))
    cell.box(u - r * 0.12, v - r * 0.42, r * 0.24, r * 0.72, r * 0.1, shade(gold, 0.85))


def gem(cell, u=0.5, v=0.5, r=0.42):
    top = [(u - r, v - r * 0.3), (u - r * 0.5, v - r * 0.8), (u + r * 0.5, v - r * 0.8), (u + r, v - r * 0.3)]
    cell.poly(top + [(u, v + r)], rgb("#2fb7e8"))
    cell.poly([(u - r * 0.5, v - r * 0.8), (u + r * 0.5, v - r * 0.8), (u + r * 0.3, v - r * 0.3),
               (u - r * 0.3, v - r * 0.3)], rgb("#9be6ff"))
    cell.poly([(u - r * 0.3, v - r * 0.3), (u + r * 0.3, v - r * 0.3), (u, v + r)], rgb("#5fd0f5"))


def bolt(cell, u=0.5, v=0.5, r=0.44, colour="#ffcc1f"):
    pts = [(0.15, -1), (-0.6, 0.1), (-0.05, 0.1), (-0.25, 1), (0.6, -0.15), (0.05, -0.15), (0.35, -1)]
    cell.poly([(u + x * r, v + y * r) for x, y in pts], rgb(colour))


def money(cell):
    cell.box(0.08, 0.24, 0.84, 0.52, 0.08, rgb("#2f9e55"))
    cell.box(0.14, 0.30, 0.72, 0.40, 0.05, rgb("#5cc97f"))
    cell.disc(0.5, 0.5, 0.13, rgb("#2f9e55"))


def cup(cell, colour="#f5b82e"):
    gold = rgb(colour)
    cell.poly([(0.22, 0.14), (0.78, 0.14), (0.7, 0.46), (0.5, 0.6), (0.3, 0.46)], gold)
    cell.disc(0.2, 0.3, 0.1, shade(gold, 0.85))
    cell.disc(0.8, 0.3, 0.1, shade(gold, 0.85))
    cell.box(0.44, 0.56, 0.12, 0.18, 0.02, shade(gold, 0.8))
    cell.box(0.28, 0.72, 0.44, 0.14, 0.04, shade(gold, 0.7))


def chest(cell, colour, trim="#ffd24a", rainbow=False):
    body = rgb(colour)
    cell.box(0.1, 0.42, 0.8, 0.44, 0.06, shade(body, 0.8))
    cell.box(0.1, 0.18, 0.8, 0.3, 0.12, body)
    if rainbow:
        for i, h in enumerate(["#ff5a5a", "#ffb340", "#ffe74a", "#5ad26a", "#4aa8ff", "#a46bff"]):
            cell.box(0.1 + i * 0.8 / 6, 0.52, 0.8 / 6 + 0.01, 0.3, 0.0, rgb(h))
    cell.box(0.1, 0.42, 0.8, 0.08, 0.02, rgb(trim))
    cell.box(0.43, 0.36, 0.14, 0.2, 0.03, rgb(trim))
    cell.disc(0.5, 0.47, 0.035, shade(body, 0.5))


def car(cell, colour):
    body = rgb(colour)
    cell.poly([(0.06, 0.62), (0.08, 0.5), (0.3, 0.44), (0.4, 0.3), (0.68, 0.3), (0.8, 0.44), (0.94, 0.5),
               (0.95, 0.64)], body)
    cell.poly([(0.43, 0.34), (0.53, 0.34), (0.53, 0.44), (0.36, 0.44)], rgb("#cfe8ff"))
    cell.poly([(0.56, 0.34), (0.66, 0.34), (0.75, 0.44), (0.56, 0.44)], rgb("#cfe8ff"))
    cell.box(0.06, 0.56, 0.89, 0.04, 0.01, shade(body, 0.7))
    for u in (0.27, 0.75):
        cell.disc(u, 0.66, 0.11, rgb("#24262c"))
        cell.disc(u, 0.66, 0.05, rgb("#b8bec8"))


def badge(cell, colour, pips):
    base = rgb(colour)
    cell.poly([(0.5, 0.06), (0.88, 0.2), (0.82, 0.62), (0.5, 0.94), (0.18, 0.62), (0.12, 0.2)], shade(base, 0.7))
    cell.poly([(0.5, 0.12), (0.8, 0.24), (0.75, 0.58), (0.5, 0.86), (0.25, 0.58), (0.2, 0.24)], base)
    cell.poly(star(0.5, 0.42, 0.17, 0.07), rgb("#ffffff", 230))
    for i in range(pips):
        cell.disc(0.5 + (i - (pips - 1) / 2) * 0.13, 0.7, 0.045, rgb("#ffffff"))


def star_icon(cell, colour="#ffcf3a", label=None):
    cell.poly(star(0.5, 0.52, 0.44, 0.19), rgb(colour))
    if label:
        cell.box(0.45, 0.36, 0.1, 0.3, 0.02, rgb("#ffffff"))


def arrow_up(cell, colour="#45b864"):
    cell.poly([(0.5, 0.1), (0.86, 0.5), (0.64, 0.5), (0.64, 0.9), (0.36, 0.9), (0.36, 0.5), (0.14, 0.5)], rgb(colour))


def flag(cell):
    cell.box(0.16, 0.1, 0.06, 0.82, 0.02, rgb("#4a4f5a"))
    for row in range(4):
        for col in range(5):
            colour = "#ffffff" if (row + col) % 2 == 0 else "#24262c"
            cell.box(0.22 + col * 0.13, 0.12 + row * 0.1, 0.13, 0.1, 0.0, rgb(colour))


def lanes(cell):
    cell.poly([(0.1, 0.5), (0.35, 0.25), (0.35, 0.4), (0.65, 0.4), (0.65, 0.25), (0.9, 0.5), (0.65, 0.75), (0.65, 0.6),
               (0.35, 0.6), (0.35, 0.75)], rgb("#3d8bff"))


def flame(cell):
    cell.poly([(0.5, 0.06), (0.78, 0.46), (0.72, 0.8), (0.5, 0.94), (0.28, 0.8), (0.22, 0.46)], rgb("#ff6a2a"))
    cell.poly([(0.5, 0.36), (0.64, 0.6), (0.6, 0.8), (0.5, 0.86), (0.4, 0.8), (0.36, 0.6)], rgb("#ffd24a"))


def trick(cell):
    for i in range(10):
        a = math.pi * (0.9 + i * 0.13)
        cell.disc(0.5 + 0.34 * math.cos(a), 0.56 + 0.34 * math.sin(a), 0.07, rgb("#a46bff"))
    cell.poly([(0.78, 0.24), (0.96, 0.5), (0.66, 0.5)], rgb("#a46bff"))
    cell.poly(star(0.5, 0.58, 0.16, 0.07), rgb("#ffcf3a"))


# ---- race HUD ------------------------------------------------------------------------------------------------
# White shapes are tinted by the HUD's images (button faces); the nitro flames are shown in their own colours.


def hud_circle(cell):
    cell.disc(0.5, 0.5, 0.48, (205, 210, 220, 255))
    cell.disc(0.5, 0.49, 0.45, (255, 255, 255, 255))
    cell.disc(0.5, 0.4, 0.3, (255, 255, 255, 255))


def hud_lane(cell):
    white = rgb("#ffffff")
    cell.poly([(0.08, 0.4), (0.52, 0.4), (0.52, 0.16), (0.92, 0.5), (0.52, 0.84), (0.52, 0.6), (0.08, 0.6)], white)


def hud_trick(cell):
    white = rgb("#ffffff")
    steps = 28
    for i in range(steps):
        a = math.pi * (0.75 + i * 1.45 / steps)
        cell.disc(0.5 + 0.34 * math.cos(a), 0.52 + 0.34 * math.sin(a), 0.075, white)
    a = math.pi * (0.75 + 1.45)
    tip = (0.5 + 0.34 * math.cos(a), 0.52 + 0.34 * math.sin(a))
    cell.poly([(tip[0] - 0.16, tip[1] - 0.08), (tip[0] + 0.1, tip[1] - 0.16), (tip[0] + 0.04, tip[1] + 0.14)], white)
    cell.poly(star(0.5, 0.54, 0.17, 0.075), rgb("#ffcf3a"))


def hud_flame(cell, outer, inner, core):
    cell.poly([(0.5, 0.04), (0.62, 0.24), (0.74, 0.16), (0.84, 0.5), (0.76, 0.8), (0.5, 0.96), (0.24, 0.8),
               (0.16, 0.5), (0.26, 0.2), (0.38, 0.3)], rgb(outer))
    cell.poly([(0.5, 0.3), (0.66, 0.56), (0.62, 0.8), (0.5, 0.88), (0.38, 0.8), (0.34, 0.56)], rgb(inner))
    cell.poly([(0.5, 0.56), (0.58, 0.72), (0.5, 0.82), (0.42, 0.72)], rgb(core))


def hud_back(cell):
    cell.poly([(0.1, 0.5), (0.46, 0.16), (0.46, 0.38), (0.9, 0.38), (0.9, 0.62), (0.46, 0.62), (0.46, 0.84)],
              rgb("#ffffff"))


def hud_hand(cell):
    outline, skin = rgb("#2b3a67"), rgb("#ffffff")
    for grow, colour in ((0.035, outline), (0.0, skin)):
        cell.box(0.4 - grow, 0.46 - grow, 0.2 + 2 * grow, 0.5 + 2 * grow, 0.1, colour)      # finger, pointing down
        cell.box(0.22 - grow, 0.06 - grow, 0.56 + 2 * grow, 0.48 + 2 * grow, 0.14, colour)   # palm
        cell.disc(0.2, 0.4, 0.1 + grow, colour)                                              # thumb
    for u in (0.34, 0.48, 0.62):
        cell.box(u, 0.1, 0.02, 0.18, 0.01, shade(skin, 0.8))


def hud_speed(cell):
    white = rgb("#ffffff")
    for i in range(24):
        a = math.pi * (1.0 + i / 23.0)
        cell.disc(0.5 + 0.4 * math.cos(a), 0.66 + 0.4 * math.sin(a), 0.06, white)
    cell.poly([(0.47, 0.68), (0.53, 0.64), (0.78, 0.34)], white)
    cell.disc(0.5, 0.66, 0.08, white)


# ---- main menu ----------------------------------------------------------------------------------------------
# Button icons drawn white with soft grey detail, so a tinted image keeps its shading; the badge, the star slot
# and the clock are read over coloured panels.

MENU_WHITE = (255, 255, 255, 255)
MENU_GREY = (198, 206, 218, 255)


def menu_garage(cell):
    cell.poly([(0.06, 0.44), (0.5, 0.1), (0.94, 0.44), (0.94, 0.54), (0.5, 0.22), (0.06, 0.54)], MENU_WHITE)
    cell.box(0.16, 0.44, 0.68, 0.46, 0.04, MENU_WHITE)
    cell.box(0.27, 0.53, 0.46, 0.37, 0.02, MENU_GREY)
    for i in range(4):
        cell.box(0.29, 0.56 + i * 0.085, 0.42, 0.045, 0.01, MENU_WHITE)


def menu_rank(cell):
    cell.box(0.36, 0.5, 0.28, 0.4, 0.03, MENU_WHITE)
    cell.box(0.08, 0.62, 0.28, 0.28, 0.03, MENU_GREY)
    cell.box(0.64, 0.7, 0.28, 0.2, 0.03, MENU_GREY)
    cell.poly(star(0.5, 0.3, 0.2, 0.085), MENU_WHITE)


def menu_shop(cell):
    cell.ring(0.5, 0.36, 0.2, 0.12, MENU_GREY)
    cell.poly([(0.16, 0.34), (0.84, 0.34), (0.9, 0.9), (0.1, 0.9)], MENU_WHITE)
    cell.box(0.16, 0.34, 0.68, 0.07, 0.01, MENU_GREY)
    cell.disc(0.34, 0.48, 0.045, MENU_GREY)
    cell.disc(0.66, 0.48, 0.045, MENU_GREY)


def menu_mission(cell):
    cell.box(0.16, 0.12, 0.68, 0.8, 0.08, MENU_WHITE)
    cell.box(0.34, 0.06, 0.32, 0.14, 0.05, MENU_GREY)
    for i in range(3):
        v = 0.36 + i * 0.17
        cell.line((0.27, v), (0.33, v + 0.05), 0.05, MENU_GREY)
        cell.line((0.33, v + 0.05), (0.42, v - 0.04), 0.05, MENU_GREY)
        cell.box(0.48, v - 0.02, 0.26, 0.06, 0.02, MENU_GREY)


def menu_sign(cell):
    cell.box(0.1, 0.16, 0.8, 0.74, 0.1, MENU_WHITE)
    cell.box(0.1, 0.16, 0.8, 0.2, 0.1, MENU_GREY)
    cell.box(0.1, 0.28, 0.8, 0.08, 0.0, MENU_GREY)
    for u in (0.3, 0.7):
        cell.box(u - 0.04, 0.08, 0.08, 0.18, 0.04, MENU_WHITE)
    cell.line((0.32, 0.62), (0.45, 0.74), 0.08, MENU_GREY)
    cell.line((0.45, 0.74), (0.69, 0.48), 0.08, MENU_GREY)


def menu_team(cell):
    cell.disc(0.68, 0.3, 0.13, MENU_GREY)
    cell.box(0.5, 0.46, 0.38, 0.4, 0.16, MENU_GREY)
    cell.disc(0.38, 0.34, 0.15, MENU_WHITE)
    cell.box(0.14, 0.52, 0.48, 0.4, 0.18, MENU_WHITE)


def menu_lock(cell):
    cell.ring(0.5, 0.38, 0.24, 0.15, MENU_GREY)
    cell.box(0.26, 0.36, 0.08, 0.14, 0.0, MENU_GREY)
    cell.box(0.66, 0.36, 0.08, 0.14, 0.0, MENU_GREY)
    cell.box(0.16, 0.44, 0.68, 0.48, 0.1, MENU_WHITE)
    cell.disc(0.5, 0.62, 0.07, MENU_GREY)
    cell.box(0.47, 0.63, 0.06, 0.16, 0.02, MENU_GREY)


def menu_play(cell):
    corners = [(0.28, 0.16), (0.86, 0.5), (0.28, 0.84)]
    cell.poly(corners, MENU_WHITE)
    for a, b in zip(corners, corners[1:] + corners[:1]):
        cell.line(a, b, 0.12, MENU_WHITE)


def menu_video(cell):
    cell.box(0.06, 0.24, 0.62, 0.52, 0.1, MENU_WHITE)
    cell.poly([(0.64, 0.5), (0.94, 0.28), (0.94, 0.72)], MENU_WHITE)
    cell.poly([(0.28, 0.36), (0.5, 0.5), (0.28, 0.64)], MENU_GREY)


def menu_plus(cell):
    cell.line((0.5, 0.2), (0.5, 0.8), 0.2, MENU_WHITE)
    cell.line((0.2, 0.5), (0.8, 0.5), 0.2, MENU_WHITE)


def menu_clock(cell):
    cell.ring(0.5, 0.5, 0.44, 0.34, MENU_WHITE)
    cell.line((0.5, 0.5), (0.5, 0.26), 0.08, MENU_WHITE)
    cell.line((0.5, 0.5), (0.68, 0.6), 0.08, MENU_WHITE)


def menu_up(cell):
    cell.poly([(0.5, 0.1), (0.88, 0.5), (0.64, 0.5), (0.64, 0.88), (0.36, 0.88), (0.36, 0.5), (0.12, 0.5)], MENU_WHITE)


def remind_badge(cell):
    cell.disc(0.5, 0.5, 0.47, MENU_WHITE)
    cell.disc(0.5, 0.5, 0.39, rgb("#f2413a"))
    cell.box(0.28, 0.2, 0.44, 0.14, 0.07, rgb("#ff7d73"))


def star_slot(cell):
    cell.poly(star(0.5, 0.53, 0.44, 0.19), (255, 255, 255, 70))
    cell.outline(star(0.5, 0.53, 0.46, 0.2), star(0.5, 0.53, 0.33, 0.14), MENU_WHITE)


def medal(cell, colour):
    """A position medal on its ribbon; the row writes the position over the disc."""
    cell.poly([(0.3, 0.04), (0.46, 0.04), (0.6, 0.46), (0.44, 0.5)], rgb("#e8443c"))
    cell.poly([(0.54, 0.04), (0.7, 0.04), (0.56, 0.5), (0.4, 0.46)], rgb("#3d8bff"))
    base = rgb(colour)
    cell.disc(0.5, 0.62, 0.34, shade(base, 0.72))
    cell.disc(0.5, 0.6, 0.3, base)
    cell.disc(0.5, 0.6, 0.23, shade(base, 1.18))


def position_disc(cell):
    """The plain marker of positions below the podium."""
    cell.disc(0.5, 0.52, 0.42, rgb("#5a6b94"))
    cell.disc(0.5, 0.5, 0.38, rgb("#7587b3"))


def offline(cell):
    """A cloud crossed out: no connection."""
    cloud = MENU_WHITE
    cell.disc(0.34, 0.56, 0.17, cloud)
    cell.disc(0.52, 0.44, 0.22, cloud)
    cell.disc(0.7, 0.58, 0.15, cloud)
    cell.box(0.2, 0.56, 0.62, 0.17, 0.08, cloud)
    cell.line((0.16, 0.16), (0.84, 0.86), 0.12, rgb("#1b2756"))
    cell.line((0.16, 0.16), (0.84, 0.86), 0.06, rgb("#ff6b5e"))


def hint_frame(c, x0, y0, size, inset=26, radius=14):
    """A glowing rounded outline, sliced around a button to draw the eye to it."""
    half = size / 2 - inset
    for y in range(y0, y0 + size):
        for x in range(x0, x0 + size):
            px, py = x + 0.5 - x0 - size / 2, y + 0.5 - y0 - size / 2
            qx = max(abs(px) - (half - radius), 0)
            qy = max(abs(py) - (half - radius), 0)
            d = abs(math.hypot(qx, qy) - radius)
            a = max(math.exp(-(d / 9.0) ** 2) * 0.85, min(1.0, max(0.0, 3.5 - d)))
            c.pixels[y][x] = (255, 255, 255, int(round(a * 255)))


def menu_settings(cell):
    """A gear: a toothed wheel around a hole."""
    teeth = 8
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        ca, sa = math.cos(a), math.sin(a)
        # A tooth is a short trapezoid pointing out from the wheel.
        pts = []
        for r, w in ((0.3, 0.11), (0.46, 0.075), (0.46, -0.075), (0.3, -0.11)):
            pts.append((0.5 + r * ca - w * sa, 0.5 + r * sa + w * ca))
        cell.poly(pts, MENU_WHITE)
    cell.ring(0.5, 0.5, 0.34, 0.14, MENU_WHITE)
    cell.ring(0.5, 0.5, 0.2, 0.14, MENU_GREY)


def menu_close(cell):
    cell.line((0.24, 0.24), (0.76, 0.76), 0.16, MENU_WHITE)
    cell.line((0.76, 0.24), (0.24, 0.76), 0.16, MENU_WHITE)


def hud_pause(cell):
    cell.box(0.24, 0.18, 0.18, 0.64, 0.05, MENU_WHITE)
    cell.box(0.58, 0.18, 0.18, 0.64, 0.05, MENU_WHITE)


def menu_icons():
    return [("icon_garage", menu_garage), ("icon_rank", menu_rank), ("icon_shop", menu_shop),
            ("icon_mission", menu_mission), ("icon_sign", menu_sign), ("icon_team", menu_team),
            ("icon_lock", menu_lock), ("icon_play", menu_play), ("icon_video", menu_video),
            ("icon_plus", menu_plus), ("icon_clock", menu_clock), ("badge_remind", remind_badge),
            ("star_slot", star_slot)]


CAR_COLOURS = ["#e8443c", "#3d8bff", "#f5b82e", "#45b864", "#a46bff", "#ff8a2a", "#20b2aa", "#e85aa0", "#5a6bff",
               "#8bc34a", "#ff5a5a", "#00bcd4", "#795548", "#9e9e9e", "#263238"]
RANK_TIERS = [("bronze", "#c77b3c"), ("silver", "#a9b4c2"), ("gold", "#f5b82e"), ("diamond", "#2fb7e8"),
              ("platinum", "#35c2a5"), ("master", "#a46bff"), ("champion", "#e8443c"), ("legendary", "#ff8a2a")]
CHEST_COLOURS = {"daily": "#ff8a2a", "free": "#45b864", "silver": "#a9b4c2", "gold": "#f5b82e", "epic": "#a46bff",
                 "legend": "#e8443c", "rainbow": "#5a6bff"}


def game_icons():
    """(name, size, draw) for every icon; size is the cell's side in pixels."""
    icons = []
    add = lambda name, draw, size=CELL: icons.append((name, size, draw))
    for prefix, size in (("icon", CELL), ("text", 32)):
        add(prefix + "_coin", coin, size)
        add(prefix + "_gem", gem, size)
        add(prefix + "_money", money, size)
        add(prefix + "_power", bolt, size)
        add(prefix + "_cup", cup, size)
    for kind, colour in CHEST_COLOURS.items():
        add("chest_" + kind, lambda cl, c=colour, k=kind: chest(cl, c, rainbow=(k == "rainbow")))
    for i, colour in enumerate(CAR_COLOURS):
        add("car_%02d" % (i + 1), lambda cl, c=colour: car(cl, c))
    add("rank_none", lambda cl: badge(cl, "#7d8594", 0))
    for tier, colour in RANK_TIERS:
        for level in range(1, (5 if tier == "legendary" else 3) + 1):
            add("rank_%s_%d" % (tier, level), lambda cl, c=colour, n=level: badge(cl, c, n))
    add("guide_boost", flame)
    add("guide_change_lane", lanes)
    add("guide_air_tricks", trick)
    for n in range(1, 6):
        add("shop_coins_%d" % n, lambda cl, k=n: [coin(cl, 0.5 + (j - (k - 1) / 2) * 0.12, 0.55 - j * 0.04, 0.3)
                                                 for j in range(k)])
        add("shop_gems_%d" % n, lambda cl, k=n: [gem(cl, 0.5 + (j - (k - 1) / 2) * 0.12, 0.55 - j * 0.03, 0.3)
                                                for j in range(k)])
    for n in range(1, 4):
        add("shop_energy_%d" % n, lambda cl, k=n: [bolt(cl, 0.5 + (j - (k - 1) / 2) * 0.22, 0.5, 0.36)
                                                  for j in range(k)])
    add("mission_chest", lambda cl: chest(cl, "#f5b82e"))
    add("mission_cup", cup)
    add("mission_first", lambda cl: star_icon(cl, label="1"))
    add("mission_race", flag)
    add("mission_upgrade", arrow_up)
    add("mission_car", lambda cl: car(cl, "#3d8bff"))
    add("mission_rank", lambda cl: badge(cl, "#f5b82e", 3))
    add("hud_circle", hud_circle, 128)
    add("hud_lane", hud_lane, 128)
    add("hud_trick", hud_trick, 128)
    add("hud_nitro", lambda cl: hud_flame(cl, "#ff6a2a", "#ffb340", "#fff2b0"), 128)
    add("hud_nitro_off", lambda cl: hud_flame(cl, "#8a909c", "#aab0ba", "#d4d8de"), 128)
    add("hud_hand", hud_hand, 96)
    add("hud_back", hud_back)
    add("hud_speed", hud_speed)
    for name, draw in menu_icons():
        add(name, draw, 96)
    add("HintFrame", lambda cl: hint_frame(cl.c, int(cl.x), int(cl.y), cl.s), 96)
    # The garage's upgrade arrow, drawn white so an image's colour tints it.
    add("icon_up", menu_up)
    # World-ranking positions: medals for the podium, a plain disc below it.
    for n, colour in ((1, "#f5b82e"), (2, "#b9c4d2"), (3, "#d08a4e")):
        add("rank%d" % n, lambda cl, c=colour: medal(cl, c))
    add("rank4", position_disc)
    add("icon_offline", offline, 96)
    # Later additions go last, so the cells above keep their places.
    add("icon_settings", menu_settings, 96)
    add("icon_close", menu_close, 64)
    add("hud_pause", hud_pause)
    return icons


def glow_rays(c, x0, y0, size):
    """A soft burst of rays behind a reward, white so an Image tints it."""
    cx, cy = x0 + size / 2, y0 + size / 2
    for y in range(y0, y0 + size):
        for x in range(x0, x0 + size):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy) / (size / 2)
            if d >= 1:
                continue
            ray = 0.5 + 0.5 * math.cos(12 * math.atan2(dy, dx))
            a = (1 - d) ** 1.2 * (0.35 + 0.65 * ray ** 3)
            c.pixels[y][x] = (255, 255, 255, int(round(min(1.0, a) * 255)))


def draw_game_icons(c, sprites):
    x, y, row_height = 0, 256, 0
    for name, size, draw in game_icons():
        if x + size > SIZE:
            x, y, row_height = 0, y + row_height, 0
        draw(Cell(c, x, y, size))
        sprites[name] = {"rect": [x, y, size, size]}
        x += size
        row_height = max(row_height, size)
    glow_rays(c, 768, 0, 256)
    sprites["GlowRays"] = {"rect": [768, 0, 256, 256]}
    # Sliced: the glow keeps its width around buttons of any size.
    sprites["HintFrame"]["border"] = [40, 40, 40, 40]


if __name__ == "__main__":
    main()
