#pragma once

#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "frontend/core/IScreen.h"

namespace engine {
class Image;
class Text;
}

namespace cargame {

// Short notices that float up and fade ("Popup_Message"): six text slots "0" to "5"; a notice takes the
// first free slot (none free: it is dropped), grows in, holds a second, then fades while rising. An image on a
// slot's object is its plate, drawn behind the text so the notice reads over any screen, and fades with it. The
// screen manager activates the popup once at start and it stays active.
class PopupMessage : public IScreen {
public:
    static constexpr int kSlotCount = 6;
    // The notice's timeline, in seconds.
    static constexpr float kInDuration = 0.3f;
    static constexpr float kHoldDuration = 1.0f;
    static constexpr float kFadeDuration = 0.3f;
    static constexpr float kRiseDuration = 0.5f;
    static constexpr float kRiseDistance = 50;
    static constexpr float kStartScale = 0.3f;

    void Init(engine::GameObject* root) override;
    void InitValue(const ScreenData*) override {}
    void Show() override {}
    // Stops every notice and frees its slot.
    void Hide() override;

    void AddNotify(const std::string& text);
    bool HasNotify() const;
    // The slot's text while it shows a notice, else empty (what a player reads, for tests and scripts).
    std::string SlotText(int slot) const;

    float textPos_x = 0;
    float textPos_y = 0;

private:
    struct Slot {
        engine::Text* text = nullptr;
        engine::Image* plate = nullptr;
        float plateAlpha = 1;  // the plate's alpha when the notice shows in full
        engine::Vector3 startScale{1, 1, 1};
        bool used = false;
    };

    void Free(int slot);
    static void SetAlpha(Slot& slot, float alpha);

    std::array<Slot, kSlotCount> slots_;
};

}  // namespace cargame
