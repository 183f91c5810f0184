#pragma once

#include "engine/assets/Reflect.h"
#include "engine/core/Math.h"

namespace cargame {

// One framing of the race camera. The two ratio remaps only matter on the default preset: blends leave them zero.
struct CameraPreset {
    engine::Vector2 pivotAngle{0, 0};  // local Euler x (pitch) and y (yaw) of the pivot, degrees
    float depthValue = 0;              // distance of the camera behind the pivot, along its forward axis
    engine::Vector3 offset{0, 0, 0};   // of the rig's root from the followed point
    float FOV = 60;
    engine::Vector3 lookAtOffset{0, 0, 0};  // of the looked-at point from the followed point
    engine::Vector2 depthRatioRemap{1, 1};  // depth factor at the widest (16:9) and narrowest (4:3) screens
    engine::Vector2 eulerRatioRemap{1, 1};  // angle factor at the widest and narrowest screens

    // Linear blend of the framing values, t clamped to [0, 1]; the ratio remaps of the result are zero.
    static CameraPreset Lerp(const CameraPreset& from, const CameraPreset& to, float t);

    static void Reflect(engine::Fields<CameraPreset>& f);
};

}  // namespace cargame
