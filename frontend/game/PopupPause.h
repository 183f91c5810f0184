#pragma once

#include <functional>

#include "frontend/core/IScreen.h"

namespace engine {
class Button;
}

namespace cargame {

// The pause popup over a frozen race ("Popup_Pause"): Resume, Settings, Leave race. It only presents; the race
// HUD owns the pause and hands the popup what each answer does. Esc, the pad's Start or B and the close button
// resume. Its card comes in on real time, the race being frozen under it.
class PopupPause : public IScreen {
public:
    struct Data : ScreenData {
        std::function<void()> onResume;
        std::function<void()> onSettings;
        std::function<void()> onLeave;
    };

    static constexpr float kCardInDuration = 0.2f;

    void Init(engine::GameObject* item) override;
    // Requires a PopupPause::Data.
    void InitValue(const ScreenData* data) override;
    void Show() override;
    void Hide() override {}

    void Update() override;

    engine::GameObject* info = nullptr;
    engine::Button* buttonResume = nullptr;
    engine::Button* buttonSettings = nullptr;
    engine::Button* buttonLeave = nullptr;
    engine::Button* buttonClose = nullptr;

private:
    static void Call(const std::function<void()>& action);

    Data data_;
};

}  // namespace cargame
