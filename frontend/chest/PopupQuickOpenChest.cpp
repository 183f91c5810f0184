/*
 * Keeps one speed-up offer on screen and turns the player's choice into a call on the chest rules.
 * Init finds the elements and subscribes to the one-second clock, InitValue stores the offer, and
 * Show fills the view; after that each tick refreshes countdown, price and video offer. Gems and a
 * finished video take the same way out: the chest rules call back with the chest to open, the
 * popup removes itself, and the offer's own callback starts the opening. Handlers that need the
 * offer return early until InitValue has stored one.
 */
#include "frontend/chest/PopupQuickOpenChest.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "frontend/core/LocalizedText.h"
#include "frontend/core/SpriteManager.h"
#include "frontend/core/UIConst.h"
#include "frontend/core/UIManager.h"
#include "frontend/core/UIPaths.h"
#include "frontend/core/UIUtils.h"
#include "platform/ads/AdsManager.h"
#include "platform/sound/SoundManager.h"
#include "progression/chests/ChestData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PopupQuickOpenChest);

namespace {

// A null element is skipped here and in SetShown, so a template lacking one still fills the rest.
void SetCaption(engine::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

void SetShown(engine::Component* element, bool shown) {
    if (element) element->gameObject()->SetActive(shown);
}

void PlayButtonSound() {
    if (MyGame::soundManager) MyGame::soundManager->playButtonDefault();
}

}  // namespace

void PopupQuickOpenChest::Init(engine::GameObject* item) {
    textTitle = UIUtils::getComponent<engine::Text>(item, ui::Popup_QuickOpenChest::Text_Title);
    textGemOpen = UIUtils::getComponent<engine::Text>(item, ui::Popup_QuickOpenChest::Button_Gem_Text);
    textCountDown = UIUtils::getComponent<engine::Text>(item, ui::Popup_QuickOpenChest::Countdown_Text_Time);
    textGemCount = UIUtils::getComponent<engine::Text>(item, ui::Popup_QuickOpenChest::Button_Gem_Text_Gem);
    textVideoOpen = UIUtils::getComponent<engine::Text>(item, ui::Popup_QuickOpenChest::Button_Video_Text);
    textWatchVideo = UIUtils::getComponent<engine::Text>(item, ui::Popup_QuickOpenChest::Button_Video_Text_Video);
    textCancel = UIUtils::getComponent<engine::Text>(item, ui::Popup_QuickOpenChest::Button_Cancel_Text);
    buttonBack = UIUtils::getComponent<engine::Button>(item, ui::Popup_QuickOpenChest::Button_Back);
    buttonGem = UIUtils::getComponent<engine::Button>(item, ui::Popup_QuickOpenChest::Button_Gem);
    buttonVideo = UIUtils::getComponent<engine::Button>(item, ui::Popup_QuickOpenChest::Button_Video);
    buttonCancel = UIUtils::getComponent<engine::Button>(item, ui::Popup_QuickOpenChest::Button_Cancel);
    imageChest = UIUtils::getComponent<engine::Image>(item, ui::Popup_QuickOpenChest::Image_Chest);
    textChestName = UIUtils::getComponent<engine::Text>(item, ui::Popup_QuickOpenChest::Text_Name);

    Localize(textTitle, STR::SPEEDUP);
    Localize(textGemOpen, STR::OPEN_NOW);
    Localize(textCancel, STR::CANCEL);
    // The template's caption, in the player's language.
    Localize(textWatchVideo, STR::WATCHVIDEO);

    // The subscription is made once and lasts until OnDestroy, so ticks also arrive while the
    // popup is hidden; the activeInHierarchy test drops those. The first tick may come before
    // InitValue, which ShowCountdown allows for.
    if (TimerManager* clock = TimerManager::Instance) {
        clock_ = clock;
        countdown_ = clock->AddOnUpdate([self = engine::Ref<PopupQuickOpenChest>(this)] {
            if (!self || !self->gameObject()->activeInHierarchy()) return;
            self->ShowCountdown();
            // The next video loads for a moment after each one: its offer comes back once it is ready.
            self->ShowVideoOffer();
        });
    }
    if (buttonBack) buttonBack->onClick.AddListener([this] { OnBack(); });
    if (buttonCancel) buttonCancel->onClick.AddListener([this] { OnBack(); });
    if (buttonGem) buttonGem->onClick.AddListener([this] { OnGem(); });
    if (buttonVideo) buttonVideo->onClick.AddListener([this] { OnVideo(); });
}

// The Ref is null when no clock existed at Init or when the clock was destroyed first, and then
// there is nothing to unsubscribe from.
void PopupQuickOpenChest::OnDestroy() {
    if (TimerManager* clock = clock_.get()) clock->RemoveOnUpdate(countdown_);
}

void PopupQuickOpenChest::InitValue(const ScreenData* data) {
    // Copied, because ticks and clicks read the offer long after this call, when the caller's
    // record may be gone.
    m_Data = DataAs<Data>(data);
}

void PopupQuickOpenChest::Show() {
    ShowHint();
    UpdateView();
}

// Puts a glow on the gem button until the player data records a first quick open. Show may run
// many times: effectHint keeps a second glow from being stacked on the first, and once the record
// is set the next Show destroys the glow.
void PopupQuickOpenChest::ShowHint() {
    if (!MyGame::data) return;
    if (!MyGame::data->IsChestQuickOpenOnce()) {
        if (!effectHint && buttonGem) {
            effectHint = UIManager::loadEffect(buttonGem->gameObject(), UIConst::EFFECT_HINT);
            // Behind the caption and the price.
            if (effectHint) effectHint->SetSiblingIndex(0);
        }
    } else if (engine::GameObject* glow = effectHint.get()) {
        engine::Destroy(glow);
        effectHint = nullptr;
    }
}

void PopupQuickOpenChest::UpdateView() {
    // Name and icon depend only on the offer, so they are set here and left out of the per-second
    // refresh.
    if (m_Data && MyGame::chests) {
        const ChestData& chests = *MyGame::chests;
        SetCaption(textChestName, chests.GetName(m_Data->id));
        if (imageChest && SpriteManager::instance)
            imageChest->sprite = SpriteManager::instance->GetSprite(chests.GetIcon(m_Data->id));
    }
    ShowCountdown();
    ShowVideoOffer();
}

// Exactly one of the two buttons is shown at a time, so the player always has either the video or
// Cancel.
void PopupQuickOpenChest::ShowVideoOffer() {
    const bool video = AdsManager::CanShow();
    SetShown(buttonVideo, video);
    SetShown(buttonCancel, !video);
}

void PopupQuickOpenChest::ShowCountdown() {
    // All three texts are read afresh from the chest rules on each call, so the price shown is at
    // most one tick behind the rules.
    if (!m_Data || !MyGame::chests) return;
    const ChestData& chests = *MyGame::chests;
    const ChestID id = m_Data->id;
    SetCaption(textCountDown, chests.GetRemainingTime(id));
    SetCaption(textVideoOpen, StrData::GetStr(chests.GetVideoButtonKey(id)));
    SetCaption(textGemCount, std::to_string(chests.GetNeedGemForQuickOpen(id)));
}

void PopupQuickOpenChest::OnBack() {
    if (MyGame::soundManager) MyGame::soundManager->playSound(SoundType::Back);
    Remove();
}

void PopupQuickOpenChest::OnGem() {
    if (!m_Data || !MyGame::chests) return;
    PlayButtonSound();
    // The opener empties the slot and starts the presentation; the chest rules take the price once that is
    // under way, and refuse a stale offer.
    const Data offer = *m_Data;
    // The callback holds the local offer by reference, so it must run before QuickOpenGeneralChest
    // returns; keeping it for later would leave a dangling reference. Working on a copy also means
    // that nothing done to m_Data during Remove or Open can change the chest being opened.
    const auto outcome = MyGame::chests->QuickOpenGeneralChest(offer.index, [this, &offer](ChestID) {
        Remove();
        offer.Open();
    });
    // Too few gems leaves the popup up, so the video or Cancel can still be chosen; a chest that
    // is no longer opening makes the offer pointless, so the popup closes. On success the callback
    // has closed it already.
    if (outcome.result == ChestData::QuickOpenResult::NotEnoughGems) {
        if (UIManager* manager = UIManager::Instance()) manager->ShowMessage(StrData::GetStr(STR::INSUFFICIENT_GEM));
    } else if (outcome.result == ChestData::QuickOpenResult::NotOpening) {
        Remove();
    }
}

void PopupQuickOpenChest::OnVideo() {
    PlayButtonSound();
    // The video outlasts this call, and the popup may be destroyed meanwhile, hence the Ref
    // instead of this.
    AdsManager::Show([self = engine::Ref<PopupQuickOpenChest>(this)] {
        if (self) self->WatchVideoFinished();
    });
}

void PopupQuickOpenChest::WatchVideoFinished() {
    if (!m_Data || !MyGame::chests) return;
    const Data offer = *m_Data;
    const auto outcome = MyGame::chests->WatchedVideoForGeneralChest(offer.index, [this, &offer](ChestID) {
        Remove();
        offer.Open();
    });
    // A video may only cut the wait. The popup then stays, and the new time and price show at once
    // instead of at the next tick.
    if (outcome.result == ChestData::VideoResult::Shortened) UpdateView();
}

}  // namespace cargame
