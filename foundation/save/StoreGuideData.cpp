/*
 * Keeps three tutorial flags that start out false; ControlFinish, FirstPlay and
 * FirstQuickOpenChest each turn one on and mark the record.
 */
#include "foundation/save/StoreGuideData.h"

#include "foundation/save/BinaryReader.h"
#include "foundation/save/BinaryWriter.h"

namespace cargame {

StoreGuideData::StoreGuideData() : StoreData("StoreGuideData") {}

void StoreGuideData::Init() {
    isControlFinished = false;
    isPlayOnce = false;
    isChestQuickOpenOnce = false;
}

void StoreGuideData::DoLoad(BinaryReader& reader) {
    // All three values are read before the first assignment, so a read that throws leaves the
    // flags untouched. The reads must follow the order of DoSave, because the values carry no
    // names in the file.
    const bool control = reader.ReadBool();
    const bool play = reader.ReadBool();
    const bool quickOpen = reader.ReadBool();
    isControlFinished = control;
    isPlayOnce = play;
    isChestQuickOpenOnce = quickOpen;
}

void StoreGuideData::DoSave(BinaryWriter& writer) const {
    writer.WriteBool(isControlFinished);
    writer.WriteBool(isPlayOnce);
    writer.WriteBool(isChestQuickOpenOnce);
}

void StoreGuideData::ControlFinish() {
    isControlFinished = true;
    SetDirty();
}

void StoreGuideData::FirstPlay() {
    isPlayOnce = true;
    SetDirty();
}

void StoreGuideData::FirstQuickOpenChest() {
    isChestQuickOpenOnce = true;
    SetDirty();
}

}  // namespace cargame
