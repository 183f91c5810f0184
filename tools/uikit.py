"""Building blocks of the interface templates: nodes with rect transforms, images from the common atlas, texts,
buttons. Every page generator (make_hud.py, make_menus.py, ...) writes its layout with these, on the 1136 x 640
reference canvas."""

import json
import os

from assetfiles import ASSETS

A = "UI/Atlas/Common.atlas#"
FONT = "DejaVu Sans"

# The interface palette every page shares.
INK = "#2b3a67"       # dark text on light cards, rims
GREEN = "#45b864"     # go / confirm
BLUE = "#3d8bff"
YELLOW = "#ffcf3a"    # gold accents, counters
ORANGE = "#ff8a2a"
PURPLE = "#a46bff"


def node(name, rect, components=None, children=None, active=True):
    n = {"name": name, "layer": "UI"}
    if not active:
        n["active"] = False
    n["rect"] = rect
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def rect(amin, amax, pivot, pos, size):
    return {"anchorMin": amin, "anchorMax": amax, "pivot": pivot, "anchoredPosition": pos, "sizeDelta": size}


def at(anchor, pivot, pos, size):
    """A rectangle of fixed size placed at one anchor point."""
    return rect(anchor, anchor, pivot, pos, size)


def centred(pos, size):
    return at([0.5, 0.5], [0.5, 0.5], pos, size)


FULL = rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])


def inset(left, bottom, right, top):
    """Stretched over the parent with margins."""
    return rect([0, 0], [1, 1], [0.5, 0.5], [(left - right) / 2, (bottom - top) / 2], [-(left + right), -(bottom + top)])


def image(sprite, color="#ffffff", raycast=False, **kw):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = A + sprite
    c.update(kw)
    return c


def text(value, size, color="#ffffff", align="MiddleCenter", bold=True, **kw):
    c = {"type": "Text", "text": value, "font": FONT, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    c.update(kw)
    return c


def button(name, rect_, color, children=None, sprite="Button", active=True, extra=None):
    """A sliced button face that takes clicks."""
    comps = [image(sprite, color, True, imageType="Sliced"), {"type": "Button"}]
    if extra:
        comps += extra
    return node(name, rect_, comps, children, active)


def label(name, rect_, value, size, color="#ffffff", align="MiddleCenter", bold=True, active=True, **kw):
    return node(name, rect_, [text(value, size, color, align, bold, **kw)], active=active)


def write_ui(rel, data):
    """Writes a template under assets/UI/ (4-space JSON, as the interface templates are kept)."""
    path = os.path.join(ASSETS, "UI", rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=4)
        f.write("\n")
