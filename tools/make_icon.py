#!/usr/bin/env python3
"""Draws the desktop icon (packaging/icons/hicolor/<n>x<n>/apps/<app id>.png) at every size the install ships.

The car is the interface atlas's own car drawing (make_ui_atlas.car), on a road under a sky, with boost flames and
speed lines, all clipped to a rounded square. Each size is drawn at its own resolution from the same shapes in
cell units, so the small icons stay sharp instead of being scaled down. Standard library only, like the atlas.
"""
import math
import os

from make_ui_atlas import Canvas, Cell, car, rgb

APP_ID = "io.github.cargame.Cargame"
SIZES = (32, 48, 64, 128, 256)
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "icons"))

# The rounded square the icon lives in, in cell units, with a margin as the desktop icon guidelines ask.
SQUARE = (0.04, 0.04, 0.92, 0.92)
RADIUS = 0.2
SKY_TOP, SKY_BOTTOM = rgb("#3d8bff"), rgb("#bfe4ff")
ROAD, KERB, RIM = rgb("#4a4f5a"), rgb("#ffcf3a"), rgb("#2b3a67")


def sky(c, size):
    for y in range(size):
        t = y / max(1, size - 1)
        colour = tuple(int(round(a + (b - a) * t)) for a, b in zip(SKY_TOP, SKY_BOTTOM))
        for x in range(size):
            c.pixels[y][x] = colour


def road(cell):
    cell.box(0.0, 0.6, 1.0, 0.04, 0.0, KERB)
    cell.box(0.0, 0.64, 1.0, 0.4, 0.0, ROAD)
    # The line between the two lanes, dashed so it reads as movement.
    for u in (0.02, 0.3, 0.58, 0.86):
        cell.box(u, 0.8, 0.16, 0.035, 0.0, rgb("#ffffff"))


def boost(cell):
    """The nitro flame out of the exhaust, pointing back, and speed lines behind the car."""
    tail = [(0.03, 0.58), (0.13, 0.53), (0.21, 0.54), (0.25, 0.58), (0.21, 0.62), (0.13, 0.63)]
    cell.poly(tail, rgb("#ff6a2a"))
    cell.poly([(0.11, 0.58), (0.17, 0.555), (0.24, 0.57), (0.24, 0.59), (0.17, 0.605)], rgb("#ffd24a"))
    white = rgb("#ffffff", 220)
    for u, v, w in ((0.08, 0.3, 0.22), (0.02, 0.4, 0.26), (0.1, 0.5, 0.16)):
        cell.box(u, v, w, 0.035, 0.0175, white)


def clip_to_square(c, size):
    """Multiplies every pixel's alpha by the rounded square's coverage, so nothing drawn leaves the square."""
    x0, y0, w, h = (v * size for v in SQUARE)
    r = RADIUS * size
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5 - x0, y + 0.5 - y0
            qx = max(abs(px - w / 2) - (w / 2 - r), 0)
            qy = max(abs(py - h / 2) - (h / 2 - r), 0)
            coverage = min(max(0.5 - (math.hypot(qx, qy) - r), 0.0), 1.0)
            red, green, blue, alpha = c.pixels[y][x]
            c.pixels[y][x] = (red, green, blue, int(round(alpha * coverage)))


def rim(c, size):
    """A dark outline just inside the square's edge, so the icon holds on light and dark panels alike."""
    x0, y0, w, h = (v * size for v in SQUARE)
    r = RADIUS * size
    width = max(1.0, size / 40)
    for y in range(size):
        for x in range(size):
            px, py = x + 0.5 - x0, y + 0.5 - y0
            qx = max(abs(px - w / 2) - (w / 2 - r), 0)
            qy = max(abs(py - h / 2) - (h / 2 - r), 0)
            d = math.hypot(qx, qy) - r  # negative inside
            c.blend(x, y, RIM, min(0.5 + (d + width), 1.0) if d < 0.5 else 0.0)


def draw(size):
    c = Canvas(size, size)
    sky(c, size)
    whole = Cell(c, 0, 0, size)
    road(whole)
    boost(whole)
    # The atlas car stands with its wheels' bottom at 0.77 of its cell; shrunk to 0.74 and put on the road.
    scale = 0.74
    car(Cell(c, 0.2 * size, (0.72 - 0.77 * scale) * size, scale * size), "#e8413c")
    rim(c, size)
    clip_to_square(c, size)
    return c


def main():
    for size in SIZES:
        folder = os.path.join(ROOT, "hicolor", f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, APP_ID + ".png"), "wb") as f:
            f.write(draw(size).png())


if __name__ == "__main__":
    main()
