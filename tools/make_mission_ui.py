#!/usr/bin/env python3
"""Writes the mission screen and the daily sign-in under assets/UI/: Panels/Panel_Mission (the daily and the career
missions, one tab each), Items/Item_Mission (one mission with its progress and reward), Popups/Popup_SignReward
(the seven days of the sign-in week), Items/Item_SignReward (one day), the highlight of today's gift
Effects/Effect_ui_SignReward, and the decorations the sign-in rows name (Effects/Effect_ui_Sign_Glow behind a gift,
Effects/Effect_ui_Sign_Sparkle in front of it).

Run from the repository root: python3 tools/make_mission_ui.py
"""

import json
import os

from assetfiles import ASSETS
from tabbed_page import CARD, MUTED, ROW, sliced, tabbed_page
from uikit import BLUE, FULL, GREEN, PURPLE, YELLOW, at, centred, image, inset, label, node, reach, screen, write_ui

with open(os.path.join(ASSETS, "AssetsBundle", "Data.json")) as f:
    DATABASE = json.load(f)

LEFT = [0, 0.5]
RIGHT = [1, 0.5]


def pulse(period, scale=1.1, min_alpha=0.5):
    return {"type": "UIEffect", "mode": "Pulse", "period": period, "scale": scale, "minAlpha": min_alpha}


def spin(period):
    return {"type": "UIEffect", "mode": "Spin", "period": period}


def got_mark(name, rect_):
    """A collected reward: a check and "Collected"."""
    return node(name, rect_, [sliced("Button", "#1d4d3a")], [
        node("Check", at(LEFT, [0, 0.5], [12, 0], [30, 30]), [image("IconCheck", "#6fe39a")]),
        reach(label("Text", inset(48, 0, 8, 0), "", 19, "#9ff0bd", "MiddleLeft")),
    ], active=False)


# ---- a mission ----------------------------------------------------------------------------------------------------

reward = screen(reach(node("Item_Base_Gem", at(RIGHT, [1, 0.5], [-206, -12], [140, 40]), None, [
    reach(node("Image_Icon", at(LEFT, [0, 0.5], [0, 0], [40, 40]), [image("icon_gem", preserveAspect=True)])),
    reach(label("Text_Info", inset(46, 0, 0, 0), "0", 22, YELLOW, "MiddleLeft", resizeTextForBestFit=True,
                resizeTextMinSize=14, resizeTextMaxSize=22)),
])), "ItemBase")

item_mission = node("Item_Mission", at([0, 1], [0.5, 1], [0, 0], [880, 96]), None, [
    reach(node("Root", FULL, [{"type": "CanvasGroup"}], [
        node("Image_BG", FULL, [sliced("Panel", ROW)]),
        node("Icon_BG", at(LEFT, [0.5, 0.5], [50, 0], [72, 72]), [image("hud_circle", "#31457e")]),
        reach(node("Image_Icon", at(LEFT, [0.5, 0.5], [50, 0], [64, 64]), [image("mission_race")])),
        reach(label("Text_Name", at(LEFT, [0, 0.5], [100, 18], [430, 34]), "", 22, align="MiddleLeft",
                    resizeTextForBestFit=True, resizeTextMinSize=14, resizeTextMaxSize=22)),
        reach(label("Text_Value", at(LEFT, [0, 0.5], [100, -16], [230, 28]), "", 18, MUTED, "MiddleLeft",
                    richText=True)),
        # How far the counter is toward the target.
        reach(node("Bar", at(LEFT, [0, 0.5], [330, -16], [180, 14]), [sliced("Button", "#0e1738")], [
            reach(node("Fill", inset(3, 3, 3, 3), [image("White", YELLOW, imageType="Filled",
                                                         fillMethod="Horizontal", fillOrigin=0, fillAmount=0)])),
        ])),
        reach(label("Text_Reward", at(RIGHT, [1, 0.5], [-206, 22], [140, 24]), "", 16, MUTED, "MiddleLeft")),
        reward,
        reach(node("Button_Finish", at(RIGHT, [1, 0.5], [-16, 0], [170, 54]),
                   [sliced("Button", GREEN, True), {"type": "Button"}], [
            reach(label("Text", inset(8, 2, 8, 0), "", 22)),
        ], active=False)),
        reach(got_mark("Image_Got", at(RIGHT, [1, 0.5], [-16, 0], [170, 48]))),
    ])),
])
write_ui("Items/Item_Mission.json", item_mission)

# Shown over a tab's list when it has no mission to show.
empty = reach(node("Empty", FULL, None, [
    node("Icon", at([0.5, 0.5], [0.5, 0.5], [0, 60], [96, 96]), [image("IconCheck", "#6fe39a")]),
    reach(label("Text_Info", at([0.5, 0.5], [0.5, 0.5], [0, -20], [760, 40]), "", 22)),
], active=False))

panel = tabbed_page("Panel_Mission", [("icon_clock", BLUE), ("icon_mission", PURPLE)], list_extra=[empty])
write_ui("Panels/Panel_Mission.json", panel)


# ---- a day of the sign-in week ------------------------------------------------------------------------------------
# One template for the small tiles of days 1 to 6 and the large one of day 7: everything is placed in proportion.

def part(name, amin, amax, components=None, children=None, active=True):
    return node(name, {"anchorMin": amin, "anchorMax": amax, "pivot": [0.5, 0.5], "anchoredPosition": [0, 0],
                       "sizeDelta": [0, 0]}, components, children, active)


item_sign = node("Item_SignReward", FULL, None, [
    # Today's gift, not yet collected: a bright rim round the tile (the highlight effect is made on it).
    reach(node("Image_Selected", inset(-6, -6, -6, -6), [sliced("Panel", "#ffd23a")], active=False)),
    node("Face", FULL, [sliced("Panel", "#2a3b74")]),
    part("Band", [0, 0.8], [1, 1], [sliced("Panel", "#3a4f94")]),
    reach(label("Text_Day", {"anchorMin": [0, 0.8], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                             "anchoredPosition": [0, 0], "sizeDelta": [-8, 0]}, "", 20,
                resizeTextForBestFit=True, resizeTextMinSize=12, resizeTextMaxSize=32)),
    reach(part("Effect_BG", [0.05, 0.2], [0.95, 0.8])),
    reach(part("Image_Icon", [0.2, 0.3], [0.8, 0.76], [image("icon_coin", preserveAspect=True)])),
    reach(part("Effect_FG", [0.05, 0.2], [0.95, 0.8])),
    reach(label("Text_Count", {"anchorMin": [0, 0.15], "anchorMax": [1, 0.32], "pivot": [0.5, 0.5],
                               "anchoredPosition": [0, 0], "sizeDelta": [-8, 0]}, "", 22, YELLOW,
                resizeTextForBestFit=True, resizeTextMinSize=12, resizeTextMaxSize=40)),
    reach(label("Text_Name", {"anchorMin": [0, 0.02], "anchorMax": [1, 0.16], "pivot": [0.5, 0.5],
                              "anchoredPosition": [0, 0], "sizeDelta": [-8, 0]}, "", 15, MUTED,
                resizeTextForBestFit=True, resizeTextMinSize=10, resizeTextMaxSize=30)),
    # Collected: the gift dims under a check.
    reach(node("Image_Mask", FULL, [sliced("Panel", "#0b1226c0")], [
        part("Check", [0.28, 0.3], [0.72, 0.7], [image("IconCheck", "#6fe39a", preserveAspect=True)]),
    ], active=False)),
    # A burst of light when the gift is collected.
    reach(part("Effect_Collect", [-0.3, -0.3], [1.3, 1.3],
               [image("GlowRays", "#fff0a0e6", preserveAspect=True),
                {"type": "UIEffect", "mode": "Burst", "period": 0.8, "startScale": 0.4, "scale": 1.3,
                 "playOnEnable": False}])),
    # The gift of the next day.
    reach(node("Image_Next", {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0.5],
                              "anchoredPosition": [0, 0], "sizeDelta": [112, 28]}, [sliced("Button", BLUE)], [
        reach(label("Text", FULL, "", 15)),
    ], active=False)),
])
write_ui("Items/Item_SignReward.json", item_sign)

# Sized so that at the scales the popup gives it (0.755 x 0.845 on a small tile, twice that on the large one) its
# glowing ring runs just outside the tile's rim, behind the tile.
effect_selected = node("Effect_ui_SignReward", centred([0, 0], [274, 274]), None, [
    node("Glow", FULL, [sliced("HintFrame", "#ffe066"), pulse(1.2, 1.04, 0.35)]),
    node("Star_A", centred([-112, 114], [30, 30]), [image("IconStar", "#fff3b0"), pulse(0.8, 1.4, 0.1)]),
    node("Star_B", centred([114, -108], [26, 26]), [image("IconStar", "#ffffff"), pulse(1.1, 1.4, 0.1)]),
])
write_ui("Effects/Effect_ui_SignReward.json", effect_selected)

sign_glow = node("Effect_ui_Sign_Glow", FULL, None, [
    part("Rays", [0, 0], [1, 1], [image("GlowRays", "#ffd54ac0", preserveAspect=True), spin(14)]),
    part("Halo", [0.15, 0.15], [0.85, 0.85], [image("SoftDisc", "#ffb830a0", preserveAspect=True),
                                               pulse(1.6, 1.1, 0.55)]),
])
sign_sparkle = node("Effect_ui_Sign_Sparkle", FULL, None, [
    part("Star_%d" % i, [u - 0.07, v - 0.07], [u + 0.07, v + 0.07],
         [image("IconStar", colour, preserveAspect=True), pulse(period, 1.35, 0.05)])
    for i, (u, v, colour, period) in enumerate([(0.15, 0.82, "#fff3b0", 1.1), (0.86, 0.7, "#ffffff", 0.8),
                                                (0.8, 0.18, "#ffd23a", 1.4), (0.12, 0.25, "#ffffff", 0.95)])])
names = {row["effectBG"] for row in DATABASE["DBSignRewards"]} | {row["effectFG"] for row in DATABASE["DBSignRewards"]}
for name, tree in (("Effect_ui_Sign_Glow", sign_glow), ("Effect_ui_Sign_Sparkle", sign_sparkle)):
    assert name in names, name
    write_ui("Effects/%s.json" % name, tree)


# ---- the sign-in popup ----------------------------------------------------------------------------------------------

TILE = [150, 172]
GAP = 14
GRID_LEFT = 30
GRID_TOP = 88


def day_root(day):
    """Days 1 to 6 in two rows of three, day 7 large on the right."""
    if day < 6:
        col, row = day % 3, day // 3
        x = GRID_LEFT + col * (TILE[0] + GAP)
        y = GRID_TOP + row * (TILE[1] + GAP)
        return node(str(day), at([0, 1], [0, 1], [x, -y], TILE))
    x = GRID_LEFT + 3 * (TILE[0] + GAP)
    return node(str(day), at([0, 1], [0, 1], [x, -GRID_TOP], [2 * TILE[0], 2 * TILE[1] + GAP]))


CARD_SIZE = [GRID_LEFT * 2 + 5 * TILE[0] + 3 * GAP, GRID_TOP + 2 * TILE[1] + GAP + 100]


def cross(name, rect_):
    """A round red close button with a white cross; named so that Esc presses it."""
    bar = lambda n, angle: node(n, {**centred([0, 0], [30, 8]), "rotation": [0, 0, angle]}, [image("White")])
    return node(name, rect_, [image("hud_circle", "#e0483e", True), {"type": "Button"}],
                [bar("Bar_A", 45), bar("Bar_B", -45)])


info = reach(node("Info", centred([0, -10], CARD_SIZE), [sliced("Panel", CARD, True), {"type": "CanvasGroup"}], [
    node("Header", {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "anchoredPosition": [0, 0],
                    "sizeDelta": [0, 70]}, [sliced("Panel", "#24346b")], [
        node("Icon", at(LEFT, [0, 0.5], [24, 0], [48, 48]), [image("icon_sign")]),
        reach(label("Text_Title", inset(84, 0, 80, 0), "", 30, align="MiddleLeft")),
    ]),
    reach(node("Items", FULL, None, [day_root(d) for d in range(7)])),
    reach(label("Text_Hint", at([0, 0], [0, 0.5], [GRID_LEFT, 46], [440, 40]), "", 19, MUTED, "MiddleLeft",
                active=False)),
    reach(node("Button_Get", at([1, 0], [1, 0.5], [-GRID_LEFT, 46], [220, 64]),
               [sliced("Button", GREEN, True), {"type": "Button"}], [
        reach(label("Text", inset(8, 2, 8, 0), "", 26)),
    ])),
    reach(node("Button_OK", at([1, 0], [1, 0.5], [-GRID_LEFT, 46], [220, 64]),
               [sliced("Button", BLUE, True), {"type": "Button"}], [
        reach(label("Text", inset(8, 2, 8, 0), "", 26)),
    ], active=False)),
    reach(cross("Button_Close", at([1, 1], [0.5, 0.5], [-14, -14], [56, 56]))),
]))

popup = node("Popup_SignReward", FULL, None, [
    node("Mask", FULL, [image("White", "#070b18d0", True)]),
    info,
])
write_ui("Popups/Popup_SignReward.json", popup)
