#pragma once

#include "frontend/core/IScreen.h"

namespace cargame {

// A full-screen input blocker: while its object is active nothing under it can be touched (the screen
// manager shows it around a purchase).
class PopupSpace : public IScreen {
public:
    void Init(engine::GameObject*) override {}
    void InitValue(const ScreenData*) override {}
    void Show() override {}
    void Hide() override {}
};

}  // namespace cargame
