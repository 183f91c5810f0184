#pragma once

#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"
#include "frontend/core/IScreen.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace cargame {

class Rotate;

// The short, simulated search for opponents before a race ("Popup_Search"); no network traffic happens, the
// rivals are the computer drivers. Calls back when "found".
class PopupSearch : public IScreen {
public:
    struct Data : ScreenData {
        std::function<void()> onSearched;
        explicit Data(std::function<void()> onSearched) : onSearched(std::move(onSearched)) {}
    };

    // The search itself lasts a random time in [kSearchMin, kSearchMax] seconds; then "found" shows for
    // kPlayDelay + kCloseDelay seconds before the popup calls back and closes.
    static constexpr float kSearchMin = 1;
    static constexpr float kSearchMax = 3;
    static constexpr float kPlayDelay = 0.2f;
    static constexpr float kCloseDelay = 0.8f;

    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData* data) override;
    // Starts the search (on scaled time).
    void Show() override;
    void Hide() override {}

    std::function<void()> onSearched;

    engine::Text* textTitle = nullptr;
    Rotate* spinner = nullptr;
    engine::Image* imageCheck = nullptr;

private:
    engine::Coroutine Search();

    engine::CoroutineHandle searchRoutine_{};
};

}  // namespace cargame
