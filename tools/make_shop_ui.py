#!/usr/bin/env python3
"""Writes the shop and the desktop's purchase and video screens under assets/UI/:
Panels/Panel_Shop (four tabbed pages of articles), Items/Item_Shop (one article's card), Popups/Popup_Store (the
desktop store's payment dialog), Popups/Popup_Video (the sponsor clip of a rewarded video), and the decorations the
shop rows name, Effects/Effect_ui_Shop_Glow_<Kind> (behind an article's icon) and Effect_ui_Shop_Sparkle_<Kind>
(in front).

Run from the repository root: python3 tools/make_shop_ui.py
"""

import json
import os

from assetfiles import ASSETS
from uikit import (BLUE, FULL, GREEN, INK, PURPLE, YELLOW, at, centred, image, inset, label, node, reach,
                   reach_each, rect, screen, text, write_ui)

with open(os.path.join(ASSETS, "AssetsBundle", "Data.json")) as f:
    DATABASE = json.load(f)

NAVY = "#121c38"
NAVY_DEEP = "#0b1328"
CARD_W, CARD_H = 210, 330
PAGES = 4


def sliced(sprite, color, raycast=False):
    return image(sprite, color, raycast, imageType="Sliced")


def button(name, rect_, color, children, active=True):
    return node(name, rect_, [sliced("Button", color, True), {"type": "Button"}], children, active)


def cross(name, rect_):
    """A round close button with a white cross."""
    bar = lambda n, angle: node(n, {**centred([0, 0], [28, 7]), "rotation": [0, 0, angle]}, [image("White")])
    return node(name, rect_, [image("hud_circle", "#e0483e", True), {"type": "Button"}],
                [bar("Bar_A", 45), bar("Bar_B", -45)])


def item_base(name, rect_, children, active=True):
    return screen(node(name, rect_, None, children, active), "ItemBase")


def effect(mode, period, **kw):
    c = {"type": "UIEffect", "mode": mode, "period": period}
    c.update(kw)
    return c


# ---- the article card ------------------------------------------------------------------------------------------

CARD_COLOURS = [("Green", GREEN), ("Blue", BLUE), ("Purple", PURPLE)]


def card_count(i, colour):
    """One line of a chest's contents: a small card of its quality and how many of them."""
    return item_base(str(i), at([0, 1], [0, 1], [112, -92 - 36 * i], [94, 30]), [
        reach(node("Image_Icon", at([0, 0.5], [0, 0.5], [0, 0], [20, 28]), [sliced("Panel", colour)])),
        reach(label("Text_Info", inset(24, 0, 0, 0), "", 17, INK, align="MiddleLeft", horizontalOverflow="Overflow")),
    ], active=False)


price = item_base("Item_Base_Price", FULL, [
    reach(node("Image_Icon", at([0.5, 0.5], [1, 0.5], [-30, 0], [34, 34]), [image("icon_gem", preserveAspect=True)])),
    reach(label("Text_Info", at([0.5, 0.5], [0, 0.5], [-24, 0], [110, 44]), "", 24, align="MiddleLeft")),
], active=False)

money = item_base("Item_Base_Money", FULL, [
    reach(label("Text_Info", inset(8, 0, 8, 0), "", 24, resizeTextForBestFit=True, resizeTextMinSize=12,
                resizeTextMaxSize=24)),
], active=False)

amount = item_base("Item_Base_Count", at([0.5, 1], [0.5, 1], [0, -62], [150, 34]), [
    node("Plate", FULL, [sliced("Button", "#2b3a6726")]),
    reach(label("Text_Info", FULL, "", 24, INK)),
], active=False)

item_shop = node("Item_Shop", at([0, 0.5], [0, 0.5], [0, 0], [CARD_W, CARD_H]), None, [
    node("Shadow", inset(-4, -8, -4, 0), [sliced("Panel", "#00000040")]),
    node("BG", FULL, [sliced("Panel", "#ffffff", True)]),
    node("Header", rect([0, 1], [1, 1], [0.5, 1], [0, -6], [-12, 50]), [sliced("Button", "#ffe9a8")]),
    reach(label("Text_Title", rect([0, 1], [1, 1], [0.5, 1], [0, -6], [-20, 50]), "", 20, INK,
                resizeTextForBestFit=True, resizeTextMinSize=12, resizeTextMaxSize=20)),
    node("Stage", rect([0, 0], [1, 1], [0.5, 0.5], [0, 10], [-20, -140]), [sliced("Panel", "#eaf1ff")]),
    reach(node("Effect_BG_Root", centred([0, 20], [0, 0]))),
    reach(node("Icon", {**centred([0, -25], [64, 64]), "scale": [1.9, 1.9, 1]}, [image("chest_silver")])),
    reach(node("Effect_FG_Root", centred([0, 20], [0, 0]))),
    node("Cards", FULL, None, reach_each("Cards", [card_count(i, c) for i, (_, c) in enumerate(CARD_COLOURS)])),
    reach(amount),
    reach(button("Button_Buy", at([0.5, 0], [0.5, 0], [0, 14], [CARD_W - 30, 60]), GREEN, [
        reach(price),
        reach(money),
    ])),
])

# ---- the panel ---------------------------------------------------------------------------------------------------

TAB_ICONS = ["chest_gold", "icon_gem", "icon_coin", "icon_power"]


def tab(i):
    toggle = node("Toggle_%d" % i, at([0, 0.5], [0, 0.5], [i * 200, 0], [188, 64]),
                  [sliced("Button", "#2a3a6e", True),
                   {"type": "Toggle", "graphic": "Info/Down/Toggle_%d/Checkmark" % i, "group": "Info/Down"}], [
        reach(label("Text", inset(56, 0, 8, 0), "", 21, "#c9d6f5", align="MiddleLeft")),
        # The toggle fades only this face: its caption is shown by the tab while it is selected.
        reach(node("Checkmark", FULL, [sliced("Button", "#ffb52e")], [
            reach(label("Text", inset(56, 0, 8, 0), "", 22, INK, align="MiddleLeft")),
        ])),
        node("Icon", at([0, 0.5], [0.5, 0.5], [32, 0], [42, 42]), [image(TAB_ICONS[i], preserveAspect=True)]),
        reach(node("Hint", at([1, 1], [0.5, 0.5], [-10, -10], [22, 22]), [image("badge_remind")], active=False)),
    ])
    return screen(toggle, "ItemShopToggle")


pages = reach_each("Pages", [
    node(str(i), {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "anchoredPosition": [0, 0],
                  "sizeDelta": [CARD_W, 0]}, active=False)
    for i in range(PAGES)])

# Named without a blank, so that the screens' constants and the scripts' paths can name it.
scroll = reach(node("ScrollView", inset(24, 92, 24, 8), [
    {"type": "ScrollRect", "horizontal": True, "vertical": False, "movementType": "Clamped", "inertia": True,
     "viewport": "Info/ScrollView/Viewport", "scrollSensitivity": 80},
], [
    node("Viewport", FULL, [image("White", "#ffffff00", True), {"type": "RectMask2D"}], pages),
]))

down = reach(node("Down", at([0.5, 0], [0.5, 0], [0, 14], [4 * 200 - 12, 64]), [{"type": "ToggleGroup"}],
                  reach_each("Toggles", [tab(i) for i in range(PAGES)])))

info = reach(node("Info", inset(0, 0, 0, 84), None, [scroll, down]))

panel = node("Panel_Shop", FULL, None, [
    node("BG", FULL, [image("White", NAVY_DEEP, True)]),
    node("Glow_A", centred([-360, 120], [700, 700]), [image("SoftDisc", "#2f5fd655")]),
    node("Glow_B", centred([420, -160], [760, 760]), [image("SoftDisc", "#a46bff33")]),
    node("Rays", centred([0, 40], [1100, 1100]), [image("GlowRays", "#ffffff10"), effect("Spin", 90)]),
    node("Header", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 84]), [image("White", "#0b1226c8")]),
    reach(button("Button_Back", at([0, 1], [0, 1], [16, -14], [150, 54]), BLUE, [
        node("Arrow", at([0, 0.5], [0.5, 0.5], [28, 0], [32, 32]), [image("hud_back", preserveAspect=True)]),
        reach(label("Text", inset(46, 0, 8, 0), "", 22, align="MiddleLeft")),
    ])),
    node("Title", at([0, 1], [0, 1], [186, -14], [240, 54]), None, [
        node("Icon", at([0, 0.5], [0.5, 0.5], [24, 0], [46, 46]), [image("icon_shop", preserveAspect=True)]),
        reach(label("Text_Title", inset(52, 0, 0, 0), "", 32, YELLOW, align="MiddleLeft")),
    ]),
    info,
])

# ---- the store's dialog ------------------------------------------------------------------------------------------

dialog = reach(node("Dialog", centred([0, 0], [560, 380]), [sliced("Panel", "#ffffff", True)], [
    node("Header", rect([0, 1], [1, 1], [0.5, 1], [0, -10], [-20, 60]), [sliced("Button", "#3d8bff")]),
    reach(label("Text_Title", rect([0, 1], [1, 1], [0.5, 1], [0, -10], [-40, 60]), "", 28)),
    node("Stage", at([0, 1], [0, 1], [26, -88], [150, 150]), [sliced("Panel", "#eaf1ff")]),
    reach(node("Icon", {**at([0, 1], [0.5, 0.5], [101, -163], [64, 64]), "scale": [1.9, 1.9, 1]},
               [image("shop_gems_1")])),
    reach(label("Text_Product", at([0, 1], [0, 1], [196, -92], [340, 40]), "", 26, INK, align="MiddleLeft",
                resizeTextForBestFit=True, resizeTextMinSize=14, resizeTextMaxSize=26)),
    reach(label("Text_Description", at([0, 1], [0, 1], [196, -134], [340, 34]), "", 21, "#56627f",
                align="MiddleLeft", bold=False)),
    reach(label("Text_Price", at([0, 1], [0, 1], [196, -172], [340, 60]), "", 40, "#1f9d4c", align="MiddleLeft")),
    reach(label("Text_Note", at([0.5, 0], [0.5, 0], [0, 96], [500, 26]), "", 16, "#7b86a3", bold=False)),
    reach(button("Button_Cancel", at([0.5, 0], [1, 0], [-12, 24], [220, 64]), "#8a94ad", [
        reach(label("Text", FULL, "", 26)),
    ])),
    reach(button("Button_Buy", at([0.5, 0], [0, 0], [12, 24], [220, 64]), GREEN, [
        reach(label("Text", FULL, "", 26)),
    ])),
    reach(cross("Button_Close", at([1, 1], [0.5, 0.5], [-14, -14], [54, 54]))),
]))

store = node("Popup_Store", FULL, None, [
    node("Mask", FULL, [image("White", "#070b18cc", True)]),
    dialog,
])

# ---- the sponsor clip --------------------------------------------------------------------------------------------

CLIP_W, CLIP_H = 940, 520
DASHES = 9

clip = reach(node("Clip", centred([0, 10], [CLIP_W, CLIP_H]), [image("White", "#000000", True), {"type": "RectMask2D"}], [
    node("Sky", FULL, [image("White", "#63b6ff")]),
    node("Sky_Low", rect([0, 0], [1, 0.55], [0.5, 0], [0, 0], [0, 0]), [image("White", "#ffb56b")]),
    node("Sun", centred([260, 90], [220, 220]), [image("SoftDisc", "#fff3b0")]),
    node("Sea", rect([0, 0], [1, 0.42], [0.5, 0], [0, 0], [0, 0]), [image("White", "#2a78c8")]),
    node("Road", rect([0, 0], [1, 0], [0.5, 0], [0, 40], [0, 120]), [image("White", "#3a3f4b")]),
    node("Road_Edge", rect([0, 0], [1, 0], [0.5, 0], [0, 158], [0, 6]), [image("White", "#f2f2f2")]),
    reach(node("Dashes", rect([0, 0], [0, 0], [0, 0.5], [0, 100], [CLIP_W + 240, 10]), None, [
        node(str(i), at([0, 0.5], [0, 0.5], [i * 120, 0], [64, 8]), [image("White", "#ffe14d")])
        for i in range(DASHES)])),
    reach(node("Car", {**at([0, 0], [0.5, 0.5], [200, 126], [64, 64]), "scale": [3.2, 3.2, 1]}, [image("car_03")])),
    reach(node("Chest", centred([300, -10], [64, 64]), [image("chest_legend")], [
        node("Glow", centred([0, 0], [150, 150]), [image("SoftDisc", "#fff0a0a0"), effect("Pulse", 1.2, scale=1.15,
                                                                                      minAlpha=0.4)]),
    ])),
    reach(label("Text_Headline", at([0.5, 1], [0.5, 1], [0, -70], [820, 80]), "", 44, "#ffffff",
                resizeTextForBestFit=True, resizeTextMinSize=20, resizeTextMaxSize=44)),
    node("Badge", at([0, 1], [0, 1], [18, -18], [170, 40]), [sliced("Button", "#00000080")], [
        reach(label("Text_Sponsor", FULL, "", 20, YELLOW), "Popup_Video"),
    ]),
    node("Bar", rect([0, 0], [1, 0], [0.5, 0], [0, 0], [0, 10]), [image("White", "#00000080")], [
        reach(node("Fill", {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5], "anchoredPosition": [0, 0],
                            "sizeDelta": [0, 0]}, [image("White", YELLOW)]), "Popup_Video"),
    ]),
]))

video = node("Popup_Video", FULL, None, [
    node("Mask", FULL, [image("White", "#05070ef2", True)]),
    clip,
    reach(label("Text_Countdown", at([0.5, 0], [0.5, 0], [-100, 14], [420, 40]), "", 24, "#ffffff",
                align="MiddleLeft")),
    reach(button("Button_Close", at([0.5, 0], [1, 0], [470, 10], [180, 50]), "#ffffff30", [
        reach(label("Text", FULL, "", 24)),
    ])),
])

# ---- the articles' decorations -------------------------------------------------------------------------------------

KIND_COLOURS = {
    "Silver": ("#bcd6ff", ["#ffffff", "#cfe0ff"]),
    "Gold": ("#ffd84a", ["#fffbe0", "#ffe066"]),
    "Epic": ("#c58bff", ["#f6eaff", "#d8a8ff"]),
    "Legend": ("#ff7a6a", ["#fff0ec", "#ffb0a4"]),
    "Rainbow": ("#8ad8ff", ["#ff6b6b", "#ffd23a", "#5cff8a", "#5cc8ff", "#c77dff"]),
}
SPARKLES = [([-70, 56], 22, 1.1), ([74, 40], 18, 0.8), ([58, -58], 20, 1.4), ([-60, -46], 16, 0.95)]


def glow(name, colour):
    return node(name, FULL, None, [
        node("Rays", centred([0, 0], [250, 250]), [image("GlowRays", colour + "c0"), effect("Spin", 14)]),
        node("Halo", centred([0, 0], [170, 170]), [image("SoftDisc", colour + "a0"),
                                                 effect("Pulse", 1.6, scale=1.1, minAlpha=0.55)]),
    ])


def sparkle(name, colours):
    return node(name, FULL, None, [
        node("Star_%d" % i, centred(pos, [size, size]),
             [image("IconStar", colours[i % len(colours)]), effect("Pulse", period, scale=1.35, minAlpha=0.05)])
        for i, (pos, size, period) in enumerate(SPARKLES)])


def shop_effects():
    """Every decoration the shop rows name, once, with its kind's colours (by the name's last part)."""
    seen = set()
    for row in DATABASE["DBShopItems"]:
        for name in (row["effectBG"], row["effectFG"]):
            if name and name not in seen:
                seen.add(name)
                yield name


write_ui("Items/Item_Shop.json", item_shop)
write_ui("Panels/Panel_Shop.json", panel)
write_ui("Popups/Popup_Store.json", store)
write_ui("Popups/Popup_Video.json", video)
for name in shop_effects():
    colour, stars = KIND_COLOURS[name.rsplit("_", 1)[1]]
    write_ui("Effects/%s.json" % name, glow(name, colour) if "_Glow_" in name else sparkle(name, stars))
