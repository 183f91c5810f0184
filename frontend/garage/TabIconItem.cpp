/*
 * Binds one tab's images, text, badge and toggle, and turns a status into the marks that show.
 * Init looks the parts up and has to come before InitValue, which fills them and joins the toggle
 * to its group. Selection travels through the toggle, whose listener hands the tab's id to
 * OnTabSelected. Status is separate from selection: the selected image follows the status, not the
 * toggle.
 */
#include "frontend/garage/TabIconItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(TabIconItem);

namespace {

void ShowImage(engine::Image* image, bool shown) {
    if (image) MenuUI::SetShown(image->gameObject(), shown);
}

}  // namespace

void TabIconItem::Init(engine::GameObject* item) {
    canvasGroup = item->GetComponent<engine::CanvasGroup>();
    toggle = item->GetComponent<engine::Toggle>();
    imageBG = UIUtils::getComponent<engine::Image>(item, ui::TabIconItem::Image_BG);
    imageIcon = UIUtils::getComponent<engine::Image>(item, ui::TabIconItem::Image_Icon);
    imageSelected = UIUtils::getComponent<engine::Image>(item, ui::TabIconItem::Image_Selected);
    imageLock = UIUtils::getComponent<engine::Image>(item, ui::TabIconItem::Image_Lock);
    imageOwned = UIUtils::getComponent<engine::Image>(item, ui::TabIconItem::Image_Owned);
    textInfo = UIUtils::getComponent<engine::Text>(item, ui::TabIconItem::Text_Info);
    itemRemind = UIUtils::getChildObject(item, ui::TabIconItem::Item_Remind);
    if (toggle) {
        // The toggle lives on this tab's own object, so it never outlasts the tab.
        toggle->onValueChanged.AddListener([this](bool on) {
            // Only turning on is reported, so the tab losing the selection stays silent. The id is
            // read when the event fires, so InitValue may set it after this listener is added.
            if (on && OnTabSelected) OnTabSelected(id);
        });
    }
}

void TabIconItem::InitValue(const ScreenData* aData) {
    const Data& data = DataAs<Data>(aData);
    id = data.id;
    if (data.spriteIcon && imageIcon) {
        imageIcon->sprite = data.spriteIcon;
        imageIcon->SetNativeSize();
        if (const SpriteManager* sprites = SpriteManager::Instance()) sprites->ImageToNormal(imageIcon);
    }
    ShowSelectedIcon(false);
    // No text leaves the label as it is, while an empty string still replaces it.
    if (data.text) SetInfo(*data.text);
    // Runs after the icon was set to normal above, so the grey of a Locked or NotOwn tab is not
    // undone.
    SetStatus(data.status);
    if (toggle) toggle->SetGroup(data.toggleGroup);
}

// Sets every mark on or off each time, so any status can follow any other. Going from Locked to
// Using removes the grey and the lock and shows the selected and owned images.
void TabIconItem::SetStatus(Status s) {
    status_ = s;
    ShowGrayIcon(s == Status::Locked || s == Status::NotOwn);
    ShowSelectedIcon(s == Status::Using);
    ShowLock(s == Status::Locked);
    ShowOwned(s == Status::Owned || s == Status::Using);
}

void TabIconItem::SetInfo(const std::string& info) {
    MenuUI::SetText(textInfo, info);
}

void TabIconItem::ShowGrayIcon(bool isShow) {
    const SpriteManager* sprites = SpriteManager::Instance();
    if (!imageIcon || !sprites) return;
    if (isShow) {
        sprites->ImageToGray(imageIcon);
    } else {
        sprites->ImageToNormal(imageIcon);
    }
}

void TabIconItem::ShowSelectedIcon(bool isShow) {
    ShowImage(imageSelected, isShow);
}

void TabIconItem::ShowLock(bool isShow) {
    ShowImage(imageLock, isShow);
}

void TabIconItem::ShowOwned(bool isShow) {
    ShowImage(imageOwned, isShow);
}

void TabIconItem::UpdateRemind(bool isShow) {
    MenuUI::SetShown(itemRemind, isShow);
}

void TabIconItem::SetSelected(bool selected) {
    if (toggle) toggle->SetIsOn(selected);
}

bool TabIconItem::IsSelected() const {
    return toggle && toggle->isOn();
}

}  // namespace cargame
