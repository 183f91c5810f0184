#pragma once

#include "foundation/db/Enums.h"
#include "frontend/core/IScreen.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace cargame {

// One cell of the lottery wheel ("Item_Lottery"): a chest kind, and a highlight that flashes when the running
// light passes over it.
class ItemLottery : public IScreen {
public:
    struct Data : ScreenData {
        ChestID chestID = ChestID::NONE;
        explicit Data(ChestID chestID) : chestID(chestID) {}
    };

    void Init(engine::GameObject* item) override;
    // Requires an ItemLottery::Data.
    void InitValue(const ScreenData* data) override;
    void Show() override {}
    void Hide() override {}

    // The running light reaches this cell: the highlight lights up at once and fades out over `hideTime`
    // seconds. The cell the wheel stops on (`isSelect`) also gets the stop sound and the win effect.
    void Highlight(float hideTime, bool isSelect);

    ChestID chestID() const { return chestID_; }

    engine::Image* imageHighlight = nullptr;
    engine::Image* imageIcon = nullptr;

private:
    ChestID chestID_ = ChestID::NONE;
};

}  // namespace cargame
