/*
 * Measures the frame rate over windows of at least half a second and shows it when the setting
 * allows. Counting goes on while the label is hidden, so switching it on shows a recent figure.
 */
#include "frontend/core/FpsCounter.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "foundation/boot/MyGame.h"
#include "foundation/settings/GameSettings.h"
#include "foundation/strings/StrData.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(FpsCounter);

void FpsCounter::Reflect(engine::Fields<FpsCounter>& f) {
    f("label", &FpsCounter::label)("text", &FpsCounter::text);
}

void FpsCounter::Update() {
    const bool shown = MyGame::settings && MyGame::settings->showFps();
    if (engine::GameObject* go = label.get(); go && go->activeSelf() != shown) go->SetActive(shown);
    // Real time: a paused race still draws its frames.
    ++frames_;
    elapsed_ += engine::Time::unscaledDeltaTime();
    // The window closes on the first frame that reaches the limit: at 40 ms a frame that is the
    // 13th, and 13 / 0.52 s gives 25.
    if (elapsed_ >= kAverageSeconds) {
        shownRate_ = static_cast<int>(std::lround(static_cast<float>(frames_) / elapsed_));
        frames_ = 0;
        elapsed_ = 0;
    }
    if (!shown) return;
    // Written every frame, so a new language shows at once.
    if (engine::Text* t = text.get()) {
        const std::string value = StrData::GetStr(STR::FPS_COUNTER, shownRate_);
        if (t->text() != value) t->SetText(value);
    }
}

}  // namespace cargame
