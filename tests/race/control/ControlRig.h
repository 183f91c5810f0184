#pragma once

// ControlRig: a race manager and cars without their own physics step, for tests of what drives the cars. The
// car does not know its controller (Car::controller stays null), so its FixedUpdate does nothing; a test sets
// hasWheelsOnGround, isRunning, positions and the boost stock by hand and watches only what the controller,
// the AI drivers and the race manager do with them. (The car behaviour is not switched off instead: a disabled
// behaviour waiting for its Start is queued again every frame by the engine.)
//
//   ControlRig rig;                          // owns the engine::World; the manager has had its first frame
//   auto d = rig.AddDriver({.z = 5});        // controller + car, registered in players
//   d.controller->SetBoostInput(true);
//   rig.Frame();                             // one frame of 1/60 s

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "race/car/Car.h"
#include "race/car/CarTypes.h"
#include "race/control/CarController.h"
#include "race/manager/GameplayManager.h"
#include "tests/race/support/CarTestAccess.h"

namespace cargame::testing {

class ControlRig {
public:
    static constexpr double kFrame = 1.0 / 60;

    struct Driver {
        CarController* controller = nullptr;
        Car* car = nullptr;
    };

    struct DriverOptions {
        int playerId = -1;  // -1: the next index of players
        float x = -2;
        float z = 0;
        bool isLocalPlayer = false;
        bool onGround = true;
        bool running = true;
        int boostLevels = 3;
    };

    ControlRig() {
        engine::GameObject* race = engine::GameObject::Create("Race");
        gameplay = race->AddComponent<GameplayManager>();
        gameplay->lanesXPos = {-2, 2};
        // The manager's first frame creates no cars (no start points) and starts its countdown; stop it so
        // that only the test sets isRunning.
        Frame();
        gameplay->StopAllCoroutines();
        gameplay->endGameZ = 1000;
    }

    Driver AddDriver(const DriverOptions& o) {
        const int id = o.playerId >= 0 ? o.playerId : static_cast<int>(gameplay->players.size());
        engine::GameObject* root = engine::GameObject::Create("Driver" + std::to_string(id), gameplay->gameObject());
        Driver d;
        d.controller = root->AddComponent<CarController>();
        engine::GameObject* body = engine::GameObject::Create("Car", root);
        d.car = body->AddComponent<Car>();
        d.controller->m_playerCar = d.car;
        d.controller->isLocalPlayer = o.isLocalPlayer;
        d.controller->SetPlayerId(id);
        d.car->controller = nullptr;
        d.car->currentLane = o.x < 0 ? 0 : 1;
        CarTestAccess(*d.car).carState = CarState::Normal;
        d.car->hasWheelsOnGround = o.onGround;
        d.car->isRunning = o.running;
        for (int i = 0; i < o.boostLevels; ++i) {
            d.car->carConvertedData.BoostData.push_back(std::make_shared<BoostConvertedData>(1.0f, 1.0f, 1.0f, 0.0f));
        }
        body->transform().SetPosition({o.x, 0.5f, o.z});
        if (gameplay->players.size() <= static_cast<size_t>(id)) gameplay->players.resize(static_cast<size_t>(id) + 1);
        gameplay->players[static_cast<size_t>(id)] = d.controller;
        return d;
    }
    Driver AddDriver() { return AddDriver(DriverOptions{}); }

    void Frame() { world.Frame(kFrame); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    static void SetZ(Car& car, float z) {
        const engine::Vector3 p = car.transform().position();
        car.transform().SetPosition({p.x, p.y, z});
    }

    engine::World world;
    GameplayManager* gameplay = nullptr;
};

}  // namespace cargame::testing
