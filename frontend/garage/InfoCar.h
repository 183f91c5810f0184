#pragma once

#include <vector>

#include "foundation/db/Enums.h"
#include "frontend/core/IScreen.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace cargame {

class ItemCarAttribute;

// The garage's card of one car ("Info_Car"): its name, its level as the player counts it, and one attribute bar
// per car attribute, each drawn against the attribute's full scale.
class InfoCar : public IScreen {
public:
    struct Data : ScreenData {
        CarID carID;
        explicit Data(CarID carID) : carID(carID) {}
    };

    void Init(engine::GameObject* item) override;
    // Requires an InfoCar::Data.
    void InitValue(const ScreenData* data) override;
    void Show() override {}
    void Hide() override {}

    CarID carID() const { return carID_; }

    engine::Text* textName = nullptr;
    engine::Text* textLevelTitle = nullptr;
    engine::Text* textLevelValue = nullptr;
    std::vector<ItemCarAttribute*> items;

private:
    CarID carID_ = CarID::XIEYANG;
};

}  // namespace cargame
