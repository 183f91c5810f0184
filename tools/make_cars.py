#!/usr/bin/env python3
"""Writes the fifteen race cars and their shared parts.

One parametric description per model (proportions, colours, tuning, power) becomes:
  assets/Meshes/Cars/CarNN_Body.mesh.json, CarNN_Wheel.mesh.json, Power_<type>.mesh.json
  assets/Materials/Cars/*.json
  assets/Animations/Cars/*.anim.json
  assets/Cars/Parts/{Wheel,BoostFX,CarBase}.json and assets/Cars/CarNN.json (variants of CarBase)
  assets/Showroom/Models/Show_CarNN.json: the same model as a display piece for the menus' showroom
  assets/Showroom/Showroom.json with assets/Meshes/Showroom/*, assets/Materials/Showroom/*: the showroom set

Run from the repository root: python3 tools/make_cars.py
"""

import math

from assetfiles import write

# ---- shared physics of every car (the car-local frame has the road at y = 0 when the car rests) ----------
SUSPENSION = 0.2          # Car.suspentionHeight
SPRING_DAMPER = 4.0       # Car.springDamper
MASS = 1200.0             # Rigidbody.mass (collisions and the Jump power's pushes scale with it)
CLEARANCE = 0.28          # body collider bottom above the road
# Lever arm of a boost's nose-up push (Car.BoostUpForceDistance): a short one lifts the front wheels in a gentle
# wheelie; the engine's 140 m flicked the car into the air at every boost, where it could neither steer nor
# earn, and often landed crosswise against a barrier.
BOOST_UP_FORCE_DISTANCE = 5.0
# The centre of mass (WheelsHolder) sits at the wheels' height: drive and grip pushes at the wheels then
# neither pitch nor roll the body.


def wheel_mount_y(radius):
    # With four grounded wheels each spring carries a quarter: it rests compressed to 3/4 of its ray.
    return 0.75 * (SUSPENSION + radius)


# ---- the fifteen models ----------------------------------------------------------------------------------
# speed/power/weight/nitro/handling come from the car rows of the game database (garage display ranges) and
# place each model inside the race-wide ranges of RoomData.
MODELS = [
    # name, carID, boost, body colour, accent, cabin, rim, length, width, height, cabin (len, z, h), radius, style
    ("Car01", "XIEYANG", "Rush", "#e8443a", "#ffd23f", "#f4f6fa", "#c8ccd4", 4.0, 1.80, 0.55, (1.9, -0.3, 0.50), 0.36, "hatch"),
    ("Car02", "DIBIAOZUIQIANG", "TakeOn", "#3f7fd9", "#f2f2f2", "#28324a", "#9aa3b5", 4.3, 1.95, 0.70, (1.7, -0.6, 0.60), 0.42, "suv"),
    ("Car03", "ZHUIBU", "Shoot", "#f4f4f4", "#1b2a5c", "#20242e", "#5a6070", 4.4, 1.85, 0.55, (2.0, -0.2, 0.48), 0.36, "sedan"),
    ("Car04", "YUANLIANG", "Stealth", "#7b3fd1", "#35e0ff", "#1d1633", "#d0d0e0", 4.1, 1.80, 0.50, (1.6, -0.4, 0.45), 0.35, "coupe"),
    ("Car05", "QILINGNIANDAI", "Entry", "#e6a52e", "#6b3a1e", "#f0e6c8", "#e8e8e8", 4.6, 1.90, 0.58, (2.1, -0.1, 0.52), 0.37, "classic"),
    ("Car06", "QIJI", "Jump", "#25c26b", "#0f3d24", "#102018", "#e0e0e0", 4.0, 1.82, 0.50, (1.5, -0.5, 0.44), 0.36, "coupe"),
    ("Car07", "XUANFENG", "Rush", "#ff6f1f", "#222222", "#151515", "#303030", 4.2, 1.88, 0.45, (1.5, -0.3, 0.40), 0.35, "sport"),
    ("Car08", "ZHONGXINGTIDAO", "Cannon", "#5b6b3a", "#2d3420", "#1c2216", "#45403a", 4.7, 2.05, 0.75, (1.9, -0.9, 0.62), 0.45, "truck"),
    ("Car09", "YEREN", "Shoot", "#8c5a2b", "#d9c27a", "#2b2014", "#3a3a3a", 4.4, 2.00, 0.68, (1.9, -0.5, 0.58), 0.44, "suv"),
    ("Car10", "HUOJIAN", "Cannon", "#d7263d", "#f4f4f4", "#1a1a22", "#f4f4f4", 4.5, 1.90, 0.45, (1.4, -0.2, 0.40), 0.36, "sport"),
    ("Car11", "BENMA", "Jump", "#1e1e24", "#c0c6d0", "#3a4660", "#c0c6d0", 4.6, 1.92, 0.52, (2.0, -0.3, 0.47), 0.37, "sedan"),
    ("Car12", "FUKUA", "Entry", "#ff4fb0", "#ffe14f", "#2a1030", "#ffe14f", 4.2, 1.90, 0.47, (1.5, -0.4, 0.42), 0.36, "sport"),
    ("Car13", "RAP", "MusicPower", "#ffd400", "#111111", "#111111", "#111111", 4.3, 1.95, 0.55, (1.7, -0.4, 0.50), 0.38, "hatch"),
    ("Car14", "TIEDIFEIXING", "Stealth", "#c9d6e3", "#2f80ed", "#0d1b2a", "#2f80ed", 4.6, 1.92, 0.42, (1.5, -0.3, 0.38), 0.35, "sport"),
    ("Car15", "YALUJI", "TakeOn", "#f2c230", "#2b2b2b", "#1f2a33", "#2b2b2b", 4.9, 2.10, 0.80, (1.6, -1.2, 0.70), 0.46, "truck"),
]

# The database's display ranges of the car rows, used to place each model in the race-wide ranges.
DB_STATS = {
    "Car01": (230, 398, 1050, 995, 170, 212, 27, 43, 42, 58),
    "Car02": (200, 360, 1250, 1200, 160, 200, 20, 35, 30, 45),
    "Car03": (320, 496, 1400, 1340, 186, 230, 26, 43, 32, 49),
    "Car04": (320, 504, 1150, 1085, 190, 236, 37, 55, 44, 62),
    "Car05": (430, 622, 1500, 1430, 198, 246, 34, 53, 34, 53),
    "Car06": (400, 600, 1100, 1025, 218, 268, 39, 59, 50, 70),
    "Car07": (430, 638, 1000, 920, 232, 284, 44, 65, 48, 69),
    "Car08": (570, 786, 1700, 1615, 226, 280, 41, 63, 39, 61),
    "Car09": (545, 769, 1600, 1510, 236, 292, 44, 67, 50, 73),
    "Car10": (570, 802, 1200, 1105, 265, 323, 57, 81, 42, 66),
    "Car11": (620, 860, 1350, 1250, 266, 326, 52, 77, 54, 79),
    "Car12": (645, 893, 1250, 1145, 280, 342, 59, 85, 60, 86),
    "Car13": (695, 951, 1300, 1190, 288, 352, 68, 95, 56, 83),
    "Car14": (720, 984, 1100, 985, 306, 372, 67, 95, 68, 96),
    "Car15": (880, 1152, 2000, 1880, 298, 366, 68, 97, 58, 87),
}


def pct(value, lo, hi):
    return round(max(0.0, min(100.0, (value - lo) / (hi - lo) * 100.0)), 1)


# ---- balance: how the garage stats become race tuning ----------------------------------------------------------
# A model's percent places it inside the race-wide ranges of RoomData (ItrvlMaxSpeed, ItrvlAcceleration, ...).
# Those ranges are narrow, so the garage's wide spread of top speed turns into a few percent on the road; the
# slower models then get back part of that deficit as boost, acceleration and slipstream, so races stay close
# and are decided by boosts, slipstream, traffic and luck. docs/balance.md explains the numbers.
SPEED_DISPLAY = (150, 380)      # garage top speed shown at 0 % and 100 %
POWER_DISPLAY = (180, 1180)     # garage power
WEIGHT_DISPLAY = (900, 2050)    # garage weight
NITRO_DISPLAY = (15, 100)       # garage nitro
HANDLING_DISPLAY = (25, 100)    # garage handling
# Share of a model's top-speed deficit (100 - its speed percent) given back as percent of boost and of
# acceleration, and as extra slipstream.
BOOST_COMPENSATION = 0.8
ACCELERATION_COMPENSATION = 0.6
# Slipstream gain of the fastest and of the slowest model. Twice these values towed a car that never touched a
# button along behind the car ahead and won it races; the slipstream now helps a pass more than a passenger.
ASPIRATION_MAX = (0.05, 0.11)
ASPIRATION_DISTANCE = (18, 24)      # metres behind a rival where the slipstream works, fastest .. slowest


def lerp(interval, t):
    return interval[0] + (interval[1] - interval[0]) * t


def compensated(base, deficit, share):
    return round(max(0.0, min(100.0, base + deficit * share)), 1)


# Percent points added to a model's race tuning, as a new car and at the top level, where its garage stats alone
# leave it out of the 10-45 % band of wins:
# - Car02's upgrades add the least (its garage stats grow by 40 where the others grow by 46 to 68): without more
#   top speed at the top level it wins under a tenth of its races there.
# - Car14's garage top speed is the catalogue's highest, above the flagship's, and its ghost power (other cars pass
#   through it while it boosts) with the best handling won it close to half of its races.
ADJUSTMENTS = {
    "Car02": {"speed": (0, 9)},
    "Car14": {"speed": (-3, -7), "boost": (0, -12)},
}


def adjustment(name, stat):
    return ADJUSTMENTS.get(name, {}).get(stat, (0, 0))


def tuning(name, boost):
    pw0, pw1, w0, w1, s0, s1, n0, n1, h0, h1 = DB_STATS[name]
    handling0, handling1 = pct(h0, *HANDLING_DISPLAY), pct(h1, *HANDLING_DISPLAY)
    speed0, speed1 = pct(s0, *SPEED_DISPLAY), pct(s1, *SPEED_DISPLAY)
    # The deficit of the new car: the compensation stays the same through the upgrades, so upgrades keep
    # improving every stat.
    deficit = 100 - speed0
    slow = deficit / 100
    return {
        "stats": {
            "power": {"min": pw0, "max": pw1}, "weight": {"min": w0, "max": w1},
            "speed": {"min": s0, "max": s1}, "nitro": {"min": n0, "max": n1},
            "handling": {"min": h0, "max": h1},
        },
        # Heavier models push harder in collisions; the garage shows them getting a little lighter with upgrades.
        "WeightInterval": {"min": pct(w0, *WEIGHT_DISPLAY), "max": pct(w1, *WEIGHT_DISPLAY)},
        "RotationSpeedInterval": {"min": round(30 + handling0 * 0.5, 1), "max": round(30 + handling1 * 0.5, 1)},
        "GlobalScale": 1,
        "MaxSpeedInterval": {"min": round(speed0 + adjustment(name, "speed")[0], 1),
                             "max": round(speed1 + adjustment(name, "speed")[1], 1)},
        "AccelerationInterval": {"min": compensated(pct(pw0, *POWER_DISPLAY), deficit, ACCELERATION_COMPENSATION),
                                 "max": compensated(pct(pw1, *POWER_DISPLAY), deficit, ACCELERATION_COMPENSATION)},
        "AspirationDistance": round(lerp(ASPIRATION_DISTANCE, slow), 1),
        "AspirationBuildUpTime": 0.8,
        "AspirationMax": round(lerp(ASPIRATION_MAX, slow), 3),
        "AspirationVelConservationTime": 1.5,
        "BoostType": boost,
        "BoostInterval": {
            "min": round(compensated(pct(n0, *NITRO_DISPLAY), deficit, BOOST_COMPENSATION) + adjustment(name, "boost")[0], 1),
            "max": round(compensated(pct(n1, *NITRO_DISPLAY), deficit, BOOST_COMPENSATION) + adjustment(name, "boost")[1], 1),
        },
        "MaxSteerAngle": round(26 + handling1 * 0.06, 1),
        "MaxSwitchAngle": round(18 + handling1 * 0.04, 1),
        "DriftThreshold": 0.7,
        # Better handling: shorter drifts and a quicker recovery.
        "DriftDistanceInterval": {"min": round(100 - handling0, 1), "max": round(100 - handling1, 1)},
        "DriftRecoveryInterval": {"min": handling0, "max": handling1},
    }


# ---- paints -------------------------------------------------------------------------------------------------
# Each model comes in PAINTS schemes of its colours, its own first: rivals on the same model as the player or as
# each other wear the next ones (frontend/game/RaceScreens), so every car of a race looks like itself. A scheme
# is the body mesh with other body and accent colours; the cabin, lights and trim stay as they are.
PAINTS = 4
# Car paints the other schemes of a model draw from: those that stand out most from its own colours.
CAR_PAINTS = ["#d7263d", "#2f80ed", "#25c26b", "#ff8a2a", "#f4f4f4", "#1e1e24", "#ffd23f", "#7b3fd1", "#9aa3b5"]


def hex_to_rgb(c):
    return tuple(int(c[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def colour_distance(a, b):
    return math.dist(hex_to_rgb(a), hex_to_rgb(b))


def paint_schemes(m):
    """(body, accent) of each paint of the model: its own first, then its two colours swapped, then bodies of the
    car paints that differ most from every body before them, with the model's accent."""
    body, accent = m[3], m[4]
    schemes = [(body, accent), (accent, body)]
    bodies = [body, accent]
    while len(schemes) < PAINTS:
        pick = max(CAR_PAINTS, key=lambda c: (min(colour_distance(c, b) for b in bodies), c))
        schemes.append((pick, accent))
        bodies.append(pick)
    return schemes


def painted(m, scheme):
    """The model's description with another body and accent colour."""
    return m[:3] + tuple(scheme) + m[5:]


def paint_meshes(m):
    """The resource paths of the model's body in each paint, its own first."""
    return ["Meshes/Cars/%s_Body" % m[0]] + ["Meshes/Cars/%s_Body_Paint%d" % (m[0], k) for k in range(1, PAINTS)]


# ---- meshes --------------------------------------------------------------------------------------------------
def box(size, pos, color, rot=None):
    p = {"primitive": "Box", "size": [round(v, 3) for v in size], "position": [round(v, 3) for v in pos],
         "color": color}
    if rot:
        p["rotation"] = rot
    return p


def rbox(size, pos, color, radius=0.1):
    return {"primitive": "RoundedBox", "size": [round(v, 3) for v in size], "radius": radius, "segments": 2,
            "position": [round(v, 3) for v in pos], "color": color}


def body_mesh(m):
    name, _, _, col, acc, cab, _, L, W, H, (cl, cz, ch), r, style = m
    top = CLEARANCE + H
    parts = [rbox([W, H, L], [0, CLEARANCE + H / 2, 0], col, 0.12)]
    # Cabin and glass.
    cw = W * (0.80 if style not in ("truck",) else 0.92)
    parts.append(rbox([cw, ch, cl], [0, top + ch / 2 - 0.02, cz], col, 0.1))
    parts.append(box([cw + 0.02, ch * 0.62, cl * 0.86], [0, top + ch * 0.52, cz], cab))
    # Stripe or trim in the accent colour.
    if style in ("sport", "coupe", "hatch"):
        parts.append(box([0.32, 0.02, L * 0.98], [0, top + 0.005, 0], acc))
        parts.append(box([0.32, 0.02, cl * 0.9], [0, top + ch + 0.0, cz], acc))
    else:
        parts.append(box([W + 0.02, 0.1, L * 0.9], [0, CLEARANCE + H * 0.45, 0], acc))
    # Head and tail lights.
    for sx in (-1, 1):
        parts.append(box([0.38, 0.14, 0.06], [sx * (W / 2 - 0.32), CLEARANCE + H * 0.65, L / 2], "#fff2a8"))
        parts.append(box([0.38, 0.12, 0.06], [sx * (W / 2 - 0.32), CLEARANCE + H * 0.65, -L / 2], "#ff3030"))
    # Bumpers.
    parts.append(box([W * 0.9, 0.14, 0.12], [0, CLEARANCE + 0.06, L / 2 + 0.02], "#2b2b30"))
    parts.append(box([W * 0.9, 0.14, 0.12], [0, CLEARANCE + 0.06, -L / 2 - 0.02], "#2b2b30"))
    # Wheel arches (dark) so the wheels read well.
    fz, rz = wheel_z(L)
    for sx in (-1, 1):
        for z in (fz, rz):
            parts.append(box([0.06, r * 1.1, r * 2.3], [sx * (W / 2 + 0.005), CLEARANCE + 0.02, z], "#1a1a1e"))
    # Style details.
    if style in ("sport", "coupe"):
        parts.append(box([W * 0.9, 0.06, 0.35], [0, top + 0.28, -L / 2 + 0.25], acc))
        for sx in (-1, 1):
            parts.append(box([0.06, 0.26, 0.08], [sx * W * 0.36, top + 0.13, -L / 2 + 0.25], "#2b2b30"))
    elif style == "suv":
        parts.append(box([cw * 0.9, 0.06, cl * 0.8], [0, top + ch + 0.04, cz], "#2b2b30"))
        parts.append(box([W * 0.7, 0.25, 0.1], [0, CLEARANCE + H * 0.45, L / 2 + 0.08], "#2b2b30"))
    elif style == "truck":
        parts.append(box([W * 0.96, 0.12, L * 0.45], [0, top + 0.06, -L * 0.25], acc))
        parts.append(box([W * 0.8, 0.3, 0.08], [0, CLEARANCE + H * 0.5, L / 2 + 0.04], "#c8ccd4"))
    elif style == "classic":
        parts.append(box([W * 1.02, 0.08, L * 0.3], [0, CLEARANCE + H * 0.9, L * 0.32], acc))
        parts.append(box([0.1, 0.1, 0.1], [0, top + 0.05, L / 2 - 0.2], "#e8e8e8"))
    elif style == "hatch":
        parts.append(box([cw * 0.9, 0.05, 0.3], [0, top + ch + 0.01, cz - cl / 2 + 0.1], acc))
    elif style == "sedan":
        parts.append(box([cw * 0.6, 0.08, 0.25], [0, top + ch + 0.03, cz], acc))
    return {"parts": parts}


def wheel_mesh(m):
    rim = m[6]
    r = m[11]
    width = 0.3 if r < 0.4 else 0.36
    return {"parts": [
        {"primitive": "Cylinder", "radius": r, "height": width, "sides": 14, "rotation": [0, 0, 90],
         "position": [0, 0, 0], "color": "#2b2b30"},
        {"primitive": "Cylinder", "radius": r * 0.58, "height": width + 0.02, "sides": 10, "rotation": [0, 0, 90],
         "position": [0, 0, 0], "color": rim},
        {"primitive": "Box", "size": [width + 0.04, r * 0.18, r * 1.0], "position": [0, 0, 0], "color": "#5a5a60"},
    ]}


def wheel_z(L):
    return L / 2 - 0.78, -(L / 2 - 0.72)


POWER_MESHES = {
    # Front ram wedge.
    "Rush": [box([1.7, 0.3, 0.45], [0, 0, 0], "#d0d4dc"), box([1.5, 0.12, 0.2], [0, 0.18, 0.18], "#ff3030")],
    # Rotating beacon dish on the roof.
    "Stealth": [{"primitive": "Cylinder", "radius": 0.25, "height": 0.08, "sides": 12, "position": [0, 0, 0],
                 "color": "#35e0ff"}],
    # Spring pads under the sills.
    "Jump": [box([0.2, 0.12, 1.4], [-0.75, 0, 0], "#ff9a1f"), box([0.2, 0.12, 1.4], [0.75, 0, 0], "#ff9a1f")],
    # Plough blade.
    "TakeOn": [box([2.1, 0.55, 0.12], [0, 0, 0], "#f2c230"), box([2.1, 0.1, 0.3], [0, -0.22, 0.12], "#2b2b2b")],
    # Two speakers on the roof.
    "MusicPower": [box([0.38, 0.3, 0.3], [-0.3, 0, 0], "#111111"), box([0.38, 0.3, 0.3], [0.3, 0, 0], "#111111"),
                   {"primitive": "Cylinder", "radius": 0.1, "height": 0.04, "sides": 10, "rotation": [90, 0, 0],
                    "position": [-0.3, 0, 0.16], "color": "#ffd400"},
                   {"primitive": "Cylinder", "radius": 0.1, "height": 0.04, "sides": 10, "rotation": [90, 0, 0],
                    "position": [0.3, 0, 0.16], "color": "#ffd400"}],
    # Light bar.
    "Entry": [box([1.2, 0.1, 0.22], [0, 0, 0], "#202020"), box([0.5, 0.08, 0.2], [-0.32, 0.06, 0], "#ff2020"),
              box([0.5, 0.08, 0.2], [0.32, 0.06, 0], "#2050ff")],
    # Twin guns on the bonnet.
    "Shoot": [box([0.14, 0.14, 0.9], [-0.45, 0, 0], "#3a3a3a"), box([0.14, 0.14, 0.9], [0.45, 0, 0], "#3a3a3a"),
              box([0.3, 0.2, 0.3], [-0.45, -0.05, -0.3], "#5a5a60"), box([0.3, 0.2, 0.3], [0.45, -0.05, -0.3], "#5a5a60")],
    # Roof cannon.
    "Cannon": [{"primitive": "Cylinder", "radius": 0.14, "height": 1.2, "sides": 12, "rotation": [90, 0, 0],
                "position": [0, 0.08, 0.35], "color": "#3a3a3a"},
               rbox([0.6, 0.3, 0.7], [0, 0, -0.1], "#5b6b3a", 0.08)],
}

MUZZLE_MESH = {"parts": [box([0.22, 0.22, 0.3], [0, 0, 0], "#ffe14f")]}


def power_placement(m):
    """Where the power's part sits on the car, in the car's local frame."""
    _, _, boost, _, _, _, _, L, W, H, (cl, cz, ch), _, _ = m
    top = CLEARANCE + H
    if boost == "Rush":
        return [0, CLEARANCE + 0.15, L / 2 + 0.25]
    if boost == "TakeOn":
        return [0, CLEARANCE + 0.2, L / 2 + 0.45]
    if boost == "Jump":
        return [0, CLEARANCE - 0.02, 0]
    if boost == "Shoot":
        return [0, top + 0.08, L / 2 - 0.8]
    if boost in ("Stealth", "MusicPower", "Entry", "Cannon"):
        return [0, top + ch + 0.15, cz]
    raise ValueError(boost)


# ---- animations -------------------------------------------------------------------------------------------------
SMALL = [0.001, 0.001, 0.001]
ANIMATIONS = {
    "PowerHidden": {"length": 0.1, "curves": [{"path": "Part", "property": "localScale",
                                              "keys": [[0, SMALL], [0.1, SMALL]]}]},
    "PowerOn": {"length": 0.3, "curves": [{"path": "Part", "property": "localScale",
                                          "keys": [[0, SMALL], [0.2, [1.15, 1.15, 1.15]], [0.3, [1, 1, 1]]],
                                          "interpolation": "Smooth"}]},
    "PowerHit": {"length": 0.25, "curves": [{"path": "Part", "property": "localScale",
                                            "keys": [[0, [1, 1, 1]], [0.08, [1.3, 1.3, 1.3]], [0.25, [1, 1, 1]]]}]},
    "PowerFireL": {"length": 0.08, "curves": [
        {"path": "Part", "property": "localScale", "keys": [[0, [1, 1, 1]], [0.08, [1, 1, 1]]]},
        {"path": "Part/Muzzle_L", "property": "localScale", "keys": [[0, [1, 1, 1]], [0.08, SMALL]]}]},
    "PowerFireR": {"length": 0.08, "curves": [
        {"path": "Part", "property": "localScale", "keys": [[0, [1, 1, 1]], [0.08, [1, 1, 1]]]},
        {"path": "Part/Muzzle_R", "property": "localScale", "keys": [[0, [1, 1, 1]], [0.08, SMALL]]}]},
    "PowerCannonShot": {"length": 1.2, "curves": [
        {"path": "Part", "property": "localScale",
         "keys": [[0, SMALL], [0.2, [1, 1, 1]], [0.35, [1.25, 0.85, 1.25]], [0.5, [1, 1, 1]], [1.0, [1, 1, 1]],
                  [1.2, SMALL]]},
        {"path": "Part/Muzzle", "property": "localScale", "keys": [[0, SMALL], [0.3, SMALL], [0.35, [1.6, 1.6, 1.6]],
                                                              [0.55, SMALL]]}]},
}


def anim(name):
    return "Animations/Cars/" + name


def controller_for(boost):
    """The power's state machine: hidden until "boostStart", shown until "boostEnd"."""
    params = {"boostStart": "Trigger", "boostEnd": "Trigger"}
    states = [{"name": "Off", "clip": anim("PowerHidden"), "loop": "Loop"},
              {"name": "On", "clip": anim("PowerOn"), "loop": "Once"}]
    transitions = [{"from": "Off", "to": "On", "trigger": "boostStart"},
                   {"from": "On", "to": "Off", "trigger": "boostEnd", "duration": 0.2}]
    if boost == "Rush":
        params["boostHit"] = "Trigger"
        states.append({"name": "Hit", "clip": anim("PowerHit"), "loop": "Once"})
        transitions += [{"from": "On", "to": "Hit", "trigger": "boostHit"},
                        {"from": "Hit", "to": "Off", "trigger": "boostEnd", "duration": 0.2},
                        {"from": "Hit", "to": "On", "exitTime": 1}]
    elif boost == "Shoot":
        params["fire_L"] = "Trigger"
        params["fire_R"] = "Trigger"
        states += [{"name": "FireL", "clip": anim("PowerFireL"), "loop": "Once"},
                   {"name": "FireR", "clip": anim("PowerFireR"), "loop": "Once"}]
        for s in ("On", "FireL", "FireR"):
            if s != "FireL":
                transitions.append({"from": s, "to": "FireL", "trigger": "fire_L"})
            if s != "FireR":
                transitions.append({"from": s, "to": "FireR", "trigger": "fire_R"})
        transitions += [{"from": "FireL", "to": "Off", "trigger": "boostEnd", "duration": 0.2},
                        {"from": "FireR", "to": "Off", "trigger": "boostEnd", "duration": 0.2},
                        {"from": "FireL", "to": "On", "exitTime": 1},
                        {"from": "FireR", "to": "On", "exitTime": 1}]
    elif boost == "Cannon":
        # The cannon fires once at the top level; nothing switches it off.
        states = [{"name": "Off", "clip": anim("PowerHidden"), "loop": "Loop"},
                  {"name": "Shot", "clip": anim("PowerCannonShot"), "loop": "Once"}]
        transitions = [{"from": "Off", "to": "Shot", "trigger": "boostStart"},
                       {"from": "Shot", "to": "Off", "exitTime": 1}]
    return {"parameters": params, "states": states, "defaultState": "Off", "transitions": transitions}


# ---- templates ------------------------------------------------------------------------------------------------
def wheel_template():
    r = 0.36
    return {
        "name": "Wheel",
        "components": [{
            "type": "Wheel",
            "wheelVisuals": "Visual",
            "resistance": 6,
            "wheelData": {"radius": r, "width": 0.3, "noTop": False, "tireTemplate": "Tyre", "ID": "Wheel",
                          "WheelType": "Driving"},
            "car": None,
        }],
        "children": [{
            "name": "Visual",
            "transform": {"position": [0, round(r - wheel_mount_y(r), 3), 0]},
            "components": [
                # Only a torn-off wheel rolls on the road.
                {"type": "SphereCollider", "enabled": False, "radius": r},
            ],
            "layer": "Wheel",
            # The visual steers and hangs on the suspension; the tyre inside it spins.
            "children": [{
                "name": "Tyre",
                "layer": "Wheel",
                "components": [
                    {"type": "MeshFilter", "mesh": "Meshes/Cars/Car01_Wheel"},
                    {"type": "MeshRenderer", "sharedMaterials": ["Materials/Cars/Wheel"]},
                ],
            }],
        }],
    }


def flame(level):
    colours = {1: ("#6fd3ffdd", "#2f6bff00"), 2: ("#ffb347ee", "#ff3d0000"), 3: ("#ff5cf4ff", "#7a1fff00")}
    start, end = colours[level]
    return {
        "name": "Level%d" % level,
        "components": [
            {"type": "ParticleSystem", "randomSeed": 11 * level,
             "main": {"duration": 1, "loop": True, "startLifetime": [0.15, 0.3], "startSpeed": [3 + level, 5 + level],
                      "startSize": [0.18 + 0.06 * level, 0.3 + 0.08 * level], "startColor": start,
                      "gravityModifier": 0, "simulationSpace": "Local", "maxParticles": 40 + 20 * level,
                      "playOnAwake": True},
             "emission": {"rateOverTime": 30 + 20 * level},
             "shape": {"shapeType": "Cone", "angle": 8 + 2 * level, "radius": 0.06},
             "sizeOverLifetime": {"enabled": True, "start": 1, "end": 0.2},
             "colorOverLifetime": {"enabled": True, "start": start, "end": end}},
            {"type": "MeshRenderer", "sharedMaterials": ["Materials/Cars/BoostFlame"]},
        ],
    }


def boost_template():
    return {
        "name": "Boost",
        "transform": {"rotation": [0, 180, 0]},
        "components": [{"type": "BoostSelector", "transformsToActivate": ["Level1", "Level2", "Level3"]}],
        "children": [flame(1), flame(2), flame(3)],
    }


WHEELS = [("Wheel_FL", -1, "front"), ("Wheel_FR", 1, "front"), ("Wheel_RL", -1, "rear"), ("Wheel_RR", 1, "rear")]


def car_base():
    """The shared skeleton every model is a variant of (its values are those of Car01)."""
    m = MODELS[0]
    return {
        "name": "CarBase",
        "components": [{"type": "CarController", "m_playerCar": "Car"}],
        "children": [car_object(m)],  # no power part: each model adds its own
    }


def geometry(m):
    _, _, _, _, _, _, _, L, W, H, (cl, cz, ch), r, _ = m
    top = CLEARANCE + H
    fz, rz = wheel_z(L)
    tx = W / 2 - 0.12
    wy = wheel_mount_y(r)
    return L, W, H, cl, cz, ch, r, top, fz, rz, tx, wy


def car_fields(m, with_power=True):
    name, car_id, boost, *_ = m
    L, W, H, cl, cz, ch, r, top, fz, rz, tx, wy = geometry(m)
    total = top + ch
    fields = {
        "carID": car_id,
        "Center": "Car/Center",
        "carData": tuning(name, boost),
        "suspentionHeight": SUSPENSION,
        "wheels": ["Car/WheelsHolder/" + w[0] for w in WHEELS],
        # Rear-wheel drive, front-wheel steering.
        "drivingWheels": ["Car/WheelsHolder/Wheel_RL", "Car/WheelsHolder/Wheel_RR"],
        "guidingWheels": ["Car/WheelsHolder/Wheel_FL", "Car/WheelsHolder/Wheel_FR"],
        "meshAndMat": [{"meshRenderer": "Car/Body", "material": "Materials/Cars/%s_Paint" % name}],
        "center": [0, round((CLEARANCE + total) / 2, 3), 0],
        "extents": [round(W / 2, 3), round((total - CLEARANCE) / 2, 3), round(L / 2, 3)],
        "mainRigidbody": "Car",
        "roadMask": ["Road", "Ground"],
        "carMask": ["Car"],
        # The roof: a road contact there while upside down wrecks the car.
        "deathBounds": {"center": [0, round(total - 0.1, 3), round(cz, 3)],
                        "size": [round(W * 0.9, 3), 0.5, round(cl + 0.4, 3)]},
        "boostFXSelector": "Car/Boost",
        "powerAnimator": "Car/Power" if with_power else None,
        "springLayer": ["Road", "Ground"],
        "wheelsHolderAndCenterOfMass": "Car/WheelsHolder",
        "springDamper": SPRING_DAMPER,
        "ghost": "Car/Ghost",
        "ghostMaterial": "Materials/Cars/Ghost",
        "LagSpeedCompensation": 0,
        "BoostUpForceDistance": BOOST_UP_FORCE_DISTANCE,
        "carMat": "Materials/Cars/%s_Paint" % name,
    }
    return fields


def car_colliders(m):
    L, W, H, cl, cz, ch, r, top, fz, rz, tx, wy = geometry(m)
    return [
        {"type": "BoxCollider", "center": [0, round(CLEARANCE + H / 2, 3), 0], "size": [W, H, L]},
        {"type": "BoxCollider", "center": [0, round(top + ch / 2, 3), round(cz, 3)],
         "size": [round(W * 0.8, 3), round(ch, 3), round(cl, 3)]},
    ]


def wheel_node(m, wname, side, axle):
    name = m[0]
    L, W, H, cl, cz, ch, r, top, fz, rz, tx, wy = geometry(m)
    z = fz if axle == "front" else rz
    return {
        "template": "Cars/Parts/Wheel",
        "name": wname,
        "transform": {"position": [round(side * tx, 3), 0, round(z, 3)]},
        "overrides": {
            "": {"components": {"Wheel": {
                "car": "Car",
                "resistance": 6,
                "wheelData": {"radius": r, "width": 0.3 if r < 0.4 else 0.36, "noTop": False,
                              "tireTemplate": "Tyre", "ID": wname,
                              "WheelType": "Guiding" if axle == "front" else "Driving"}}}},
            "Visual": {"transform": {"position": [0, round(r - wy, 3), 0]},
                       "components": {"SphereCollider": {"radius": r}}},
            "Visual/Tyre": {"components": {"MeshFilter": {"mesh": "Meshes/Cars/%s_Wheel" % name}}},
        },
    }


def power_node(m):
    boost = m[2]
    L, W, H, cl, cz, ch, r, top, fz, rz, tx, wy = geometry(m)
    part_children = []
    if boost == "Shoot":
        for side, nm in ((-1, "Muzzle_L"), (1, "Muzzle_R")):
            part_children.append({"name": nm, "transform": {"position": [side * 0.45, 0, 0.55], "scale": SMALL},
                                  "components": [{"type": "MeshFilter", "mesh": "Meshes/Cars/Power_Muzzle"},
                                                 {"type": "MeshRenderer",
                                                  "sharedMaterials": ["Materials/Cars/Muzzle"]}]})
    if boost == "Cannon":
        part_children.append({"name": "Muzzle", "transform": {"position": [0, 0.08, 1.0], "scale": SMALL},
                              "components": [{"type": "MeshFilter", "mesh": "Meshes/Cars/Power_Muzzle"},
                                             {"type": "MeshRenderer", "sharedMaterials": ["Materials/Cars/Muzzle"]}]})
    children = [{
        "name": "Part",
        "transform": {"scale": SMALL},
        "components": [{"type": "MeshFilter", "mesh": "Meshes/Cars/Power_" + boost},
                       {"type": "MeshRenderer", "sharedMaterials": ["Materials/Cars/Parts"]}],
        "children": part_children,
    }]
    if boost == "TakeOn":
        # The blade hits cars only, and only while the power runs.
        children.append({"name": "Blade", "layer": "CarOnly",
                         "components": [{"type": "BoxCollider", "enabled": False, "center": [0, 0, 0.1],
                                         "size": [round(W + 0.2, 3), 0.6, 0.5]}]})
    sx = round(W / 1.9, 3) if boost in ("Rush", "TakeOn", "Jump") else 1
    return {
        "name": "Power",
        "transform": {"position": [round(v, 3) for v in power_placement(m)], "scale": [sx, 1, 1]},
        "components": [{"type": "Animator", "controller": controller_for(boost)}],
        "children": children,
    }


def car_object(m, with_power=False):
    name = m[0]
    L, W, H, cl, cz, ch, r, top, fz, rz, tx, wy = geometry(m)
    comps = [{"type": "Rigidbody", "mass": MASS, "drag": 0, "angularDrag": 0.05}]
    comps += car_colliders(m)
    comps.append(dict({"type": "Car"}, **car_fields(m, with_power)))
    return {
        "name": "Car",
        "layer": "Car",
        "components": comps,
        "children": [
            {"name": "Body", "layer": "Car",
             "components": [{"type": "MeshFilter", "mesh": "Meshes/Cars/%s_Body" % name},
                            {"type": "MeshRenderer", "sharedMaterials": ["Materials/Cars/%s_Paint" % name]},
                            {"type": "CarPaints", "paints": paint_meshes(m)}]},
            {"name": "WheelsHolder", "transform": {"position": [0, round(wy, 3), 0]},
             "children": [wheel_node(m, w, s, a) for (w, s, a) in WHEELS]},
            {"name": "Shadow", "transform": {"position": [0, 3, 0], "rotation": [90, 0, 0]},
             "components": [{"type": "Projector", "material": "Materials/BlobShadow", "orthographic": True,
                             "orthographicSize": round(L / 2 + 0.3, 3), "aspectRatio": round(W / L, 3),
                             "nearClipPlane": 0.1, "farClipPlane": 8, "ignoreLayers": ["Car", "Wheel"]}]},
            {"name": "Center", "transform": {"position": [0, 0.8, 0]}},
            {"name": "Ghost", "active": False,
             "components": [{"type": "MeshFilter", "mesh": "Meshes/Cars/%s_Body" % name},
                            {"type": "MeshRenderer", "sharedMaterials": ["Materials/Cars/Ghost"]}]},
            dict({"template": "Cars/Parts/BoostFX"},
                 transform={"position": [0, round(CLEARANCE + 0.2, 3), round(-L / 2 - 0.05, 3)],
                            "rotation": [0, 180, 0]}),
        ] + ([power_node(m)] if with_power else []),
    }


def car_variant(m):
    """A model as a variant of CarBase: its own values written as overrides."""
    name = m[0]
    L, W, H, cl, cz, ch, r, top, fz, rz, tx, wy = geometry(m)
    fields = car_fields(m)
    overrides = {
        "Car": {"components": {"Car": fields, "BoxCollider": car_colliders(m)[0], "BoxCollider#1": car_colliders(m)[1]}},
        "Car/Body": {"components": {"MeshFilter": {"mesh": "Meshes/Cars/%s_Body" % name},
                                    "MeshRenderer": {"sharedMaterials": ["Materials/Cars/%s_Paint" % name]},
                                    "CarPaints": {"paints": paint_meshes(m)}}},
        "Car/Ghost": {"components": {"MeshFilter": {"mesh": "Meshes/Cars/%s_Body" % name}}},
        "Car/Shadow": {"components": {"Projector": {"orthographicSize": round(L / 2 + 0.3, 3),
                                                    "aspectRatio": round(W / L, 3)}}},
        "Car/Boost": {"transform": {"position": [0, round(CLEARANCE + 0.2, 3), round(-L / 2 - 0.05, 3)],
                                    "rotation": [0, 180, 0]}},
    }
    for c in overrides["Car"]["components"].values():
        c.pop("type", None)
    overrides["Car/WheelsHolder"] = {"transform": {"position": [0, round(wy, 3), 0]}}
    for wname, side, axle in WHEELS:
        node = wheel_node(m, wname, side, axle)
        path = "Car/WheelsHolder/" + wname
        overrides[path] = {"transform": node["transform"], "components": node["overrides"][""]["components"]}
        overrides[path + "/Visual"] = node["overrides"]["Visual"]
        overrides[path + "/Visual/Tyre"] = node["overrides"]["Visual/Tyre"]
    # The power part differs per model, so the base has none and each model adds its own.
    overrides["Car"]["children"] = [power_node(m)]
    return {"template": "Cars/Parts/CarBase", "name": name, "overrides": overrides}


# ---- the showroom behind the menus ---------------------------------------------------------------------------
# Each race car again as a display piece (the same meshes and materials, nothing that drives), and the set it
# stands in. The set sits away from the origin so that no other persistent stage shares its view.
SHOWROOM_POS = [-300, 0, 0]
TABLE_TOP = 0.22              # the turntable's top above the floor: where the models stand
SHOW_YAW = 125                # the model's heading on the turntable: nose towards the camera and the screen's right
SHOW_STEER = 14               # front wheels turned, as a car posed for a photo
SHOW_FOV = 38
SHOW_PITCH = 11
SHOW_DISTANCE = 12.0          # camera to the point it aims at
# A little right of the model's middle: its nose, nearer the camera, looks bigger than its tail.
SHOW_AIM = [0.15, TABLE_TOP + 0.72, 0]
# The garage's framing puts the model's middle at this fraction of the half screen left of the centre
# (canvas x 320 of 1136).
RIGHT_FRAMING_SHIFT = (568 - 320) / 568.0
REFERENCE_ASPECT = 1136 / 640.0

SKY = "#6fa8ee"
HORIZON = "#d6e4f6"
GROUND_TINT = "#c3cde0"
FLOOR = "#b4bfd8"
FLOOR_RING = "#9eaac8"
WALL = ["#5f7fd8", "#6f8fe4"]
TABLE_BASE = "#2f3650"
TABLE_TOP_COLOUR = "#d3d8e4"
TABLE_INNER = "#a7b0c6"
TABLE_RIM = "#ffb43d"
LIGHT_STRIP = "#fff6e6"


def show_model(m):
    name = m[0]
    L, W, H, cl, cz, ch, r, top, fz, rz, tx, wy = geometry(m)
    wheels = []
    for wname, side, axle in WHEELS:
        placement = {"position": [round(side * tx, 3), round(r, 3), round(fz if axle == "front" else rz, 3)]}
        if axle == "front":
            placement["rotation"] = [0, SHOW_STEER, 0]
        wheels.append({"name": wname, "transform": placement,
                       "components": [{"type": "MeshFilter", "mesh": "Meshes/Cars/%s_Wheel" % name},
                                      {"type": "MeshRenderer", "sharedMaterials": ["Materials/Cars/Wheel"]}]})
    # The race car's blob shadow, cast straight down onto the turntable (no collider needed: it lands at the
    # end of its reach, the model's own floor).
    shadow = {"name": "Shadow", "transform": {"position": [0, 3, 0], "rotation": [90, 0, 0]},
              "components": [{"type": "Projector", "material": "Materials/BlobShadow", "orthographic": True,
                              "orthographicSize": round(L / 2 + 0.3, 3), "aspectRatio": round(W / L, 3),
                              "nearClipPlane": 0.1, "farClipPlane": 3, "ignoreLayers": -1}]}
    body = {"name": "Body",
            "components": [{"type": "MeshFilter", "mesh": "Meshes/Cars/%s_Body" % name},
                           {"type": "MeshRenderer", "sharedMaterials": ["Materials/Cars/%s_Paint" % name]}]}
    return {"name": show_name(m), "children": [body] + wheels + [shadow]}


def show_name(m):
    return "Show_" + m[0]


def mesh_node(name, mesh, material, placement=None):
    node = {"name": name,
            "components": [{"type": "MeshFilter", "mesh": "Meshes/Showroom/" + mesh},
                           {"type": "MeshRenderer", "sharedMaterials": ["Materials/Showroom/" + material]}]}
    if placement:
        node["transform"] = placement
    return node


def cylinder(radius, height, y, color, sides=48):
    return {"primitive": "Cylinder", "radius": radius, "height": height, "sides": sides,
            "position": [0, round(y, 3), 0], "color": color}


def backdrop_mesh():
    """A low curved wall of panels behind the turntable, each lit along its top edge like a studio's light
    strip; the fog melts the wall into the horizon."""
    panels, lights = [], []
    radius, count, spread = 19.0, 15, 150.0
    for i in range(count):
        a = -spread / 2 + spread * i / (count - 1)
        rad = math.radians(a)
        x, z = radius * math.sin(rad), radius * math.cos(rad)
        height = 2.6 + 0.8 * math.cos(rad * 2)
        panels.append(box([3.7, height, 0.4], [x, height / 2, z], WALL[i % 2], [0, round(a, 2), 0]))
        inner = radius - 0.22
        lights.append(box([3.3, 0.16, 0.08], [inner * math.sin(rad), height - 0.2, inner * math.cos(rad)],
                          LIGHT_STRIP, [0, round(a, 2), 0]))
    return {"parts": panels}, {"parts": lights}


def showroom_camera():
    pitch = math.radians(SHOW_PITCH)
    # The camera looks along its +z tilted down by the pitch, with the model's middle in the centre of view.
    left = [SHOW_AIM[0], SHOW_AIM[1] + SHOW_DISTANCE * math.sin(pitch),
            SHOW_AIM[2] - SHOW_DISTANCE * math.cos(pitch)]
    half_width = SHOW_DISTANCE * math.tan(math.radians(SHOW_FOV / 2)) * REFERENCE_ASPECT
    right = [left[0] + RIGHT_FRAMING_SHIFT * half_width, left[1], left[2]]
    return {
        "name": "ShowCamera",
        "transform": {"position": [round(v, 3) for v in left], "rotation": [SHOW_PITCH, 0, 0]},
        "components": [
            # Drawn first: any other stage's camera goes over it. It sees every layer but the chest stage's
            # (layer 20, "ChestShow").
            {"type": "Camera", "fieldOfView": SHOW_FOV, "nearClipPlane": 0.3, "farClipPlane": 150,
             "cullingMask": 0xFFFFFFFF & ~(1 << 20),
             "clearFlags": "Skybox", "backgroundColor": HORIZON, "depth": -10},
            {"type": "ModelShowCamera", "LEFT_POS": [round(v, 3) for v in left],
             "RIGHT_POS": [round(v, 3) for v in right]},
        ],
    }


def level_up_burst():
    return {
        "name": "LevelUp",
        "transform": {"position": [0, TABLE_TOP + 0.1, 0], "rotation": [-90, 0, 0]},
        "components": [
            {"type": "ParticleSystem", "randomSeed": 4511,
             "main": {"duration": 1.0, "loop": False, "startLifetime": [0.7, 1.3], "startSpeed": [3.5, 7.5],
                      "startSize": [0.16, 0.34], "startColor": "#ffe27aff", "gravityModifier": 0.45,
                      "simulationSpace": "Local", "maxParticles": 160, "playOnAwake": False},
             "emission": {"rateOverTime": 0,
                          "bursts": [{"time": 0.0, "count": 90, "cycles": 1, "interval": 0.01},
                                     {"time": 0.18, "count": 50, "cycles": 1, "interval": 0.01}]},
             "shape": {"shapeType": "Cone", "angle": 32, "radius": 2.4},
             "sizeOverLifetime": {"enabled": True, "start": 1, "end": 0.2},
             "colorOverLifetime": {"enabled": True, "keys": [{"time": 0, "color": "#ffffffff"},
                                                             {"time": 0.35, "color": "#ffd24aff"},
                                                             {"time": 1, "color": "#ff8a1f00"}]}},
            {"type": "MeshRenderer", "sharedMaterials": ["Materials/Showroom/Sparkle"]},
        ],
    }


def showroom():
    turntable = mesh_node("Turntable", "Turntable", "Stage")
    turntable["children"] = [
        mesh_node("Rim", "TurntableRim", "Glow"),
        {"name": "CarRoot", "transform": {"position": [0, TABLE_TOP, 0], "rotation": [0, SHOW_YAW, 0]}},
    ]
    return {
        "name": "Showroom",
        "transform": {"position": SHOWROOM_POS},
        "components": [
            {"type": "ModelShowManager",
             "cars": ["Showroom/Models/" + show_name(m) for m in MODELS],
             "carRoot": "Turntable/CarRoot", "dragTarget": "Turntable", "particleLevelUp": "LevelUp",
             "showCamera": "ShowCamera"},
            {"type": "ShowroomLook",
             "settings": {"ambientLight": "#8c93a8", "fog": True, "fogColor": HORIZON, "fogStartDistance": 20,
                          "fogEndDistance": 62, "skybox": "Materials/Showroom/Sky"}},
        ],
        "children": [
            {"name": "Sun", "transform": {"rotation": [48, 35, 0]},
             "components": [{"type": "Light", "lightType": "Directional", "intensity": 0.8, "color": "#fff1dc"}]},
            mesh_node("Floor", "Floor", "Stage"),
            mesh_node("Backdrop", "Backdrop", "Stage"),
            mesh_node("LightStrips", "LightStrips", "Glow"),
            turntable,
            level_up_burst(),
            showroom_camera(),
        ],
    }


def write_showroom():
    for m in MODELS:
        write("Showroom/Models/%s.json" % show_name(m), show_model(m))
    write("Meshes/Showroom/Floor.mesh.json", {"parts": [
        cylinder(60, 0.2, -0.1, FLOOR, 64),
        # A darker ring round the turntable grounds it.
        cylinder(4.9, 0.01, 0.005, FLOOR_RING),
    ]})
    write("Meshes/Showroom/Turntable.mesh.json", {"parts": [
        cylinder(3.45, 0.12, 0.06, TABLE_BASE),
        cylinder(3.25, round(TABLE_TOP - 0.12, 3), 0.12 + (TABLE_TOP - 0.12) / 2, TABLE_TOP_COLOUR),
        # A darker inner disc, so the turning reads.
        cylinder(2.2, 0.01, TABLE_TOP, TABLE_INNER, 40),
    ]})
    write("Meshes/Showroom/TurntableRim.mesh.json", {"parts": [cylinder(3.5, 0.035, 0.125, TABLE_RIM)]})
    panels, strips = backdrop_mesh()
    write("Meshes/Showroom/Backdrop.mesh.json", panels)
    write("Meshes/Showroom/LightStrips.mesh.json", strips)
    write("Materials/Showroom/Stage.json", {"shader": "Lit", "color": "#ffffff", "floats": {"_Glossiness": 0.05}})
    write("Materials/Showroom/Glow.json", {"shader": "Unlit", "color": "#ffffff"})
    write("Materials/Showroom/Sparkle.json", {"shader": "Particle", "color": "#ffffff", "floats": {"_Additive": 1.0}})
    write("Materials/Showroom/Sky.json", {"shader": "Sky", "color": SKY,
                                          "colors": {"_SkyTint": SKY, "_HorizonColor": HORIZON,
                                                     "_GroundColor": GROUND_TINT}})
    write("Showroom/Showroom.json", showroom())


# ---- materials -------------------------------------------------------------------------------------------------
def paint(gloss):
    # The wreck's burnt look writes these floats when the material has them.
    return {"shader": "Lit", "color": "#ffffff",
            "floats": {"_Glossiness": gloss, "_EmissionAdd": 0, "_SpecularPower": 16, "_internal_FresnelValue": 0.35}}


def main():
    for m in MODELS:
        name = m[0]
        write("Meshes/Cars/%s_Body.mesh.json" % name, body_mesh(m))
        for k, scheme in enumerate(paint_schemes(m)[1:], start=1):
            write("Meshes/Cars/%s_Body_Paint%d.mesh.json" % (name, k), body_mesh(painted(m, scheme)))
        write("Meshes/Cars/%s_Wheel.mesh.json" % name, wheel_mesh(m))
        gloss = 0.6 if m[12] in ("sport", "coupe") else 0.4
        write("Materials/Cars/%s_Paint.json" % name, paint(gloss))
    for boost, parts in POWER_MESHES.items():
        write("Meshes/Cars/Power_%s.mesh.json" % boost, {"parts": parts})
    write("Meshes/Cars/Power_Muzzle.mesh.json", MUZZLE_MESH)
    write("Materials/Cars/Wheel.json", {"shader": "Lit", "color": "#ffffff", "floats": {"_Glossiness": 0.1}})
    write("Materials/Cars/Parts.json", {"shader": "Lit", "color": "#ffffff", "floats": {"_Glossiness": 0.5}})
    write("Materials/Cars/Ghost.json", {"shader": "Transparent", "color": "#9fe8ff59", "floats": {"_Glossiness": 0.8}})
    write("Materials/Cars/Muzzle.json", {"shader": "Unlit", "color": "#ffffff"})
    write("Materials/Cars/BoostFlame.json", {"shader": "Particle", "color": "#ffffff"})
    for nm, clip in ANIMATIONS.items():
        write("Animations/Cars/%s.anim.json" % nm, clip)
    write("Cars/Parts/Wheel.json", wheel_template())
    write("Cars/Parts/BoostFX.json", boost_template())
    write("Cars/Parts/CarBase.json", car_base())
    for m in MODELS:
        write("Cars/%s.json" % m[0], car_variant(m))
    write_showroom()


if __name__ == "__main__":
    main()
