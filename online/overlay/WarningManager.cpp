/*
 * Shows warnings as banners that stack downwards under one holder on the interface layer and
 * remove themselves. ShowWarning logs the text, gets the manager, instantiates a banner under the
 * holder's "Banners" child, places it and hands it the text. From there the banner runs on its own
 * tweens, and the last of them closes it. The holder is made by InitData when the manager awakes;
 * while there is none, a warning reaches only the log.
 */
#include "online/overlay/WarningManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "online/net/MadeOnFirstUse.h"
#include "online/overlay/LoadingManager.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(Panel_Pop_Warning);
ENGINE_REGISTER_COMPONENT(WarningManager);

using engine::Tween;

WarningManager* WarningManager::instance = nullptr;
bool WarningManager::NoHide = false;

namespace {

// Counts the bytes that do not have the UTF-8 continuation form 10xxxxxx, so a two-byte "é" counts
// once and an empty text gives 0.
size_t CodePoints(const std::string& text) {
    size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

engine::RectTransform* RectOf(engine::GameObject* go) {
    return go ? dynamic_cast<engine::RectTransform*>(&go->transform()) : nullptr;
}

}  // namespace

// "Hello" gives 30 * 5 + 60 = 210; an empty text still gets the 60.
float Panel_Pop_Warning::BackgroundWidth(const std::string& warning) {
    return 30.0f * static_cast<float>(CodePoints(warning)) + 60.0f;
}

void Panel_Pop_Warning::Awake() {
    Bind();
}

// A child that is not found leaves its field as it was, so this can be run again; Show does so
// while any of the three is null.
void Panel_Pop_Warning::Bind() {
    engine::GameObject* go = gameObject();
    if (engine::GameObject* bg = go->FindChild("img_warningBg")) img_warningBg = bg->GetComponent<engine::Image>();
    if (engine::GameObject* label = go->FindChild("text_warning")) text_warning = label->GetComponent<engine::Text>();
    group = go->GetComponent<engine::CanvasGroup>();
}

void Panel_Pop_Warning::Show(int type, const std::string& warning) {
    if (!group || !text_warning || !img_warningBg) Bind();
    if (text_warning) text_warning->SetText(warning);
    // Only the width follows the text; the height stays as the banner has it.
    if (engine::RectTransform* bg = RectOf(img_warningBg ? img_warningBg->gameObject() : nullptr))
        bg->SetSizeDelta({BackgroundWidth(warning), bg->sizeDelta().y});
    engine::RectTransform* self = RectOf(gameObject());
    // The tween that closes the banner is set up only further down, so a banner returning here
    // stays, made fully visible if it has a group.
    if (!group || !self || type < WarningManager::WARNING_TYPE_0 || type > WarningManager::WARNING_TYPE_2) {
        if (group) group->alpha = 1;
        return;
    }
    engine::CanvasGroup* g = group;
    // The resting place is read from the banner, so ShowWarning has to position it before calling
    // Show. With a rest of y = -64, style 0 starts at -88 and style 1 at -4, and both end at -64.
    const engine::Vector2 rest = self->anchoredPosition();
    // Each style comes in its own way: an error rises into place, a notice drops from the top, the third grows.
    if (type == WarningManager::WARNING_TYPE_0) {
        self->SetAnchoredPosition({rest.x, rest.y - 24});
    } else if (type == WarningManager::WARNING_TYPE_1) {
        self->SetAnchoredPosition({rest.x, rest.y + 60});
    } else {
        gameObject()->transform().SetLocalScale({0.6f, 0.6f, 1});
        Tween::Scale(gameObject()->transform(), 1.0f, kInSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
    }
    // Runs for the third style too, where start and end are both the resting y, so only its scale
    // changes.
    Tween::Float(*this, [self] { return self->anchoredPosition().y; },
                 [self, rest](float y) { self->SetAnchoredPosition({rest.x, y}); }, rest.y, kInSeconds)
        .SetEase(engine::Ease::OutCubic)
        .SetUpdate(true);
    g->alpha = 0;
    // The closing callback holds this handle instead of a bare pointer and checks it, because the
    // banner may be gone by the time the callback runs.
    const engine::Ref<Panel_Pop_Warning> banner(this);
    Tween::Float(*this, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1, kInSeconds).SetUpdate(true);
    // Both fades write the same alpha, so this one waits out the entrance and the hold: it starts
    // at 0.3 + 2.5 = 2.8 s and closes the banner at about 3.2 s.
    Tween::Float(*this, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 0, kOutSeconds)
        .SetDelay(kInSeconds + kHoldSeconds)
        .SetUpdate(true)
        .OnComplete([banner] {
            if (Panel_Pop_Warning* b = banner.get()) b->WarningCloseEvent();
        });
}

void Panel_Pop_Warning::WarningCloseEvent() {
    // Deactivated first so that BannerCount drops it at once, whenever the destruction itself
    // takes effect.
    gameObject()->SetActive(false);
    engine::Destroy(gameObject());
}

WarningManager& WarningManager::Get() {
    return MadeOnFirstUse(instance, "WarningManager");
}

void WarningManager::Awake() {
    instance = this;
    InitData();
}

void WarningManager::OnDestroy() {
    // Another manager may have registered itself since; its pointer must survive this one going.
    if (instance == this) instance = nullptr;
}

void WarningManager::InitData() {
    // A holder that exists is kept, so repeated calls do not add a second one; after a failed
    // attempt a later call tries again.
    if (warning) return;
    engine::GameObject* canvas = engine::GameObject::FindWithTag(LoadingManager::kCanvasTag);
    if (!canvas) {
        engine::Log::Warning("no interface layer tagged _UICanvas: server warnings go to the log only");
        return;
    }
    warning = engine::Instantiate("UI/NetEngine/Obj_Warning", canvas);
    if (!warning) return;
    warning->transform().SetLocalScale({1, 1, 1});
    warning->SetActive(true);
}

int WarningManager::BannerCount() const {
    engine::GameObject* banners = warning ? warning->FindChild("Banners") : nullptr;
    if (!banners) return 0;
    int shown = 0;
    for (int i = 0; i < banners->childCount(); ++i)
        if (banners->GetChild(i)->activeSelf()) ++shown;
    return shown;
}

void WarningManager::ShowWarning(int type, const std::string& text) {
    engine::Log::Warning("game server: " + text);
    WarningManager& manager = Get();
    engine::GameObject* banners = manager.warning ? manager.warning->FindChild("Banners") : nullptr;
    if (!banners) return;
    // Counted before the new banner exists, or it would count itself. With two banners active the
    // new one goes to y = -64 * 2 = -128, the first one to 0.
    const int below = manager.BannerCount();
    engine::GameObject* go = engine::Instantiate("UI/NetEngine/Panel_Pop_Warning", banners);
    if (!go) return;
    go->transform().SetLocalScale({1, 1, 1});
    if (engine::RectTransform* rect = RectOf(go)) rect->SetAnchoredPosition({0, -kBannerSpacing * below});
    if (auto* banner = go->GetComponent<Panel_Pop_Warning>()) banner->Show(type, text);
}

}  // namespace cargame
