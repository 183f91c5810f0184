#pragma once

#include "foundation/save/StoreData.h"

namespace cargame {

// The daily sign-in reward. File "StoreSignData". Layout: version; int signedCount; bool signed.
class StoreSignData : public StoreData {
public:
    StoreSignData();

    // 0 days, not signed today.
    void Init() override;
    // A day collected yesterday counts as one more past day; nobody has signed today yet; marks.
    void ResetNewDay() override;
    void DoLoad(BinaryReader& reader) override;
    void DoSave(BinaryWriter& writer) const override;

    // Past days on which the reward was collected.
    int GetSignedCount() const { return signedCount; }
    // The reward was collected today.
    bool IsSigned() const { return isSigned; }
    void SetSigned();

private:
    int signedCount = 0;
    bool isSigned = false;  // stored as the field "signed"
};

}  // namespace cargame
