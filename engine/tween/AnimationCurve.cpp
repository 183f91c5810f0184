/*
 * Turns keyframes into a value at any time and converts curves to and from JSON. The constructor
 * and AddKey keep the keys sorted by time, and Evaluate needs that order for its binary search.
 * SetTangents supplies slopes for keys made from bare points or read without tangents. An infinite
 * tangent travels through all of this as the mark of a step: Evaluate tests for it before doing
 * any arithmetic, and JSON carries it as text.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

bool ByTime(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Two keys at the same time have no slope, so 0 stands in for the division by zero. From (1, 2) to
// (3, 6) the slope is 2.
float Slope(const Keyframe& a, const Keyframe& b) {
    const float dt = b.time - a.time;
    return dt > 0 ? (b.value - a.value) / dt : 0.0f;
}

float ReadTangent(const Json& j, ReadContext& ctx) {
    if (j.is_number()) return j.get<float>();
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if (s == "Infinity") return kInfinity;
        if (s == "-Infinity") return -kInfinity;
    }
    // Fail must not return here, because there is no tangent to hand back after it.
    ctx.Fail("expected a tangent: a number, \"Infinity\" or \"-Infinity\"");
}

Json WriteTangent(float t) {
    if (std::isinf(t)) return t > 0 ? "Infinity" : "-Infinity";
    return t;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // A stable sort keeps keys with equal times in the order given, which decides the value on
    // each side of a jump.
    std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

AnimationCurve AnimationCurve::FromPoints(const std::vector<Vector2>& points, CurveInterpolation interpolation) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (const Vector2& p : points) keys.push_back({p.x, p.y, 0, 0});
    AnimationCurve curve(std::move(keys));
    curve.SetTangents(interpolation);
    return curve;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return FromPoints({{timeStart, valueStart}, {timeEnd, valueEnd}}, CurveInterpolation::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // With zero slopes the Hermite formula reduces to 3s² - 2s³: a quarter of the way through,
    // about 0.156 of the change is done.
    return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

void AnimationCurve::SetTangents(CurveInterpolation interpolation) {
    const size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
        Keyframe& k = keys_[i];
        switch (interpolation) {
            case CurveInterpolation::Linear:
                // Each side takes the slope of its own segment, so the curve may bend at the key.
                // The outer sides of the first and last key have no segment and get 0.
                k.inTangent = i > 0 ? Slope(keys_[i - 1], k) : 0.0f;
                k.outTangent = i + 1 < n ? Slope(k, keys_[i + 1]) : 0.0f;
                break;
            case CurveInterpolation::Smooth: {
                float slope = 0;
                if (i > 0 && i + 1 < n) {
                    const float dt = keys_[i + 1].time - keys_[i - 1].time;
                    // The slope runs from the previous key to the next one, past this key: with
                    // (0, 0), (1, 3) and (2, 4) the middle key gets 4 / 2 = 2.
                    slope = dt > 0 ? (keys_[i + 1].value - keys_[i - 1].value) / dt : 0.0f;
                }
                k.inTangent = k.outTangent = slope;
                break;
            }
            case CurveInterpolation::Constant:
                k.inTangent = k.outTangent = kInfinity;
                break;
        }
    }
}

void AnimationCurve::AddKey(const Keyframe& key) {
    // Finds the first key that is not earlier than the new one, which is both the only place to
    // look for an equal time and the position that keeps the order.
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (it != keys_.end() && it->time == key.time) {
        *it = key;
    } else {
        keys_.insert(it, key);
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // These two tests also guarantee a key on each side of the time, so next and next - 1 below
    // are valid.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // Picks the first key strictly later than the time. At a key's own time its outgoing segment
    // applies, and where two keys share a time the second one gives the value.
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // One infinite side is enough to hold the earlier value. In the formula below it would give
    // infinity or NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // Hermite weights for s from 0 to 1. Tangents are slopes per second, so they are multiplied by
    // dt to match s.
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void FieldCodec<AnimationCurve>::Read(const Json& j, AnimationCurve& curve, ReadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}");
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    // Kept because ctx.where is extended for each field and key, and must be put back before
    // errors about the whole curve.
    const std::string where = ctx.where;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "interpolation") {
            ctx.where = where + ": interpolation";
            FieldCodec<CurveInterpolation>::Read(it.value(), interpolation, ctx);
        } else if (it.key() != "keys") {
            ctx.Fail("unknown curve field '" + it.key() + "' (fields: keys, interpolation)");
        }
    }
    if (!j.contains("keys") || !j["keys"].is_array()) {
        ctx.where = where;
        ctx.Fail("a curve needs a list \"keys\"");
    }
    const Json& list = j["keys"];
    std::vector<Keyframe> keys;
    std::vector<bool> explicitTangents;
    for (size_t i = 0; i < list.size(); ++i) {
        ctx.where = where + ": keys[" + std::to_string(i) + "]";
        const Json& k = list[i];
        // The size is tested before k[0] and k[1] are touched. Three entries are refused: tangents
        // come in pairs or not at all.
        if (!k.is_array() || (k.size() != 2 && k.size() != 4) || !k[0].is_number() || !k[1].is_number())
            ctx.Fail("expected [time, value] or [time, value, inTangent, outTangent]");
        Keyframe key{k[0].get<float>(), k[1].get<float>(), 0, 0};
        if (k.size() == 4) {
            key.inTangent = ReadTangent(k[2], ctx);
            key.outTangent = ReadTangent(k[3], ctx);
        }
        // Equal times are allowed and make a jump. Refusing a step back also means the
        // constructor's sort moves nothing, so index i names the same key in keys, merged and
        // explicitTangents.
        if (!keys.empty() && key.time < keys.back().time) ctx.Fail("keys must be in time order");
        keys.push_back(key);
        explicitTangents.push_back(k.size() == 4);
    }
    ctx.where = where;
    AnimationCurve out(keys);
    out.SetTangents(interpolation);
    // Written tangents win over the interpolation's.
    std::vector<Keyframe> merged = out.keys();
    for (size_t i = 0; i < merged.size(); ++i) {
        if (explicitTangents[i]) merged[i] = keys[i];
    }
    curve = AnimationCurve(std::move(merged));
}

// Writes all four numbers for each key and no "interpolation", since the tangents already hold its
// result.
Json FieldCodec<AnimationCurve>::Write(const AnimationCurve& curve, WriteContext&) {
    Json keys = Json::array();
    for (const Keyframe& k : curve.keys())
        keys.push_back(Json::array({k.time, k.value, WriteTangent(k.inTangent), WriteTangent(k.outTangent)}));
    return Json{{"keys", std::move(keys)}};
}

}  // namespace engine
