/*
 * Keeps the showroom's car model and is reached by other code through Instance. Awake indexes the
 * scene's templates by name, and ShowCar goes from car id to model name to template, then puts a
 * new copy under carRoot. GetCarModel therefore finds nothing until Awake has run. currentCar and
 * currentCarID are set together, which IsShowing relies on.
 */
#include "frontend/showroom/ModelShowManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/boot/MyGame.h"
#include "progression/cars/CarData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(ModelShowManager);

ModelShowManager* ModelShowManager::Instance = nullptr;

void ModelShowManager::Reflect(engine::Fields<ModelShowManager>& f) {
    f("cars", &ModelShowManager::cars)("carRoot", &ModelShowManager::carRoot)(
        "dragTarget", &ModelShowManager::dragTarget)("particleLevelUp", &ModelShowManager::particleLevelUp)(
        "showCamera", &ModelShowManager::showCamera);
}

void ModelShowManager::Awake() {
    // A second manager returns before it fills carMap or takes Instance, so callers keep the first
    // one and the car it shows.
    if (Instance && Instance != this) {
        engine::Log::Error("a second ModelShowManager on '" + gameObject()->name() + "' is ignored");
        return;
    }
    gameObject()->DontDestroyOnLoad();
    Instance = this;
    carMap.clear();
    for (const auto& model : cars) {
        if (!model || model->roots().empty()) continue;
        // The key is the name of the template's first root node and has to equal what
        // GetTemplateName returns for the car, or the lookup fails.
        carMap[model->nodes()[model->roots().front()].name] = model;
    }
}

void ModelShowManager::OnDestroy() {
    // An ignored second manager also comes through here and must not clear the pointer to the
    // first.
    if (Instance == this) Instance = nullptr;
}

void ModelShowManager::View(bool show) {
    gameObject()->SetActive(show);
}

std::shared_ptr<engine::Template> ModelShowManager::GetCarModel(CarID id) const {
    if (!MyGame::cars) return nullptr;
    auto it = carMap.find(MyGame::cars->GetTemplateName(id));
    return it == carMap.end() ? nullptr : it->second;
}

void ModelShowManager::ShowCar(CarID id) {
    const std::shared_ptr<engine::Template> model = GetCarModel(id);
    if (!model) return;
    if (engine::GameObject* old = currentCar.get()) {
        // Destruction waits for the end of the frame; hidden now, the old model is not drawn beside the new one.
        old->SetActive(false);
        engine::Destroy(old);
    }
    engine::GameObject* car = engine::Instantiate(*model, carRoot.get());
    if (!car) return;
    // Position and rotation are reset so that the car sits at carRoot's origin, while the size it
    // was created with is kept.
    const engine::Vector3 scale = car->transform().localScale();
    car->transform().SetLocalPosition({0, 0, 0});
    car->transform().SetLocalRotation(engine::Quaternion{1, 0, 0, 0});
    car->transform().SetLocalScale(scale);
    currentCar = car;
    currentCarID = id;
}

bool ModelShowManager::IsShowing(CarID id) const {
    // currentCarID holds a valid id even before the first ShowCar, so without the test of
    // currentCar that default car would count as shown.
    return currentCar && currentCarID == id;
}

void ModelShowManager::ShowLevelUpEffect() {
    if (engine::ParticleSystem* burst = particleLevelUp.get()) burst->Play();
}

void ModelShowManager::MoveCamera(ModelShowCamera::DIRECTION direction) {
    if (ModelShowCamera* camera = showCamera.get()) camera->Move(direction);
}

void ModelShowManager::DragCar(float speed) {
    // With the default SPEED of 20, a drag of 10 pixels sets 10 * 20 * -0.01 = -2; after one
    // frame's decay at 60 frames per second about -1.67 arrives here, a turn of +1.67 degrees.
    if (engine::GameObject* target = dragTarget.get()) target->transform().Rotate({0, -speed, 0});
}

}  // namespace cargame
