#!/usr/bin/env python3
"""Writes the rank screen under assets/UI/: Panels/Panel_Rank (the world ranking and the ladder of ranks, one tab
each), Items/Item_Ranking_Reward (one rank of the ladder with its cups, gems and collect button) and
Items/Item_Ranking_Player (one player of the world ranking, or the separator before the player's own neighbours).

Run from the repository root: python3 tools/make_rank_ui.py
"""

from tabbed_page import MUTED, ROW, ROW_ALT, sliced, tabbed_page
from uikit import BLUE, FULL, GREEN, YELLOW, at, image, inset, label, node, reach, screen, write_ui

ROW_HEIGHT = 84
LEFT = [0, 0.5]
RIGHT = [1, 0.5]


def rank_badge(x):
    """The shared rank badge, its own name hidden: the row writes the name beside it."""
    return reach({
        "template": "UI/Items/Item_RankIcon",
        "name": "Item_RankIcon",
        "rect": {**at(LEFT, [0.5, 0.5], [x, 0], [72, 72]), "scale": [0.92, 0.92, 1]},
        "overrides": {"Image_Icon": {"rect": at([0.5, 0.5], [0.5, 0.5], [0, 0], [64, 64])},
                      "Text_Name": {"active": False}},
    })


def amount(name, icon, x, width, colour="#ffffff"):
    """An icon with a number beside it (an ItemBase: the number is its info text)."""
    return screen(reach(node(name, at(LEFT, [0, 0.5], [x, 0], [width, 44]), None, [
        reach(node("Image_Icon", at(LEFT, [0, 0.5], [0, 0], [40, 40]), [image(icon, preserveAspect=True)])),
        reach(label("Text_Info", inset(48, 0, 0, 0), "0", 24, colour, "MiddleLeft")),
    ])), "ItemBase")


# ---- a rank of the ladder ----------------------------------------------------------------------------------------

got = node("Image_Got", at(RIGHT, [1, 0.5], [-16, 0], [170, 48]), [sliced("Button", "#1d4d3a")], [
    node("Check", at(LEFT, [0, 0.5], [12, 0], [30, 30]), [image("IconCheck", "#6fe39a")]),
    reach(label("Text", inset(48, 0, 8, 0), "", 19, "#9ff0bd", "MiddleLeft")),
], active=False)

collect = node("Button_Get", at(RIGHT, [1, 0.5], [-16, 0], [170, 54]),
               [sliced("Button", GREEN, True), {"type": "Button"}], [
    reach(label("Text", inset(8, 2, 8, 0), "", 22)),
], active=False)

ranking_reward = node("Item_Ranking_Reward", at([0, 1], [0.5, 1], [0, 0], [880, ROW_HEIGHT]), None, [
    reach(node("Root", FULL, [{"type": "CanvasGroup"}], [
        reach(node("Image_BG_0", FULL, [sliced("Panel", ROW)])),
        reach(node("Image_BG_1", FULL, [sliced("Panel", ROW_ALT)], active=False)),
        # The player's own rank: a blue frame and a "You" tag.
        reach(node("Image_Current", inset(-3, -3, -3, -3), [sliced("Panel", BLUE)], [
            node("Inside", inset(4, 4, 4, 4), [sliced("Panel", "#24427e")]),
            node("Tag", at([0, 1], [0, 0.5], [18, -2], [64, 24]), [sliced("Button", BLUE)], [
                reach(label("Text", FULL, "", 15)),
            ]),
        ], active=False)),
        rank_badge(48),
        reach(label("Text_Name", at(LEFT, [0, 0.5], [96, 0], [230, 40]), "", 24, align="MiddleLeft")),
        amount("Item_Base_Cup", "icon_cup", 330, 150, YELLOW),
        amount("Item_Base_Gem", "icon_gem", 500, 130, "#6fd6ff"),
        reach(label("Text_Next", at(RIGHT, [1, 0.5], [-16, 0], [300, 44]), "", 17, MUTED, "MiddleRight",
                    active=False, resizeTextForBestFit=True, resizeTextMinSize=12, resizeTextMaxSize=17)),
        reach(node("Image_Lock", at(RIGHT, [1, 0.5], [-60, 0], [34, 34]), [image("icon_lock", "#6b7aa3")],
                   active=False)),
        reach(got),
        reach(collect),
    ])),
])
write_ui("Items/Item_Ranking_Reward.json", ranking_reward)


# ---- a player of the world ranking --------------------------------------------------------------------------------

position = screen(reach(node("Item_Base_Rank", at(LEFT, [0.5, 0.5], [44, 0], [56, 56]), None, [
    reach(node("Image_Icon", FULL, [image("rank4", preserveAspect=True)])),
    reach(label("Text_Info", inset(0, 0, 0, 8), "", 20, "#ffffff")),
])), "ItemBase")

ranking_player = node("Item_Ranking_Player", at([0, 1], [0.5, 1], [0, 0], [880, 72]), None, [
    reach(node("Root", FULL, [{"type": "CanvasGroup"}], [
        reach(node("Info", FULL, None, [
            reach(node("Image_BG_Default", FULL, [sliced("Panel", ROW)])),
            reach(node("Image_BG_Mine", FULL, [sliced("Panel", "#24427e")], active=False)),
            position,
            {**rank_badge(112), "rect": {**at(LEFT, [0.5, 0.5], [112, 0], [72, 72]), "scale": [0.8, 0.8, 1]}},
            reach(label("Text_Name", at(LEFT, [0, 0.5], [160, 0], [420, 40]), "", 23, align="MiddleLeft")),
            amount("Item_Base_Cup", "icon_cup", 680, 170, YELLOW),
        ])),
        # Between the top of the ranking and the player's own neighbourhood.
        reach(node("Line", FULL, None, [
            node("Dot%d" % i, at([0.5, 0.5], [0.5, 0.5], [(i - 1) * 26, 0], [12, 12]), [image("SoftDisc", MUTED)])
            for i in range(3)], active=False)),
    ])),
])
write_ui("Items/Item_Ranking_Player.json", ranking_player)


# ---- the panel ------------------------------------------------------------------------------------------------

# The player's cups, over the right of the card's header.
cups = reach(node("Cups", at([1, 1], [1, 1], [-36, -96], [200, 40]), None, [
    node("Icon", at(RIGHT, [1, 0.5], [0, 0], [36, 36]), [image("icon_cup", preserveAspect=True)]),
    reach(label("Text_Number", inset(0, 0, 44, 0), "0", 26, YELLOW, "MiddleRight")),
]))

# Shown on the world tab while there is no ranking to list (offline, or no answer yet).
offline = reach(node("Offline", FULL, None, [
    node("Icon", at([0.5, 0.5], [0.5, 0.5], [0, 92], [120, 120]), [image("icon_offline", "#9aa9cc")]),
    reach(label("Text_Title", at([0.5, 0.5], [0.5, 0.5], [0, 6], [760, 48]), "", 26)),
    reach(label("Text_Info", at([0.5, 0.5], [0.5, 0.5], [0, -40], [760, 40]), "", 19, MUTED, bold=False)),
], active=False))

panel = tabbed_page("Panel_Rank", [("rank1", "#3d8bff"), ("icon_rank", "#f5b82e")], header=[cups],
                    list_extra=[offline])
write_ui("Panels/Panel_Rank.json", panel)
