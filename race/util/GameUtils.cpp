#include "race/util/GameUtils.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace cargame {

float GameUtils::Remap(float value, float from1, float to1, float from2, float to2) {
    const double v = value;
    const double f1 = from1;
    const double t1 = to1;
    const double f2 = from2;
    const double t2 = to2;
    return static_cast<float>((v - f1) / (t1 - f1) * (t2 - f2) + f2);
}

float GameUtils::Smooth(float current, float ratio, float previous) {
    const float r = std::clamp(ratio, 0.0f, 1.0f);
    return current * r + previous * (1.0f - r);
}

bool GameUtils::Includes(const engine::Vector2& range, float nbr) {
    return (range.x <= nbr && nbr <= range.y) || (range.y <= nbr && nbr <= range.x);
}

bool GameUtils::Includes(engine::LayerMask mask, int layer) {
    // Layers wrap modulo 32 the way a shifted 32-bit mask does; negative layers wrap the same way.
    const int bit = ((layer % 32) + 32) % 32;
    return ((mask.value >> bit) & 1u) != 0;
}

engine::Transform* GameUtils::FindClosest(std::span<const engine::Ref<engine::Transform>> points,
                                          const engine::Vector3& position) {
    engine::Transform* best = nullptr;
    float bestDistance = 0;
    for (const auto& ref : points) {
        engine::Transform* point = ref.get();
        if (!point) continue;
        const engine::Vector3 d = point->position() - position;
        const float distance = d.x * d.x + d.y * d.y + d.z * d.z;
        // Strictly smaller only, so the earlier point keeps a tie.
        if (!best || distance < bestDistance) {
            best = point;
            bestDistance = distance;
        }
    }
    return best;
}

void GameUtils::Reset(engine::Transform& transform) {
    transform.SetLocalPosition(engine::Vector3(0, 0, 0));
    transform.SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
    transform.SetLocalScale(engine::Vector3(1, 1, 1));
}

void GameUtils::Clear(engine::Transform& transform) {
    // Collect first: destroying is deferred, but the child list must not be walked while it may change.
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < transform.childCount(); ++i) children.push_back(transform.GetChild(i)->gameObject());
    for (engine::GameObject* child : children) engine::Destroy(child);
}

void GameUtils::DestroySafely(engine::GameObject* object) {
    if (object) engine::Destroy(object);
}

}  // namespace cargame
