#!/usr/bin/env python3
"""Writes the pause, settings and question popups and the frame-rate counter, on the 1136 x 640 reference canvas:
assets/UI/Popups/Popup_Pause.json (over a frozen race: resume, settings, leave), Popup_Settings.json (volumes,
window, language, frame rate, keys, 3D resolution, quit), Popup_Confirm.json (a question with two answers, shared by every screen
that asks one) and assets/UI/Items/Item_Fps.json (the frame-rate counter in the lower left corner).

Every popup has its close button named "Button_Close" (on the question, the answer that keeps things as they are),
so the interface's keyboard navigation finds it for Esc.

Run from the repository root: python3 tools/make_settings_ui.py
"""

from uikit import BLUE, FULL, GREEN, INK, ORANGE, at, centred, image, label, node, reach, rect, text, write_ui

NIGHT = "#0a0f1e"
RED = "#e8543c"
IDLE = "#e3e8f4"
MUTED = "#6b7799"


def page(name, children):
    return {"name": name, "layer": "UI", "rect": FULL, "children": children}


def mask():
    """Dims what lies under a popup and keeps its clicks from reaching it."""
    return node("Mask", FULL, [image("White", NIGHT + "b3", True)])


def card(size, ribbon, children):
    return reach(node("Info", centred([0, 0], size), [image("Panel", "#ffffff", imageType="Sliced")], [
        node("Ribbon", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 10]), [image("White", ribbon)]),
    ] + children))


def title(value, y=-30):
    return reach(node("Text_Title", rect([0, 1], [1, 1], [0.5, 1], [0, y], [-120, 50]), [text(value, 34, INK)]))


def close_button():
    """The round X in the card's top right corner."""
    return reach(node("Button_Close", at([1, 1], [0.5, 0.5], [-14, -14], [52, 52]),
                      [image("hud_circle", INK, True), {"type": "Button"}], [
        node("Icon", centred([0, 0], [26, 26]), [image("icon_close")]),
    ]))


def wide_button(name, rect_, color, caption, icon=None, text_size=28):
    """A sliced button with its caption (and an icon on its left)."""
    children = []
    if icon:
        children.append(node("Icon", at([0, 0.5], [0, 0.5], [18, 0], [40, 40]), [image(icon, preserveAspect=True)]))
    left = 64 if icon else 10
    children.append(reach(node("Text", rect([0, 0], [1, 1], [0.5, 0.5], [(left - 10) / 2, 0], [-(left + 10), 0]),
                               [text(caption, text_size, resizeTextForBestFit=True, resizeTextMinSize=14,
                                     resizeTextMaxSize=text_size)])))
    return reach(node(name, rect_, [image("Button", color, True, imageType="Sliced"), {"type": "Button"}], children))


# ---- pause: over the frozen race --------------------------------------------------------------------------------

def pause():
    buttons = node("Buttons", FULL, None, [
        wide_button("Button_Resume", centred([0, 58], [320, 66]), GREEN, "Resume", "icon_play"),
        wide_button("Button_Settings", centred([0, -20], [320, 66]), BLUE, "Settings", "icon_settings"),
        wide_button("Button_Leave", centred([0, -98], [320, 66]), RED, "Leave race", "hud_back"),
    ])
    return page("Popup_Pause", [mask(), card([460, 420], BLUE, [
        title("Paused"),
        close_button(),
        buttons,
        reach(node("Text_Hint", rect([0, 0], [1, 0], [0.5, 0], [0, 14], [-40, 30]),
                   [text("Esc or Start to resume", 18, MUTED, bold=False)])),
    ])])


# ---- the question: a title, a text and two answers --------------------------------------------------------------

def confirm():
    buttons = node("Buttons", FULL, None, [
        wide_button("Button_Close", at([0.5, 0], [0.5, 0], [-130, 28], [230, 64]), BLUE, "Stay"),
        wide_button("Button_Confirm", at([0.5, 0], [0.5, 0], [130, 28], [230, 64]), RED, "Leave"),
    ])
    return page("Popup_Confirm", [mask(), card([580, 320], ORANGE, [
        title("Leave the race?"),
        reach(node("Text_Info", centred([0, 20], [500, 96]),
                   [text("", 24, MUTED, bold=False, resizeTextForBestFit=True, resizeTextMinSize=14,
                         resizeTextMaxSize=24)])),
        buttons,
    ])])


# ---- settings ------------------------------------------------------------------------------------------------------

ROW_TOP = -92
ROW_STEP = 54
CONTROL_X = 330  # from the card's left edge


def row(name, index, caption, controls):
    """One setting: its caption on the left, its controls after CONTROL_X."""
    return reach(node(name, rect([0, 1], [1, 1], [0.5, 1], [0, ROW_TOP - index * ROW_STEP], [-60, 50]), None, [
        reach(node("Text_Label", at([0, 0.5], [0, 0.5], [0, 0], [CONTROL_X - 40, 46]),
                   [text(caption, 24, INK, "MiddleLeft", resizeTextForBestFit=True, resizeTextMinSize=14,
                         resizeTextMaxSize=24)])),
    ] + controls))


def step_button(name, x, caption):
    return reach(node(name, at([0, 0.5], [0, 0.5], [x, 0], [48, 48]), [image("hud_circle", BLUE, True),
                                                                        {"type": "Button"}], [
        label("Text", FULL, caption, 30),
    ]))


def volume(name, index, caption):
    x0 = CONTROL_X - 30
    return row(name, index, caption, [
        step_button("Button_Minus", x0, "\u2212"),
        node("Track", at([0, 0.5], [0, 0.5], [x0 + 60, 0], [250, 22]), [image("Button", IDLE, imageType="Sliced")]),
        reach(node("Bar", at([0, 0.5], [0, 0.5], [x0 + 64, 0], [242, 14]),
                   [image("White", BLUE, imageType="Filled", fillMethod="Horizontal", fillOrigin=0, fillAmount=0.5)])),
        step_button("Button_Plus", x0 + 322, "+"),
        reach(node("Text_Value", at([0, 0.5], [0, 0.5], [x0 + 378, 0], [80, 46]),
                   [text("50%", 24, INK, "MiddleRight")])),
    ])


def choice(name, x, caption, width=200):
    """One of two answers of a row; the screen colours the chosen one."""
    return reach(node(name, at([0, 0.5], [0, 0.5], [x, 0], [width, 46]),
                      [image("Button", IDLE, True, imageType="Sliced"), {"type": "Button"}], [
        reach(node("Text", inset_text(), [text(caption, 22, INK, resizeTextForBestFit=True, resizeTextMinSize=12,
                                               resizeTextMaxSize=22)])),
    ]))


def inset_text():
    return rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-16, 0])


def pair(name, index, caption, first, second):
    x0 = CONTROL_X - 30
    return row(name, index, caption, [choice(first[0], x0, first[1]), choice(second[0], x0 + 220, second[1])])


def choices(name, index, caption, answers, width=90, gap=6):
    """A row of several answers side by side; the screen colours the chosen one. They sit close enough (the step
    from one to the next under the keys' reach to the row above, see FocusNavigator::FindNeighbour) that the
    arrows and the pad go along the row."""
    x0 = CONTROL_X - 30
    return row(name, index, caption, [choice(button, x0 + i * (width + gap), answer, width)
                                      for i, (button, answer) in enumerate(answers)])


def key_row(name, index, caption):
    x0 = CONTROL_X - 30
    return row(name, index, caption, [choice("Button_Key", x0, "Space", width=420)])


def settings():
    rows = node("Rows", FULL, None, [
        volume("Music", 0, "Music"),
        volume("Effects", 1, "Sound effects"),
        pair("Display", 2, "Display", ("Button_Windowed", "Window"), ("Button_Fullscreen", "Full screen")),
        pair("Language", 3, "Language", ("Button_English", "English"), ("Button_Chinese", "\u4e2d\u6587")),
        pair("Fps", 4, "Frame rate", ("Button_Off", "Off"), ("Button_On", "On")),
        key_row("KeySwitch", 5, "Lane / trick key"),
        key_row("KeyBoost", 6, "Boost key"),
        # The 3D scene's render scale (GameSettings::kRenderScaleKey): the game's choice, or a fixed one.
        choices("RenderScale", 7, "3D resolution", [("Button_Auto", "Auto"), ("Button_100", "100%"),
                                                    ("Button_75", "75%"), ("Button_50", "50%")]),
    ])
    bottom = node("Buttons", FULL, None, [
        wide_button("Button_ResetKeys", at([0, 0], [0, 0], [30, 26], [300, 60]), "#8a94ad", "Default keys",
                    text_size=24),
        wide_button("Button_Quit", at([1, 0], [1, 0], [-30, 26], [260, 60]), RED, "Quit game", text_size=24),
    ])
    return page("Popup_Settings", [mask(), card([840, 620], BLUE, [
        title("Settings"),
        close_button(),
        rows,
        bottom,
    ])])


# ---- frame rate --------------------------------------------------------------------------------------------------

def fps():
    shown = node("Label", FULL, [image("Button", NIGHT + "99", imageType="Sliced")], [
        node("Text", rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-12, 0]),
             [text("60 FPS", 16, "#c8f0a0", "MiddleLeft", resizeTextForBestFit=True, resizeTextMinSize=10,
                   resizeTextMaxSize=16)]),
    ], active=False)
    return node("Item_Fps", at([0, 0], [0, 0], [6, 4], [112, 26]),
                [{"type": "FpsCounter", "label": "Label", "text": "Label/Text"}], [shown])


write_ui("Popups/Popup_Pause.json", pause())
write_ui("Popups/Popup_Confirm.json", confirm())
write_ui("Popups/Popup_Settings.json", settings())
write_ui("Items/Item_Fps.json", fps())
