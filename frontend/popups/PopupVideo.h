#pragma once

#include <functional>

#include "frontend/core/IScreen.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace cargame {

// The sponsor clip of a rewarded video ("Popup_Video"): a few seconds of the game's art in motion with a
// countdown and a Skip button ("Button_Close"). Watched to the end it reports the reward, skipped (or closed
// any other way) it reports a close without one; exactly one report per clip.
class PopupVideo : public IScreen {
public:
    struct Data : ScreenData {
        float seconds;
        std::function<void(bool watched)> closed;
        Data(float seconds, std::function<void(bool)> closed) : seconds(seconds), closed(std::move(closed)) {}
    };
    // The reward's line stays this long on screen before the clip closes.
    static constexpr float kEarnedSeconds = 0.8f;

    // Plays a clip over every page; false when there are no screens to play it on.
    static bool Play(float seconds, std::function<void(bool watched)> closed);

    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData* data) override;
    void Show() override;
    void Hide() override {}
    void Update() override;
    void OnDisable() override;

    float elapsed() const { return elapsed_; }

    engine::Text* textCountdown = nullptr;
    engine::Button* buttonClose = nullptr;

private:
    void Report(bool watched);
    void Animate();

    engine::Text* textHeadline = nullptr;
    engine::RectTransform* car = nullptr;
    engine::RectTransform* dashes = nullptr;
    engine::RectTransform* chest = nullptr;
    engine::RectTransform* fill = nullptr;
    float seconds_ = 5;
    float elapsed_ = 0;
    int shownCount_ = -1;
    std::function<void(bool)> closed_;
};

}  // namespace cargame
