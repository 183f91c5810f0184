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

SIZE = 256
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
    for y in range(0, 64):
        for x in range(0, 64):
            d = math.hypot(x + 0.5 - 32, y + 0.5 - 32) / 32
            if d < 1:
                a = (1 - d) ** 1.5
                c.pixels[y][x] = (255, 255, 255, int(round(a * 255)))
    sprites["SoftDisc"] = {"rect": [0, 0, 64, 64]}

    os.makedirs(ROOT, exist_ok=True)
    with open(os.path.join(ROOT, ATLAS_NAME + ".png"), "wb") as f:
        f.write(c.png())
    with open(os.path.join(ROOT, ATLAS_NAME + ".json"), "w") as f:
        json.dump({"pixelsPerUnit": 100, "sprites": sprites}, f, indent=4, sort_keys=True)
        f.write("\n")


if __name__ == "__main__":
    main()
