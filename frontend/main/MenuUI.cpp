/*
 * Gives the menu page and its widgets one place to change elements, play the tap sound and look up
 * screens. SetShown, SetText and SetChestIcon compare before they write, since their callers
 * redraw on a timer and often pass the value already shown. No state is kept here: game services
 * are fetched anew on each call.
 */
#include "frontend/main/MenuUI.h"

#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "frontend/core/ItemBase.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIManager.h"
#include "platform/sound/SoundManager.h"
#include "progression/chests/ChestData.h"

namespace cargame {

void MenuUI::SetShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

void MenuUI::SetShown(engine::Button* button, bool shown) {
    if (button) SetShown(button->gameObject(), shown);
}

void MenuUI::SetText(engine::Text* text, const std::string& value) {
    if (text && text->text() != value) text->SetText(value);
}

void MenuUI::ShowBadge(ItemBase* badge, int count) {
    if (!badge) return;
    if (count > 0) {
        // The number is written before the badge is switched on, so it never appears with an old
        // count; at zero the text stays as it was and the badge is just hidden.
        const ItemBase::Data data(nullptr, std::to_string(count), "");
        badge->InitValue(&data);
    }
    SetShown(badge->gameObject(), count > 0);
}

void MenuUI::SetChestIcon(engine::Image* image, ChestID id) {
    const ChestData* chests = MyGame::chests;
    const SpriteManager* sprites = SpriteManager::Instance();
    if (!image || !chests || !sprites || ChestData::IsNone(id)) return;
    if (auto sprite = sprites->GetSprite(chests->GetIcon(id))) {
        // The same sprite returns early, which also spares the resize below.
        if (image->sprite == sprite) return;
        image->sprite = std::move(sprite);
        image->SetNativeSize();
    }
}

void MenuUI::PlayButtonSound() {
    if (SoundManager* sound = MyGame::soundManager) sound->playButtonDefault();
}

void MenuUI::OnClick(engine::Button* button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
}

void MenuUI::SetTrigger(engine::Animator* animator, std::string_view on, std::string_view off) {
    if (!animator) return;
    animator->ResetTrigger(off);
    animator->SetTrigger(on);
}

bool MenuUI::ScreenExists(std::string_view screenId) {
    const UIManager* ui = MyGame::uiManager.get();
    if (!ui) return false;
    // Two lookups must succeed: the id has to map to a class name, and that name has to be in the
    // component registry.
    const std::string className = ui->GetScreenName(screenId);
    return !className.empty() && engine::ComponentRegistry::Instance().Find(className) != nullptr;
}

}  // namespace cargame
