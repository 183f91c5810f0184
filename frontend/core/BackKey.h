#pragma once

#include <span>

#include "engine/input/Input.h"

namespace engine {
class GameObject;
}

namespace cargame {

// Esc and the pad's Start (and B, to leave a popup) for the screens that answer them: the race HUD pauses, the
// main menu opens the settings, a popup closes. A press goes to one screen only, the first of the frame that
// asks while it is the topmost page shown, so the popup that closes on it does not hand it on to the page below.
struct BackKey {
    // Pause the race, open the settings.
    static constexpr engine::KeyCode kMenuKeys[] = {engine::KeyCode::Escape, engine::KeyCode::GamepadStart};
    // Leave a popup.
    static constexpr engine::KeyCode kCloseKeys[] = {engine::KeyCode::Escape, engine::KeyCode::GamepadStart,
                                                     engine::KeyCode::GamepadB};

    // True when one of `keys` went down this frame, nobody took the press yet and `page` is topmost; the press is
    // then taken.
    static bool Take(const engine::GameObject& page, std::span<const engine::KeyCode> keys);
    // Whether `page` is shown and no page of its layer drawn over it is (the toasts, the top bar and the frame
    // counter draw over everything and do not count).
    static bool IsTopmost(const engine::GameObject& page);
};

}  // namespace cargame
