/*
 * Hands the player rewards one at a time, with a button that moves to the following one. The Show
 * overloads that take items store the list, reset the index and start the animations, then
 * ShowItem draws the entry at that index. Accepting runs Next, which advances and either redraws
 * or goes through Close to open the follow-up panel. The list and index outlive Close, so ShowItem
 * checks the index itself.
 */
#include "frontend/popups/PopupGetItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/ItemBase.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIUtils.h"
#include "platform/sound/GameSound.h"
#include "platform/sound/SoundManager.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PopupGetItem);

namespace {

constexpr float kInfoInDuration = 0.25f;
// The glow behind the item turns slowly while the popup shows.
constexpr float kGlowTurnDuration = 6.0f;

}  // namespace

void PopupGetItem::Init(engine::GameObject* root) {
    info = UIUtils::getChildObject(root, "Info");
    textTitle = UIUtils::getComponent<engine::Text>(root, "Info/Text_Title");
    buttonAccept = UIUtils::getComponent<engine::Button>(root, "Info/Button_Accept");
    textAccept = UIUtils::getComponent<engine::Text>(root, "Info/Button_Accept/Text");
    // The ItemBase is attached here rather than looked up, and only if the template has the
    // object; without it ShowItem draws nothing.
    if (UIUtils::getChildObject(root, "Info/Item_Base")) itemBase = UIUtils::addComponent<ItemBase>(root, "Info/Item_Base");
    effect = UIUtils::getChildObject(root, "Effect_ui_GetChest");
    if (buttonAccept) {
        buttonAccept->onClick.AddListener([this] {
            if (MyGame::soundManager) MyGame::soundManager->playButtonDefault();
            Next();
        });
    }
    engine::FocusScope::SetBackButton(root, buttonAccept);  // Esc takes the item too
}

void PopupGetItem::Show(const CommonItemData& item, std::string nextDialog) {
    Show(std::vector<CommonItemData>{item}, std::move(nextDialog));
}

void PopupGetItem::Show(std::vector<CommonItemData> items, std::string nextDialog) {
    mItems = std::move(items);
    currentIndex = 0;
    nextPanel = std::move(nextDialog);
    // The index and nextPanel are already set here, so an empty list still leads on to the
    // follow-up panel.
    if (mItems.empty()) {
        // Nothing to present: go on as if the last item had been accepted.
        Close();
        return;
    }
    ShowItem();
    if (textTitle) textTitle->SetText(StrData::GetStr(STR::CONGRATULATIONS));
    if (textAccept) textAccept->SetText(StrData::GetStr(STR::OK));
    if (info) {
        // A scale tween left from an earlier Show would fight the new one, so it is stopped before
        // the panel restarts from zero.
        engine::Tween::Kill(info->transform());
        info->transform().SetLocalScale({0, 0, 0});
        engine::Tween::Scale(info->transform(), 1.0f, kInfoInDuration).SetUpdate(true);
    }
    gameObject()->SetActive(true);
    if (effect) {
        effect->SetActive(true);
        engine::Tween::Kill(effect->transform());
        // Starts from a fixed rotation instead of the angle a killed tween left. One turn of 360
        // degrees in 6 seconds is 60 degrees a second, and the linear ease joins the loops without
        // a jump.
        effect->transform().SetLocalRotation(engine::Quaternion(1, 0, 0, 0));
        engine::Tween::RotateLocal(effect->transform(), {0, 0, -360}, kGlowTurnDuration, engine::RotateMode::FastBeyond360)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1)
            .SetUpdate(true);
    }
    GameSound::Play(SoundType::LotteryPopup);
}

void PopupGetItem::Show() {
    if (!mItems.empty()) ShowItem();
}

void PopupGetItem::ShowItem() {
    // After the last of two items is accepted currentIndex is 2 while mItems still holds both, so
    // a later plain Show() ends here instead of reading past the end.
    if (!itemBase || currentIndex < 0 || currentIndex >= static_cast<int>(mItems.size())) return;
    const CommonItemData& item = mItems[currentIndex];
    // The icon stays null without a database, a sprite manager or an icon name; the count is still
    // written, as "X3" for three.
    std::shared_ptr<engine::Sprite> icon;
    if (MyGame::GameDB && SpriteManager::instance) {
        const std::string name = item.GetIcon(*MyGame::GameDB);
        if (!name.empty()) icon = SpriteManager::instance->GetSprite(name);
    }
    // The template sizes the icon box; the sprite keeps its proportions inside it.
    const ItemBase::Data data(icon, "X" + std::to_string(item.count), "", false);
    itemBase->InitValue(&data);
}

void PopupGetItem::Next() {
    ++currentIndex;
    if (currentIndex < static_cast<int>(mItems.size())) {
        ShowItem();
        return;
    }
    Close();
}

void PopupGetItem::Close() {
    // The glow loops without end, so nothing but a kill stops it.
    if (effect) engine::Tween::Kill(effect->transform());
    Remove();
    if (!nextPanel.empty()) {
        if (UIManager* manager = UIManager::Instance()) manager->ShowPanel(nextPanel);
    }
}

}  // namespace cargame
