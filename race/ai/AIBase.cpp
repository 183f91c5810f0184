#include "race/ai/AIBase.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace cargame {

namespace {

// A spin needs this long in the air to come round.
constexpr float kMinSpinFlight = 0.8f;
// Once let go, a spin runs out under the air drag within about this long (the drag of an untricked flight).
constexpr float kSpinRunOut = 0.1f;
constexpr float kSpinDone = 270;        // degrees before a spin may end
constexpr float kStraightLanding = 20;  // degrees off forward that still land straight
constexpr float kRadToDeg = 57.29578f;
const engine::CachedLayerMask kRoadAndGround{"Road", "Ground"};

// Distance down to the road under the car, skipping its own colliders; infinite over the sea.
float GroundBelow(const Car& car) {
    std::array<engine::RaycastHit, 8> hits{};
    const int n = engine::Physics::RaycastAll(car.transform().position(), {0, -1, 0}, hits, INFINITY,
                                              kRoadAndGround.Get());
    for (int i = 0; i < n; ++i) {
        const engine::Collider* col = hits[static_cast<size_t>(i)].collider;
        if (col && col->gameObject() && col->gameObject()->IsChildOf(car.gameObject())) continue;
        return hits[static_cast<size_t>(i)].distance;
    }
    return INFINITY;
}

}  // namespace

bool AIBase::FlightLongEnoughToSpin(const Car& car) {
    const engine::Rigidbody* body = car.mainRigidbody.get();
    if (!body) return true;
    const float h = GroundBelow(car);
    if (!std::isfinite(h)) return true;
    const float g = std::max(-engine::Physics::gravity().y, 0.1f);
    const float vy = body->velocity().y;
    const float flight = (vy + std::sqrt(std::max(vy * vy + 2 * g * h, 0.0f))) / g;
    return flight >= kMinSpinFlight;
}

bool AIBase::Spin::ComeRound(const Car& car, float dt) {
    const engine::Rigidbody* body = car.mainRigidbody.get();
    if (!body) return false;
    const float yawRate = body->angularVelocity().y;
    turned_ += std::fabs(yawRate) * kRadToDeg * dt;
    if (turned_ < kSpinDone) return false;
    const engine::Vector3 f = car.transform().forward();
    const float settles = std::remainder((std::atan2(f.x, f.z) + yawRate * kSpinRunOut) * kRadToDeg, 360.0f);
    return std::fabs(settles) < kStraightLanding;
}

}  // namespace cargame
