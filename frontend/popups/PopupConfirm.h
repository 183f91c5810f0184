#pragma once

#include <functional>

#include "foundation/db/Enums.h"
#include "frontend/core/IScreen.h"
#include "platform/sound/GameSound.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace cargame {

// The question asked before something that cannot be taken back ("Popup_Confirm"): a title, a text and two
// answers, each with its callback. The popup closes first, then calls the answer's callback. Esc, the pad's B or
// Start, and the second answer ("Button_Close") keep things as they are. Its texts follow the language.
class PopupConfirm : public IScreen {
public:
    struct Data : ScreenData {
        STR title = STR::NONE;
        STR text = STR::NONE;
        STR confirm = STR::OK;
        STR cancel = STR::CANCEL;
        std::function<void()> onConfirm;
        std::function<void()> onCancel;
    };

    static constexpr float kCardInDuration = 0.2f;

    void Init(engine::GameObject* item) override;
    // Requires a PopupConfirm::Data.
    void InitValue(const ScreenData* data) override;
    void Show() override;
    void Hide() override {}

    void Confirm();
    void Cancel();

    void Update() override;

    engine::GameObject* info = nullptr;
    engine::Text* textTitle = nullptr;
    engine::Text* textInfo = nullptr;
    engine::Button* buttonConfirm = nullptr;
    engine::Text* textConfirm = nullptr;
    engine::Button* buttonCancel = nullptr;
    engine::Text* textCancel = nullptr;

private:
    void Answer(std::function<void()> Data::*which, SoundType sound);

    Data data_;
};

}  // namespace cargame
