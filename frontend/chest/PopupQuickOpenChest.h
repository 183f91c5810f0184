#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "engine/core/Object.h"
#include "foundation/db/Enums.h"
#include "foundation/time/TimerManager.h"
#include "frontend/core/IScreen.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace cargame {

// Offers to finish the unlock timer of the opening general chest at once for gems, or to shorten it by a
// rewarded video ("Popup_QuickOpenChest").
class PopupQuickOpenChest : public IScreen {
public:
    struct Data : ScreenData {
        int gemCount = 0;
        int index = 0;
        ChestID id = ChestID::NONE;
        std::function<void(int, ChestID)> onOpen;
        Data(int index, ChestID id, std::function<void(int, ChestID)> onOpen)
            : index(index), id(id), onOpen(std::move(onOpen)) {}
        void Open() const {
            if (onOpen) onOpen(index, id);
        }
    };

    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData* data) override;
    void Show() override;
    void Hide() override {}

    void UpdateView();
    // The countdown, the video caption and the gem price; also once per second while the popup shows.
    void ShowCountdown();
    // The video button while a video is ready, else Cancel.
    void ShowVideoOffer();
    void WatchVideoFinished();

    engine::Text* textTitle = nullptr;
    engine::Text* textGemOpen = nullptr;
    engine::Text* textCountDown = nullptr;
    engine::Text* textGemCount = nullptr;
    engine::Text* textVideoOpen = nullptr;
    engine::Text* textWatchVideo = nullptr;
    engine::Text* textCancel = nullptr;
    engine::Button* buttonBack = nullptr;
    engine::Button* buttonGem = nullptr;
    engine::Button* buttonVideo = nullptr;
    engine::Button* buttonCancel = nullptr;
    // The chest being sped up, and its name.
    engine::Image* imageChest = nullptr;
    engine::Text* textChestName = nullptr;
    int gemCount = 0;
    std::optional<Data> m_Data;
    engine::Ref<engine::GameObject> effectHint;

    void OnDestroy() override;

private:
    void OnBack();
    void OnGem();
    void OnVideo();
    void ShowHint();

    // The clock this popup subscribed to, so that only its own subscription is ever removed.
    engine::Ref<TimerManager> clock_;
    TimerManager::SubscriptionId countdown_ = 0;
};

}  // namespace cargame
