"""Building blocks of the interface templates: nodes with rect transforms, images from the common atlas, texts,
buttons. Every page generator (make_hud.py, make_menus.py, ...) writes its layout with these, on the 1136 x 640
reference canvas.

It also keeps the table of the objects the screens look up by path (see reach() below).

Run on its own (python3 tools/uikit.py) it rewrites frontend/core/UIPaths.h from the table."""

import json
import os
import re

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
    """Writes a template under assets/UI/ (4-space JSON, as the interface templates are kept) and records the paths
    of the objects marked with reach(), reach_each() and screen() in the screens' path table."""
    template = "UI/" + os.path.splitext(rel)[0]
    screens = _collect(template, data)
    path = os.path.join(ASSETS, "UI", rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=4)
        f.write("\n")
    _record(template, screens)


# ---- the objects the screens look up ---------------------------------------------------------------------------
# A screen finds the objects of its template by path ("Control/Button_Boost"). The generators mark those objects
# where they build them; write_ui records each one's path, relative to the screen's root, in the table
# UI/Screens.paths.json and rewrites frontend/core/UIPaths.h from it. The code names the object
# ui::<Screen>::<Path_With_Underscores>, so an object the generators rename or drop no longer compiles, and
# `cargame --check-assets` checks every path of the table against its template, so a hand edit that breaks one is
# reported. A template's root is the screen named after the file.

TABLE = "UI/Screens.paths.json"
HEADER = os.path.join(os.path.dirname(ASSETS), "frontend", "core", "UIPaths.h")
_MARKS = "(paths)"  # never written: write_ui takes it off every node
_IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*$")


def _marks(n):
    return n.setdefault(_MARKS, {})


def reach(n, screen=None):
    """Marks an object the code looks up: its path is recorded from the innermost screen around it, or from the
    enclosing screen called `screen`. Returns the node."""
    _marks(n)["reach"] = screen
    return n


def reach_each(name, nodes, screen=None):
    """Marks objects the code looks up by index: they are the array `name` of the screen around them, in this
    order. Returns the nodes."""
    for i, n in enumerate(nodes):
        _marks(n)["element"] = (name, i, screen)
    return nodes


def screen(n, name):
    """Marks the root of the objects that the code `name` (a screen, or a widget class shared by several
    templates) looks up: the paths reached below it are relative to it. The root itself is reached from the screen
    around it. Several names may share one root. Returns the node."""
    _marks(n).setdefault("screens", []).append(name)
    return n


def _collect(template, root):
    """Takes the marks off the tree and returns its screens: [{"screen", "at", "paths", "arrays"}], in tree order."""
    found = {}

    def entry(scope, name):
        key = (name, scope[0])
        if key not in found:
            found[key] = {"screen": name, "at": scope[0], "paths": {}, "arrays": {}}
        return found[key]

    def scope_of(scopes, name, where):
        for scope in reversed(scopes):
            if name is None or name in scope[1]:
                return scope, name or scope[1][0]
        raise ValueError("%s: %s: no screen %s around it" % (template, where, name))

    def relative(scope, path):
        return path[len(scope[0]) + 1:] if scope[0] else path

    def add_path(scopes, name, path):
        scope, name = scope_of(scopes, name, path)
        rel = relative(scope, path)
        ident = rel.replace("/", "_").replace(" ", "_")
        paths = entry(scope, name)["paths"]
        if not _IDENTIFIER.match(ident) or paths.get(ident, rel) != rel:
            raise ValueError("%s: %s: cannot be named %s in %s" % (template, path, ident, name))
        paths[ident] = rel

    def walk(n, path, scopes):
        marks = n.pop(_MARKS, {})
        if marks and "name" not in n:
            raise ValueError("%s: a marked object under '%s' has no name" % (template, path))
        own = marks.get("screens", [])
        if not scopes:
            own = [template.rsplit("/", 1)[1]] + own
        elif (own and "element" not in marks) or "reach" in marks:
            # A screen's root is reached from the screen around it, unless it is already one of an array there.
            add_path(scopes, marks.get("reach"), path)
        if "element" in marks:
            array, index, name = marks["element"]
            if not _IDENTIFIER.match(array):
                raise ValueError("%s: %s: the array cannot be named %s" % (template, path, array))
            scope, name = scope_of(scopes, name, path)
            entry(scope, name)["arrays"].setdefault(array, {})[index] = relative(scope, path)
        if own:
            scopes = scopes + [(path, own)]
            for name in own:
                entry(scopes[-1], name)
        for child in n.get("children", []):
            walk(child, path + "/" + child["name"] if path else child["name"], scopes)

    walk(root, "", [])
    screens = []
    for e in found.values():
        e["arrays"] = {name: [items[i] for i in range(len(items))] for name, items in e["arrays"].items()}
        if e["paths"] or e["arrays"]:
            screens.append(e)
    return screens


def _record(template, screens):
    """Replaces the template's part of the table and rewrites the header from the whole table."""
    path = os.path.join(ASSETS, TABLE)
    table = {"templates": {}}
    if os.path.exists(path):
        with open(path) as f:
            table = json.load(f)
    if screens:
        table["templates"][template] = screens
    else:
        table["templates"].pop(template, None)
    table["templates"] = dict(sorted(table["templates"].items()))
    table["generated"] = "by tools/uikit.py from the interface generators' marks; do not edit"
    with open(path, "w") as f:
        json.dump(dict(sorted(table.items())), f, indent=4)
        f.write("\n")
    write_header(table)


def write_header(table):
    """Writes frontend/core/UIPaths.h: one namespace per screen, one constant per path, one array per indexed set."""
    merged = {}  # screen -> (names -> value, template -> where in it the screen is rooted)
    for template, screens in table["templates"].items():
        for e in screens:
            names, places = merged.setdefault(e["screen"], ({}, {}))
            places.setdefault(template, []).append(e["at"])
            for key, value in list(e["paths"].items()) + list(e["arrays"].items()):
                if names.get(key, value) != value:
                    raise ValueError("%s: ui::%s::%s differs between templates" % (template, e["screen"], key))
                names[key] = value
    out = _comment("Generated by tools/uikit.py from assets/%s; do not edit: change the interface generators in "
                   "tools/ and run them. The objects the screens look up in the interface templates, by path from "
                   "each screen's root; cargame --check-assets checks every one against its template." % TABLE)
    out += [
        "#pragma once",
        "",
        "#include <array>",
        "#include <string_view>",
        "",
        "namespace cargame::ui {",
        "",
        "// One element a line, so that a change to the content shows as a change to its lines.",
        "// clang-format off",
    ]
    for name in sorted(merged):
        names, places = merged[name]
        out.append("")
        where = [t + (" at " + ", ".join(ats) if any(ats) else "") for t, ats in places.items()]
        out += _comment("In " + "; ".join(where) + ".")
        out.append("namespace %s {" % name)
        for key, value in names.items():
            if isinstance(value, list):
                out.append("inline constexpr std::array<std::string_view, %d> %s = {" % (len(value), key))
                out += ['    "%s",' % v for v in value]
                out.append("};")
            else:
                line = 'inline constexpr std::string_view %s = "%s";' % (key, value)
                if len(line) > 120:
                    line = 'inline constexpr std::string_view %s =\n    "%s";' % (key, value)
                out.append(line)
        out.append("}  // namespace %s" % name)
    out += ["", "// clang-format on", "}  // namespace cargame::ui", ""]
    with open(HEADER, "w") as f:
        f.write("\n".join(out))


def _comment(text):
    lines, line = [], "//"
    for word in text.split(" "):
        if len(line) + 1 + len(word) > 120:
            lines.append(line)
            line = "//"
        line += " " + word
    return lines + [line]


if __name__ == "__main__":
    with open(os.path.join(ASSETS, TABLE)) as f:
        write_header(json.load(f))
