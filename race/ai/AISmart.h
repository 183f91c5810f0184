#pragma once

#include <cstdint>

#include "race/ai/AIBase.h"

namespace cargame {

// Overtakes a car close ahead by moving into a free lane at the same ground level, fires its boosts in
// bursts when the stock is (nearly) full, and sometimes spins through a flight.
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
    // float when the target lane's ray finds no ground, the highest when the other lane's finds none.
    float CompareLevelsAtOffset(float offsetOnZ) const;

    bool oldWheelOnGround = true;
    Difficulty difficulty = Difficulty::Hard;
    bool shoudlRotate = false;
    std::int32_t boostToTap = 0;
    bool use3Boost = false;
    bool releaseNextFrame = false;
};

}  // namespace cargame
