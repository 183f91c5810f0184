/*
 * Plays a timed animated clip and tells the caller whether it was watched to the end. Play opens
 * the popup with a duration and a callback, InitValue resets the clock, and Update advances it and
 * has Animate place the picture from the elapsed time. The stored callback doubles as the state:
 * while it is set the clip is running, and once Report has used it up only the reward line and the
 * closing remain.
 */
#include "frontend/popups/PopupVideo.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "frontend/main/MenuUI.h"
#include "platform/sound/SoundManager.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PopupVideo);

namespace {

// The clip's picture: the car crosses the frame once, the road's dashes stream past, the chest bobs.
constexpr float kClipWidth = 940;
constexpr float kCarFrom = 120, kCarTo = 560;
constexpr float kDashSpacing = 120;
constexpr float kDashSpeed = 480;

// Gives null both for a missing object and for one whose transform is no RectTransform; Animate
// skips such parts.
engine::RectTransform* RectAt(engine::GameObject* root, std::string_view path) {
    engine::GameObject* go = UIUtils::getChildObject(root, path);
    return go ? dynamic_cast<engine::RectTransform*>(&go->transform()) : nullptr;
}

}  // namespace

bool PopupVideo::Play(float seconds, std::function<void(bool)> closed) {
    UIManager* ui = MyGame::uiManager.get();
    // On false the callback is never called, so the caller has to deal with that case itself.
    if (!ui || !MenuUI::ScreenExists(UIConst::POPUP_VIDEO)) return false;
    const Data data(seconds, std::move(closed));
    ui->ShowPopup(UIConst::POPUP_VIDEO, &data);
    return true;
}

void PopupVideo::Init(engine::GameObject* item) {
    namespace p = ui::Popup_Video;
    textCountdown = UIUtils::getComponent<engine::Text>(item, p::Text_Countdown);
    buttonClose = UIUtils::getComponent<engine::Button>(item, p::Button_Close);
    textHeadline = UIUtils::getComponent<engine::Text>(item, p::Clip_Text_Headline);
    car = RectAt(item, p::Clip_Car);
    dashes = RectAt(item, p::Clip_Dashes);
    chest = RectAt(item, p::Clip_Chest);
    fill = RectAt(item, p::Clip_Bar_Fill);
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, p::Clip_Badge_Text_Sponsor),
                    StrData::GetStr(STR::VIDEO_SPONSOR));
    MenuUI::SetText(UIUtils::getComponent<engine::Text>(item, p::Button_Close_Text), StrData::GetStr(STR::VIDEO_SKIP));
    MenuUI::OnClick(buttonClose, [this] {
        if (MyGame::soundManager) MyGame::soundManager->playSound(SoundType::Back);
        Report(false);
        Remove();
    });
}

void PopupVideo::InitValue(const ScreenData* data) {
    const Data& d = DataAs<Data>(data);
    // A clip replaced before it ended still owes its caller an answer, so it is reported as not
    // watched before the callback is overwritten.
    if (closed_) Report(false);
    // Animate divides by the duration, so a length of 0 becomes 0.1 seconds.
    seconds_ = std::max(0.1f, d.seconds);
    closed_ = d.closed;
    elapsed_ = 0;
    // No countdown value is -1, so the first Animate writes the text.
    shownCount_ = -1;
}

void PopupVideo::Show() {
    MenuUI::SetText(textHeadline, StrData::GetStr(STR::VIDEO_HEADLINE));
    if (buttonClose) MenuUI::SetShown(buttonClose->gameObject(), true);
    Animate();
}

void PopupVideo::Update() {
    // Real time: a clip plays on even while a race's tutorial holds game time still.
    elapsed_ += engine::Time::unscaledDeltaTime();
    if (closed_ && elapsed_ >= seconds_) {
        Report(true);
        if (buttonClose) MenuUI::SetShown(buttonClose->gameObject(), false);
        MenuUI::SetText(textCountdown, StrData::GetStr(STR::VIDEO_REWARD_EARNED));
    }
    // A 5 second clip reports at 5 and leaves the screen at 5.8.
    if (!closed_ && elapsed_ >= seconds_ + kEarnedSeconds) {
        Remove();
        return;
    }
    Animate();
}

void PopupVideo::Animate() {
    const float t = std::min(1.0f, elapsed_ / seconds_);
    if (car) car->SetAnchoredPosition({kCarFrom + (kCarTo - kCarFrom) * t, 126 + 3 * std::sin(elapsed_ * 20)});
    // The dashes wrap after one spacing, so the strip seems endless: at 0.3 seconds 144 wraps to
    // 24 and x is -24.
    if (dashes) dashes->SetAnchoredPosition({-std::fmod(elapsed_ * kDashSpeed, kDashSpacing), 100});
    if (chest) chest->SetAnchoredPosition({300, -10 + 10 * std::sin(elapsed_ * 3)});
    if (fill) fill->SetSizeDelta({kClipWidth * t, 0});
    // Once reported, the countdown must not overwrite the reward line that Update has set.
    if (!closed_) return;
    // Rounds up, so the last second reads 1: with 5 seconds and 4.2 elapsed, 0.8 becomes 1. The
    // text is set only when the number changes.
    const int left = static_cast<int>(std::ceil(seconds_ - elapsed_));
    if (left != shownCount_) {
        shownCount_ = left;
        MenuUI::SetText(textCountdown, StrData::GetStr(STR::VIDEO_REWARD_IN, left));
    }
}

// Catches closings that bypass the button. After a report the callback is empty and this does
// nothing.
void PopupVideo::OnDisable() { Report(false); }

void PopupVideo::Report(bool watched) {
    // The callback is taken out and the member cleared before the call, so a callback that closes
    // this popup or starts another clip cannot be reported twice.
    if (auto closed = std::move(closed_)) {
        closed_ = nullptr;
        closed(watched);
    }
}

}  // namespace cargame
