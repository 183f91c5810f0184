#!/usr/bin/env python3
"""Writes the race HUD page assets/UI/Panels/Panel_Game.json: progress bars, Back, speed, the nitro gauges, the
lane/trick and boost buttons, the place, the start countdown, call-outs, the marker over the player's car and the
first-race guide, laid out on the 1136 x 640 reference canvas.

Run from the repository root: python3 tools/make_hud.py
"""

from uikit import FULL, at, centred, image, node, reach, reach_each, rect, text, write_ui

def fill_bar(name, pos, size, color):
    return node(name, at([0, 1], [0, 1], pos, size),
                [image("White", color, imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0)])

def bar_back(name, pos, size, color="#ffffff33"):
    return node(name, at([0, 1], [0, 1], pos, size), [image("White", color)])

# ---- progress of the race: one bar per start point (player ids 0..3) and the player's own
CAR_ROWS = ["#e8443c", "#3d8bff", "#45b864", "#a46bff"]
progress_children = []
for i, colour in enumerate(CAR_ROWS):
    progress_children.append(bar_back("Track%d" % i, [52, -12 - i * 11], [470, 6]))
# Slider n shows the car of player id n.
progress_children += reach_each("PlayersProgress_Sliders", [
    fill_bar("Slider%d" % i, [52, -12 - i * 11], [470, 6], colour) for i, colour in enumerate(CAR_ROWS)])
progress_children += [
    bar_back("Track_LocalPlayer", [52, -60], [470, 12], "#ffffff40"),
    reach(fill_bar("Slider_LocalPlayer", [52, -60], [470, 12], "#ffcf3a")),
    node("Start", at([0, 1], [0, 1], [10, -10], [34, 34]), [image("car_01", preserveAspect=True)]),
    node("Finish", at([1, 1], [1, 1], [-8, -16], [40, 52]), [image("mission_race", preserveAspect=True)]),
]
players_progress = reach(node("PlayersProgress", at([0.5, 1], [0.5, 1], [0, -16], [580, 82]),
                        [image("Panel", "#0a0f1eb3", imageType="Sliced")], progress_children))

# ---- back button
back = node("Buttons", FULL, None, [
    reach(node("Button_Back", at([0, 1], [0, 1], [20, -20], [156, 58]),
               [image("Button", "#2b3a67e6", True, imageType="Sliced"), {"type": "Button"}], [
        node("Icon", at([0, 0.5], [0, 0.5], [14, 2], [34, 34]), [image("hud_back")]),
        reach(node("Text", rect([0, 0], [1, 1], [0.5, 0.5], [22, 2], [-56, 0]), [text("Back", 24)])),
    ])),
    reach(node("Button_Pause", at([0, 1], [0, 1], [188, -20], [58, 58]),
               [image("Button", "#2b3a67e6", True, imageType="Sliced"), {"type": "Button"}], [
        node("Icon", at([0.5, 0.5], [0.5, 0.5], [0, 0], [34, 34]), [image("hud_pause")]),
    ])),
])

# ---- speed
speed = node("Speed", at([0.5, 0], [0.5, 0], [0, 22], [230, 86]),
             [image("Panel", "#0a0f1eb3", imageType="Sliced")], [
    node("Icon", at([0, 0.5], [0, 0.5], [16, 0], [52, 52]), [image("hud_speed", "#9be6ff")]),
    reach(node("Text", rect([0, 0], [1, 1], [0.5, 0.5], [30, 0], [-80, 0]), [text("0", 50)])),
])

# ---- the two big buttons
def face(name, sprite, label, color="#ffffff", label_color="#ffffff", active=True):
    return reach(node(name, at([0.5, 0.5], [0.5, 0.5], [0, 22], [118, 118]),
                      [image(sprite, color, preserveAspect=True)], [
        reach(node("Text", at([0.5, 0.5], [0.5, 0.5], [0, -84], [200, 34]), [text(label, 24, label_color)])),
    ], active))

control = node("Control", FULL, None, [
    reach(node("Button_AerialTrick", at([0, 0], [0, 0], [34, 28], [216, 216]),
               [image("hud_circle", "#3d8bffe6", True),
                {"type": "RepeatButton", "image": "Control/Button_AerialTrick", "interval": 0.1}], [
        face("ChangeLanes", "hud_lane", "Change lanes"),
        face("AeriaTrick", "hud_trick", "Air trick", active=False),
    ])),
    reach(node("Button_Boost", at([1, 0], [1, 0], [-34, 28], [216, 216]),
               [image("hud_circle", "#ff8a2ae6", True),
                {"type": "RepeatButton", "image": "Control/Button_Boost", "interval": 0.1}], [
        face("Boost", "hud_nitro", "Boost", active=False),
        face("NotBoost", "hud_nitro_off", "Boost", label_color="#d4d8de"),
    ])),
    reach(node("Hand", at([1, 0], [0.5, 0.5], [-236, 230], [88, 88]), [image("hud_hand")], active=False)),
])

# ---- boost gauge above the boost button: one slider per boost level
def gauge(name, colour, active):
    return reach(node(name, at([0, 0], [0, 0], [0, 0], [216, 22]), None, reach_each("Sliders_%s_Levels" % name, [
        node(str(i), at([0, 0], [0, 0], [i * 74, 0], [68, 22]),
             [image("White", colour, imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0)])
        for i in range(3)]), active))

sliders = node("Sliders", at([1, 0], [1, 0], [-34, 256], [216, 56]), None, [
    reach(node("Text", at([0, 1], [0, 1], [0, 0], [216, 28]), [text("Nitro", 22, "#ffffff", "MiddleLeft")])),
    node("Back", at([0, 0], [0, 0], [0, 0], [216, 22]), None,
         [node(str(i), at([0, 0], [0, 0], [i * 74, 0], [68, 22]), [image("White", "#0a0f1ea6")]) for i in range(3)]),
    gauge("Blue", "#3dc8ff", True),
    gauge("Orange", "#ff8a2a", False),
])

# ---- first-race control guide
def tip(name, anchor, pivot, pos, icon, value):
    return node(name, at(anchor, pivot, pos, [400, 116]), [image("Panel", "#ffffff", imageType="Sliced")], [
        node("Icon", at([0, 0.5], [0, 0.5], [14, 0], [84, 84]), [image(icon, preserveAspect=True)]),
        reach(node("Text", rect([0, 0], [1, 1], [0.5, 0.5], [50, 0], [-124, -16]),
                   [text(value, 22, "#2b3a67", "MiddleLeft")])),
    ])

guide = reach(node("Guide", FULL, None, [
    node("Mask", FULL, [image("White", "#0a0f1e99", True)]),
    tip("ChangeLanes", [0, 0], [0, 0], [34, 262], "guide_change_lane", "Swipe to change lanes"),
    tip("Boost", [0.5, 1], [0.5, 1], [0, -120], "icon_power", "Hit the boost pads to speed up"),
    tip("NO2", [1, 0], [1, 0], [-34, 262], "guide_boost", "Tap nitro for a burst of speed"),
    reach(node("Button_Any", FULL, [image("White", "#ffffff00", True), {"type": "Button"}], [
        node("Check", at([0.5, 0], [0.5, 0], [0, 130], [150, 64]), [image("Button", "#45b864", imageType="Sliced")], [
            node("Icon", at([0.5, 0.5], [0.5, 0.5], [0, 2], [42, 42]), [image("IconCheck")]),
        ]),
    ])),
], active=False))

# ---- the race at a glance: the place, the start countdown, call-outs, and the marker over the player's car
def shadowed(name, rect_, value, size, color, shadow="#0a0f1ecc", offset=4, active=True):
    """A big label over a dark copy of itself, legible over sky and road alike."""
    return reach(node(name, rect_, None, [
        reach(node("Shadow", rect([0, 0], [1, 1], [0.5, 0.5], [offset, -offset], [0, 0]), [text(value, size, shadow)])),
        reach(node("Text", FULL, [text(value, size, color)])),
    ], active))

place = reach(node("Place", at([1, 1], [1, 1], [-20, -16], [236, 82]),
                   [image("Panel", "#0a0f1eb3", imageType="Sliced")], [
    node("Icon", at([0, 0.5], [0, 0.5], [12, 0], [40, 40]), [image("icon_cup", preserveAspect=True)]),
    reach(node("Text", rect([0, 0], [1, 1], [0.5, 0.5], [26, 0], [-64, 0]), [text("1st / 4", 36, "#ffcf3a")])),
]))
countdown = shadowed("Countdown", centred([0, 120], [520, 200]), "3", 150, "#ffcf3a", offset=6, active=False)
callout = shadowed("Callout", centred([0, 168], [760, 80]), "", 46, "#ffffff", active=False)
# Placed over the player's car each frame by the HUD, in screen pixels.
marker = reach(node("Marker", at([0, 0], [0.5, 0], [0, 0], [120, 78]), None, [
    node("Pill", at([0.5, 1], [0.5, 1], [0, 0], [104, 42]), [image("Button", "#ffcf3a", imageType="Sliced")], [
        reach(node("Text", FULL, [text("YOU", 24, "#2b3a67")])),
    ]),
    node("Arrow", at([0.5, 0], [0.5, 0], [0, 0], [60, 40]), [text("\u25bc", 30, "#ffcf3a")]),
], active=False))

panel = node("Panel_Game", FULL, None, [players_progress, back, speed, sliders, control, guide])
# The race at a glance lies under the first-race guide, whose mask dims the whole race.
under_guide = panel["children"].index(guide)
panel["children"][under_guide:under_guide] = [place, countdown, callout, marker]
del panel["layer"]
panel = {"name": "Panel_Game", "layer": "UI", "rect": FULL, "children": panel["children"]}
write_ui("Panels/Panel_Game.json", panel)
