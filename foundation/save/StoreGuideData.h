#pragma once

#include "foundation/save/StoreData.h"

namespace cargame {

// First-time flags of the tutorials. File "StoreGuideData".
// Layout: version; bool isControlFinished; bool isPlayOnce; bool isChestQuickOpenOnce.
class StoreGuideData : public StoreData {
public:
    StoreGuideData();

    // All false.
    void Init() override;
    void DoLoad(BinaryReader& reader) override;
    void DoSave(BinaryWriter& writer) const override;

    // The in-race control tutorial was completed.
    bool IsControlFinished() const { return isControlFinished; }
    void ControlFinish();
    // Play was pressed at least once.
    bool IsPlayOnce() const { return isPlayOnce; }
    void FirstPlay();
    // A chest was quick-opened at least once.
    bool IsChestQuickOpenOnce() const { return isChestQuickOpenOnce; }
    void FirstQuickOpenChest();

private:
    bool isControlFinished = false;
    bool isPlayOnce = false;
    bool isChestQuickOpenOnce = false;
};

}  // namespace cargame
