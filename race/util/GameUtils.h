#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace cargame {

// Small helpers shared by the race code.
class GameUtils {
public:
    // The element at a uniformly drawn index. The list must not be empty.
    template <class T>
    static const T& RandomElement(const std::vector<T>& list, engine::Random& random = engine::Random::Global()) {
        return list[static_cast<std::size_t>(random.Range(0, static_cast<int>(list.size())))];
    }
    template <class T, std::size_t N>
    static const T& RandomElement(const T (&array)[N], engine::Random& random = engine::Random::Global()) {
        return array[static_cast<std::size_t>(random.Range(0, static_cast<int>(N)))];
    }

    // Fisher-Yates in place: n = count; while n > 1: k uniform in [0, n); n -= 1; swap k and n.
    template <class T>
    static void Shuffle(std::vector<T>& list, engine::Random& random = engine::Random::Global()) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = random.Range(0, n);
            --n;
            std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }

    // (value - from1) / (to1 - from1) * (to2 - from2) + from2 in double precision; no clamping.
    static float Remap(float value, float from1, float to1, float from2, float to2);
    // current * r + previous * (1 - r), r = ratio clamped to [0, 1].
    static float Smooth(float current, float ratio, float previous);
    // Between the two components, both included, in either order.
    static bool Includes(const engine::Vector2& range, float nbr);
    static bool Includes(const engine::Vector2& range, int nbr) { return Includes(range, static_cast<float>(nbr)); }
    // Bit (layer mod 32) of the mask.
    static bool Includes(engine::LayerMask mask, int layer);
    // The element nearest to `position`; the earlier one on equal distances; null for an empty list.
    static engine::Transform* FindClosest(std::span<const engine::Ref<engine::Transform>> points,
                                          const engine::Vector3& position);
    // Local position zero, rotation identity, scale one.
    static void Reset(engine::Transform& transform);
    // Destroys every child object.
    static void Clear(engine::Transform& transform);
    static void DestroySafely(engine::GameObject* object);
};

}  // namespace cargame
