#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "foundation/db/Enums.h"
#include "frontend/showroom/ModelShowCamera.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Template;
template <class T>
class Fields;
}  // namespace engine

namespace cargame {

// The showroom behind the menus: one car model on a turntable in a small set, seen by its own camera. The
// main menu frames it from the left, the garage from the right; a race switches the whole set off.
// One instance in the first scene, kept for the whole run.
class ModelShowManager : public engine::Behaviour {
public:
    static ModelShowManager* Instance;
    static void Reflect(engine::Fields<ModelShowManager>& f);

    // Switches the whole showroom on or off (its own object).
    void View(bool show);
    // Shows the model of car `id`; a car whose model name has no template leaves the current model in place.
    void ShowCar(CarID id);
    // Whether the model shown now is the one ShowCar made for `id`.
    bool IsShowing(CarID id) const;
    // The model template named like the car's model, or null.
    std::shared_ptr<engine::Template> GetCarModel(CarID id) const;
    void ShowLevelUpEffect();
    // Starts the camera's glide to the framing of `direction`; nothing without a camera.
    void MoveCamera(ModelShowCamera::DIRECTION direction);
    // Turns the turntable about its own vertical axis by -speed degrees.
    void DragCar(float speed);

    // Set in the scene: one model template per car, named like the car's model in the database.
    std::vector<std::shared_ptr<engine::Template>> cars;
    engine::Ref<engine::GameObject> carRoot;
    engine::Ref<engine::GameObject> dragTarget;
    engine::Ref<engine::ParticleSystem> particleLevelUp;
    engine::Ref<ModelShowCamera> showCamera;

    // Runtime.
    // Template name -> template; a later template of the same name replaces an earlier one.
    std::map<std::string, std::shared_ptr<engine::Template>> carMap;
    engine::Ref<engine::GameObject> currentCar;
    CarID currentCarID = CarID::XIEYANG;  // the car of currentCar

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace cargame
