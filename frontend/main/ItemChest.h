#pragma once

#include <functional>
#include <string_view>

#include "foundation/db/Enums.h"
#include "frontend/core/IScreen.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace cargame {

// What the free and the racer chest widgets share: the chest's icon, its title in the waiting and in the ready
// state, and the open button that raises onOpen with the chest's kind.
class ItemChest : public IScreen {
public:
    void Show() override {}
    void Hide() override {}

    // Replaces the single open callback.
    void AddOnOpenEvent(std::function<void(ChestID)> action) { onOpen = std::move(action); }

    engine::Text* textTitleWait = nullptr;
    engine::Text* textTitleNow = nullptr;
    engine::Text* textOpenNow = nullptr;
    engine::Button* buttonOpen = nullptr;
    engine::Image* imageIcon = nullptr;
    ChestID id = ChestID::NONE;
    std::function<void(ChestID)> onOpen;

protected:
    // Looks up the title at `waitingTitle`, "Button_Open" with its "Text_Title" and "Open/Text", and
    // "Image_Icon"; writes both titles and the open caption; the open button plays the button sound and raises
    // onOpen.
    void InitChest(engine::GameObject* item, std::string_view waitingTitle, STR title);
};

}  // namespace cargame
