#!/usr/bin/env python3
"""Writes the lottery wheel's interface under assets/UI/:
Popups/Popup_Lottery (the wheel of chest cells round the play button, and the upgrade panel of the won chest),
Items/Item_Lottery (one cell), Effects/Effect_ui_Lottery (the glow on the won cell) and the chest decorations
Effects/Effect_ui_Chest_Glow_<Kind> (behind a shown chest) and Effects/Effect_ui_Chest_Sparkle_<Kind> (in front),
one pair for every chest row of the game database.

Run from the repository root: python3 tools/make_lottery_ui.py
"""

import json
import math
import os

from assetfiles import ASSETS
from uikit import FULL, at, centred, image, inset, label, node, reach, reach_each, screen, write_ui

with open(os.path.join(ASSETS, "AssetsBundle", "Data.json")) as f:
    DATABASE = json.load(f)

# One cell per lottery row; the ring's radius suits up to about ten. Nine cells of this size keep clear of one
# another even as boxes (the cells at four and eight o'clock come closest to their lower neighbours) and of the
# play button in the hub.
CELLS = len(DATABASE["DBLotteryList"])
WHEEL = 600
CELL_RADIUS = 200
CELL_SIZE = 100
BULBS = 18

GOLD = "#f4b41a"
NAVY = "#1b2756"
INK = "#2b3a67"


def effect(mode, period, **kw):
    c = {"type": "UIEffect", "mode": mode, "period": period}
    c.update(kw)
    return c


def spin(period):
    return effect("Spin", period)


def pulse(period, scale=1.1, min_alpha=0.5):
    return effect("Pulse", period, scale=scale, minAlpha=min_alpha)


def burst(period, start, end):
    return effect("Burst", period, startScale=start, scale=end, playOnEnable=False)


def on_circle(radius, index, count):
    """A point of a ring, the first at twelve o'clock, going clockwise."""
    angle = 2 * math.pi * index / count
    return [round(radius * math.sin(angle), 1), round(radius * math.cos(angle), 1)]


def soft(color):
    """A soft round glow."""
    return image("SoftDisc", color)


def disc(name, pos, size, color, extra=None):
    return node(name, centred(pos, [size, size]), [image("hud_circle", color)] + (extra or []))


def glow_disc(name, pos, size, color, extra=None):
    return node(name, centred(pos, [size, size]), [soft(color)] + (extra or []))


# ---- the cell ------------------------------------------------------------------------------------------------

item_lottery = node("Item_Lottery", FULL, None, [
    disc("Image_Frame", [0, 0], CELL_SIZE, GOLD),
    disc("Image_BG", [0, 0], CELL_SIZE - 10, "#fff6e0"),
    # Lit, the whole cell turns bright yellow under the chest; at rest it is fully transparent.
    reach(disc("Image_Highlight", [0, 0], CELL_SIZE, "#ffcf1f00")),
    reach(node("Image_Icon", centred([0, 2], [72, 72]), [image("chest_silver", preserveAspect=True)])),
])

# ---- the wheel -----------------------------------------------------------------------------------------------

bulbs = node("Bulbs", centred([0, 0], [WHEEL, WHEEL]), None, [
    # Two sets twinkling at different paces read as a chasing marquee.
    glow_disc(str(i), on_circle(WHEEL / 2 - 14, i + 0.5, BULBS), 16, "#fffbe6" if i % 2 else "#ffd23a",
              [pulse(0.7 if i % 2 else 1.1, 1.2, 0.25)])
    for i in range(BULBS)])

cells = node("Items", centred([0, 0], [WHEEL, WHEEL]), None, reach_each("Lottery_Items_Cells", [
    node(str(i), centred(on_circle(CELL_RADIUS, i, CELLS), [CELL_SIZE, CELL_SIZE]))
    for i in range(CELLS)]))

play = reach(node("Button_Play", centred([0, 0], [196, 196]),
                  [image("hud_circle", "#ff7a1a", True), {"type": "Button"}], [
    disc("Face", [0, 4], 176, "#ff9a2e"),
    node("Icon", centred([0, 40], [56, 56]), [image("chest_gold", preserveAspect=True)]),
    reach(label("Text", centred([0, -26], [170, 70]), "GET CHEST", 26, resizeTextForBestFit=True,
                resizeTextMinSize=14, resizeTextMaxSize=26)),
]))

lottery = node("Lottery", centred([0, 0], [WHEEL, WHEEL]), None, [
    node("Rays", centred([0, 0], [860, 860]), [image("GlowRays", "#ffd54a59"), spin(40)]),
    glow_disc("Halo", [0, 0], 720, "#ffb83060", [pulse(2.4, 1.04, 0.6)]),
    disc("Rim", [0, 0], WHEEL, GOLD),
    disc("Rim_Inner", [0, 0], WHEEL - 40, "#c8321e"),
    disc("Face", [0, 0], WHEEL - 52, NAVY),
    glow_disc("Hub_Glow", [0, 0], 300, "#ffd54a80", [pulse(1.2, 1.08, 0.4)]),
    bulbs,
    cells,
    play,
])

# ---- the upgrade panel -----------------------------------------------------------------------------------------


def cross(name, rect_):
    """A round red close button with a white cross."""
    bar = lambda n, angle: node(n, {**centred([0, 0], [34, 8]), "rotation": [0, 0, angle]}, [image("White")])
    return node(name, rect_, [image("hud_circle", "#e0483e", True), {"type": "Button"}],
                [bar("Bar_A", 45), bar("Bar_B", -45)])


CHEST_Y = 34
item_chest = screen(node("Item_Chest", centred([0, CHEST_Y], [220, 220]), None, [
    # The icon keeps the sprite's native size; the node's scale makes it large.
    reach(node("Image_Icon", {**centred([0, 12], [64, 64]), "scale": [2.2, 2.2, 1]}, [image("chest_silver")])),
    reach(label("Text_Title", at([0.5, 0], [0.5, 1], [0, -2], [420, 44]), "", 32, "#e8643c")),
]), "ItemBase")

price_tag = screen(node("Item_Gem", FULL, None, [
    reach(label("Text_Info", at([0, 0.5], [0, 0.5], [22, 0], [130, 50]), "UPGRADE", 24, align="MiddleLeft",
                resizeTextForBestFit=True, resizeTextMinSize=14, resizeTextMaxSize=24)),
    node("Tag", at([1, 0.5], [1, 0.5], [-14, 0], [112, 52]), [image("Button", "#00000040", imageType="Sliced")]),
    reach(node("Image_Icon", at([1, 0.5], [0.5, 0.5], [-100, 0], [40, 40]), [image("icon_gem", preserveAspect=True)])),
    reach(label("Text_Title", at([1, 0.5], [1, 0.5], [-24, 0], [62, 44]), "", 28, align="MiddleRight")),
]), "ItemBase")

video_offer = screen(node("Item_Video", FULL, None, [
    reach(node("Image_Icon", at([0, 0.5], [0.5, 0.5], [58, 0], [48, 48]),
               [image("icon_video", preserveAspect=True)])),
    reach(label("Text_Info", inset(92, 0, 28, 0), "UPGRADE", 28, resizeTextForBestFit=True, resizeTextMinSize=14,
                resizeTextMaxSize=28)),
], active=False), "ItemBase")

upgrade_button = reach(node("Button_Upgrade", at([0.5, 0], [0.5, 0], [0, 28], [300, 78]),
                            [image("Button", "#f08a1c", True, imageType="Sliced"), {"type": "Button"}],
                            [price_tag, video_offer]))

ok_button = reach(node("Button_OK", at([0.5, 0], [0.5, 0], [0, 28], [240, 74]),
                       [image("Button", "#45b864", True, imageType="Sliced"), {"type": "Button"}],
                       [reach(label("Text", FULL, "OK", 30))], active=False))

# The banner stops short of the close button in the card's corner.
info = reach(node("Info", centred([0, 0], [470, 480]), [image("Panel", "#ffffff", True, imageType="Sliced")], [
    node("Header", at([0.5, 1], [0.5, 1], [0, -14], [370, 62]), [image("Button", "#ffe9a8", imageType="Sliced")]),
    reach(label("Text_Title", at([0.5, 1], [0.5, 1], [0, -14], [360, 62]), "CONGRATULATIONS", 34, INK,
                resizeTextForBestFit=True, resizeTextMinSize=20, resizeTextMaxSize=34)),
    reach(node("Effect_BG_Root", centred([0, CHEST_Y], [220, 220]))),
    item_chest,
    reach(node("Effect_FG_Root", centred([0, CHEST_Y], [220, 220]))),
    upgrade_button,
    ok_button,
    reach(cross("Button_Close", at([1, 1], [0.5, 0.5], [-16, -16], [60, 60]))),
]))

upgrade = reach(node("Upgrade", FULL, None, [
    node("Mask", FULL, [image("White", "#0a0f1ecc", True)]),
    info,
    # Over the card, centred on the chest: rays when the chest is shown, a flash while it turns into the next kind.
    node("Effect_Upgrade_Root", centred([0, CHEST_Y], [0, 0]), None, [
        reach(node("Effect_ui_GetChest", centred([0, 0], [640, 640]),
                   [image("GlowRays", "#fff0a0e6"), burst(0.9, 0.4, 1.3)])),
        reach(node("Effect_ui_Chest_Upgrade", centred([0, 0], [360, 360]),
                   [soft("#fffbe0"), burst(0.7, 0.2, 1.8)])),
    ]),
], active=False))

popup = node("Popup_Lottery", FULL, None, [
    node("Mask", FULL, [image("White", "#070b18d9", True)]),
    lottery,
    upgrade,
])

# ---- effects ------------------------------------------------------------------------------------------------------

effect_lottery = node("Effect_ui_Lottery", FULL, None, [
    node("Glow", centred([0, 0], [190, 190]), [soft("#fff36bb0"), pulse(0.8, 1.15, 0.45)]),
    node("Rays", centred([0, 0], [230, 230]), [image("GlowRays", "#ffffffb0"), spin(3)]),
    node("Star_A", centred([-44, 44], [26, 26]), [image("IconStar", "#ffffff"), pulse(0.6, 1.4, 0.1)]),
    node("Star_B", centred([46, -40], [20, 20]), [image("IconStar", "#fff36b"), pulse(0.9, 1.4, 0.1)]),
])

# Colours of each chest kind's glow: rays, halo, sparkles.
KIND_COLOURS = {
    "Free": ("#ffb35c", "#ff8a1e", ["#fff1d6", "#ffc97a"]),
    "Daily": ("#8cf0a0", "#34c45a", ["#eaffef", "#a6f5b5"]),
    "Silver": ("#bcd6ff", "#8fb4e8", ["#ffffff", "#cfe0ff"]),
    "Gold": ("#ffe066", "#ffb619", ["#fffbe0", "#ffe066"]),
    "Epic": ("#d39bff", "#9b4dff", ["#f6eaff", "#d8a8ff"]),
    "Legend": ("#ff8a7a", "#ff3b30", ["#fff0ec", "#ffb0a4"]),
    "Rainbow": ("#8ad8ff", "#ff5cd6", ["#ff6b6b", "#ffd23a", "#5cff8a", "#5cc8ff", "#c77dff"]),
}

SPARKLES = [([-86, 70], 30, 1.1), ([90, 52], 24, 0.8), ([70, -70], 28, 1.4), ([-74, -56], 20, 0.95),
            ([4, 104], 18, 1.25)]


def glow(name, rays, halo):
    children = [
        node("Rays", centred([0, 0], [400, 400]), [image("GlowRays", rays + "e6"), spin(12)]),
        glow_disc("Halo", [0, 0], 270, halo + "b0", [pulse(1.6, 1.1, 0.55)]),
    ]
    if name.endswith("Rainbow"):
        # The best chest gets a second, slower ray set in another colour.
        children.insert(1, node("Rays_Back", {**centred([0, 0], [440, 440]), "rotation": [0, 0, 15]},
                                [image("GlowRays", "#ffd23ac0"), spin(20)]))
    return node(name, FULL, None, children)


def sparkle(name, colours):
    return node(name, FULL, None, [
        node("Star_%d" % i, centred(pos, [size, size]),
             [image("IconStar", colours[i % len(colours)]), pulse(period, 1.35, 0.05)])
        for i, (pos, size, period) in enumerate(SPARKLES)])


def chest_effect_names():
    """Every decoration the chest rows name, with its kind's colours (by the name's last part)."""
    for row in DATABASE["DBChests"]:
        yield row["effectBG"], row["effectFG"], KIND_COLOURS[row["effectBG"].rsplit("_", 1)[1]]


write_ui("Items/Item_Lottery.json", item_lottery)
write_ui("Popups/Popup_Lottery.json", popup)
write_ui("Effects/Effect_ui_Lottery.json", effect_lottery)
for bg, fg, (rays, halo, stars) in chest_effect_names():
    write_ui("Effects/%s.json" % bg, glow(bg, rays, halo))
    write_ui("Effects/%s.json" % fg, sparkle(fg, stars))
