/*
 * Forwards scene loads to the current world and records the requested name first. GetCurrentScene
 * therefore reports the last request, even while it is loading or when no world exists.
 */
#include "foundation/boot/MySceneManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace cargame {

MySceneManager* MySceneManager::instance = nullptr;
std::string MySceneManager::sceneName;

ENGINE_REGISTER_COMPONENT(MySceneManager);

void MySceneManager::Awake() {
    instance = this;
    gameObject()->DontDestroyOnLoad();
}

void MySceneManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void MySceneManager::LoadScene(const std::string& name) {
    sceneName = name;
    if (engine::World* world = engine::World::Current()) world->scenes().LoadScene(name);
}

std::shared_ptr<engine::AsyncOperation> MySceneManager::LoadSceneAsync(SceneID id) {
    // The enum value's name is used as the scene name, so renaming one requires renaming the
    // other.
    sceneName = std::string(engine::EnumToName(id));
    engine::World* world = engine::World::Current();
    // Null means there is no world to load into, so test the handle before polling it.
    return world ? world->scenes().LoadSceneAsync(sceneName) : nullptr;
}

}  // namespace cargame
