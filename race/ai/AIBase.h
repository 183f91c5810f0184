#pragma once

#include "engine/core/Object.h"
#include "race/car/Car.h"
#include "race/control/CarController.h"

namespace cargame {

// An AI driver: every frame its controller hands it the two raw inputs (switch, boost; -1 released, 0 or
// more pressed) to change as a player's fingers would. The base driver changes neither.
class AIBase {
public:
    AIBase(CarController* controller_, Car* car_) : controller(controller_), car(car_) {}
    virtual ~AIBase() = default;
    AIBase(const AIBase&) = delete;
    AIBase& operator=(const AIBase&) = delete;

    virtual void Step(int& /*switchFinger*/, int& /*boostFinger*/) {}

    engine::Ref<CarController> controller;
    engine::Ref<Car> car;

protected:
    // Pressed becomes released and released becomes pressed (-1 <-> 0).
    static void Toggle(int& finger) { finger = ~finger; }
    static bool Pressed(int finger) { return finger >= 0; }
    // Whether a spin begun now, in the air, can come round before the car lands: a shorter hop lands crosswise
    // and slides into a barrier. A car without a body, or with no road below, has time.
    static bool FlightLongEnoughToSpin(const Car& car);

    // Follows the spin of one flight: a driver lets go once the car has come round and will settle facing
    // forward, so it lands straight instead of crosswise.
    class Spin {
    public:
        void Begin() { turned_ = 0; }
        // Adds the turn of the last `dt` seconds; true once the spin may end.
        bool ComeRound(const Car& car, float dt);

    private:
        float turned_ = 0;  // degrees
    };
};

}  // namespace cargame
