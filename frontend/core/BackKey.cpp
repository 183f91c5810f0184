/*
 * Decides which page may answer a back or menu press. Pages ask through Take, which checks that
 * the press is still free, that a wanted key went down and that the page is topmost, and then
 * marks the press as taken. The mark lives in a world system that clears it at the start of each
 * frame.
 */
#include "frontend/core/BackKey.h"

#include <algorithm>
#include <string>

#include "engine/ui/FocusNavigator.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "frontend/core/UIConst.h"

namespace cargame {

namespace {

// Whether this frame's press was taken; one per world, so a press never outlives its frame.
class BackKeyPress : public engine::WorldSystem {
public:
    explicit BackKeyPress(engine::World&) {}
    void OnBeginFrame() override { taken = false; }
    bool taken = false;
};

bool DrawsOverEverything(const engine::GameObject& page) {
    const std::string& name = page.name();
    return name == UIConst::POPUP_MESSAGE || name == UIConst::ITEM_TOP_BAR || name == UIConst::ITEM_FPS;
}

}  // namespace

bool BackKey::IsTopmost(const engine::GameObject& page) {
    if (!page.activeInHierarchy()) return false;
    const engine::GameObject* parent = page.parent();
    if (!parent) return true;
    bool after = false;
    // Later siblings are drawn on top, so only those after the page count. With children menu,
    // hidden popup, top bar, the menu is topmost: the popup is inactive and the top bar exempt.
    // Show the popup and the menu no longer is.
    for (int i = 0; i < parent->childCount(); ++i) {
        const engine::GameObject* sibling = parent->GetChild(i);
        if (sibling == &page) {
            after = true;
        } else if (after && sibling->activeSelf() && !DrawsOverEverything(*sibling)) {
            return false;
        }
    }
    return true;
}

bool BackKey::Take(const engine::GameObject& page, std::span<const engine::KeyCode> keys) {
    engine::World* world = engine::World::Current();
    if (!world) return false;
    BackKeyPress& press = world->GetSystem<BackKeyPress>();
    if (press.taken) return false;
    // The focus navigator closed a popup with this press (its back button): it is spent.
    if (const engine::FocusNavigator* navigator = engine::FocusNavigator::Find();
        navigator && navigator->backPressedThisFrame())
        return false;
    if (std::none_of(keys.begin(), keys.end(), [](engine::KeyCode k) { return engine::Input::GetKeyDown(k); }))
        return false;
    if (!IsTopmost(page)) return false;
    // Set only after every test has passed, so a covered page that asks first leaves the press for
    // the one above it.
    press.taken = true;
    return true;
}

}  // namespace cargame
