#pragma once

#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/db/Enums.h"
#include "frontend/core/IScreen.h"
#include "foundation/items/CommonItemData.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace cargame {

// Opens a chest ("Popup_ChestShow"): grants its rewards at once, then runs the presentation on the chest stage,
// one card per tap, and closes itself when the stage is done.
class PopupChestShow : public IScreen {
public:
    struct Data : ScreenData {
        ChestID id;
        // Set for a chest whose contents were given to the player already (bought in the shop, a sign-in or a
        // mission reward): they are shown, not dealt again.
        std::optional<std::vector<CommonItemData>> dealt;
        explicit Data(ChestID id) : id(id) {}
        Data(ChestID id, std::vector<CommonItemData> dealt) : id(id), dealt(std::move(dealt)) {}
    };

    void Init(engine::GameObject* item) override;
    // Requires a PopupChestShow::Data.
    void InitValue(const ScreenData* data) override;
    void Show() override {}
    void Hide() override {}

    engine::Button* buttonAny = nullptr;
    // The dimmed menu under the stage.
    engine::Image* imageMask = nullptr;

    void OnEnable() override;

private:
    // Without a stage the rewards are listed in the item popup instead.
    void ShowWithoutStage(const std::vector<CommonItemData>& rewards);
};

}  // namespace cargame
