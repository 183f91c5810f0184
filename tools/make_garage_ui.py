#!/usr/bin/env python3
"""Writes the garage, laid out on the 1136 x 640 reference canvas:
UI/Panels/Panel_Garage (the back button and title, the selected car's card with its upgrade and buttons, the strip
of every car), UI/Infos/Info_Car (the card's name, level and attribute bars) and UI/Items/Item_Car (one car of the
strip).

The left half of the page above the strip (about x 80-560, y 170-470) stays clear: the showroom shows the selected
car there, framed from the right.

Run from the repository root: python3 tools/make_garage_ui.py
"""

from uikit import (BLUE, FULL, GREEN, ORANGE, PURPLE, YELLOW, at, button, centred, image, inset, label, node, reach,
                   reach_each, rect, screen, text, write_ui)
from uikit import INK

NAVY_GLASS = "#0b1226c8"
TILE = "#eef2fb"
MUTED = "#6b7799"
TRACK = "#dde3f0"

TOP_LEFT = [0, 1]
TOP_RIGHT = [1, 1]


def sliced(sprite, color, raycast=False):
    return image(sprite, color, raycast, imageType="Sliced")


def scaled(n, factor):
    """Shown at `factor` times its size: icons the screens set to their sprite's own size."""
    n["rect"]["scale"] = [factor, factor, 1]
    return n


def fitted(value, size, color="#ffffff", align="MiddleCenter", bold=True, smallest=12):
    """A text that shrinks to fit its box rather than spill out of it (long names, other languages)."""
    return text(value, size, color, align, bold, resizeTextForBestFit=True, resizeTextMinSize=smallest,
                resizeTextMaxSize=size)


# ---- one car of the strip --------------------------------------------------------------------------------------

TAB = [204, 124]
TAB_STEP = 225


def tab_part(n):
    """A part of the tab that its class (TabIconItem, which any tab template may carry) looks up."""
    return reach(n, "TabIconItem")


# The tab is its own toggle: the frame lights while it is the selected one.
item_car = screen(node("Item_Car", at([0, 0.5], [0, 0.5], [0, 0], TAB), [
    {"type": "CanvasGroup"},
    {"type": "Toggle", "targetGraphic": "Image_BG", "graphic": "Frame"},
], [
    node("Frame", FULL, [sliced("Panel", YELLOW)]),
    tab_part(node("Image_BG", inset(4, 4, 4, 4), [sliced("Panel", TILE, True)])),
    node("Floor", rect([0, 0], [1, 0], [0.5, 0], [0, 30], [-40, 6]), [sliced("Button", "#d5dced")]),
    tab_part(scaled(node("Image_Icon", centred([0, 10], [64, 64]), [image("car_01")]), 1.8)),
    tab_part(node("Image_Lock", centred([0, 8], [58, 58]), [image("hud_circle", "#2b3a67d9")], [
        node("Icon", centred([0, 1], [34, 34]), [image("icon_lock", preserveAspect=True)]),
    ], active=False)),
    tab_part(node("Image_Owned", at(TOP_LEFT, [0, 1], [9, -9], [28, 28]), [image("hud_circle", GREEN)], [
        node("Icon", inset(4, 4, 4, 3), [image("IconCheck")]),
    ], active=False)),
    tab_part(node("Image_Selected", at([0.5, 0], [0.5, 0], [0, 9], [116, 26]), [sliced("Button", GREEN)], [
        tab_part(node("Text", inset(6, 1, 6, 0), [fitted("", 15)])),
    ], active=False)),
    tab_part(node("Text_Info", rect([0, 0], [1, 0], [0.5, 0], [0, 8], [-20, 26]), [fitted("", 15, INK, smallest=10)])),
    tab_part(node("Item_Remind", at(TOP_RIGHT, [0.5, 0.5], [-14, -14], [32, 32]), [image("badge_remind")], [
        node("Icon", inset(8, 7, 8, 9), [image("icon_up")]),
    ], active=False)),
]), "TabIconItem")
write_ui("Items/Item_Car.json", item_car)


# ---- the card's name, level and attributes ---------------------------------------------------------------------

# Power, weight, speed, nitro, handling: each bar in its own colour, its second fill (value with its addon) paler.
ATTRIBUTE_COLOURS = [(ORANGE, "#ffc999"), (BLUE, "#a9cbff"), (GREEN, "#a7ddb5"), (PURPLE, "#d6c2ff"),
                     ("#f5b82e", "#fbe1a1")]
ROW_TOP, ROW_STEP = 80, 36


def attribute_row(i, colour, pale):
    bar = [
        node("Track", FULL, [sliced("Button", TRACK)]),
        reach(node("FGMax", at([0, 0.5], [0, 0.5], [0, 0], [236, 18]), [sliced("Button", pale)])),
        reach(node("FG", at([0, 0.5], [0, 0.5], [0, 0], [236, 18]), [sliced("Button", colour)])),
    ]
    return screen(node(str(i), rect([0, 1], [1, 1], [0.5, 1], [0, -(ROW_TOP + i * ROW_STEP)], [-48, 32]), None, [
        reach(node("Text_Name", at([0, 0.5], [0, 0.5], [0, 0], [132, 30]), [fitted("", 19, INK, "MiddleLeft")])),
        screen(node("ProgressSlider", at([0, 0.5], [0, 0.5], [138, 0], [236, 18]), None, bar), "ItemProgressSlider"),
        reach(node("Text_Value", at([1, 0.5], [1, 0.5], [0, 0], [70, 30]), [text("", 20, INK, "MiddleRight")])),
    ]), "ItemCarAttribute")


info_car = node("Info_Car", FULL, None, [
    reach(node("Name", rect([0, 1], [1, 1], [0.5, 1], [0, -14], [-48, 46]), None, [
        reach(node("Text", inset(0, 0, 132, 0), [fitted("", 32, INK, "MiddleLeft", smallest=18)])),
    ])),
    reach(node("Level", at(TOP_RIGHT, [1, 1], [-22, -16], [122, 42]), [sliced("Button", ORANGE)], [
        reach(node("Text_Name", at([0, 0.5], [0, 0.5], [10, 1], [64, 30]),
                   [fitted("", 16, "#ffffff", "MiddleLeft", smallest=10)])),
        reach(node("Text_Value", at([1, 0.5], [1, 0.5], [-10, 1], [44, 34]), [text("1", 26, "#ffffff", "MiddleRight")])),
    ])),
    node("Rule", rect([0, 1], [1, 1], [0.5, 1], [0, -68], [-48, 2]), [image("White", TRACK)]),
] + reach_each("Attributes", [attribute_row(i, c, p) for i, (c, p) in enumerate(ATTRIBUTE_COLOURS)]))
write_ui("Infos/Info_Car.json", info_car)


# ---- the page --------------------------------------------------------------------------------------------------

CARD = at(TOP_RIGHT, [1, 1], [-12, -80], [500, 384])
UPGRADE_HEIGHT = 122


def cost_item(name, anchor, x, icon):
    """Owned / needed beside an icon; the screen writes the numbers, coloured by whether there are enough."""
    return screen(node(name, at(anchor, anchor, [x, 0], [206, 44]), None, [
        reach(node("Text_Info", at([0, 0.5], [0, 0.5], [52, 0], [150, 40]),
                   [fitted("", 23, "#ffffff", "MiddleLeft", smallest=14)])),
        reach(scaled(node("Image_Icon", at([0, 0.5], [0.5, 0.5], [24, 0], [64, 64]), [image(icon)]), 0.62)),
    ]), "ItemBase")


def card_button(name, width, color, children, interactable=True):
    b = button(name, at([0.5, 0.5], [0.5, 0.5], [0, 0], [width, 58]), color, children)
    if not interactable:
        # A label in a button's shape: nothing to press, so it keeps its colour rather than a disabled tint.
        b["components"][1].update({"interactable": False, "transition": "None"})
    return reach(b)


upgrade = reach(node("Upgrade", rect([0, 0], [1, 0], [0.5, 0], [0, 0], [0, UPGRADE_HEIGHT]), None, [
    reach(node("Items", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [-48, 48]), [sliced("Button", INK)], [
        cost_item("Item_Base_Fragment", [0, 0.5], 8, "car_01"),
        cost_item("Item_Base_Price", [1, 0.5], -8, "icon_coin"),
    ])),
    reach(node("Text_Hint", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [-48, 48]),
               [fitted("", 19, MUTED, bold=False, smallest=12)])),
    reach(node("Buttons", rect([0, 0], [1, 0], [0.5, 0], [0, 14], [-48, 58]), [
        {"type": "HorizontalLayoutGroup", "spacing": 16, "childAlignment": "MiddleCenter"},
    ], [
        card_button("Button_Use", 200, GREEN, [reach(node("Text", inset(8, 0, 8, 0), [fitted("", 26)]))]),
        card_button("Button_Upgrade", 230, ORANGE, [
            node("Icon", at([0, 0.5], [0, 0.5], [16, 1], [30, 30]), [image("icon_up")]),
            reach(node("Text", inset(48, 0, 12, 0), [fitted("", 26)])),
        ]),
        card_button("Button_Max", 230, "#f5b82e", [
            node("Icon", at([0, 0.5], [0, 0.5], [14, 1], [32, 32]), [image("IconStar", "#ffffff")]),
            reach(node("Text", inset(48, 0, 12, 0), [fitted("", 24, INK)])),
        ], interactable=False),
    ])),
]))

# Slides in from the right as one over the card's face, which only fades.
info_root = reach(node("InfoRoot", CARD, [{"type": "CanvasGroup"}], [
    reach(node("Info", rect([0, 0], [1, 1], [0.5, 0.5], [0, UPGRADE_HEIGHT / 2], [0, -UPGRADE_HEIGHT]))),
    upgrade,
]))

VIEW_WIDTH = 4 * TAB_STEP + TAB[0]
VIEW_PATH = "Root/Tabs/Scroll View"

scroll_bar = node("Scrollbar Horizontal", rect([0, 0], [1, 0], [0.5, 0], [0, 0], [0, 10]), [
    sliced("Button", "#ffffff26", True),
    {"type": "Scrollbar", "handleRect": VIEW_PATH + "/Scrollbar Horizontal/Sliding Area/Handle",
     "direction": "LeftToRight"},
], [
    node("Sliding Area", FULL, None, [node("Handle", FULL, [sliced("Button", "#ffffffb3")])]),
])

tabs = reach(screen(node("Tabs", rect([0, 0], [1, 0], [0.5, 0], [0, 0], [0, 172]), None, [
    node("Backdrop", inset(6, 4, 6, 6), [sliced("Panel", NAVY_GLASS)]),
    # As wide as the page allows: on the reference canvas four cars and the fifth whole.
    reach(node("Scroll View", rect([0, 0], [1, 0], [0.5, 0], [0, 12], [VIEW_WIDTH - 1136, 144]), [
        {"type": "ScrollRect", "content": VIEW_PATH + "/Viewport/Content", "viewport": VIEW_PATH + "/Viewport",
         "horizontal": True, "vertical": False, "movementType": "Elastic", "scrollSensitivity": 60,
         "horizontalScrollbar": VIEW_PATH + "/Scrollbar Horizontal"},
    ], [
        node("Viewport", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, TAB[1]]), [
            image("White", "#ffffff00", True), {"type": "RectMask2D"},
        ], [
            reach(node("Content", rect([0, 0], [0, 1], [0, 0.5], [0, 0], [VIEW_WIDTH, 0]),
                       [{"type": "ToggleGroup"}])),
        ]),
        scroll_bar,
    ])),
]), "TabGroupItem"))

top = reach(node("Top", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 84]), None, [
    reach(button("Button_Back", at(TOP_LEFT, [0, 1], [12, -12], [80, 62]), BLUE, [
        node("Icon", centred([0, 0], [38, 38]), [image("hud_back")]),
    ])),
    node("Title", at(TOP_LEFT, [0, 1], [102, -12], [250, 62]), [sliced("Panel", NAVY_GLASS)], [
        node("Icon", at([0, 0.5], [0.5, 0.5], [34, 0], [40, 40]), [image("icon_garage", "#ffffff", preserveAspect=True)]),
        reach(node("Text_Title", inset(62, 0, 12, 0), [fitted("", 30, "#ffffff", "MiddleLeft", smallest=16)])),
    ]),
]))

root = reach(node("Root", FULL, None, [
    # The card's face; its content (InfoRoot) comes in over it.
    reach(node("Image_Info", CARD, [sliced("Panel", "#ffffff")])),
    info_root,
    tabs,
    top,
]))

# Behind everything: a drag over the free part of the page turns the showroom car.
drag_area = node("Drag_Area", FULL, [image("White", "#ffffff00", True), {"type": "ModelDragController"}])

panel = node("Panel_Garage", FULL, None, [drag_area, root])
write_ui("Panels/Panel_Garage.json", panel)
