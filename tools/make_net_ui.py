#!/usr/bin/env python3
"""Writes the online module's overlays, on the 1136 x 640 reference canvas, under assets/UI/NetEngine/:
Obj_Loading.json (the busy indicator while a server call is under way: a small card at the top right with a
turning disc, so the player can go on playing under it), Obj_Warning.json (the holder of the warning banners) and
Panel_Pop_Warning.json (one banner: a dark strip with the server's text, whose width the code fits to the text).

Each overlay has a canvas of its own above every screen; none of them takes clicks.

Run from the repository root: python3 tools/make_net_ui.py
"""

from uikit import BLUE, FULL, INK, YELLOW, at, centred, image, node, rect, text, write_ui

NIGHT = "#0a0f1e"


def overlay(name, order, children, active=True):
    return node(name, FULL, [{"type": "Canvas", "overrideSorting": True, "sortingOrder": order}], children,
                active=active)


def loading():
    card = node("Panel_Pop_Loading", at([1, 1], [1, 1], [-20, -92], [330, 46]),
                [image("Panel", NIGHT + "d9", imageType="Sliced")], [
        node("Spinner", at([0, 0.5], [0.5, 0.5], [26, 0], [26, 26]), [image("SoftDisc", BLUE)], [
            node("Dot", at([0.5, 1], [0.5, 0.5], [0, -3], [9, 9]), [image("SoftDisc", YELLOW)]),
        ]),
        node("label", rect([0, 0], [1, 1], [0.5, 0.5], [22, 0], [-64, 0]),
             [text("", 17, "#ffffff", "MiddleLeft", bold=False)]),
    ], active=False)
    page = node("panel_loading", FULL, [image("White", NIGHT)], active=False)
    return overlay("Obj_Loading", 40, [page, card])


def warning_holder():
    return overlay("Obj_Warning", 41, [node("Banners", at([0.5, 1], [0.5, 1], [0, -150], [1000, 0]))])


def banner():
    return {"name": "Panel_Pop_Warning", "layer": "UI", "rect": at([0.5, 1], [0.5, 1], [0, 0], [400, 56]),
            "components": [{"type": "CanvasGroup", "alpha": 0, "interactable": False, "blocksRaycasts": False},
                           {"type": "Panel_Pop_Warning"}],
            "children": [
                node("img_warningBg", centred([0, 0], [400, 56]), [image("Panel", NIGHT + "e6", imageType="Sliced")], [
                    node("Edge", rect([0, 0], [0, 1], [0, 0.5], [0, 0], [8, -12]), [image("White", YELLOW)]),
                ]),
                node("text_warning", centred([0, 0], [1000, 56]), [text("", 22, "#ffffff")]),
            ]}


write_ui("NetEngine/Obj_Loading.json", loading())
write_ui("NetEngine/Obj_Warning.json", warning_holder())
write_ui("NetEngine/Panel_Pop_Warning.json", banner())
