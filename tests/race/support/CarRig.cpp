/*
 * Builds a small world by hand in which cars can be driven under test: a straight flat road, the
 * room, level and race managers, and cars put together part by part with fixed tuning values. The
 * constructor makes the road and the managers and runs one frame to start them; AddCar then relies
 * on the race manager for lanes and player slots. SetRunning releases the cars added so far, and
 * Steps or Frames move time on. Managers and cars are assembled between BeginConstruction and
 * EndConstruction, so that their fields are filled in before EndConstruction is called for them.
 */
#include "race/support/CarRig.h"

#include <stdexcept>

#include "engine/assets/ProjectSettings.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "race/support/CarTestAccess.h"

namespace cargame::testing {

namespace {

// The size goes to the collider, not to the transform's scale, so objects hung below the box keep
// their own measures. There is no rigidbody, so nothing in the physics moves it.
engine::GameObject* StaticBox(const std::string& name, const engine::Vector3& center, const engine::Vector3& size,
                              int layer) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform().SetPosition(center);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    go->SetLayer(layer);
    return go;
}

engine::GameObject* Child(const std::string& name, engine::GameObject* parent, const engine::Vector3& local) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->transform().SetLocalPosition(local);
    return go;
}

}  // namespace

// Written out here rather than read from the shipped tables, so tuning the game does not move the
// tests.
CarBaseData CarRig::DefaultCarData() {
    CarBaseData d;
    d.WeightInterval = {40, 60};
    d.RotationSpeedInterval = {40, 60};
    d.GlobalScale = 1;
    d.MaxSpeedInterval = {40, 80};
    d.AccelerationInterval = {40, 80};
    d.AspirationDistance = 15;
    d.AspirationBuildUpTime = 1;
    d.AspirationMax = 0.1f;
    d.AspirationVelConservationTime = 1;
    d.BoostType = BoostType::Rush;
    d.BoostInterval = {30, 70};
    d.MaxSteerAngle = 30;
    d.MaxSwitchAngle = 20;
    d.DriftThreshold = 0.7f;
    d.DriftDistanceInterval = {40, 60};
    d.DriftRecoveryInterval = {40, 60};
    return d;
}

RoomData CarRig::DefaultRoomData() {
    RoomData r;
    r.CarRespawnTeleportTime = 0.5f;
    r.CarRespawnDistanceIncrement = 10;
    r.CarIdleKillDelay = 3;
    r.CarRespawnSafeDistance = 5;
    r.CarFloatingForce = 10;
    r.CarExplosionRespawnDelay = 2;
    r.CarWaterRespawnDelay = 1;
    r.CarAspirationMinDist = 2;
    r.CarAspirationUpperLowerBound = {-1, 1};
    r.CarToRoadCollisionKillAngle = 60;
    r.CarToCarCollisionKillSpeed = 15;
    r.CarToCarColSuperiorWeightRatio = 1.5f;
    r.CarToCarColInferiorWeightRatio = 0.7f;
    r.CarToCarColWhenBoostRatio = 1.5f;
    r.CarToCarColHeadToTailSpeedLoss = 0.2f;
    r.GroundBoostAddSpeedValue = 0.3f;
    r.GroundBoostAddAccValue = 0.5f;
    r.GroundBoostDuration = 1;
    r.CarToObstacleColSpeedLoss = 0.5f;
    r.ItrvlAcceleration = {15, 30};
    r.ItrvlWeight = {1, 3};
    r.ItrvlRotationSpeed = {2, 6};
    r.ItrvlMaxSpeed = {20, 45};
    r.ItrvlDriftDistance = {10, 30};
    r.ItrvlDriftRecovery = {0.01f, 0.03f};
    // Three boost levels, each stronger than the one before: the strength runs from 0.15 to 0.25
    // at level 0, 0.25 to 0.35 at level 1 and 0.35 to 0.45 at level 2, while the duration gains
    // half a second a level.
    for (int level = 0; level < 3; ++level) {
        const float k = static_cast<float>(level);
        ItrvlBoostData b;
        b.ItrvlBoostDuration = {1.5f + 0.5f * k, 2.5f + 0.5f * k};
        b.ItrvlBoostStrength = {0.15f + 0.1f * k, 0.25f + 0.1f * k};
        b.ItrvlBoostAccelerationUpgrade = {0.3f + 0.2f * k, 0.5f + 0.2f * k};
        b.ItrvlBoostUpEffect = {10, 20};
        r.ItrvlBoosts.push_back(b);
    }
    r.IncrementBoostMinMax = {0.001f, 0.004f};
    r.IncrementBoostBehindPackMultiplicator = 1.5f;
    r.IncrementBoostFrontOfPackMultiplicator = 0.8f;
    r.IncrementBoostWhenIDLE = 0.002f;
    r.IncrementBoostWhenREVERSE = 0.004f;
    r.IncrementBoostWhenAIRTRICKS = 0.01f;
    r.IncrementBoostWhenTAKEDOWN = 0.5f;
    r.IncrementBoostWhenDRIFT = 0.005f;
    return r;
}

CarRig::CarRig() : CarRig(Options{}) {}

CarRig::CarRig(Options options) {
    // The settings bring the layer names, so they must be applied before the first NameToLayer.
    engine::ProjectSettings::ReadFile(std::string(CARGAME_SOURCE_ASSETS) + "/Settings/Project.json").Apply(world);
    // Set after the project settings so that kStep wins; Steps moves the world on by the same
    // amount.
    engine::Time::SetFixedDeltaTime(kStep);
    const int roadLayer = engine::Layers::NameToLayer("Road");
    if (roadLayer < 0) throw std::runtime_error("CarRig: the project settings define no layer \"Road\"");

    // The box is 1 high around y = -0.5, which puts the road surface at y = 0. Along z it runs
    // from -50 to roadLength - 50: a length of 300 gives a centre of 100 and a road from -50 to
    // 250.
    road = StaticBox("Road", {0, -0.5f, options.roadLength * 0.5f - 50}, {8, 1, options.roadLength}, roadLayer);
    if (options.barriers) {
        // The walls are 0.5 thick around x = 4.25, so their inner faces stand at 4, flush with the
        // edges of the 8 wide road.
        StaticBox("BarrierLeft", {-4.25f, 0.75f, options.roadLength * 0.5f - 50}, {0.5f, 1.5f, options.roadLength},
                  roadLayer);
        StaticBox("BarrierRight", {4.25f, 0.75f, options.roadLength * 0.5f - 50}, {0.5f, 1.5f, options.roadLength},
                  roadLayer);
    }

    engine::GameObject* roomGo = engine::GameObject::Create("RoomData");
    world.BeginConstruction();
    roomData = roomGo->AddComponent<RoomDataManager>();
    roomData->data = DefaultRoomData();
    world.EndConstruction(roomGo);

    engine::GameObject* trackGo = engine::GameObject::Create("Track");
    world.BeginConstruction();
    level = trackGo->AddComponent<LevelManager>();
    level->LeftBounds = -9;
    level->RightBounds = 9;
    level->SeaLevel = -8;
    level->RespawnDelayTime = 1;
    world.EndConstruction(trackGo);

    engine::GameObject* raceGo = engine::GameObject::Create("Race");
    world.BeginConstruction();
    gameplay = raceGo->AddComponent<GameplayManager>();
    gameplay->lanesXPos = {-2, 2};
    gameplay->autoStart = false;
    world.EndConstruction(raceGo);

    // First frame: the managers start (the race manager's countdown is stopped: tests say when cars run).
    world.Frame(kStep);
    gameplay->StopAllCoroutines();
    gameplay->gameState = GameplayManager::GameState::Countdown;
    gameplay->SetEndGameZ(options.endGameZ);
}

CarRig::~CarRig() = default;

// AddCar makes a car's root outside the Race object; this hangs the root, and the car with it,
// below the race manager.
void CarRig::UnderRace(Car& car) {
    car.controller->gameObject()->SetParent(gameplay->gameObject(), true);
}

LevelChunk* CarRig::AddRespawnPoints() {
    auto* chunk = road->AddComponent<LevelChunk>();
    // 13 rows, from -35 to 205, with a point in each of the two lanes: 26 points, lowest z first.
    for (int z = -35; z <= 205; z += 20) {
        for (float x : {-2.0f, 2.0f}) {
            engine::GameObject* p = engine::GameObject::Create("RP", road);
            // A world position, so the road's own offset does not shift the points; y = 1 keeps
            // them above the surface.
            p->transform().SetPosition({x, 1, static_cast<float>(z)});
            chunk->respawnPoints.push_back(&p->transform());
        }
    }
    return chunk;
}

Car* CarRig::AddCar() { return AddCar(CarOptions{}); }

// Assembles a controller root with a Car child, enters it in the race's player list, runs one
// frame, binds the data and, if asked, lets the car settle. These frames move the whole world on,
// with the cars added earlier.
Car* CarRig::AddCar(const CarOptions& options) {
    const int carLayer = engine::Layers::NameToLayer("Car");
    const int wheelLayer = engine::Layers::NameToLayer("Wheel");
    const int index = static_cast<int>(cars_.size());
    // Without an id the lane serves as one, so two cars in the same lane need ids of their own;
    // otherwise the second takes the first one's player slot.
    const int playerId = options.playerId >= 0 ? options.playerId : options.lane;

    world.BeginConstruction();
    engine::GameObject* root =
        engine::GameObject::Create(options.name.empty() ? "Rig" + std::to_string(index) : options.name);
    root->transform().SetPosition({gameplay->GetLaneXPos(options.lane), kRestY, options.z});
    auto* controller = root->AddComponent<CarController>();
    controller->isLocalPlayer = options.isLocalPlayer;
    controller->SetPlayerId(playerId);

    engine::GameObject* carGo = engine::GameObject::Create("Car", root);
    carGo->SetLayer(carLayer);
    auto* body = carGo->AddComponent<engine::Rigidbody>();
    body->SetMass(1200);
    auto* box = carGo->AddComponent<engine::BoxCollider>();
    box->SetCenter({0, 0.5f, 0});
    box->SetSize({1.8f, 0.6f, 4.0f});
    Car* car = carGo->AddComponent<Car>();

    engine::GameObject* holder = Child("WheelsHolder", carGo, {0, kWheelY, 0});
    struct Spot {
        const char* name;
        float x, z;
        WheelType type;
    };
    const Spot spots[] = {{"WheelFL", -kWheelX, kWheelZ, WheelType::Guiding},
                          {"WheelFR", kWheelX, kWheelZ, WheelType::Guiding},
                          {"WheelRL", -kWheelX, -kWheelZ, WheelType::Driving},
                          {"WheelRR", kWheelX, -kWheelZ, WheelType::Driving}};
    for (const Spot& spot : spots) {
        engine::GameObject* wheelGo = Child(spot.name, carGo, {spot.x, kWheelY, spot.z});
        engine::GameObject* visual = Child("Visual", wheelGo, {0, 0, 0});
        visual->SetLayer(wheelLayer);
        visual->AddComponent<engine::SphereCollider>()->SetRadius(kWheelRadius);
        auto* wheel = wheelGo->AddComponent<Wheel>();
        wheel->wheelVisuals = &visual->transform();
        wheel->resistance = kResistance;
        wheel->wheelData.radius = kWheelRadius;
        wheel->wheelData.width = 0.25f;
        wheel->wheelData.WheelType = spot.type;
        wheel->wheelData.ID = spot.name;
        wheel->car = car;
        // A wheel goes into the full list and into exactly one of the two lists by type.
        CarTestAccess(*car).wheels.push_back(wheel);
        (spot.type == WheelType::Driving ? car->drivingWheels : CarTestAccess(*car).guidingWheels).push_back(wheel);
    }
    engine::GameObject* shadow = Child("Shadow", carGo, {0, 1, 0});
    shadow->transform().SetLocalEulerAngles({90, 0, 0});
    auto* projector = shadow->AddComponent<engine::Projector>();
    projector->material = std::make_shared<engine::Material>();
    engine::GameObject* center = Child("Center", carGo, {0, 0.5f, 0});

    car->carID = CarID::XIEYANG;
    car->Center = &center->transform();
    car->carData = DefaultCarData();
    car->mainRigidbody = body;
    CarTestAccess(*car).roadMask = engine::LayerMask::GetMask({"Road", "Ground"});
    CarTestAccess(*car).carMask = engine::LayerMask::GetMask({"Car"});
    CarTestAccess(*car).springLayer = engine::LayerMask::GetMask({"Road", "Ground"});
    CarTestAccess(*car).wheelsHolderAndCenterOfMass = &holder->transform();
    CarTestAccess(*car).center = {0, 0.5f, 0};
    // Half the size of the box collider above, 1.8 by 0.6 by 4; the two have to be changed
    // together.
    CarTestAccess(*car).extents = {0.9f, 0.3f, 2.0f};
    CarTestAccess(*car).deathBounds = Bounds{{0, 0.8f, 0}, {1.7f, 0.1f, 3.8f}};
    car->levelPercentOverride = options.levelPercent;
    controller->m_playerCar = car;
    world.EndConstruction(root);

    car->currentLane = options.lane;
    const size_t slot = static_cast<size_t>(playerId);
    // Grows the list up to the id: id 3 in an empty list makes four slots, of which 0 to 2 stay
    // empty.
    if (gameplay->players.size() <= slot) gameplay->players.resize(slot + 1);
    gameplay->players[slot] = controller;
    // The torn-off wheels' colliders start switched off, as in the car templates. They are switched off after
    // one frame (and before BindData, which may touch them): a behaviour that is disabled before its first
    // frame is never started by the engine and piles up in its start queue. The spheres hang clear of the road
    // during that frame.
    Steps(1);
    for (const auto& wheel : CarTestAccess(*car).wheels) {
        if (auto* sphere = wheel->wheelVisuals->gameObject()->GetComponent<engine::SphereCollider>()) {
            sphere->SetEnabled(false);
        }
    }
    car->BindData();
    cars_.push_back(car);

    if (options.settle) Steps(kSettleSteps);
    return car;
}

void CarRig::Steps(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kStep);
}

void CarRig::Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0 / 60.0);
}

// Reaches only the cars added so far; a later car needs another call. Passing false stops the cars
// but leaves the race state as it is.
void CarRig::SetRunning(bool running) {
    for (Car* car : cars_) car->isRunning = running;
    if (running) gameplay->gameState = GameplayManager::GameState::Running;
}

void CarRig::Place(Car& car, const engine::Vector3& position, float yawDegrees) {
    // The rigidbody sits on the car, not on its controller root, so driving moves the two apart:
    // the root takes the new pose and the car goes back to zero offset below it.
    engine::Transform& root = car.transform().parent() ? *car.transform().parent() : car.transform();
    root.SetPositionAndRotation(position, engine::math::AngleAxis(yawDegrees, engine::math::Up()));
    car.transform().SetLocalPosition({0, 0, 0});
    car.transform().SetLocalRotation({1, 0, 0, 0});
    if (car.mainRigidbody) {
        car.mainRigidbody->SetVelocity({0, 0, 0});
        car.mainRigidbody->SetAngularVelocity({0, 0, 0});
    }
    // The car keeps a velocity of its own beside the rigidbody's; both are cleared so that no old
    // speed carries over.
    car.velocityCurrentValue = {0, 0, 0};
    // Comes last, so that the physics has the new pose before the next step, for instance for a
    // raycast made right away.
    engine::Physics::SyncTransforms();
}

}  // namespace cargame::testing
