#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "frontend/core/IScreen.h"
#include "foundation/items/CommonItemData.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace cargame {

class ItemBase;

// Presents received rewards one by one ("Popup_Get_Item"): each press of the button shows the next item;
// after the last the popup closes and opens `nextPanel` when one is set. The items were already added to
// the player's state by the caller.
class PopupGetItem : public IScreen {
public:
    void Init(engine::GameObject* root) override;
    void InitValue(const ScreenData*) override {}
    // Shown again without new items: the current item stays.
    void Show() override;
    void Hide() override {}

    void Show(const CommonItemData& item, std::string nextDialog);
    void Show(std::vector<CommonItemData> items, std::string nextDialog);
    void Next();

    std::vector<CommonItemData> mItems;
    int currentIndex = 0;
    std::string nextPanel;

    engine::GameObject* info = nullptr;
    engine::Text* textTitle = nullptr;
    engine::Button* buttonAccept = nullptr;
    engine::Text* textAccept = nullptr;
    ItemBase* itemBase = nullptr;
    engine::GameObject* effect = nullptr;

private:
    void ShowItem();
    void Close();
};

}  // namespace cargame
