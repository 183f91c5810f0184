"""The frame that the rank and the mission panels share: a dimmed backdrop, a back button with the page's caption
at the top left (the currencies bar stays on the right), two tabs in a column on the left and a white card with
the chosen tab's title and its scrolling list. The screens' code (frontend/core/TabbedPages) reaches the same
objects in both.

    Info/Top/Button_Back, Info/Top/Text_Title
    Info/Toggles/Toggle_0|1 (a Toggle whose graphic "On" carries the lit face "Lit"), each with its badge
    Info/Image_BG (the card), Info/Titles/0|1
    Info/Items/Scroll_View/Viewport/0|1 (one list per tab) and Info/Items/Scroll_View/Scrollbar
"""

from uikit import FULL, at, image, inset, label, node, reach_each, rect, screen
from uikit import reach as reach_in

CARD = "#16214a"
ROW = "#22305e"
ROW_ALT = "#1c2854"
MUTED = "#a9b8d8"
CARD_LEFT, CARD_TOP, MARGIN = 204, 84, 12
HEADER = 64
TOP_LEFT = [0, 1]
# The code of the frame (TabbedPages) reaches its objects alike in both panels.
FRAME = "TabbedPages"


def reach(n):
    return reach_in(n, FRAME)


def sliced(sprite, color, raycast=False):
    return image(sprite, color, raycast, imageType="Sliced")


def remind():
    """The red count badge in a tab's corner."""
    return reach(screen(node("Item_Remind", at([1, 1], [0.5, 0.5], [-10, -8], [32, 32]), [image("badge_remind")], [
        reach_in(label("Text_Info", FULL, "1", 17)),
    ], active=False), "ItemBase"))


def back_button():
    """The way back to the main menu; named so that Esc presses it."""
    return reach(node("Button_Back", at(TOP_LEFT, [0, 1], [MARGIN, -MARGIN], [150, 58]),
                      [sliced("Button", "#5d6b94", True), {"type": "Button"}], [
        node("Icon", at([0, 0.5], [0, 0.5], [12, 1], [34, 34]), [image("hud_back")]),
        reach(label("Text", inset(50, 2, 10, 0), "", 22, align="MiddleLeft")),
    ]))


def tab(panel, index, icon, colour):
    """A tab: a dim face with its caption; the Toggle's graphic "On" lights it, and its first child "Lit" carries
    the lit caption (the code switches it with the page)."""
    path = "Info/Toggles/Toggle_%d" % index
    caption = lambda: [
        node("Icon", at([0, 0.5], [0, 0.5], [14, 0], [44, 44]), [image(icon, preserveAspect=True)]),
        reach(label("Text", inset(64, 0, 8, 0), "", 21, align="MiddleLeft", resizeTextForBestFit=True,
                    resizeTextMinSize=14, resizeTextMaxSize=21)),
    ]
    return reach(node("Toggle_%d" % index, at(TOP_LEFT, [0, 1], [MARGIN, -(CARD_TOP + index * 92)], [180, 80]),
                      [sliced("Button", "#2a3766", True),
                       {"type": "Toggle", "graphic": path + "/On", "group": "Info/Toggles", "isOn": index == 0}], [
        node("Dim", FULL, [{"type": "CanvasGroup", "alpha": 0.62}], caption()),
        reach(node("On", FULL, [sliced("Button", colour)], [
            reach(node("Lit", FULL, None, caption(), active=index == 0)),
        ])),
        remind(),
    ]))


def tabbed_page(panel, tabs, header=None, list_extra=None):
    """The panel's tree; `tabs` is [(icon, colour), (icon, colour)], `header` more objects over the card's header,
    `list_extra` more objects over the list's area (a notice shown instead of a list)."""
    toggles = reach(node("Toggles", FULL, [{"type": "ToggleGroup"}],
                         [tab(panel, i, icon, colour) for i, (icon, colour) in enumerate(tabs)]))
    card = reach(node("Image_BG", inset(CARD_LEFT, MARGIN, MARGIN, CARD_TOP), [sliced("Panel", CARD)], [
        node("Header", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, HEADER]), [sliced("Panel", "#24346b")]),
    ]))
    titles = reach(node("Titles", inset(CARD_LEFT + 24, MARGIN, MARGIN + 24, CARD_TOP), None, reach_each(
        "Titles", [label(str(i), rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, HEADER]), "", 28,
                              align="MiddleLeft") for i in range(2)], FRAME)))
    page = lambda i: reach(node(str(i), rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 0]), [
        {"type": "VerticalLayoutGroup", "spacing": 8, "padding": {"left": 0, "right": 0, "top": 2, "bottom": 10},
         "childControlWidth": True, "childControlHeight": False, "childForceExpandWidth": True,
         "childForceExpandHeight": False},
        {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"},
    ]))
    scroll_bar = reach(node("Scrollbar", rect([1, 0], [1, 1], [1, 0.5], [0, 0], [10, -8]),
                            [sliced("Button", "#0e1738", True),
                             {"type": "Scrollbar", "direction": "BottomToTop",
                              "handleRect": "Info/Items/Scroll_View/Scrollbar/Handle"}], [
        node("Handle", FULL, [sliced("Button", "#5d6f9e")]),
    ]))
    view = reach(node("Scroll_View", FULL, [
        {"type": "ScrollRect", "content": "Info/Items/Scroll_View/Viewport/0",
         "viewport": "Info/Items/Scroll_View/Viewport", "horizontal": False, "vertical": True,
         "movementType": "Elastic", "verticalScrollbar": "Info/Items/Scroll_View/Scrollbar"},
    ], [
        # The transparent face takes drags and the wheel between the rows too.
        reach(node("Viewport", inset(0, 0, 22, 0), [image("White", "#ffffff00", True), {"type": "RectMask2D"}],
                   [page(0), page(1)])),
        scroll_bar,
    ]))
    items = reach(node("Items", inset(CARD_LEFT + 16, MARGIN + 12, MARGIN + 12, CARD_TOP + HEADER + 10), None,
                       [view] + (list_extra or [])))
    top = reach(node("Top", rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, CARD_TOP]), None, [
        back_button(),
        reach(label("Text_Title", at(TOP_LEFT, [0, 1], [176, -MARGIN], [380, 58]), "", 32, align="MiddleLeft")),
    ]))
    info = reach(node("Info", FULL, None, [card, titles] + (header or []) + [items, toggles, top]))
    return screen(node(panel, FULL, None, [
        # Dims the showroom behind and keeps its drag area from taking the pointer.
        node("Mask", FULL, [image("White", "#0b1226e0", True)]),
        info,
    ]), FRAME)
