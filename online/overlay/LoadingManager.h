#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace cargame {

// The busy indicator of server calls (a behaviour on the persistent object "LoadingManager", made on first use),
// placed on the game's interface layer, the canvas tagged "_UICanvas", above every screen.
class LoadingManager : public engine::Behaviour {
public:
    static constexpr const char* kCanvasTag = "_UICanvas";
    static constexpr int SCENE_LOGO = 0;
    static constexpr int SCENE_MAINMENU = 1;
    static constexpr int SCENE_GAME = 2;

    static LoadingManager* instance;
    // A busy indicator is showing and has not been hidden yet.
    static bool NoHide;

    static LoadingManager& Get();
    // Places the overlay once; without an interface layer (a test world) the indicator only keeps its state.
    void InitData();
    static void ShowLoading();
    // Only after a ShowLoading: two shows are undone by one hide.
    static void HideLoading();

    engine::GameObject* obj_loading = nullptr;
    engine::GameObject* pop_loading = nullptr;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float spin_ = 0;
};

}  // namespace cargame
