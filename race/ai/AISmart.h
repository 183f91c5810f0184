#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "race/ai/AIBase.h"

namespace engine {
class Collider;
}

namespace cargame {

class TriggerController;

// Overtakes a car close ahead by moving into a free lane at the same ground level, steers round the obstacles it
// sees in its lane, fires its boosts in bursts when the stock is (nearly) full, and sometimes spins through a
// flight long enough to land straight again.
class AISmart : public AIBase {
public:
    enum class Difficulty : std::int32_t { Easy = 0, Hard = 1 };

    using AIBase::AIBase;

    void Step(int& switchFinger, int& boostFinger) override;

    // The nearest other car in `lane` less than 10 m ahead; `distance` is its z distance, 10 without one.
    Car* ClosestCarAhead(int lane, float& distance) const;
    // Press the switch now and release it on the next frame; nothing when it is already pressed.
    void TapOnce(int& switchFinger);
    // Ground height of the other lane minus that of the target lane at the car's z + offsetOnZ; the lowest
    // float when the target lane's ray finds no ground, the highest when the other lane's finds none. The rays
    // stop at anything but the own car; with `roadOnly` they see only the road, so other cars are not ground.
    float CompareLevelsAtOffset(float offsetOnZ, bool roadOnly = false) const;
    // What the driver sees of `lane` within `range` metres ahead: how far the nearest obstacle is (a wall
    // across the lane, a face steeper than a ramp's; armed crates, bombs or fake nitro) and the nearest nitro
    // or boost pad; `range` for either when there is none.
    struct LaneView {
        float obstacle = 0;
        float bonus = 0;
    };
    LaneView ReadLane(int lane, float range) const;
    // Another car in `lane` beside this one (from a car length behind to half a length ahead), which a lane
    // change would run into.
    bool CarAlongside(int lane) const;

    bool oldWheelOnGround = true;
    Difficulty difficulty = Difficulty::Hard;
    bool shoudlRotate = false;
    std::int32_t boostToTap = 0;
    bool use3Boost = false;
    bool releaseNextFrame = false;
    // How far ahead the driver reads the road for obstacles and pickups, in metres. A rival reads it as far as it
    // looks for cars to overtake; the autopilot of the player's car as far as a player sees the road on screen,
    // which is what lets a player who watches the road beat the rivals (docs/balance.md).
    static constexpr float kRivalLookAhead = 10;
    static constexpr float kPlayerLookAhead = 30;
    float obstacleLookAhead = kRivalLookAhead;

private:
    // The TriggerController above a trigger collider the lane rays met (GetComponentInParent), asked once per
    // collider while the scene's structure stays as it was.
    const TriggerController* TriggerOf(const engine::Collider& collider) const;
    struct SeenTrigger {
        engine::Ref<const engine::Collider> collider;  // tells a collider gone from a new one at the same address
        engine::FoundComponent<TriggerController> trigger;
    };
    mutable std::unordered_map<const engine::Collider*, SeenTrigger> seenTriggers_;
    mutable uint64_t seenTriggersStamp_ = 0;  // 1 + GameObject::structureChanges() of the entries

    Spin spin_;
};

}  // namespace cargame
