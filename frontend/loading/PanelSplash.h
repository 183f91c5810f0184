#pragma once

#include "frontend/core/IScreen.h"

namespace engine {
class CanvasGroup;
}

namespace cargame {

// The first page ("Panel_Splash"): the game's title over the showroom, which then fades and hands over to the
// main menu. The hand-over belongs to this page: once another page has taken over (a race started from the
// command line), it never happens.
class PanelSplash : public IScreen {
public:
    static constexpr float kHoldSeconds = 2;
    static constexpr float kFadeSeconds = 1;
    static constexpr float kFadedAlpha = 0.2f;

    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData*) override {}
    // Starts the hand-over; showing the splash again starts it anew.
    void Show() override;
    void Hide() override {}

    // Puts the player's car in the showroom, holds the title, fades it and shows the main menu.
    void EnterGame();

    void OnDisable() override;

    engine::CanvasGroup* group = nullptr;
};

}  // namespace cargame
