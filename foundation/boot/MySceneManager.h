#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"
#include "foundation/db/Enums.h"

namespace cargame {

// Switches scenes and remembers the name of the one asked for last (analytics report it). Lives on a
// persistent object of the first scene.
class MySceneManager : public engine::Behaviour {
public:
    static MySceneManager* instance;
    static std::string sceneName;

    static void LoadScene(const std::string& name);
    static void LoadEmptyScene() { LoadScene("Empty"); }
    // Starts loading the race scene of `id` in the background; the loading screen polls the handle.
    static std::shared_ptr<engine::AsyncOperation> LoadSceneAsync(SceneID id);
    static const std::string& GetCurrentScene() { return sceneName; }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace cargame
