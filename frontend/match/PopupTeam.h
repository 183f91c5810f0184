#pragma once

#include "frontend/core/IScreen.h"

namespace engine {
class Button;
}

namespace cargame {

// The card about the people who made the game ("Popup_Team"), opened from the main menu.
class PopupTeam : public IScreen {
public:
    static constexpr float kCardInDuration = 0.25f;

    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData*) override {}
    // The card grows in.
    void Show() override;
    void Hide() override {}

    engine::GameObject* info = nullptr;
    engine::Button* buttonAccept = nullptr;
};

}  // namespace cargame
