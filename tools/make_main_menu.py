#!/usr/bin/env python3
"""Writes the main menu and its widgets, laid out on the 1136 x 640 reference canvas:
UI/Panels/Panel_Main, UI/Items/Item_TopBar, the chest widgets UI/Items/Item_FreeChest, Item_GeneralChest,
Item_RacerChest and Item_RacerChestStar, the attention glow UI/Effects/Effect_ui_Hint, and the animation clips of
the chest slots under Animations/UI/MainMenu/.

The middle of the page (about x 330-800, y 170-470) stays clear: the showroom car is seen there.

The canvas is never smaller than 1136 x 640 (a wider or taller window widens or heightens it), so every group is
anchored where it belongs: the player's column and the shop buttons to the top-left corner, the currencies, the
rank and garage buttons to the top-right, Race to the bottom-right, and the chest row to the bottom middle, between
the left column and Race, where it follows the showroom car on a wide screen.

Run from the repository root: python3 tools/make_main_menu.py
"""

from assetfiles import write
from uikit import (BLUE, FULL, GREEN, PURPLE, at, centred, image, inset, label, node, reach, reach_each, rect, screen,
                   text, write_ui)
from uikit import INK as RIM
from uikit import YELLOW as GOLD

NAVY = "#121c38"
NAVY_GLASS = "#0b1226c8"
MUTED = "#a9b8d8"
CLIPS = "Animations/UI/MainMenu/"

TOP_LEFT = [0, 1]
TOP_RIGHT = [1, 1]
BOTTOM = [0.5, 0]
BOTTOM_RIGHT = [1, 0]
REFERENCE_WIDTH = 1136


def group(name, children):
    """A full-page layer that the entry animation slides and fades as one."""
    return node(name, FULL, [{"type": "CanvasGroup"}], children)


def sliced(sprite, color, raycast=False):
    return image(sprite, color, raycast, imageType="Sliced")


def tap_area(name, children, active=True):
    """An invisible button over its whole parent."""
    return node(name, FULL, [image("White", "#ffffff00", True), {"type": "Button"}], children, active)


def framed(children, fill=NAVY):
    """A widget face: the root's coloured rim around a dark inside."""
    return [node("Inner", inset(3, 3, 3, 3), [sliced("Panel", fill)])] + children


# ---- badges and buttons ------------------------------------------------------------------------------------

def remind():
    """The red count badge in a button's corner; shown by the page when there is something to collect."""
    return screen(node("Item_Remind", at(TOP_RIGHT, [0.5, 0.5], [-8, -8], [32, 32]), [image("badge_remind")], [
        reach(label("Text_Info", FULL, "1", 17)),
    ], active=False), "ItemBase")


def tile(name, anchor, pivot, pos, color, icon, with_remind=True, size=(104, 92)):
    """A square menu button: icon above its caption."""
    children = [
        node("Icon", at([0.5, 1], [0.5, 1], [0, -10], [50, 50]), [image(icon, preserveAspect=True)]),
        reach(label("Text", rect([0, 0], [1, 0], [0.5, 0], [0, 10], [-8, 24]), "", 17)),
    ]
    if with_remind:
        children.append(remind())
    return reach(node(name, at(anchor, pivot, pos, list(size)), [sliced("Button", color, True), {"type": "Button"}],
                      children))


def open_pill(owner=None, y=10):
    """The green "open now" pill at the foot of a ready chest; `owner` is the screen that captions it."""
    return node("Open", at([0.5, 0], [0.5, 0], [0, y], [108, 34]), [sliced("Button", GREEN)], [
        reach(label("Text", inset(4, 2, 4, 0), "", 16), owner),
    ])


def open_button(owner=None, with_title=False):
    """The tap area over a ready chest, with the open pill (and the chest's title)."""
    children = ([reach(title(), owner)] if with_title else []) + [open_pill(owner)]
    return reach(tap_area("Button_Open", children, active=False), owner)


def title(value=""):
    return label("Text_Title", rect([0, 1], [1, 1], [0.5, 1], [0, -7], [-10, 22]), value, 15)


def chest_icon(y, scale=1.3, components=None, children=None):
    icon = node("Image_Icon", centred([0, y], [64, 64]), [image("chest_silver")] + (components or []), children)
    icon["rect"]["pivot"] = [0.5, 0.3]
    icon["rect"]["anchoredPosition"] = [0, y - 64 * 0.2]
    icon["rect"]["scale"] = [scale, scale, 1]
    return icon


def countdown_time(y):
    """The remaining time with a small clock before it."""
    return node("Text_Time", at([0.5, 0], [0.5, 0], [8, y], [104, 24]), [text("", 18, GOLD)], [
        node("Clock", at([0, 0.5], [1, 0.5], [4, 0], [18, 18]), [image("icon_clock", GOLD)]),
    ])


# ---- animation clips of the chest slot ---------------------------------------------------------------------

def clip(name, length, curves, loop=True):
    write(CLIPS + name + ".anim.json", {"length": length, "loop": loop, "curves": curves})


def trigger_controller(rest_clip, play_clip):
    """Two looping states switched by the triggers "Play" and "Stop"."""
    return {
        "type": "Animator",
        "controller": {
            "parameters": {"Play": "Trigger", "Stop": "Trigger"},
            "states": [{"name": "Stop", "clip": CLIPS + rest_clip, "loop": "Loop"},
                       {"name": "Play", "clip": CLIPS + play_clip, "loop": "Loop"}],
            "defaultState": "Stop",
            "transitions": [{"from": "Any", "to": "Play", "trigger": "Play", "duration": 0.1},
                            {"from": "Any", "to": "Stop", "trigger": "Stop", "duration": 0.1}],
        },
    }


# A ready chest wobbles on its base, then rests a moment, over and over.
clip("ChestShake", 1.4, [{"path": "", "property": "localEulerAngles.z", "interpolation": "Smooth",
                          "keys": [[0, 0], [0.1, 9], [0.2, -9], [0.3, 7], [0.4, -7], [0.5, 4], [0.6, -3],
                                   [0.7, 0], [1.4, 0]]}])
clip("ChestRest", 1.0, [{"path": "", "property": "localEulerAngles.z", "keys": [[0, 0], [1.0, 0]]}])
# The activate pill breathes while a chest waits to be unlocked.
clip("ButtonPulse", 0.9, [{"path": "Pill", "property": "localScale", "interpolation": "Smooth",
                           "keys": [[0, [1, 1, 1]], [0.45, [1.1, 1.1, 1]], [0.9, [1, 1, 1]]]}])
clip("ButtonRest", 1.0, [{"path": "Pill", "property": "localScale", "keys": [[0, [1, 1, 1]], [1.0, [1, 1, 1]]]}])


# ---- chest widgets -----------------------------------------------------------------------------------------

CHEST_SIZE = [124, 150]


def chest_widget(name, rim_color, children):
    return node(name, centred([0, 0], CHEST_SIZE), [sliced("Panel", rim_color)], framed(children))


def glow(color, y):
    return node("Glow", centred([0, y], [118, 96]), [image("SoftDisc", color)])


# The free and the racer chest share their code (ItemChest): it reaches the icon and the open button of either.
free_chest = screen(chest_widget("Item_FreeChest", GREEN, [
    glow("#45b86440", 4),
    reach(chest_icon(4), "ItemChest"),
    reach(node("Countdown", FULL, None, [
        reach(title()),
        reach(label("Text_Hint", rect([0, 0], [1, 0], [0.5, 0], [0, 34], [-10, 18]), "", 13, MUTED)),
        reach(countdown_time(10)),
    ])),
    open_button("ItemChest", with_title=True),
]), "ItemChest")
write_ui("Items/Item_FreeChest.json", free_chest)


def sparkle(name, pos, size, period):
    return node(name, centred(pos, [size, size]), [
        image("IconStar", "#fff3b0"),
        {"type": "UIEffect", "mode": "Pulse", "period": period, "scale": 1.35, "minAlpha": 0.2},
    ])


general_chest = chest_widget("Item_GeneralChest", RIM, [
    node("Ghost", centred([0, 8], [64, 64]), [image("chest_silver", "#ffffff30")]),
    reach(chest_icon(8, components=[trigger_controller("ChestRest", "ChestShake")], children=[
        # Twinkles over the chest while it can be set unlocking.
        reach(node("Effect_baoxiang", FULL, None, [
            sparkle("Sparkle0", [26, 22], 16, 0.9),
            sparkle("Sparkle1", [-27, 8], 12, 1.3),
            sparkle("Sparkle2", [18, -18], 10, 1.1),
        ], active=False)),
    ])),
    reach(node("Countdown", FULL, None, [reach(countdown_time(44))], active=False)),
    reach(node("Button_Active", FULL, [image("White", "#ffffff00", True), {"type": "Button"},
                                        trigger_controller("ButtonRest", "ButtonPulse")], [
        node("Pill", at([0.5, 0], [0.5, 0.5], [0, 27], [96, 32]), [sliced("Button", BLUE)], [
            node("Icon", centred([0, 1], [24, 24]), [image("icon_clock")]),
        ]),
    ], active=False)),
    open_button(),
    reach(node("Button_Quick", at([0.5, 0], [0.5, 0], [0, 10], [112, 32]),
               [sliced("Button", PURPLE, True), {"type": "Button"}], [
        node("Gem", at([0, 0.5], [0, 0.5], [6, 1], [22, 22]), [image("icon_gem")]),
        reach(label("Text", inset(26, 1, 4, 0), "", 13)),
    ], active=False)),
])
write_ui("Items/Item_GeneralChest.json", general_chest)

STAR = 21
STAR_GAP = 1


def star_root(i):
    col, row = i % 5, i // 5
    x = (col - 2) * (STAR + STAR_GAP)
    y = (STAR + STAR_GAP) / 2 - row * (STAR + STAR_GAP)
    return node("Item_Start%d" % i, centred([x, y], [STAR, STAR]))


racer_chest = screen(chest_widget("Item_RacerChest", "#ff8a2a", [
    glow("#ff8a2a40", 18),
    reach(chest_icon(18, scale=1.15), "ItemChest"),
    reach(node("Count", FULL, None, [
        reach(title()),
        node("Stars", at([0.5, 0], [0.5, 0], [0, 8], [5 * STAR + 4 * STAR_GAP, 2 * STAR + STAR_GAP]), None,
             reach_each("Count_Stars_Item_Start", [star_root(i) for i in range(10)])),
    ])),
    reach(node("Tomorrow", FULL, None, [
        reach(title()),
        # Covers the stars of the day that was completed.
        node("Shade", at([0.5, 0], [0.5, 0], [0, 6], [112, 48]), [sliced("Panel", "#0b1226f0")]),
        node("Check", at([0.5, 0], [0, 0.5], [-52, 30], [26, 26]), [image("IconCheck", GREEN)]),
        reach(label("Text_Got", at([0.5, 0], [0, 0.5], [-22, 30], [78, 40]), "", 15, "#ffffff", "MiddleLeft")),
    ], active=False)),
    open_button("ItemChest", with_title=True),
]), "ItemChest")
write_ui("Items/Item_RacerChest.json", racer_chest)

racer_star = node("Item_RacerChestStar", centred([0, 0], [STAR, STAR]), [image("star_slot", "#ffffffb3")], [
    reach(node("Image_Icon", inset(2, 2, 2, 2), [image("IconStar", GOLD)], active=False)),
])
write_ui("Items/Item_RacerChestStar.json", racer_star)


# ---- the attention glow --------------------------------------------------------------------------------------
# Placed over a button (its last child), it rings the button with a pulsing light.

hint = node("Effect_ui_Hint", inset(-24, -24, -24, -24), [
    sliced("HintFrame", "#ffe066"),
    {"type": "UIEffect", "mode": "Pulse", "period": 1.2, "scale": 1.04, "minAlpha": 0.35},
])
write_ui("Effects/Effect_ui_Hint.json", hint)


# ---- top bar -------------------------------------------------------------------------------------------------

PILL = [170, 46]
PILL_ICON_OVERHANG = 17  # the icon stands out of the pill's left end by this much


def currency(name, icon):
    # Placed by the row's layout group.
    return node(name, at(TOP_LEFT, [0, 1], [0, 0], PILL), [sliced("Panel", NAVY_GLASS)], [
        node("Icon", at([0, 0.5], [0.5, 0.5], [8, 0], [50, 50]), [image(icon, preserveAspect=True)]),
        # Big purses shrink their digits rather than lose them.
        reach(label("Text_Number", inset(38, 0, 44, 0), "0", 21,
                    resizeTextForBestFit=True, resizeTextMinSize=12, resizeTextMaxSize=21)),
        reach(node("Button_Add", at([1, 0.5], [1, 0.5], [-5, 0], [36, 36]),
                   [image("hud_circle", GREEN, True), {"type": "Button"}], [
            node("Icon", centred([0, 0], [22, 22]), [image("icon_plus")]),
        ])),
    ])


top_bar = node("Item_TopBar", FULL, None, [
    reach(node("Root", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 70]), [{"type": "CanvasGroup"}], [
        # A row packed against the right edge: the pills keep their order and spacing whatever their sizes, with
        # room between a pill's end and the next one's icon.
        node("Currencies", FULL, [{"type": "HorizontalLayoutGroup", "childAlignment": "UpperRight",
                                   "spacing": PILL_ICON_OVERHANG + 13, "padding": {"right": 12, "top": 12}}], [
            currency("Coin", "icon_coin"),
            currency("Gem", "icon_gem"),
            currency("Power", "icon_power"),
        ]),
    ])),
])
write_ui("Items/Item_TopBar.json", top_bar)


# ---- the main menu -------------------------------------------------------------------------------------------

# Overrides of the shared rank badge: its name beside the icon instead of under it.
rank_icon = reach({
    "template": "UI/Items/Item_RankIcon",
    "name": "Item_RankIcon",
    "rect": at(TOP_LEFT, [0.5, 0.5], [60, -56], [80, 92]),
    "overrides": {
        "Text_Name": {"rect": at([1, 1], [0, 1], [10, -4], [230, 30]),
                      "components": {"Text": {"alignment": "MiddleLeft", "fontSize": 22}}},
    },
})

name_field = reach(node("InputField", at(TOP_LEFT, [0, 1], [106, -14], [230, 34]),
                  [sliced("Field", "#ffffff", True),
                   {"type": "InputField", "textComponent": "PlayerInfo/InputField/Text",
                    "placeholder": "PlayerInfo/InputField/Placeholder", "characterLimit": 16}], [
    label("Placeholder", inset(10, 0, 10, 0), "", 17, "#a0a8b8", "MiddleLeft", False),
    label("Text", inset(10, 0, 10, 0), "", 18, "#2b3a67", "MiddleLeft"),
], active=False))

player_info = reach(group("PlayerInfo", [
    node("Panel", at(TOP_LEFT, [0, 1], [12, -10], [340, 96]), [sliced("Panel", NAVY_GLASS)]),
    rank_icon,
    node("Cup", at(TOP_LEFT, [0, 1], [106, -56], [200, 38]), None, [
        node("Icon", at([0, 0.5], [0, 0.5], [0, 0], [38, 38]), [image("icon_cup", preserveAspect=True)]),
        reach(label("Text_Number", inset(46, 0, 0, 0), "0", 26, GOLD, "MiddleLeft")),
    ]),
    name_field,
]))

LEFT_TOPS = [160, 262, 364, 466]
buttons = reach(group("Buttons", [
    tile("Button_Shop", TOP_LEFT, [0, 1], [12, -LEFT_TOPS[0]], "#e8443c", "icon_shop"),
    tile("Button_Team", TOP_LEFT, [0, 1], [12, -LEFT_TOPS[1]], "#20b2aa", "icon_team"),
    tile("Button_Mission", TOP_LEFT, [0, 1], [12, -LEFT_TOPS[2]], BLUE, "icon_mission"),
    tile("Button_SignReward", TOP_LEFT, [0, 1], [12, -LEFT_TOPS[3]], PURPLE, "icon_sign"),
]))

# The row of six chests on its shelf, centred in the gap between the left column (its tiles end at x 116) and
# Race (from 1136 - 206), so that on the reference width it is as far from one as from the other.
CHEST_STEP, CHEST_Y, SHELF_PAD = 128, 12, 6
SHELF_W = 5 * CHEST_STEP + CHEST_SIZE[0] + 2 * SHELF_PAD
SHELF_X = round((116 + REFERENCE_WIDTH - 206) / 2 - REFERENCE_WIDTH / 2 - SHELF_W / 2)  # from the middle
CHEST_X0 = SHELF_X + SHELF_PAD


def chest_root(name, i):
    return node(name, at(BOTTOM, [0, 0], [CHEST_X0 + i * CHEST_STEP, CHEST_Y], CHEST_SIZE))


item_chests = reach(group("ItemChests", [
    node("Shelf", at(BOTTOM, [0, 0], [SHELF_X, CHEST_Y - SHELF_PAD], [SHELF_W, CHEST_SIZE[1] + 2 * SHELF_PAD]),
         [sliced("Panel", NAVY_GLASS)]),
    reach(chest_root("FreeChestRoot", 0)),
] + reach_each("ItemChests_GeneralSlots", [chest_root(str(i), i + 1) for i in range(4)]) + [
    reach(chest_root("DailyChestRoot", 5)),
]))

lock = reach(node("Button_Lock", at(TOP_RIGHT, [1, 1], [-12, -160], [104, 92]),
                  [sliced("Button", "#5d6678", True), {"type": "Button"}], [
    reach(node("Image", centred([0, 0], [54, 54]), [image("icon_lock", "#dfe4ee", preserveAspect=True)])),
]))

play = reach(node("Button_Play", at(BOTTOM_RIGHT, [1, 0], [-12, 12], [194, 112]),
                  [sliced("Button", "#ff8a2a", True), {"type": "Button"}], [
    node("Shine", rect([0, 1], [1, 1], [0.5, 1], [0, -6], [-24, 30]), [sliced("Button", "#ffffff2e")]),
    node("Icon", at([0, 0.5], [0, 0.5], [22, 2], [56, 56]), [image("icon_play")]),
    reach(label("Text", inset(80, 0, 12, 0), "", 34, "#ffffff", "MiddleLeft")),
]))

racing_count = screen(node("Item_Racing_Count", at(TOP_LEFT, [0, 1], [12, -112], [150, 38]),
                           [sliced("Panel", NAVY_GLASS)], [
    node("Icon", at([0, 0.5], [0, 0.5], [10, 0], [28, 28]), [image("mission_race", preserveAspect=True)]),
    reach(label("Text_Info", inset(44, 0, 10, 0), "1/3", 20, "#ffffff", "MiddleLeft")),
]), "ItemBase")

# The settings, under the currencies.
settings = reach(node("Button_Settings", at(TOP_RIGHT, [1, 1], [-12, -74], [64, 64]),
                      [sliced("Button", "#2b3a67", True), {"type": "Button"}], [
    node("Icon", centred([0, 0], [42, 42]), [image("icon_settings", preserveAspect=True)]),
]))

functions = reach(group("Functions", [
    racing_count,
    lock,
    settings,
    tile("Button_Rank", TOP_RIGHT, [1, 1], [-12, -262], "#f5b82e", "icon_rank"),
    tile("Button_Garage", TOP_RIGHT, [1, 1], [-12, -364], GREEN, "icon_garage"),
    play,
]))

# Behind every button: a drag anywhere else turns the showroom car.
drag_area = node("Drag_Area", FULL, [image("White", "#ffffff00", True), {"type": "ModelDragController"}])

panel = node("Panel_Main", FULL, None, [drag_area, player_info, buttons, item_chests, functions])
write_ui("Panels/Panel_Main.json", panel)
