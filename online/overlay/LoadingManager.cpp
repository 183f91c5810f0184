/*
 * Shows a busy panel with a turning spinner while server calls are under way. Awake builds the
 * panel under the tagged canvas and leaves it hidden; ShowLoading and HideLoading then switch it,
 * with NoHide remembering that a show is still open. If the canvas or panel is missing, the calls
 * still work but show nothing.
 */
#include "online/overlay/LoadingManager.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "foundation/strings/StrData.h"
#include "online/net/MadeOnFirstUse.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(LoadingManager);

LoadingManager* LoadingManager::instance = nullptr;
bool LoadingManager::NoHide = false;

namespace {

constexpr float kTurnDegreesPerSecond = 300;

}  // namespace

LoadingManager& LoadingManager::Get() {
    return MadeOnFirstUse(instance, "LoadingManager");
}

void LoadingManager::Awake() {
    instance = this;
    InitData();
}

void LoadingManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void LoadingManager::InitData() {
    // A panel that already exists is kept, so a repeated call does not build a second one.
    if (obj_loading) return;
    engine::GameObject* canvas = engine::GameObject::FindWithTag(kCanvasTag);
    if (!canvas) {
        engine::Log::Warning("no interface layer tagged _UICanvas: server calls show no busy indicator");
        return;
    }
    obj_loading = engine::Instantiate("UI/NetEngine/Obj_Loading", canvas);
    if (!obj_loading) return;
    obj_loading->transform().SetLocalScale({1, 1, 1});
    obj_loading->SetActive(true);
    if (engine::GameObject* page = obj_loading->FindChild("panel_loading")) page->SetActive(false);
    pop_loading = obj_loading->FindChild("Panel_Pop_Loading");
    if (!pop_loading) return;
    pop_loading->SetActive(false);
    if (auto* label = pop_loading->FindChild("label")) {
        if (auto* t = label->GetComponent<engine::Text>()) t->SetText(StrData::GetStr(STR::NET_LOADING));
    }
}

void LoadingManager::ShowLoading() {
    LoadingManager& manager = Get();
    // Set even when there is no panel, so the matching HideLoading still resets it.
    NoHide = true;
    if (manager.pop_loading) manager.pop_loading->SetActive(true);
}

void LoadingManager::HideLoading() {
    // Messager hides after every finished call once nothing is busy, heartbeats included, so a
    // hide without an open show does nothing.
    if (!NoHide) return;
    NoHide = false;
    if (instance && instance->pop_loading) instance->pop_loading->SetActive(false);
}

void LoadingManager::Update() {
    if (!pop_loading || !pop_loading->activeSelf()) return;
    if (engine::GameObject* spinner = pop_loading->FindChild("Spinner")) {
        // Unscaled time keeps the spinner turning while game time is slowed or stopped. A 0.1
        // second frame turns it by 30 degrees, and fmod keeps the angle within one turn so the
        // float does not lose precision.
        spin_ = std::fmod(spin_ - kTurnDegreesPerSecond * engine::Time::unscaledDeltaTime(), 360.0f);
        spinner->transform().SetLocalEulerAngles({0, 0, spin_});
    }
}

}  // namespace cargame
