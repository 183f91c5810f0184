#!/usr/bin/env python3
"""Writes the chest-opening stage and the two chest popups.

  assets/ChestShow/ChestStage.json: the stage of the first scene (ChestShowManager, camera, light, pedestal,
      the reward card and the canvas of its icon and count), with one inactive model per chest kind
  assets/ChestShow/Chests/Chest_<KIND>.json: the chest models, one look per kind
  assets/Meshes/ChestShow/*.mesh.json, assets/Materials/ChestShow/*.json, assets/Animations/ChestShow/*.anim.json
  assets/UI/Popups/Popup_QuickOpenChest.json, assets/UI/Popups/Popup_ChestShow.json

The stage is on a layer of its own (STAGE_LAYER), far below the rest of the world: only its own camera sees it,
and that camera draws after the interface's root canvas (order 10), over the dimmed menu, and before the
card's canvas (order 11).

Run from the repository root: python3 tools/make_chest_show.py
"""

import math

from assetfiles import write
from uikit import FULL, at, button, centred, image, inset, label, node, reach, rect, write_ui

STAGE_LAYER = "ChestShow"  # layer 20 of the project settings
STAGE_MASK = [STAGE_LAYER]
STAGE_POSITION = [0, -2000, 0]   # beyond the far plane of every other camera
CARD_CANVAS_ORDER = 11           # the stage camera draws after the canvases below this order

MESHES = "Meshes/ChestShow/"
MATERIALS = "Materials/ChestShow/"
CLIPS = "Animations/ChestShow/"

# ---- the chest kinds that can be opened --------------------------------------------------------------------
# body: a colour, or a list of stripes from the bottom up; bands and corners; the lock plate; a gem on the lock
# (or None); the glow inside and the rays behind (a list: one colour per ray, repeated); the sparkles.
KINDS = {
    "FREE": dict(body="#a0683a", plank="#8a5530", band="#50555f", lock="#c9ccd4", gem=None,
                 glow="#ffc94d", rays=["#ffe7a0"], spark="#fff0b8"),
    "DAILY": dict(body="#e03a3a", plank="#c42e2e", band="#f4f4f4", lock="#ffd23f", gem=None,
                  glow="#ffcf4d", rays=["#ffd4a0", "#ffffff"], spark="#ffe9c0", checker=True),
    "SILVER": dict(body="#8d99ab", plank="#7d8899", band="#e2e7ef", lock="#f4f6fa", gem="#9fd4ff",
                   glow="#cfe4ff", rays=["#dfeaff"], spark="#eef4ff"),
    "GOLD": dict(body="#eab523", plank="#d69f19", band="#9c6a14", lock="#fff1a8", gem="#ff4f4f",
                 glow="#ffd84a", rays=["#ffe27a"], spark="#fff3b0"),
    "EPIC": dict(body="#7b3fd1", plank="#6a33b8", band="#f2c230", lock="#ffe27a", gem="#35e0ff",
                 glow="#d9a8ff", rays=["#c9a0ff", "#f0e0ff"], spark="#dcc4ff"),
    "LEGEND": dict(body="#ff7a1a", plank="#e86a10", band="#5a2a10", lock="#ffd23f", gem="#ff2a4a",
                   glow="#ffb347", rays=["#ffb060", "#ffe0a0"], spark="#ffd8a8"),
    "RAINBOW": dict(body=["#a855f7", "#3aa0ff", "#4cd964", "#ffe14f", "#ff9f1a", "#ff4d4d"], plank=None,
                    band="#ffffff", lock="#ffd23f", gem="#ffffff", glow="#ffffff",
                    rays=["#ff4d4d", "#ff9f1a", "#ffe14f", "#4cd964", "#3aa0ff", "#a855f7"], spark="#ffffff"),
}

# Chest proportions (metres): the model stands on y = 0 with its front toward the camera (-z).
W, D = 1.1, 0.72          # width, depth
HB = 0.5                  # base height
HL = 0.16                 # lid slab
DOME = 0.2                # height of the lid's rounded top above the slab


def r3(v):
    return [round(x, 4) for x in v]


def box(size, pos, color, rot=None):
    p = {"primitive": "Box", "size": r3(size), "position": r3(pos), "color": color}
    if rot:
        p["rotation"] = rot
    return p


def rbox(size, pos, color, radius=0.04):
    return {"primitive": "RoundedBox", "size": r3(size), "radius": radius, "segments": 2, "position": r3(pos),
            "color": color}


def cylinder(radius, height, pos, color, rot=None, scale=None, sides=24):
    p = {"primitive": "Cylinder", "radius": radius, "height": height, "sides": sides, "position": r3(pos),
         "color": color}
    if rot:
        p["rotation"] = rot
    if scale:
        p["scale"] = scale
    return p


def sphere(radius, pos, color):
    return {"primitive": "Sphere", "radius": radius, "rings": 8, "sectors": 12, "position": r3(pos), "color": color}


# ---- meshes ------------------------------------------------------------------------------------------------
def base_mesh(k):
    parts = []
    body = k["body"]
    if isinstance(body, list):
        h = HB / len(body)
        for i, c in enumerate(body):
            parts.append(box([W, h + 0.002, D], [0, h * (i + 0.5), 0], c))
    else:
        parts.append(rbox([W, HB, D], [0, HB / 2, 0], body, 0.03))
        # Planks: darker grooves across the front and the back.
        if k["plank"]:
            for y in (HB * 0.34, HB * 0.67):
                for z in (-D / 2 - 0.004, D / 2 + 0.004):
                    parts.append(box([W * 0.96, 0.018, 0.01], [0, y, z], k["plank"]))
    band = k["band"]
    # Bands round the base and corner posts.
    for x in (-W * 0.32, W * 0.32):
        parts.append(box([0.1, HB + 0.01, D + 0.03], [x, HB / 2, 0], band))
    for sx in (-1, 1):
        for sz in (-1, 1):
            parts.append(box([0.07, HB + 0.02, 0.07], [sx * (W / 2 - 0.02), HB / 2, sz * (D / 2 - 0.02)], band))
    parts.append(box([W + 0.03, 0.06, D + 0.03], [0, 0.03, 0], band))
    # Lock plate on the front, below the lid.
    parts.append(rbox([0.2, 0.22, 0.05], [0, HB - 0.1, -D / 2 - 0.02], k["lock"], 0.03))
    parts.append(box([0.05, 0.08, 0.02], [0, HB - 0.12, -D / 2 - 0.05], "#2a2a30"))
    # The inside, seen when the lid opens: dark walls and a glowing floor are separate meshes.
    parts.append(box([W - 0.12, 0.02, D - 0.12], [0, HB - 0.005, 0], "#3a2414"))
    return {"parts": parts}


def lid_mesh(k):
    # Built round the hinge at the back top edge of the base: the lid reaches toward -z.
    parts = []
    body = k["body"]
    top = body[-1] if isinstance(body, list) else body
    cz = -D / 2
    parts.append(rbox([W + 0.02, HL, D + 0.02], [0, HL / 2, cz], top, 0.03))
    if isinstance(body, list):
        # Rainbow: the dome in stripes front to back.
        n = len(body)
        for i, c in enumerate(body):
            parts.append(cylinder(D / 2 + 0.01, W / n + 0.002, [-W / 2 + W / n * (i + 0.5), HL, cz], c,
                                  rot=[0, 0, 90], scale=[DOME / (D / 2 + 0.01), 1, 1]))
    else:
        parts.append(cylinder(D / 2 + 0.01, W, [0, HL, cz], top, rot=[0, 0, 90], scale=[DOME / (D / 2 + 0.01), 1, 1]))
    band = k["band"]
    for x in (-W * 0.32, W * 0.32):
        parts.append(cylinder(D / 2 + 0.03, 0.1, [x, HL, cz], band, rot=[0, 0, 90],
                              scale=[(DOME + 0.02) / (D / 2 + 0.03), 1, 1]))
        parts.append(box([0.1, HL + 0.01, D + 0.05], [x, HL / 2, cz], band))
    parts.append(box([W + 0.05, 0.05, D + 0.05], [0, 0.025, cz], band))
    # The hasp hanging over the lock plate.
    parts.append(rbox([0.16, 0.14, 0.05], [0, 0.02, cz - D / 2 - 0.03], k["lock"], 0.025))
    if k["gem"]:
        parts.append(sphere(0.055, [0, 0.03, cz - D / 2 - 0.065], k["gem"]))
    if k.get("checker"):
        # A chequered strip along the front of the lid.
        n = 10
        for i in range(n):
            for row in range(2):
                c = "#1c1c20" if (i + row) % 2 == 0 else "#f4f4f4"
                parts.append(box([W * 0.6 / n, 0.05, 0.012],
                                 [-W * 0.3 + W * 0.6 / n * (i + 0.5), 0.07 + row * 0.05, cz - D / 2 - 0.012], c))
    return {"parts": parts}


def glow_mesh(k):
    return {"parts": [box([W - 0.14, 0.01, D - 0.14], [0, HB + 0.01, 0], k["glow"])]}


def beam_mesh(k):
    # A column of light rising out of the open chest; its material blends it over what is behind.
    return {"parts": [cylinder(0.42, 1.1, [0, HB + 0.55, 0], k["glow"], sides=24),
                      cylinder(0.26, 1.5, [0, HB + 0.75, 0], "#ffffff", sides=20)]}


def rays_mesh(k):
    parts = []
    n = 14
    for i in range(n):
        a = 360.0 / n * i
        rad = math.radians(a)
        length = 2.2 if i % 2 == 0 else 1.6
        c = k["rays"][i % len(k["rays"])]
        parts.append(box([0.22 if i % 2 == 0 else 0.14, length, 0.004],
                         [-math.sin(rad) * length / 2, math.cos(rad) * length / 2, 0], c, rot=[0, 0, round(a, 3)]))
    return {"parts": parts}


def pedestal_mesh():
    return {"parts": [
        cylinder(1.05, 0.16, [0, -0.08, 0], "#232b4d", sides=40),
        cylinder(1.1, 0.05, [0, -0.025, 0], "#5d6cf0", sides=40),
        cylinder(0.98, 0.02, [0, 0.001, 0], "#313c6e", sides=40),
    ]}


CARD_W, CARD_H, CARD_T = 0.6, 0.84, 0.04


def card_frame_mesh():
    return {"parts": [rbox([CARD_W, CARD_H, CARD_T], [0, 0, 0], "#ffffff", 0.05)]}


def card_face_mesh():
    return {"parts": [
        rbox([CARD_W - 0.08, CARD_H - 0.1, CARD_T + 0.01], [0, 0.0, 0], "#f4e7cc", 0.03),
        # A deeper band where the count sits.
        box([CARD_W - 0.1, 0.13, CARD_T + 0.014], [0, -CARD_H / 2 + 0.13, 0], "#e6d2a8"),
    ]}


# ---- materials ---------------------------------------------------------------------------------------------
def lit(gloss=0.35):
    return {"shader": "Lit", "color": "#ffffff", "floats": {"_Glossiness": gloss}}


def see_through(alpha):
    return {"shader": "UnlitTransparent", "color": [1, 1, 1, alpha]}


CARD_QUALITIES = [("GREEN", "#44c75e"), ("BLUE", "#3f8cff"), ("PURPLE", "#a45cf5")]


# ---- clips -------------------------------------------------------------------------------------------------
def curve(path, prop, keys, interpolation=None):
    c = {"path": path, "property": prop, "keys": keys}
    if interpolation:
        c["interpolation"] = interpolation
    return c


def ev(t, fn):
    return {"time": t, "function": fn, "param": ""}


def v3(s):
    return [s, s, s]


def falling(height, duration, steps=6):
    return [[round(duration * i / steps, 4), [0, round(height * (1 - (i / steps) ** 2), 4), 0]]
            for i in range(steps + 1)]


LID_OPEN = 108

CHEST_CLIPS = {
    "ChestHidden": {"length": 0.1, "curves": [
        curve("Pivot", "localScale", [[0, v3(0.001)]]),
        curve("Pivot/LidHinge", "localEulerAngles.x", [[0, 0]]),
        curve("Pivot/Glow", "active", [[0, False]]),
        curve("Pivot/Beam", "active", [[0, False]]),
    ]},
    # The chest drops onto the pedestal, squashes, settles and shakes before it opens.
    "ChestOpen": {"length": 1.45, "curves": [
        curve("Pivot", "localPosition", falling(3.0, 0.42) + [[0.8, [0, 0, 0]], [1.0, [0, 0.06, 0]],
                                                               [1.12, [0, 0, 0]]]),
        curve("Pivot", "localScale", [[0, v3(0.75)], [0.42, v3(1)], [0.5, [1.18, 0.8, 1.18]],
                                      [0.62, [0.94, 1.08, 0.94]], [0.74, v3(1)], [1.0, [0.97, 1.05, 0.97]],
                                      [1.12, [1.06, 0.93, 1.06]], [1.22, v3(1)]], "Smooth"),
        curve("Pivot", "localEulerAngles.z", [[0, 0], [1.2, 0], [1.26, 4], [1.32, -4], [1.38, 3], [1.45, 0]]),
        curve("Pivot/LidHinge", "localEulerAngles.x", [[0, 0], [1.26, 0], [1.3, 6], [1.36, 0], [1.4, 5],
                                                        [1.45, 0]]),
        curve("Pivot/Glow", "active", [[0, False]]),
        curve("Pivot/Beam", "active", [[0, False]]),
    ], "events": [ev(0, "OnActivateLight"), ev(0.42, "OnActivateShowEffect"), ev(0.5, "OnActivateStarEffect"),
                  ev(1.45, "OnShowFinished")]},
    # The lid flies open, light pours out and the first card leaves.
    "ChestOpenOnce": {"length": 0.8, "curves": [
        curve("Pivot", "localPosition", [[0, [0, 0, 0]]]),
        curve("Pivot", "localEulerAngles.z", [[0, 0]]),
        curve("Pivot/LidHinge", "localEulerAngles.x", [[0, 0], [0.08, -6], [0.22, LID_OPEN + 12],
                                                        [0.32, LID_OPEN - 8], [0.42, LID_OPEN]]),
        curve("Pivot", "localScale", [[0, v3(1)], [0.07, [1.1, 0.88, 1.1]], [0.2, [0.95, 1.07, 0.95]],
                                      [0.32, v3(1)]], "Smooth"),
        curve("Pivot/Glow", "active", [[0, False], [0.12, True]]),
        curve("Pivot/Beam", "active", [[0, False], [0.12, True]]),
        curve("Pivot/Beam", "localScale", [[0.12, [0.4, 0.05, 0.4]], [0.4, [1.1, 1, 1.1]], [0.8, v3(1)]], "Smooth"),
    ], "events": [ev(0.24, "OnActivateCard")]},
    # A further card: the open chest hops and flashes.
    "ChestDeal": {"length": 0.5, "curves": [
        curve("Pivot/LidHinge", "localEulerAngles.x", [[0, LID_OPEN], [0.08, LID_OPEN + 10], [0.2, LID_OPEN]]),
        curve("Pivot", "localScale", [[0, v3(1)], [0.06, [1.08, 0.9, 1.08]], [0.18, [0.97, 1.04, 0.97]],
                                      [0.3, v3(1)]], "Smooth"),
        curve("Pivot/Beam", "localScale", [[0, v3(1)], [0.1, [1.35, 1.1, 1.35]], [0.5, v3(1)]], "Smooth"),
        curve("Pivot/Glow", "active", [[0, True]]),
        curve("Pivot/Beam", "active", [[0, True]]),
    ], "events": [ev(0.1, "OnActivateCard")]},
    # The lid slams, the light goes and the chest shrinks away.
    "ChestClose": {"length": 0.9, "curves": [
        curve("Pivot/LidHinge", "localEulerAngles.x", [[0, LID_OPEN], [0.2, 0]]),
        curve("Pivot/Glow", "active", [[0, True], [0.18, False]]),
        curve("Pivot/Beam", "active", [[0, True], [0.1, False]]),
        curve("Pivot", "localScale", [[0, v3(1)], [0.2, v3(1)], [0.28, [1.12, 0.86, 1.12]], [0.4, v3(1)],
                                      [0.78, v3(0.001)]], "Smooth"),
        curve("Pivot", "localPosition", [[0, [0, 0, 0]], [0.4, [0, 0, 0]], [0.78, [0, 0.5, 0]]]),
    ], "events": [ev(0, "OnInactivateLight"), ev(0, "OnInactivateStarEffect"), ev(0.9, "OnCloseFinished")]},
    "RaysSpin": {"length": 12, "loop": True, "curves": [
        curve("", "localEulerAngles.z", [[0, 0], [12, -360]]),
    ]},
}

# The card rests here (stage coordinates), in front of the chest and facing the camera.
CARD_REST = [0, 1.42, -1.9]
CARD_FROM = [0, 0.6, 0.0]

CARD_CLIPS = {
    "CardHidden": {"length": 0.1, "curves": [
        curve("", "localScale", [[0, v3(0.001)]]),
        curve("", "localPosition", [[0, CARD_FROM]]),
    ]},
    # Out of the chest, up in an arc while it spins, then to the front.
    "CardChuka": {"length": 0.75, "curves": [
        curve("", "localPosition", [[0, CARD_FROM], [0.3, [0, 2.05, -0.7]], [0.6, [0, 1.38, -1.8]],
                                    [0.75, CARD_REST]], "Smooth"),
        curve("", "localScale", [[0, v3(0.12)], [0.3, v3(0.7)], [0.6, v3(1.08)], [0.75, v3(1)]], "Smooth"),
        curve("", "localEulerAngles", [[0, [-70, 0, 0]], [0.45, [-10, 540, 0]], [0.6, [0, 720, 0]],
                                       [0.75, [0, 720, 0]]], "Smooth"),
    ], "events": [ev(0.75, "OnFinished")]},
}

CAMERA_WIDE = [0, 1.75, -5.8]
CAMERA_CLOSE = [0, 1.5, -4.3]

CAMERA_CLIPS = {
    "CameraIdle": {"length": 0.1, "curves": [
        curve("", "localPosition", [[0, CAMERA_WIDE]]),
        curve("", "localEulerAngles.x", [[0, 8]]),
    ]},
    "CameraIn": {"length": 1.3, "curves": [
        curve("", "localPosition", [[0, CAMERA_WIDE], [1.3, CAMERA_CLOSE]], "Smooth"),
        curve("", "localEulerAngles.x", [[0, 8], [1.3, 5]], "Smooth"),
    ]},
    "CameraOut": {"length": 0.7, "curves": [
        curve("", "localPosition", [[0, CAMERA_CLOSE], [0.7, CAMERA_WIDE]], "Smooth"),
        curve("", "localEulerAngles.x", [[0, 5], [0.7, 8]], "Smooth"),
    ]},
}

LIGHT_CLIPS = {
    "LightDim": {"length": 0.1, "curves": [curve("", "Light.intensity", [[0, 0.45]])]},
    "LightUp": {"length": 0.6, "curves": [
        curve("", "Light.intensity", [[0, 0.45], [0.25, 1.25], [0.6, 1.0]], "Smooth"),
        curve("", "Light.color", [[0, "#ffe2b0"], [0.6, "#fff6e8"]]),
    ]},
    "LightDown": {"length": 0.5, "curves": [
        curve("", "Light.intensity", [[0, 1.0], [0.5, 0.45]], "Smooth"),
    ]},
}


def controller(params, states, default, transitions):
    return {"type": "Animator", "controller": {
        "parameters": {p: "Trigger" for p in params},
        "states": [dict(name=n, clip=CLIPS + c, loop=loop) for n, c, loop in states],
        "defaultState": default,
        "transitions": transitions,
    }}


def go(name, components=None, children=None, position=None, rotation=None, scale=None, active=True):
    n = {"name": name, "layer": STAGE_LAYER}
    if not active:
        n["active"] = False
    t = {}
    if position is not None:
        t["position"] = r3(position)
    if rotation is not None:
        t["rotation"] = rotation
    if scale is not None:
        t["scale"] = scale
    if t:
        n["transform"] = t
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def renderer(mesh, material):
    return [{"type": "MeshFilter", "mesh": MESHES + mesh}, {"type": "MeshRenderer", "sharedMaterials": [material]}]


def particles(seed, color, rate, bursts, lifetime, speed, size, shape, loop=True, gravity=0.0, maxp=120):
    return {"type": "ParticleSystem", "randomSeed": seed,
            "main": {"duration": 2, "loop": loop, "startDelay": 0.0, "startLifetime": lifetime, "startSpeed": speed,
                     "startSize": size, "startColor": color, "gravityModifier": gravity, "simulationSpace": "Local",
                     "maxParticles": maxp, "playOnAwake": True},
            "emission": {"rateOverTime": rate, "bursts": bursts},
            "shape": shape,
            "sizeOverLifetime": {"enabled": True, "start": 1, "end": 0.2},
            "colorOverLifetime": {"enabled": True, "keys": [
                {"time": 0, "color": color[:7] + "00"}, {"time": 0.15, "color": color[:7] + "ff"},
                {"time": 1, "color": color[:7] + "00"}]}}


GLOW_PARTICLE = "Materials/Effects/Glow"


def chest_template(kind, k, seed):
    name = "Chest_" + kind
    pivot = go("Pivot", children=[
        go("Base", renderer(name + "_Base", MATERIALS + "ChestLit")),
        go("LidHinge", position=[0, HB, D / 2], children=[go("Lid", renderer(name + "_Lid", MATERIALS + "ChestLit"))]),
        go("Glow", renderer(name + "_Glow", MATERIALS + "Glow"), active=False),
        go("Beam", renderer(name + "_Beam", MATERIALS + "Beam"), active=False),
    ])
    effect_show = go("EffectShow", children=[
        go("Rays", renderer(name + "_Rays", MATERIALS + "Rays") + [
            controller([], [("Spin", "RaysSpin", "Loop")], "Spin", [])], position=[0, 0.7, 1.2]),
        go("Burst", [particles(seed, k["spark"] + "ff", 0, [{"time": 0, "count": 40, "cycles": 1, "interval": 0.01}],
                               [0.5, 0.9], [2.0, 3.6], [0.08, 0.16],
                               {"shapeType": "Sphere", "angle": 0, "radius": 0.4, "boxSize": [1, 1, 1]},
                               loop=False, gravity=0.3),
                     {"type": "MeshRenderer", "sharedMaterials": [GLOW_PARTICLE]}], position=[0, 0.4, 0]),
    ])
    effect_star = go("EffectStar", [
        particles(seed + 1, k["spark"] + "ff", 16, [], [0.6, 1.2], [0.15, 0.5], [0.05, 0.12],
                  {"shapeType": "Box", "angle": 0, "radius": 0.5, "boxSize": [1.5, 1.1, 1.0]}),
        {"type": "MeshRenderer", "sharedMaterials": [GLOW_PARTICLE]}], position=[0, 0.65, 0])
    chest = go(name, [
        {"type": "ChestController", "id": kind, "animator": ".", "effectShow": "EffectShow",
         "effectStar": "EffectStar"},
        controller(["Open", "OpenOnce", "Close"],
                   [("Hidden", "ChestHidden", "Once"), ("Open", "ChestOpen", "Once"),
                    ("OpenOnce", "ChestOpenOnce", "Once"), ("Deal", "ChestDeal", "Once"),
                    ("Close", "ChestClose", "Once")],
                   "Hidden",
                   [{"from": "Hidden", "to": "Open", "trigger": "Open"},
                    {"from": "Open", "to": "OpenOnce", "trigger": "OpenOnce"},
                    {"from": "OpenOnce", "to": "Deal", "trigger": "OpenOnce"},
                    {"from": "Deal", "to": "Deal", "trigger": "OpenOnce"},
                    {"from": "Open", "to": "Close", "trigger": "Close"},
                    {"from": "OpenOnce", "to": "Close", "trigger": "Close"},
                    {"from": "Deal", "to": "Close", "trigger": "Close"}]),
    ], [pivot, effect_show, effect_star])
    # The pivot starts folded away: nothing shows before "Open" plays.
    chest["children"][0]["transform"] = {"scale": v3(0.001)}
    return chest


def card():
    materials = [MATERIALS + "Card_" + q for q, _ in CARD_QUALITIES]
    return go("Card", [
        {"type": "CardController", "animator": "Set/Card", "materials": materials, "mesh": "Set/Card/Frame",
         "imageIcon": "CardCanvas/Card_Face/Image_Icon",
         "textCount": "CardCanvas/Card_Face/Text_Count",
         "face": "CardCanvas/Card_Face", "viewCamera": "Set/Camera",
         "cardWidth": CARD_W},
        controller(["Chuka", "Reset"], [("Hidden", "CardHidden", "Once"), ("Chuka", "CardChuka", "Once")], "Hidden",
                   [{"from": "Any", "to": "Chuka", "trigger": "Chuka", "canTransitionToSelf": True},
                    {"from": "Any", "to": "Hidden", "trigger": "Reset", "canTransitionToSelf": True,
                     "duration": 0.15}]),
    ], [
        go("Frame", renderer("Card_Frame", materials[0])),
        go("Face", renderer("Card_Face", MATERIALS + "CardFace")),
    ], position=CARD_FROM, scale=v3(0.001))


def card_canvas():
    # Reference units of the face: its width covers the card's width on the screen (CardController.cardWidth).
    face = node("Card_Face", centred([0, 0], [56, 78]), None, [
        node("Image_Icon", centred([0, 6], [64, 64]), [image("icon_coin", preserveAspect=True)], active=False),
        label("Text_Count", centred([0, -29], [54, 14]), "", 10, "#5a3a12", active=False),
    ])
    return {"name": "CardCanvas", "layer": "UI", "rect": rect([0, 0], [0, 0], [0, 0], [0, 0], [1136, 640]),
            "components": [{"type": "Canvas", "sortingOrder": CARD_CANVAS_ORDER, "referenceResolution": [1136, 640],
                            "screenMatchMode": "Expand"}],
            "children": [face]}


def stage():
    kinds = list(KINDS)
    camera = go("Camera", [
        {"type": "Camera", "fieldOfView": 40, "nearClipPlane": 0.1, "farClipPlane": 60, "clearFlags": "Depth",
         "depth": 50, "cullingMask": STAGE_MASK, "drawAfterCanvasesBelow": CARD_CANVAS_ORDER},
        {"type": "CameraController", "animator": "Set/Camera"},
        controller(["Camera1", "Camera2"], [("Idle", "CameraIdle", "Once"), ("Camera1", "CameraIn", "Once"),
                                            ("Camera2", "CameraOut", "Once")], "Idle",
                   [{"from": "Any", "to": "Camera1", "trigger": "Camera1"},
                    {"from": "Any", "to": "Camera2", "trigger": "Camera2"}]),
    ], position=CAMERA_WIDE, rotation=[8, 0, 0])
    light = go("Light", [
        {"type": "Light", "lightType": "Directional", "color": "#fff6e8", "intensity": 0.45},
        {"type": "LightController", "animator": "Set/Light"},
        controller(["light1", "light2"], [("Dim", "LightDim", "Once"), ("light1", "LightUp", "Once"),
                                          ("light2", "LightDown", "Once")], "Dim",
                   [{"from": "Any", "to": "light1", "trigger": "light1"},
                    {"from": "Any", "to": "light2", "trigger": "light2"}]),
    ], rotation=[38, -28, 0])
    return {
        "name": "ChestStage",
        "components": [{
            "type": "ChestShowManager",
            "chests": ["Models/Chest_" + k for k in kinds],
            "chestRoot": "Set/ChestRoot",
            "lightController": "Set/Light",
            "cardController": "Set/Card",
            "cameraController": "Set/Camera",
        }],
        "children": [
            {"name": "Models", "active": False,
             "children": [{"template": "ChestShow/Chests/Chest_" + k} for k in kinds]},
            go("Set", children=[
                camera, light,
                go("Pedestal", renderer("Pedestal", MATERIALS + "ChestLit")),
                go("ChestRoot", rotation=[0, -14, 0]),
                card(),
            ], position=STAGE_POSITION),
            card_canvas(),
        ],
    }


# ---- the popups --------------------------------------------------------------------------------------------
def quick_open_popup():
    # Positions from the screen centre; the elements are direct children of the popup, where the screen finds
    # them by name.
    panel_w, panel_h = 560, 380
    top = panel_h / 2 - 10
    panel = node("Panel", centred([0, -10], [panel_w, panel_h]), [image("Panel", "#2d3a6b", True, imageType="Sliced")],
                 [node("Inner", inset(14, 14, 14, 46), [image("Panel", "#24305a", imageType="Sliced")]),
                  node("Banner", at([0.5, 1], [0.5, 0.5], [0, -4], [300, 64]),
                       [image("Button", "#ff9f1a", imageType="Sliced")])])
    title = reach(label("Text_Title", centred([0, top - 4], [300, 60]), "Speed up", 32))
    chest = reach(node("Image_Chest", centred([-150, top - 92], [110, 110]),
                       [image("chest_gold", preserveAspect=True)]))
    name = reach(label("Text_Name", centred([-150, top - 168], [220, 34]), "", 24, "#ffd86b"))
    countdown = node("Countdown", centred([70, top - 120], [250, 58]), [image("Panel", "#1b2547", imageType="Sliced")], [
        node("Icon", at([0, 0.5], [0, 0.5], [10, 0], [40, 40]), [image("icon_clock", "#ffd23f")]),
        reach(label("Text_Time", rect([0, 0], [1, 1], [0.5, 0.5], [22, 0], [-60, 0]), "", 28)),
    ])
    buttons_y = -10 - panel_h / 2 + 40 + 56
    gem = reach(button("Button_Gem", centred([-124, buttons_y], [230, 112]), "#3cc35a", [
        reach(label("Text", at([0.5, 1], [0.5, 1], [0, -10], [210, 36]), "Open now", 26)),
        node("Price", at([0.5, 0], [0.5, 0], [0, 12], [150, 48]), [image("Panel", "#1f7a36", imageType="Sliced")], [
            node("Image_Gem", at([0, 0.5], [0, 0.5], [8, 0], [38, 38]), [image("icon_gem", preserveAspect=True)]),
        ]),
        reach(label("Text_Gem", at([0.5, 0], [0.5, 0], [18, 12], [100, 48]), "0", 30)),
    ]))
    video = reach(button("Button_Video", centred([124, buttons_y], [230, 112]), "#3f8cff", [
        reach(label("Text", at([0.5, 1], [0.5, 1], [0, -10], [210, 36]), "Skip 1 hour", 26)),
        node("Icon", at([0.5, 0], [0.5, 0], [-70, 34], [40, 40]), [image("icon_video", preserveAspect=True)]),
        reach(label("Text_Video", at([0.5, 0], [0.5, 0], [22, 14], [150, 40]), "Watch video", 20, "#e4eeff")),
    ], active=False))
    cancel = reach(button("Button_Cancel", centred([124, buttons_y], [230, 112]), "#8a93a6", [
        reach(label("Text", FULL, "Cancel", 28)),
    ]))
    back = reach(button("Button_Back", centred([panel_w / 2 - 14, panel_h / 2 - 24], [64, 64]), "#e8443a", [
        node("Icon", centred([0, 0], [36, 36]), [image("hud_back")]),
    ]))
    return node("Popup_QuickOpenChest", FULL, None, [
        node("Mask", FULL, [image("White", "#000000b3", True)]),
        panel, title, chest, name, countdown, gem, video, cancel, back,
    ])


def chest_show_popup():
    return node("Popup_ChestShow", FULL, None, [
        # The menu stays underneath, dimmed; the stage's camera draws over it.
        reach(node("Mask", FULL, [image("White", "#060a1cb8")])),
        reach(node("Button_Any", FULL, [image(None, "#00000000", True), {"type": "Button", "transition": "None"}])),
        # Over the stage (its camera draws after the canvases below order 11), under nothing that takes taps.
        reach(node("Text_Hint", at([0.5, 1], [0.5, 1], [0, -66], [420, 40]), [
            {"type": "Canvas", "overrideSorting": True, "sortingOrder": 12},
            {"type": "Text", "text": "Tap to continue", "font": "DejaVu Sans", "fontSize": 26, "color": "#ffffff",
             "alignment": "MiddleCenter", "raycastTarget": False, "fontStyle": "Bold"},
            {"type": "UIEffect", "mode": "Pulse", "period": 1.6, "scale": 1.05, "minAlpha": 0.45},
        ])),
    ])


def main():
    write(MATERIALS + "ChestLit.json", lit(0.35))
    # Unlit: the face keeps its paper colour whatever the light does, so the icon on it always reads.
    write(MATERIALS + "CardFace.json", {"shader": "Unlit", "color": "#ffffff"})
    write(MATERIALS + "Glow.json", {"shader": "Unlit", "color": "#ffffff"})
    write(MATERIALS + "Beam.json", see_through(0.24))
    write(MATERIALS + "Rays.json", see_through(0.16))
    for q, c in CARD_QUALITIES:
        write(MATERIALS + "Card_" + q + ".json", {"shader": "Lit", "color": c, "floats": {"_Glossiness": 0.45}})

    write(MESHES + "Pedestal.mesh.json", pedestal_mesh())
    write(MESHES + "Card_Frame.mesh.json", card_frame_mesh())
    write(MESHES + "Card_Face.mesh.json", card_face_mesh())
    for seed, (kind, k) in enumerate(KINDS.items()):
        name = "Chest_" + kind
        write(MESHES + name + "_Base.mesh.json", base_mesh(k))
        write(MESHES + name + "_Lid.mesh.json", lid_mesh(k))
        write(MESHES + name + "_Glow.mesh.json", glow_mesh(k))
        write(MESHES + name + "_Beam.mesh.json", beam_mesh(k))
        write(MESHES + name + "_Rays.mesh.json", rays_mesh(k))
        write("ChestShow/Chests/" + name + ".json", chest_template(kind, k, 700 + seed * 2))

    for clips in (CHEST_CLIPS, CARD_CLIPS, CAMERA_CLIPS, LIGHT_CLIPS):
        for name, clip in clips.items():
            write(CLIPS + name + ".anim.json", clip)

    write("ChestShow/ChestStage.json", stage())
    write_ui("Popups/Popup_QuickOpenChest.json", quick_open_popup())
    write_ui("Popups/Popup_ChestShow.json", chest_show_popup())


if __name__ == "__main__":
    main()
