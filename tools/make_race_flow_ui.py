#!/usr/bin/env python3
"""Writes the pages around a race, on the 1136 x 640 reference canvas:
assets/UI/Panels/Panel_Splash.json (the title over the showroom), Panel_Loading.json (a guide page and the load
bar), assets/UI/Popups/Popup_Search.json (the search for opponents), Popup_Finish.json (the race result) and
Popup_Team.json (the credits card).

Run from the repository root: python3 tools/make_race_flow_ui.py
"""

import math

from uikit import (BLUE, FULL, GREEN, ORANGE, YELLOW, at, button, centred, image, label, node, reach, rect, screen,
                   text, write_ui)
from uikit import INK as NAVY

INK = "#0a0f1e"
NIGHT = "#101a3a"
RED_ORANGE = "#e8643c"
TILE = "#eef2fb"
MUTED = "#6b7799"


def page(name, children):
    return {"name": name, "layer": "UI", "rect": FULL, "children": children}


def mask(color=INK + "b3"):
    """Dims what lies under a popup and keeps its clicks from reaching it."""
    return node("Mask", FULL, [image("White", color, True)])


def card(name, size, children, pos=(0, 0), color="#ffffff"):
    return node(name, centred(list(pos), size), [image("Panel", color, imageType="Sliced")], children)


def stripe(name, corner, pos, size, color, angle=-14):
    """A slanted speed stripe held by a corner of the screen (pos from that corner), so that on any window shape
    it runs out of the screen there and stays clear of the logo in the middle."""
    r = at(corner, [0.5, 0.5], pos, size)
    r["rotation"] = [0, 0, angle]
    return node(name, r, [image("White", color)])


def ok_button(name, pos, width=220):
    return reach(button(name, at([0.5, 0], [0.5, 0], pos, [width, 64]), GREEN,
                        [reach(node("Text", FULL, [text("OK", 30)]))]))


# ---- splash: the title over the showroom, fading to let the car through --------------------------------------

def splash():
    stripes = [
        stripe("Stripe0", [0, 1], [168, -58], [760, 18], ORANGE + "cc"),
        stripe("Stripe1", [0, 1], [218, -90], [760, 8], YELLOW + "aa"),
        stripe("Stripe2", [1, 0], [-168, 58], [760, 18], BLUE + "cc"),
        stripe("Stripe3", [1, 0], [-218, 90], [760, 8], "#9be6ff99"),
    ]
    logo = node("Logo", centred([0, 40], [640, 300]), None, [
        node("Rays", centred([0, 10], [560, 560]), [image("GlowRays", YELLOW + "66"),
                                                    {"type": "UIEffect", "mode": "Spin", "period": 24}]),
        node("Badge", dict(centred([0, 0], [600, 170]), rotation=[0, 0, 4]),
             [image("Panel", ORANGE, imageType="Sliced")], [
            node("Shade", rect([0, 0], [1, 0], [0.5, 0], [0, 0], [0, 26]), [image("White", "#00000026")]),
        ]),
        label("TitleShadow", centred([6, -6], [600, 150]), "CAR GAME", 92, INK + "99", horizontalOverflow="Overflow"),
        label("Title", centred([0, 0], [600, 150]), "CAR GAME", 92, "#ffffff", horizontalOverflow="Overflow"),
        node("Car", centred([0, 128], [150, 150]), [image("car_01", preserveAspect=True)]),
        node("FlagLeft", dict(centred([-318, 64], [72, 72]), rotation=[0, 0, 12]),
             [image("mission_race", preserveAspect=True)]),
        node("FlagRight", dict(centred([318, 64], [72, 72]), rotation=[0, 0, -12]),
             [image("mission_race", preserveAspect=True)]),
        label("Tagline", centred([0, -118], [600, 44]), "ARCADE RACING", 34, YELLOW),
    ])
    group = reach(node("Group", FULL, [{"type": "CanvasGroup", "alpha": 1}], [
        node("Backdrop", FULL, [image("White", NIGHT, True)]),
        node("Stripes", FULL, None, stripes),
        logo,
        label("Footer", at([0.5, 0], [0.5, 0], [0, 22], [800, 30]), "cargame developers", 20, "#c8d2f0",
              bold=False),
    ]))
    return page("Panel_Splash", [group])


# ---- loading: a guide page, the bar and its numbers ---------------------------------------------------------

def chip(name, pos, color):
    """A coloured tag with its caption, both drawn by the one object."""
    return node(name, centred(pos, [230, 60]), [
        image("Button", color, imageType="Sliced"),
        text("", 22, resizeTextForBestFit=True, resizeTextMinSize=14, resizeTextMaxSize=22)])


def loading():
    gauge = node("Gauge", centred([80, -92], [230, 22]), None,
                 [node(str(i), at([0, 0.5], [0, 0.5], [i * 78, 0], [72, 18]), [image("White", c)])
                  for i, c in enumerate([ORANGE, ORANGE, ORANGE + "55"])])
    item = screen(card("Item_Loading", [780, 430], [
        node("Ribbon", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 10]), [image("White", ORANGE)]),
        node("Glow", centred([0, 62], [220, 220]), [image("hud_circle", BLUE + "1f")]),
        reach(node("Image_BG", centred([0, 62], [170, 170]), [image("guide_boost", preserveAspect=True)])),
        reach(chip("Text_Left", [-258, 62], BLUE)),
        reach(chip("Text_Right", [258, 62], ORANGE)),
        reach(node("Text_Nitro", centred([-110, -92], [140, 30]), [text("Nitro", 22, NAVY, "MiddleRight")])),
        gauge,
        # The guide row places this text itself.
        reach(node("Text_Info", centred([0, -180], [700, 64]),
                   [text("", 24, NAVY, resizeTextForBestFit=True, resizeTextMinSize=16, resizeTextMaxSize=24)])),
    ], pos=(0, 40)), "Item_Loading")
    bar = [
        node("Track", at([0.5, 0], [0.5, 0], [0, 56], [780, 20]), [image("Button", "#ffffff26", imageType="Sliced")]),
        reach(node("Slider", at([0.5, 0], [0.5, 0], [0, 58], [772, 16]), [
            image("White", YELLOW, imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0.1)])),
        reach(node("Text_Loading", at([0.5, 0], [0.5, 0], [-190, 84], [400, 40]),
                   [text("Loading...", 26, "#ffffff", "MiddleLeft")])),
        reach(node("Text_Progress", at([0.5, 0], [0.5, 0], [290, 84], [200, 40]),
                   [text("0%", 30, YELLOW, "MiddleRight")])),
    ]
    return page("Panel_Loading", [
        node("Backdrop", FULL, [image("White", NIGHT, True)]),
        item,
    ] + bar)


# ---- search: a spinner, then the check ------------------------------------------------------------------------

def search():
    dots = 10
    spinner = []
    for i in range(dots):
        a = math.radians(90 - i * 360 / dots)
        alpha = int(255 * (1 - 0.8 * i / dots))
        spinner.append(node(str(i), centred([round(72 * math.cos(a), 1), round(72 * math.sin(a), 1)], [26, 26]),
                            [image("hud_circle", BLUE + "%02x" % alpha)]))
    content = card("Content", [540, 340], [
        node("Ribbon", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 10]), [image("White", BLUE)]),
        reach(node("Text", rect([0, 1], [1, 1], [0.5, 1], [0, -34], [-40, 52]),
                   [text("Searching for opponents...", 30, NAVY, resizeTextForBestFit=True, resizeTextMinSize=18,
                         resizeTextMaxSize=30)])),
        reach(node("Round", centred([0, -30], [180, 180]), [{"type": "Rotate", "x": 0, "y": 0, "z": -240}], spinner)),
        node("Players", centred([0, -30], [96, 96]), [image("icon_team", BLUE, preserveAspect=True)]),
        # Covers the stopped spinner whole.
        reach(node("Check", centred([0, -30], [184, 184]), [image("hud_circle", GREEN)], [
            node("Icon", centred([0, 0], [104, 104]), [image("IconCheck", preserveAspect=True)]),
        ], active=False)),
    ])
    return page("Popup_Search", [mask(), content])


# ---- result ------------------------------------------------------------------------------------------------------

def reward_tile(name, x, icon, color):
    return screen(node(name, centred([x, 120], [190, 120]), [image("Panel", TILE, imageType="Sliced")], [
        reach(node("Image_Icon", centred([0, 18], [64, 64]), [image(icon, preserveAspect=True)])),
        reach(node("Text_Info", rect([0, 0], [1, 0], [0.5, 0], [0, 6], [-16, 44]), [text("+0", 34, color)])),
    ]), "ItemBase")


def rank_icon(name, x):
    return reach({"template": "UI/Items/Item_RankIcon", "name": name, "rect": centred([x, 6], [96, 110]),
                  "overrides": {"Text_Name": {"components": {"Text": {"color": NAVY}}}}})


CUP_ALL_W = 170


def finish():
    cup_next = node("CupNext", centred([0, -12], [660, 130]), None, [
        rank_icon("Item_Rank_Now", -276),
        screen(node("ProgressSlider", centred([0, 24], [400, 24]), None, [
            reach(node("FGMax", at([0, 0.5], [0, 0.5], [0, 0], [400, 24]),
                       [image("Button", "#d7deef", imageType="Sliced")])),
            reach(node("FG", at([0, 0.5], [0, 0.5], [0, 0], [400, 24]), [image("Button", YELLOW, imageType="Sliced")])),
        ]), "ItemProgressSlider"),
        reach(node("Text_Next", centred([0, -14], [420, 34]),
                   [text("", 22, MUTED, resizeTextForBestFit=True, resizeTextMinSize=14, resizeTextMaxSize=22)])),
        rank_icon("Item_Rank_Next", 276),
    ])
    # The player's cups at the header's left end; the place takes the rest of the header.
    cup_all = screen(node("CupAll", at([0, 1], [0, 1], [34, -22], [CUP_ALL_W, 40]), None, [
        reach(node("Image_Icon", at([0, 0.5], [0, 0.5], [0, 0], [34, 34]), [image("icon_cup", preserveAspect=True)])),
        reach(node("Text_Title", at([0, 0.5], [0, 0.5], [40, 0], [62, 34]),
                   [text("Cups", 22, "#ffffff", "MiddleLeft")])),
        reach(node("Text_Info", at([0, 0.5], [0, 0.5], [104, 0], [66, 34]),
                   [text("0", 26, YELLOW, "MiddleLeft", resizeTextForBestFit=True, resizeTextMinSize=16,
                         resizeTextMaxSize=26)])),
    ]), "ItemBase")
    ranking_left = 34 + CUP_ALL_W + 12  # the place runs from here to 20 units short of the header's right end
    race_count = screen(node("RaceCount", centred([0, -146], [500, 44]), [image("Button", TILE, imageType="Sliced")], [
        reach(node("Image_Icon", at([0, 0.5], [0, 0.5], [14, 0], [34, 34]),
                   [image("mission_race", preserveAspect=True)])),
        reach(node("Text_Info", at([0, 0.5], [0, 0.5], [54, 0], [44, 38]), [text("3", 28, RED_ORANGE)])),
        reach(node("Caption", rect([0, 0], [1, 1], [0.5, 0.5], [50, 0], [-120, 0]),
                   [text("races left to the next lottery spin", 20, NAVY, "MiddleLeft", bold=False)]),
              screen="Popup_Finish_Root"),
    ]), "ItemBase")
    # The banner and its text are drawn by the one object, so showing "Text_Chest" shows both.
    chest = reach(node("Text_Chest", centred([0, -146], [500, 44]), [
        image("Button", YELLOW, imageType="Sliced"), text("Lottery time: spin for a chest!", 22, NAVY)], [
        node("Icon", at([0, 0.5], [0, 0.5], [10, 2], [40, 40]), [image("chest_gold", preserveAspect=True)]),
    ], active=False))
    root = screen(card("Root", [740, 560], [
        node("Header", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 84]), [image("Panel", ORANGE, imageType="Sliced")]),
        cup_all,
        screen(node("Ranking", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 84]), None, [
            reach(node("Text_Info",
                       rect([0, 0], [1, 1], [0.5, 0.5], [(ranking_left - 20) / 2, 0], [-(ranking_left + 20), 0]),
                       [text("", 40, "#ffffff", resizeTextForBestFit=True, resizeTextMinSize=24,
                             resizeTextMaxSize=40)])),
        ]), "ItemBase"),
        reward_tile("Cup", -210, "icon_cup", RED_ORANGE),
        reward_tile("Coin", 0, "icon_coin", RED_ORANGE),
        reward_tile("Car", 210, "car_01", RED_ORANGE),
        cup_next,
        race_count,
        chest,
        ok_button("Button_OK", [0, 22]),
    ]), "Popup_Finish_Root")
    return page("Popup_Finish", [mask(INK + "8c"), root])


# ---- team ----------------------------------------------------------------------------------------------------------

def team():
    lines = [
        ("Name", "cargame developers", 34, NAVY, True),
        ("Role", "Design, code, cars, roads, sounds and art", 22, MUTED, False),
        ("Tools", "Built with SDL2, OpenGL, Bullet Physics, GLM,\nnlohmann/json, stb and libcurl", 20, MUTED, False),
        ("Type", "Type set in DejaVu Sans and WenQuanYi Micro Hei", 20, MUTED, False),
        ("Thanks", "Thanks for racing!", 24, RED_ORANGE, True),
    ]
    ys = [62, 20, -30, -78, -116]
    info = reach(card("Info", [620, 470], [
        node("Ribbon", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 10]), [image("White", ORANGE)]),
        reach(node("Text_Title", rect([0, 1], [1, 1], [0.5, 1], [0, -30], [0, 50]), [text("Team", 34, NAVY)])),
        node("Icon", centred([0, 116], [72, 72]), [image("icon_team", BLUE, preserveAspect=True)]),
    ] + [reach(label(n, centred([0, y], [560, 56 if "\n" in v else 36]), v, s, c, bold=b))
         for (n, v, s, c, b), y in zip(lines, ys)] + [
        ok_button("Button_Accept", [0, 26]),
    ]))
    return page("Popup_Team", [mask(), info])


write_ui("Panels/Panel_Splash.json", splash())
write_ui("Panels/Panel_Loading.json", loading())
write_ui("Popups/Popup_Search.json", search())
write_ui("Popups/Popup_Finish.json", finish())
write_ui("Popups/Popup_Team.json", team())
