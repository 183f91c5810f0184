#pragma once

#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"

namespace engine {

// One point of a curve. Tangents are slopes (value per second); an infinite tangent holds the value of the
// key until the next one (a step).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

// How tangents are made for keys given without them.
#define ENGINE_CURVE_INTERPOLATIONS(X) X(Linear) X(Smooth) X(Constant)
enum class CurveInterpolation { ENGINE_CURVE_INTERPOLATIONS(ENGINE_ENUMERATOR) };

// A value over time through keyframes, cubic Hermite between neighbouring keys, clamped outside the first and
// last key. Serves as a custom ease, as the channels of animation clips and as shake envelopes.
//
// Content: {"keys": [[time, value, inTangent, outTangent], ...]}. Keys may also be written [time, value]; their
// tangents then follow "interpolation": "Linear" (default), "Smooth" or "Constant". An infinite tangent is
// written "Infinity" (or "-Infinity").
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Keys through (time, value) points with the tangents `interpolation` gives: Linear joins points with
    // straight lines, Smooth passes through them with continuous slopes (flat at the ends), Constant steps.
    static AnimationCurve FromPoints(const std::vector<Vector2>& points,
                                     CurveInterpolation interpolation = CurveInterpolation::Linear);
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends: starts and stops gently.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for an empty curve.
    float Evaluate(float time) const;

    // Inserts in time order; a key at the time of an existing one replaces it.
    void AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    bool empty() const { return keys_.empty(); }
    float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

    // Recomputes every key's tangents for `interpolation`.
    void SetTangents(CurveInterpolation interpolation);

    bool operator==(const AnimationCurve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

template <>
struct FieldCodec<AnimationCurve> {
    static void Read(const Json& j, AnimationCurve& curve, ReadContext& ctx);
    static Json Write(const AnimationCurve& curve, WriteContext& ctx);
};

}  // namespace engine

ENGINE_ENUM_NAMES_OF(engine::CurveInterpolation, ENGINE_CURVE_INTERPOLATIONS);
