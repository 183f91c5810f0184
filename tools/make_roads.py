#!/usr/bin/env python3
"""Generates the road content: chunk templates under assets/Roads, their meshes under assets/Meshes/Roads, the
materials under assets/Materials/Roads, and the road-chunk rows and ROAD_* maxima of assets/AssetsBundle/Data.json.

Road conventions: +z runs toward the finish, the road is 8 m wide (x -4..4) with barriers on both edges, two
lanes at x = -2 and x = +2, the driving surface at y = 0 and the sea at y = -8. A chunk's origin is the centre of
its length; its LevelChunkData endPoint sits at z = +length/2, and its respawn points (one per lane) stand 1 m
above flat road near its start.

Run from the repository root:  python3 tools/make_roads.py
"""

import json
import math
import os
import re

from assetfiles import ASSETS, write

LIT = "Materials/Roads/VertexLit"
GLOW = "Materials/Roads/Glow"
WATER = "Materials/Roads/Water"

HALF_WIDTH = 4.0
LANES = (-2.0, 2.0)
SEA_Y = -8.0

# Palette: bright, flat colours.
ASPHALT = "#585e6b"
LINE = "#f4f4f0"
DASH = "#ffd23f"
BARRIER = "#eef0f2"
STRIPE = "#ef476f"
DECK = "#d9c6a5"
PILLAR = "#c2ad8a"
SEA = "#3fb5e8"


def r(v):
    return round(float(v), 3)


def vec(*v):
    return [r(x) for x in v]


# ---- meshes -------------------------------------------------------------------------------------------

def part(primitive, pos=(0, 0, 0), color="#ffffff", rot=None, **kw):
    p = {"primitive": primitive, "position": vec(*pos), "color": color}
    if rot:
        p["rotation"] = vec(*rot)
    for k, v in kw.items():
        p[k] = [r(x) for x in v] if isinstance(v, (list, tuple)) else v
    return p


def box(size, pos, color, rot=None):
    return part("Box", pos, color, rot, size=size)


def mesh(name, parts):
    write("Meshes/Roads/%s.mesh.json" % name, {"parts": parts})
    return "Meshes/Roads/" + name


def deck_parts(segments, z_min, z_max):
    """The road deck of rectangles (x0, x1, z0, z1): asphalt, lines, dashes, barriers, concrete and pillars."""
    parts = []
    for (x0, x1, z0, z1) in segments:
        w, l = x1 - x0, z1 - z0
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        parts.append(box([w, 0.4, l], (cx, -0.2, cz), ASPHALT))
        parts.append(box([w + (0.5 if x0 <= -HALF_WIDTH or x1 >= HALF_WIDTH else 0), 1.0, l], (cx, -0.9, cz), DECK))
        for edge, inner in ((x0, x0 + 0.35), (x1, x1 - 0.35)):
            if abs(abs(edge) - HALF_WIDTH) < 1e-6:
                parts.append(box([0.15, 0.02, l], (inner, 0.01, cz), LINE))
                side = 1 if edge > 0 else -1
                parts.append(box([0.4, 1.05, l], (edge + side * 0.2, 0.525, cz), BARRIER))
                parts.append(box([0.42, 0.18, l], (edge + side * 0.2, 1.14, cz), STRIPE))
        if x0 < 0 < x1:
            z = z0 + 1.5
            while z + 1.5 <= z1:
                parts.append(box([0.16, 0.02, 3.0], (0, 0.01, z + 0.0), DASH))
                z += 6.0
    # Pillars down to the sea every 20 m.
    z = math.ceil((z_min + 5) / 20.0) * 20.0
    while z <= z_max - 5:
        for x in (-2.5, 2.5):
            parts.append(part("Cylinder", (x, (SEA_Y - 1.4) / 2, z), PILLAR, radius=0.7, height=-SEA_Y - 1.4 + 0.5,
                              sides=8))
        z += 20.0
    return parts


def sea_mesh(length):
    name = "Sea_L%d" % length
    mesh(name, [part("Plane", (0, 0, 0), SEA, size=[160, length])])
    return "Meshes/Roads/" + name


PROP_MESHES = {}


def prop_meshes():
    m = PROP_MESHES
    m["Nitro"] = mesh("Nitro", [
        part("Cylinder", (0, 0, 0), "#3a86ff", radius=0.32, height=0.9, sides=10),
        part("Cylinder", (0, 0.55, 0), "#e0e6ef", radius=0.16, height=0.25, sides=8),
        part("Cylinder", (0, 0.05, 0), "#ffbe0b", radius=0.34, height=0.18, sides=10),
    ])
    m["FakeNitro"] = mesh("FakeNitro", [
        part("Cylinder", (0, 0, 0), "#8338ec", radius=0.32, height=0.9, sides=10),
        part("Cylinder", (0, 0.55, 0), "#e0e6ef", radius=0.16, height=0.25, sides=8),
        part("Cylinder", (0, 0.05, 0), "#ff006e", radius=0.34, height=0.18, sides=10),
    ])
    m["Coin"] = mesh("Coin", [part("Cylinder", (0, 0, 0), "#ffd23f", rot=(90, 0, 0), radius=0.45, height=0.12,
                                   sides=12)])
    m["FakeCoin"] = mesh("FakeCoin", [part("Cylinder", (0, 0, 0), "#c9a227", rot=(90, 0, 0), radius=0.45,
                                           height=0.12, sides=6)])
    m["Gem"] = mesh("Gem", [part("Sphere", (0, 0, 0), "#06d6a0", radius=0.45, rings=3, sectors=5)])
    m["BoostPad"] = mesh("BoostPad", [box([3.2, 0.04, 4.0], (0, 0.02, 0), "#ff9f1c")] + [
        box([0.5, 0.05, 0.5], (x, 0.04, z), "#fff3b0", rot=(0, 45, 0))
        for z in (-1.2, 0.0, 1.2) for x in (-0.35, 0.35)])
    m["Bomb"] = mesh("Bomb", [
        part("Sphere", (0, 0.55, 0), "#2b2d42", radius=0.55, rings=5, sectors=8),
        part("Cylinder", (0, 1.15, 0), "#ef233c", radius=0.08, height=0.3, sides=6),
    ])
    m["Crates"] = mesh("Crates", [
        box([1.1, 1.1, 1.1], (x, 0.55 + y * 1.1, 0), c)
        for (x, y, c) in ((-1.15, 0, "#c68b59"), (0, 0, "#d9a066"), (1.15, 0, "#c68b59"), (-0.55, 1, "#d9a066"),
                          (0.6, 1, "#c68b59"))
    ])
    m["Concrete"] = mesh("Concrete", [
        box([3.4, 1.1, 1.6], (0, 0.55, 0), "#cfd4da"),
        box([3.42, 0.25, 1.62], (0, 0.8, 0), "#ff7b00"),
    ])
    m["Fence"] = mesh("Fence", [
        box([3.6, 0.2, 0.3], (0, 0.5, 0), "#ffffff"),
        box([3.6, 0.2, 0.3], (0, 1.0, 0), "#ef476f"),
        box([0.2, 1.2, 0.3], (-1.7, 0.6, 0), "#6c757d"),
        box([0.2, 1.2, 0.3], (1.7, 0.6, 0), "#6c757d"),
    ])
    m["Cone"] = mesh("Cone", [
        box([0.6, 0.06, 0.6], (0, 0.03, 0), "#ff7b00"),
        part("Cylinder", (0, 0.25, 0), "#ff7b00", radius=0.22, height=0.4, sides=8),
        part("Cylinder", (0, 0.55, 0), "#ffffff", radius=0.15, height=0.2, sides=8),
        part("Cylinder", (0, 0.75, 0), "#ff7b00", radius=0.09, height=0.2, sides=8),
    ])
    m["Truck"] = mesh("Truck", [
        box([2.4, 1.7, 3.6], (0, 1.35, -0.6), "#4cc9f0"),
        box([2.4, 1.4, 1.3], (0, 1.2, 1.85), "#f72585"),
        box([2.0, 0.5, 0.1], (0, 1.55, 2.52), "#caf0f8"),
    ] + [part("Cylinder", (x, 0.45, z), "#212529", rot=(0, 0, 90), radius=0.45, height=0.4, sides=10)
         for x in (-1.1, 1.1) for z in (-1.6, 1.6)])
    m["Pendulum"] = mesh("Pendulum", [
        box([0.3, 5.0, 0.3], (0, -2.5, 0), "#adb5bd"),
        box([2.4, 1.8, 1.8], (0, -5.7, 0), "#ef233c"),
        box([2.45, 0.3, 1.85], (0, -5.7, 0), "#ffd23f"),
    ])
    m["Gantry"] = mesh("Gantry", [
        box([0.5, 7.5, 0.5], (-5.0, 3.75 - 1.4, 0), "#adb5bd"),
        box([0.5, 7.5, 0.5], (5.0, 3.75 - 1.4, 0), "#adb5bd"),
        box([10.5, 0.5, 0.5], (0, 7.3, 0), "#adb5bd"),
    ])
    checks = []
    for i in range(12):
        for j in range(2):
            checks.append(box([0.8, 0.6, 0.12], (-4.4 + i * 0.8, 5.7 + j * 0.6, 0),
                              "#111111" if (i + j) % 2 == 0 else "#ffffff"))
    m["FinishGate"] = mesh("FinishGate", [
        box([0.6, 7.0, 0.6], (-4.8, 3.5, 0), "#ef476f"),
        box([0.6, 7.0, 0.6], (4.8, 3.5, 0), "#ef476f"),
        box([10.2, 0.4, 0.5], (0, 6.8, 0), "#ffd23f"),
    ] + checks)
    m["FinishLine"] = mesh("FinishLine", [
        box([1.0, 0.02, 1.0], (-3.5 + i, 0.012, -0.5 + j), "#111111" if (i + j) % 2 == 0 else "#ffffff")
        for i in range(8) for j in range(2)])
    m["StartLine"] = mesh("StartLine", [box([7.7, 0.02, 0.6], (0, 0.012, 0), "#ffffff")])
    m["Grandstand"] = mesh("Grandstand", [
        box([5.0, 1.0 + k * 1.0, 30.0], (2.5 + k * 1.2, (1.0 + k * 1.0) / 2 - 1.4, 0), c)
        for k, c in enumerate(("#e9ecef", "#90e0ef", "#e9ecef", "#ffafcc"))
    ] + [box([6.0, 0.3, 31.0], (4.5, 6.0, 0), "#ff006e")] + [
        box([0.3, 4.0, 0.3], (7.4, 4.0, z), "#adb5bd") for z in (-14.5, 0, 14.5)])
    m["Ramp"] = mesh("Ramp_Small", [part("Wedge", (0, 0, 0), "#ffbe0b", size=[3.6, 1.0, 6.0]),
                                    box([3.62, 0.05, 0.4], (0, 1.0 - 0.2, 2.8), "#ef476f")])
    m["RampLane"] = mesh("Ramp_Lane", [part("Wedge", (0, 0, 0), "#ffbe0b", size=[3.8, 1.8, 10.0])])
    m["RampWide"] = mesh("Ramp_Wide", [part("Wedge", (0, 0, 0), "#ffbe0b", size=[7.9, 1.6, 10.0])])
    m["RampGap"] = mesh("Ramp_Gap", [part("Wedge", (0, 0, 0), "#ffbe0b", size=[7.9, 1.8, 10.0])])
    waves = []
    for k in range(5):
        z = -14 + k * 7
        waves.append(part("Wedge", (0, 0, z - 1.5), "#ffd6a5", size=[7.9, 0.6, 3.0]))
        waves.append(part("Wedge", (0, 0, z + 1.5), "#ffadad", rot=(0, 180, 0), size=[7.9, 0.6, 3.0]))
    m["Waves"] = mesh("Waves", waves)


# ---- template pieces ----------------------------------------------------------------------------------

def renderer(mesh_path, material=LIT):
    return [{"type": "MeshFilter", "mesh": mesh_path}, {"type": "MeshRenderer", "sharedMaterials": [material]}]


def visual(name, mesh_path, pos=(0, 0, 0), rot=None, material=LIT, extra=None, active=True):
    node = {"name": name, "transform": {"position": vec(*pos)}, "components": renderer(mesh_path, material)}
    if rot:
        node["transform"]["rotation"] = vec(*rot)
    if extra:
        node["components"] += extra
    if not active:
        node["active"] = False
    return node


def spin(y=120):
    return [{"type": "Rotate", "x": 0, "y": y, "z": 0}]


def nested(template, name, pos, rot=None):
    node = {"template": "Roads/Parts/" + template, "name": name, "transform": {"position": vec(*pos)}}
    if rot:
        node["transform"]["rotation"] = vec(*rot)
    return node


def trigger(kind, reactivate, reactivate_time=0.0, generic=0.0, hide="Visual"):
    t = {"type": "TriggerController", "triggerType": kind, "reactivate": reactivate,
         "reactivateTime": reactivate_time, "genericFloat": generic}
    if hide:
        t["onEnterParams"] = {"deactivates": [hide]}
        if reactivate:
            t["onReactivationParams"] = {"activates": [hide]}
    return t


def make_parts():
    """Pickups, pads and obstacles shared by the chunks (Roads/Parts/<Name>)."""
    pickups = [
        # name, mesh, kind, reactivate delay, genericFloat, spin, height
        ("Nitro", "Nitro", "Nitro", 6.0, 0.0, 120, 0.9),
        ("FakeNitro", "FakeNitro", "ForgeryNitro", 6.0, 0.5, 120, 0.9),
        ("Coin", "Coin", "Coin", 8.0, 0.0, 180, 0.9),
        ("FakeCoin", "FakeCoin", "ForgeryCoin", 8.0, 0.0, 180, 0.9),
        ("Gem", "Gem", "Gem", 10.0, 0.0, 90, 1.0),
    ]
    for name, mesh_key, kind, delay, generic, rate, height in pickups:
        write("Roads/Parts/%s.json" % name, {
            "name": name, "layer": "Pickup",
            "components": [{"type": "SphereCollider", "isTrigger": True, "center": [0, height, 0], "radius": 1.1},
                           trigger(kind, True, delay, generic)],
            "children": [visual("Visual", PROP_MESHES[mesh_key], (0, height, 0), material=LIT, extra=spin(rate))],
        })
    # A pad fires for every car that crosses it.
    write("Roads/Parts/BoostPad.json", {
        "name": "BoostPad", "layer": "Trigger",
        "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.6, 0], "size": [3.2, 1.2, 4.0]},
                       trigger("Boost", False, hide=None)],
        "children": [visual("Visual", PROP_MESHES["BoostPad"], material=GLOW)],
    })
    write("Roads/Parts/Bomb.json", {
        "name": "Bomb", "layer": "Trigger",
        "components": [{"type": "SphereCollider", "isTrigger": True, "center": [0, 0.6, 0], "radius": 1.0},
                       trigger("Bomb", True, 8.0)],
        "children": [visual("Visual", PROP_MESHES["Bomb"])],
    })
    # Breakable crates: the first car through is slowed and smashes them; they stack up again later.
    write("Roads/Parts/Crates.json", {
        "name": "Crates", "layer": "Trigger",
        "components": [{"type": "BoxCollider", "isTrigger": True, "center": [0, 0.9, 0], "size": [3.4, 1.8, 1.2]},
                       trigger("Block", True, 4.0)],
        "children": [visual("Visual", PROP_MESHES["Crates"])],
    })
    solids = [
        ("Concrete", "Concrete", [3.4, 1.1, 1.6], [0, 0.55, 0]),
        ("Fence", "Fence", [3.6, 1.2, 0.4], [0, 0.6, 0]),
        ("Cone", "Cone", [0.6, 0.9, 0.6], [0, 0.45, 0]),
    ]
    for name, mesh_key, size, center in solids:
        write("Roads/Parts/%s.json" % name, {
            "name": name, "layer": "Road",
            "components": [{"type": "BoxCollider", "center": center, "size": size}],
            "children": [visual("Visual", PROP_MESHES[mesh_key])],
        })


def ramp(name, mesh_key, pos, rot=None):
    """A static wedge: its mesh is both what is seen and what the cars drive on."""
    node = visual(name, PROP_MESHES[mesh_key], pos, rot,
                  extra=[{"type": "MeshCollider", "mesh": PROP_MESHES[mesh_key]}])
    node["layer"] = "Road"
    return node


FULL = (-HALF_WIDTH, HALF_WIDTH)


def chunk(name, length, children=(), segments=None, z0=None, respawn_z=None, end_z=None, end_wall=None):
    """A chunk template. Its road runs from z0 to z0 + length (default: centred on the origin)."""
    if z0 is None:
        z0 = -length / 2.0
    z1 = z0 + length
    if segments is None:
        segments = [(FULL[0], FULL[1], z0, z1)]
    deck = mesh("Deck_" + name, deck_parts(segments, z0, z1))
    colliders = []
    barriers = []
    for (x0, x1, s0, s1) in segments:
        colliders.append({"type": "BoxCollider", "center": vec((x0 + x1) / 2, -0.5, (s0 + s1) / 2),
                          "size": vec(x1 - x0, 1.0, s1 - s0)})
        for edge in (x0, x1):
            if abs(abs(edge) - HALF_WIDTH) < 1e-6:
                side = 1 if edge > 0 else -1
                barriers.append({"type": "BoxCollider", "center": vec(edge + side * 0.2, 0.65, (s0 + s1) / 2),
                                 "size": vec(0.4, 1.3, s1 - s0)})
    if end_wall is not None:
        barriers.append({"type": "BoxCollider", "center": vec(0, 0.6, end_wall), "size": vec(8.8, 1.2, 0.6)})
    rz = z0 + 4.0 if respawn_z is None else respawn_z
    ez = z1 if end_z is None else end_z
    kids = [
        {"name": "Deck", "layer": "Road", "components": colliders + renderer(deck)},
        {"name": "Barriers", "layer": "Road", "components": barriers},
        visual("Sea", sea_mesh(int(round(length))), (0, SEA_Y, (z0 + z1) / 2), material=WATER),
        {"name": "EndPoint", "transform": {"position": vec(0, 0, ez)}},
        {"name": "Respawn_L", "transform": {"position": vec(LANES[0], 1.0, rz)}},
        {"name": "Respawn_R", "transform": {"position": vec(LANES[1], 1.0, rz)}},
    ]
    kids += list(children)
    tpl = {
        "name": name,
        "components": [
            {"type": "LevelChunkData", "LENGTH": int(round(length)), "endPoint": "EndPoint"},
            {"type": "LevelChunk", "respawnPoints": ["Respawn_L", "Respawn_R"]},
        ],
        "children": kids,
    }
    return tpl


def coins(prefix, x, z_from, count, step=3.0, y=0.0, kind="Coin"):
    return [nested(kind, "%s_%d" % (prefix, i), (x, y, z_from + i * step)) for i in range(count)]


L, R = LANES


# ---- the chunks -------------------------------------------------------------------------------------------
# Each entry: kind, folder, name, length, min, max, interval, unlock rank, children/segments.

def chunks():
    out = []

    def add(kind, root, name, length, lo, hi, interval, unlock, tpl):
        out.append(dict(id=kind, root=root, templateName=name, length=length, min=lo, max=hi, interval=interval,
                        unlockRank=unlock, template=tpl))

    G = 40
    add("GENERAL", "General", "Road_Straight_01", G, 5, 6, 0, "NONE",
        chunk("Road_Straight_01", G, coins("Coin", L, -9, 7) + [nested("Crates", "Crates", (R, 0, 12))]))
    add("GENERAL", "General", "Road_Straight_02", G, 5, 6, 0, "NONE",
        chunk("Road_Straight_02", G, [nested("Nitro", "Nitro", (R, 0, 2)), nested("Bomb", "Bomb", (R, 0, 14))] +
              coins("Coin", L, -6, 5)))
    add("GENERAL", "General", "Road_Straight_03", G, 5, 6, 0, "NONE",
        chunk("Road_Straight_03", G, [nested("Gem", "Gem", (L, 0, 0)), nested("FakeNitro", "FakeNitro", (R, 0, 6)),
                                      nested("FakeCoin", "FakeCoin", (R, 0, -8)),
                                      nested("Crates", "Crates", (L, 0, -14))]))
    add("GENERAL", "General", "Road_Straight_04", G, 5, 6, 0, "NONE",
        chunk("Road_Straight_04", G, [nested("BoostPad", "BoostPad", (R, 0, -8)), nested("Bomb", "Bomb", (L, 0, 8)),
                                      visual("Gantry", PROP_MESHES["Gantry"], (0, 0, 0))]))

    add("PROP", "Prop", "Prop_Ramp_01", 30, 0, 1, 1, "NONE",
        chunk("Prop_Ramp_01", 30, [ramp("Ramp", "Ramp", (R, 0, -2)),
                                   nested("Nitro", "Nitro", (R, 1.6, 7)),
                                   *coins("Coin", L, -6, 4, 4.0)]))
    add("PROP", "Prop", "Prop_BoostPad_01", 30, 1, 1, 1, "NONE",
        chunk("Prop_BoostPad_01", 30, [nested("BoostPad", "BoostPad_L", (L, 0, -4)),
                                       nested("BoostPad", "BoostPad_R", (R, 0, -4)),
                                       nested("Nitro", "Nitro", (L, 0, 8))]))
    add("PROP", "Prop", "Prop_Cones_01", 30, 0, 1, 1, "SILVERi",
        chunk("Prop_Cones_01", 30, [nested("Cone", "Cone_%d" % i, (L + (i % 2) * 0.6 - 0.3, 0, -6 + i * 3))
                                    for i in range(5)] +
              [nested("FakeNitro", "FakeNitro", (R, 0, -2))] + coins("Coin", R, 3, 3)))

    add("SLOPE", "Slope", "Slope_Jump_01", 50, 0, 1, 2, "NONE",
        chunk("Slope_Jump_01", 50, [ramp("Ramp", "RampWide", (0, 0, -10)),
                                    nested("Nitro", "Nitro_L", (L, 2.8, 4)),
                                    nested("Nitro", "Nitro_R", (R, 2.8, 4)),
                                    *coins("Coin", L, 10, 3), *coins("CoinR", R, 10, 3)]))
    add("SLOPE", "Slope", "Slope_Jump_02", 50, 0, 1, 2, "SILVERiii",
        chunk("Slope_Jump_02", 50, [nested("BoostPad", "BoostPad", (L, 0, -18)),
                                    ramp("Ramp", "RampLane", (L, 0, -8)),
                                    nested("Gem", "Gem", (L, 3.2, 6)),
                                    nested("Bomb", "Bomb", (R, 0, -4)),
                                    *coins("Coin", R, 4, 4)]))

    # Ramps over a gap in the road: the landing is past the gap.
    gap = [(FULL[0], FULL[1], -30, -4), (FULL[0], FULL[1], 4, 30)]
    add("COMBINE", "Combine", "Combine_RampGap_01", 60, 0, 1, 1, "BRONZEiii",
        chunk("Combine_RampGap_01", 60, [nested("BoostPad", "BoostPad_L", (L, 0, -22)),
                                         nested("BoostPad", "BoostPad_R", (R, 0, -22)),
                                         ramp("Ramp", "RampGap", (0, 0, -11)),
                                         nested("Nitro", "Nitro", (L, 3.0, 2)),
                                         *coins("Coin", R, 12, 4)], segments=gap))
    half_gap = [(FULL[0], FULL[1], -30, -4), (0, FULL[1], -4, 6), (FULL[0], FULL[1], 6, 30)]
    add("COMBINE", "Combine", "Combine_RampGap_02", 60, 0, 1, 1, "GOLDii",
        chunk("Combine_RampGap_02", 60, [nested("BoostPad", "BoostPad", (L, 0, -22)),
                                         ramp("Ramp", "RampLane", (L, 0, -10)),
                                         nested("Nitro", "Nitro", (L, 3.2, 2)),
                                         nested("Crates", "Crates", (R, 0, 0)),
                                         *coins("Coin", R, -16, 4)], segments=half_gap))

    add("ONDULE", "Ondule", "Ondule_Waves_01", 50, 0, 1, 1, "BRONZEii",
        chunk("Ondule_Waves_01", 50, [ramp("Waves", "Waves", (0, 0, 0)),
                                      *coins("Coin", L, -14, 5, 7.0, 1.0), *coins("CoinR", R, -10.5, 4, 7.0, 0.5)]))

    add("BLOCK", "Block", "Block_Crates_01", 30, 1, 1, 1, "BRONZEii",
        chunk("Block_Crates_01", 30, [nested("Crates", "Crates", (L, 0, 0)),
                                      nested("Nitro", "Nitro", (R, 0, 2)), *coins("Coin", R, -8, 3)]))
    add("BLOCK", "Block", "Block_Crates_02", 30, 0, 1, 1, "SILVERiii",
        chunk("Block_Crates_02", 30, [nested("Crates", "Crates", (L, 0, -6)),
                                      nested("Concrete", "Concrete", (R, 0, 6)),
                                      nested("Bomb", "Bomb", (R, 0, -6)), nested("Gem", "Gem", (L, 0, 8))]))

    add("BARRICADE", "Barricade", "Barricade_Fence_01", 30, 0, 1, 1, "SILVERi",
        chunk("Barricade_Fence_01", 30, [nested("Fence", "Fence_L", (L - 0.1, 0, -7)),
                                         nested("Fence", "Fence_R", (R + 0.1, 0, 7)),
                                         nested("Nitro", "Nitro", (R, 0, -7)), nested("Coin", "Coin", (L, 0, 7))]))

    truck = {"name": "Truck", "layer": "Road", "transform": {"position": [0, 0, 2]},
             "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 4000},
                            {"type": "BoxCollider", "center": [0, 1.25, 0], "size": [2.4, 2.3, 5.0]},
                            {"type": "MovingPart", "offset": [2.0, 0, 0], "period": 5.0, "phase": 0.0}] +
                           renderer(PROP_MESHES["Truck"])}
    add("MOBILITY", "Mobility", "Mobility_Truck_01", 50, 0, 1, 1, "GOLDi",
        chunk("Mobility_Truck_01", 50, [truck, *coins("Coin", L, 12, 3), *coins("CoinR", R, 12, 3)]))
    pendulum = {"name": "Pendulum", "layer": "Road", "transform": {"position": [0, 7.0, 0]},
                "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False, "mass": 3000},
                               {"type": "BoxCollider", "center": [0, -5.7, 0], "size": [2.4, 1.8, 1.8]},
                               {"type": "MovingPart", "angles": [0, 0, 38.0], "period": 3.2, "phase": 0.25}] +
                              renderer(PROP_MESHES["Pendulum"])}
    add("MOBILITY", "Mobility", "Mobility_Pendulum_01", 50, 0, 1, 1, "DIAMONDi",
        chunk("Mobility_Pendulum_01", 50, [visual("Gantry", PROP_MESHES["Gantry"], (0, 0, 0)), pendulum,
                                           nested("Nitro", "Nitro", (L, 0, 14))]))
    return out


MAXIMA = {"ROAD_GENERAL_MAX": 18, "ROAD_PROP_MAX": 2, "ROAD_SLOPE_MAX": 1, "ROAD_COMBINE_MAX": 1,
          "ROAD_ONDULE_MAX": 1, "ROAD_BLOCK_MAX": 2, "ROAD_BARRICADE_MAX": 1, "ROAD_MOBILITY_MAX": 1}


def stand_and_finish():
    # The start stand: road behind the start line (z -40..0), a wall behind the grid, grandstand beside it.
    write("Roads/Stand/Stand.json", chunk("Stand", 40, [
        visual("StartLine", PROP_MESHES["StartLine"], (0, 0, -0.3), material=GLOW),
        visual("Grandstand", PROP_MESHES["Grandstand"], (6.5, 0, -20)),
        visual("Gantry", PROP_MESHES["Gantry"], (0, 0, -0.3)),
    ], z0=-40, respawn_z=-5, end_z=0, end_wall=-39.7))
    # The finishing chunk: joins the road at its origin, the finish line at z = 20, then a run-out.
    write("Roads/Finish/Finish.json", chunk("Finish", 120, [
        visual("FinishLine", PROP_MESHES["FinishLine"], (0, 0, 20)),
        visual("FinishGate", PROP_MESHES["FinishGate"], (0, 0, 20), material=GLOW),
        visual("Grandstand", PROP_MESHES["Grandstand"], (6.5, 0, 34)),
    ], z0=0, respawn_z=4, end_z=20, end_wall=119.7))


def patch_database(rows):
    path = os.path.join(ASSETS, "AssetsBundle", "Data.json")
    with open(path) as f:
        text = f.read()
    lines = ['        {"id": "%s", "templateName": "%s", "min": %d, "max": %d, "interval": %d, "length": %d, '
             '"root": "%s", "unlockRank": "%s"}' % (c["id"], c["templateName"], c["min"], c["max"], c["interval"],
                                                     c["length"], c["root"], c["unlockRank"]) for c in rows]
    block = '"DBRoadChunks": [\n' + ",\n".join(lines) + "\n    ]"
    text, n = re.subn(r'"DBRoadChunks": \[.*?\n    \]', lambda _: block, text, flags=re.S)
    assert n == 1, "DBRoadChunks not found"
    for key, value in MAXIMA.items():
        text, n = re.subn(r'"%s": -?\d+' % key, '"%s": %d' % (key, value), text)
        assert n == 1, key
    with open(path, "w") as f:
        f.write(text)


def main():
    write("Materials/Roads/VertexLit.json", {"shader": "Lit", "color": "#ffffff", "floats": {"_Glossiness": 0.15}})
    write("Materials/Roads/Glow.json", {"shader": "Unlit", "color": "#ffffff"})
    write("Materials/Roads/Water.json", {"shader": "Lit", "color": "#ffffff", "floats": {"_Glossiness": 0.7}})
    prop_meshes()
    make_parts()
    rows = chunks()
    for c in rows:
        write("Roads/%s/%s.json" % (c["root"], c["templateName"]), c["template"])
    stand_and_finish()
    patch_database(rows)


if __name__ == "__main__":
    main()
