#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Coroutine.h"
#include "frontend/core/IScreen.h"

namespace engine {
class AsyncOperation;
class Image;
class Text;
}  // namespace engine

namespace cargame {

class ItemLoading;

// The loading page between the main menu and a race ("Panel_Loading"): a guide page, and the progress of the
// race scene loading in the background, never faster than two seconds.
class PanelLoading : public IScreen {
public:
    // Set when returning from a race, cleared by the main menu before it shows this page; the race scene
    // starts loading only while it is clear.
    static inline bool isGame2Menu = false;

    // The shown progress rises with time to 100 % over this many seconds at the fastest.
    static constexpr float kMinimumSeconds = 2;
    // From the race scene's switch-in to the race HUD.
    static constexpr float kEnterDelay = 0.5f;

    void Init(engine::GameObject* item) override;
    void InitValue(const ScreenData*) override {}
    // The next guide page, the bar back to its start, and (unless returning from a race) the race load.
    void Show() override;
    void Hide() override {}

    // Starts loading the race scene: the debug scene with SCENE_TEST, else one of the three at random.
    void LoadGame();
    // The race begins: the showroom goes, the HUD comes.
    void enterGame();
    // The value the bar and "Text_Progress" show: the smaller of the time-based and the load's progress.
    int ShownProgress() const;

    void Update() override;

    ItemLoading* itemLoading = nullptr;
    engine::Text* textProgress = nullptr;
    engine::Text* textLoading = nullptr;
    engine::Image* slider = nullptr;

    float time = 0;
    std::int32_t m_loadingProgressTimer = 0;
    std::int32_t m_loadingProgress = 0;
    std::int32_t guideIndex = 0;
    // The race scene's load while it runs (null before the first).
    std::shared_ptr<engine::AsyncOperation> loading;

private:
    engine::Coroutine DoLoadGame();
    void SetSlider(float value);

    engine::CoroutineHandle loadRoutine_{};
};

}  // namespace cargame
