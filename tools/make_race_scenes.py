#!/usr/bin/env python3
"""Writes the three race scenes SCENE_1..3 (and the meshes and materials of their dressing).

Every scene holds the same race set-up (race manager with four start points, track builder with the finishing
chunk, the race tuning record) under a different sky, light, sea level and shore. Run from the repository root:
python3 tools/make_race_scenes.py
"""


from assetfiles import write


def boost_level(k):
    return {
        "ItrvlBoostDuration": {"min": 1.5 + 0.5 * k, "max": 2.5 + 0.5 * k},
        "ItrvlBoostStrength": {"min": round(0.25 + 0.1 * k, 2), "max": round(0.35 + 0.1 * k, 2)},
        "ItrvlBoostAccelerationUpgrade": {"min": round(0.3 + 0.2 * k, 2), "max": round(0.5 + 0.2 * k, 2)},
        "ItrvlBoostUpEffect": {"min": 10, "max": 20},
    }


# One record for every race: the holder of the first race scene lives on and serves all later races, so the
# three scenes carry the same values.
ROOM_DATA = {
    "CarRespawnTeleportTime": 0.6,
    "CarRespawnDistanceIncrement": 10,
    "CarIdleKillDelay": 3,
    "CarWrongWayRespawnDelay": 5,
    # Scraping along a barrier, tilted on the road, or crawling with the road ahead free.
    "CarStuckRespawnDelay": 3,
    "CarRespawnSafeDistance": 5,
    "CarFloatingForce": 10,
    "CarExplosionRespawnDelay": 2.5,
    "CarWaterRespawnDelay": 1,
    "CarAspirationMinDist": 3,
    "CarAspirationUpperLowerBound": {"min": -1, "max": 1},
    # A cosine: a roof contact with the road wrecks a car tilted more than about 78 degrees.
    "CarToRoadCollisionKillAngle": 0.2,
    # Collision impulse (N s) of a 1200 kg body: about a 5 m/s blow.
    "CarToCarCollisionKillSpeed": 3000,
    "CarToCarColSuperiorWeightRatio": 1.5,
    "CarToCarColInferiorWeightRatio": 0.7,
    "CarToCarColWhenBoostRatio": 1.5,
    "CarToCarColHeadToTailSpeedLoss": 0.75,
    "GroundBoostAddSpeedValue": 0.3,
    "GroundBoostAddAccValue": 0.5,
    "GroundBoostDuration": 1,
    # Crates keep a tenth of the speed of the car that smashes them: a lane change round them pays.
    "CarToObstacleColSpeedLoss": 0.1,
    # Narrow race-wide ranges: the whole catalogue spans about 7 % of top speed, so a model's percent gives a
    # few percent on the road and races stay close (docs/balance.md).
    "ItrvlAcceleration": {"min": 18, "max": 26},
    "ItrvlWeight": {"min": 1, "max": 3},
    "ItrvlRotationSpeed": {"min": 2, "max": 6},
    "ItrvlMaxSpeed": {"min": 28.5, "max": 30.5},
    "ItrvlDriftDistance": {"min": 10, "max": 30},
    "ItrvlDriftRecovery": {"min": 0.01, "max": 0.03},
    "ItrvlBoosts": [boost_level(k) for k in range(3)],
    # The catch-up factor on every gain: up to 1.2 behind the pack, down to 0.9 ahead of it. A wider range paid
    # the car that fell behind for falling behind, and evened out what driving well had gained.
    "IncrementBoostMinMax": {"min": 0.9, "max": 1.2},
    "IncrementBoostBehindPackMultiplicator": 1.3,
    "IncrementBoostFrontOfPackMultiplicator": 0.85,
    # Per physics step (50 a second): driving alone earns a unit in about 143 steps, under 3 s, so the boost
    # button is the main way ahead.
    "IncrementBoostWhenIDLE": 0.007,
    "IncrementBoostWhenREVERSE": 0.008,
    "IncrementBoostWhenAIRTRICKS": 0.02,
    "IncrementBoostWhenTAKEDOWN": 0.5,
    "IncrementBoostWhenDRIFT": 0.01,
}

SCENES = [
    # name, sky, sun colour, intensity, sun rotation, sea colour, shore colour, hill colour, sea level
    ("SCENE_1", "#8fd0ff", "#fff4e0", 1.0, [50, -30, 0], "#2a8fc9", "#e8d9a0", "#6fbf5a", -8.0),
    ("SCENE_2", "#ffb27a", "#ffc48a", 0.9, [18, 40, 0], "#3a5f9a", "#d9b36c", "#b07a4a", -8.5),
    ("SCENE_3", "#2a3566", "#b8c8ff", 0.7, [35, -60, 0], "#1b2f55", "#7a8a8a", "#3f5a4a", -7.5),
]

TRACK_LENGTH = 1000  # covers the longest road with its stand and finish


def hills_mesh(shore, hill, seed):
    # A strip of shore with a row of low hills, 1000 m along z, on the +x side (mirrored for the other).
    parts = [{"primitive": "Box", "size": [40, 2, TRACK_LENGTH], "position": [20, -1, 0], "color": shore}]
    z = -TRACK_LENGTH / 2 + 30
    k = seed
    while z < TRACK_LENGTH / 2 - 30:
        k = (k * 1103515245 + 12345) % 2147483648
        size = 8 + (k % 13)
        height = 3 + (k % 7)
        parts.append({"primitive": "Sphere", "radius": size, "rings": 6, "sectors": 10,
                      "position": [22 + (k % 9), -size + height, z], "color": hill})
        z += 18 + (k % 23)
    return {"parts": parts}


RIG_CAMERA = "Master/Pivot/Depth/LookAt/SpeedShake/ScreenShake/Camera"


def scene(setting):
    name, sky, sun, intensity, sun_rot, sea, shore, hill, sea_level = setting
    n = name[-1]
    start_points = [
        {"name": "Start%d" % i, "transform": {"position": [-2 if i % 2 == 0 else 2, 0.15, -2 - 3 * i]}}
        for i in range(4)
    ]
    return {
        "name": name,
        "objects": [
            {"name": "Race",
             "components": [{"type": "GameplayManager",
                             "startPoints": ["Start0", "Start1", "Start2", "Start3"],
                             "lanesXPos": [-2, 2],
                             # The start sequence releases the cars; a restart runs at once.
                             "_startTime": -1,
                             "autoStart": True}],
             "children": start_points},
            {"name": "Track",
             "components": [{"type": "LevelManager", "EndRoadChunk": "Finish", "LeftBounds": -9,
                             "RightBounds": 9, "RespawnDelayTime": 1, "SeaLevel": sea_level}],
             "children": [{"template": "Roads/Finish/Finish", "name": "Finish"}]},
            {"name": "RoomData", "components": [{"type": "RoomDataManager", "data": ROOM_DATA}]},
            # The race camera follows the player's car; the rig's camera takes the scene's sky.
            {"template": "Cameras/RaceCamera",
             "overrides": {RIG_CAMERA: {"components": {"Camera": {"backgroundColor": sky}}}}},
            # Skid marks of every car, one mesh for the race.
            {"template": "Effects/Skidmarks", "transform": {"position": [0, 0, 0]}},
            {"name": "Sun", "transform": {"rotation": sun_rot},
             "components": [{"type": "Light", "lightType": "Directional", "intensity": intensity, "color": sun}]},
            {"name": "Sea", "layer": "Water",
             "transform": {"position": [0, sea_level - 0.4, TRACK_LENGTH / 2 - 60]},
             "components": [{"type": "MeshFilter", "mesh": "Meshes/Scenes/Sea"},
                            {"type": "MeshRenderer", "sharedMaterials": ["Materials/Scenes/Sea_%s" % n]}]},
            {"name": "ShoreRight", "layer": "Ground",
             "transform": {"position": [14, sea_level + 1, TRACK_LENGTH / 2 - 60]},
             "components": [{"type": "MeshFilter", "mesh": "Meshes/Scenes/Shore_%s" % n},
                            {"type": "MeshRenderer", "sharedMaterials": ["Materials/Scenes/Shore"]},
                            {"type": "BoxCollider", "center": [20, -1, 0], "size": [40, 2, TRACK_LENGTH]}]},
            {"name": "ShoreLeft", "layer": "Ground",
             "transform": {"position": [-14, sea_level + 1, TRACK_LENGTH / 2 - 60], "rotation": [0, 180, 0]},
             "components": [{"type": "MeshFilter", "mesh": "Meshes/Scenes/Shore_%s" % n},
                            {"type": "MeshRenderer", "sharedMaterials": ["Materials/Scenes/Shore"]},
                            {"type": "BoxCollider", "center": [20, -1, 0], "size": [40, 2, TRACK_LENGTH]}]},
        ],
    }


def main():
    write("Meshes/Scenes/Sea.mesh.json", {"primitive": "Plane", "size": [600, TRACK_LENGTH + 400], "segments": 4})
    write("Materials/Scenes/Shore.json", {"shader": "Lit", "color": "#ffffff", "floats": {"_Glossiness": 0.0}})
    for i, setting in enumerate(SCENES):
        n = setting[0][-1]
        write("Meshes/Scenes/Shore_%s.mesh.json" % n, hills_mesh(setting[6], setting[7], 17 + 31 * i))
        write("Materials/Scenes/Sea_%s.json" % n,
              {"shader": "Lit", "color": setting[5], "floats": {"_Glossiness": 0.7}})
        write("Scenes/%s.json" % setting[0], scene(setting))


if __name__ == "__main__":
    main()
