/*
 * Turns presses on the pause card into calls to the functions its opener supplied. Init looks up
 * the elements and attaches the listeners, InitValue stores the answers, and Show plays the
 * entrance. The listeners read data_ when pressed, so a later InitValue changes what the same
 * buttons do without attaching them again.
 */
#include "frontend/game/PopupPause.h"

#include "engine/ui/FocusScope.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "frontend/core/BackKey.h"
#include "frontend/core/LocalizedText.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UITweens.h"
#include "frontend/core/UIUtils.h"
#include "platform/sound/SoundManager.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PopupPause);

using engine::Button;
using engine::Text;

void PopupPause::Init(engine::GameObject* item) {
    // Its own Esc/Start/B handling (BackKey) answers the back keys; the navigator only moves and presses.
    engine::FocusScope::LeaveBackKeysToScreen(item);
    namespace paths = ui::Popup_Pause;
    info = UIUtils::getChildObject(item, paths::Info);
    buttonResume = UIUtils::getComponent<Button>(item, paths::Info_Buttons_Button_Resume);
    buttonSettings = UIUtils::getComponent<Button>(item, paths::Info_Buttons_Button_Settings);
    buttonLeave = UIUtils::getComponent<Button>(item, paths::Info_Buttons_Button_Leave);
    buttonClose = UIUtils::getComponent<Button>(item, paths::Info_Button_Close);
    Localize(UIUtils::getComponent<Text>(item, paths::Info_Text_Title), STR::PAUSED);
    Localize(UIUtils::getComponent<Text>(item, paths::Info_Buttons_Button_Resume_Text), STR::RESUME);
    Localize(UIUtils::getComponent<Text>(item, paths::Info_Buttons_Button_Settings_Text), STR::SETTINGS);
    Localize(UIUtils::getComponent<Text>(item, paths::Info_Buttons_Button_Leave_Text), STR::LEAVE_RACE);
    Localize(UIUtils::getComponent<Text>(item, paths::Info_Text_Hint), STR::PAUSE_HINT);
    // Captures this, not the function, because data_ may be filled or replaced after Init. A
    // button that was not found is skipped.
    if (buttonResume) buttonResume->onClick.AddListener([this] { Call(data_.onResume); });
    if (buttonClose) buttonClose->onClick.AddListener([this] { Call(data_.onResume); });
    if (buttonSettings) buttonSettings->onClick.AddListener([this] { Call(data_.onSettings); });
    if (buttonLeave) buttonLeave->onClick.AddListener([this] { Call(data_.onLeave); });
}

void PopupPause::InitValue(const ScreenData* data) {
    // Replaces all three answers together, so one left unset is empty, not carried over from the
    // previous showing.
    data_ = DataAs<Data>(data);
}

void PopupPause::Show() {
    // Grows the card from 0.6 to full size; without SetUpdate(true) it would stay at 0.6 while the
    // time scale is 0.
    if (info) UITweens::ScaleFrom(info->transform(), 0.6f, 1, kCardInDuration).SetUpdate(true);
}

void PopupPause::Call(const std::function<void()>& action) {
    // Plays even when the action is empty; the press then does nothing more.
    if (MyGame::soundManager) MyGame::soundManager->playButtonDefault();
    // A copy: the answer may show this popup again with new answers.
    if (const std::function<void()> call = action) call();
}

void PopupPause::Update() {
    // Goes through Call so the keys get the same sound and copy as the buttons.
    if (BackKey::Take(*gameObject(), BackKey::kCloseKeys)) Call(data_.onResume);
}

}  // namespace cargame
