/*
 * Asks a question with two answers and calls the callback of the one chosen. InitValue keeps its
 * own copy of the question and its callbacks; the buttons and the back keys lead through Confirm
 * or Cancel into Answer, which plays the sound, clears the copy, closes the popup and calls back
 * last.
 */
#include "frontend/popups/PopupConfirm.h"

#include <utility>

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

ENGINE_REGISTER_COMPONENT(PopupConfirm);

using engine::Text;

void PopupConfirm::Init(engine::GameObject* item) {
    // Its own Esc/Start/B handling (BackKey) answers the back keys; the navigator only moves and presses.
    engine::FocusScope::LeaveBackKeysToScreen(item);
    info = UIUtils::getChildObject(item, ui::Popup_Confirm::Info);
    textTitle = UIUtils::getComponent<Text>(item, ui::Popup_Confirm::Info_Text_Title);
    textInfo = UIUtils::getComponent<Text>(item, ui::Popup_Confirm::Info_Text_Info);
    buttonConfirm = UIUtils::getComponent<engine::Button>(item, ui::Popup_Confirm::Info_Buttons_Button_Confirm);
    textConfirm = UIUtils::getComponent<Text>(item, ui::Popup_Confirm::Info_Buttons_Button_Confirm_Text);
    buttonCancel = UIUtils::getComponent<engine::Button>(item, ui::Popup_Confirm::Info_Buttons_Button_Close);
    textCancel = UIUtils::getComponent<Text>(item, ui::Popup_Confirm::Info_Buttons_Button_Close_Text);
    if (buttonConfirm) buttonConfirm->onClick.AddListener([this] { Confirm(); });
    if (buttonCancel) buttonCancel->onClick.AddListener([this] { Cancel(); });
}

void PopupConfirm::InitValue(const ScreenData* data) {
    // A copy, so the caller's Data need not outlive this call; the callbacks are used much later,
    // when the player answers.
    data_ = DataAs<Data>(data);
    Localize(textTitle, data_.title);
    Localize(textInfo, data_.text);
    Localize(textConfirm, data_.confirm);
    Localize(textCancel, data_.cancel);
}

void PopupConfirm::Show() {
    // The question may come over a frozen race: its card grows on real time.
    if (info) UITweens::ScaleFrom(info->transform(), 0.6f, 1, kCardInDuration).SetUpdate(true);
}

void PopupConfirm::Confirm() {
    Answer(&Data::onConfirm, SoundType::Pickup);
}

void PopupConfirm::Cancel() {
    Answer(&Data::onCancel, SoundType::Back);
}

// The pointer to member picks which of the two callbacks to run, so both answers share one closing
// sequence.
void PopupConfirm::Answer(std::function<void()> Data::*which, SoundType sound) {
    // Once closed, the popup ignores a further answer, such as a second tap.
    if (!gameObject()->activeSelf()) return;
    if (MyGame::soundManager) MyGame::soundManager->playSound(sound);
    // Taken before closing: the callback may ask the next question through this very popup.
    std::function<void()> callback = std::exchange(data_.*which, nullptr);
    // Also drops the callback that was not chosen, together with whatever it captured.
    data_ = Data{};
    Remove();
    // Comes last, because a new question asked from here fills data_ and shows the popup again;
    // resetting or closing after it would wipe that question out.
    if (callback) callback();
}

void PopupConfirm::Update() {
    // A back key is the same as the second answer, including its sound and its callback.
    if (BackKey::Take(*gameObject(), BackKey::kCloseKeys)) Cancel();
}

}  // namespace cargame
