/*
 * Tracks today's sign-in as a flag and the earlier ones as a count. SetSigned raises only the
 * flag; ResetNewDay later turns it into one more counted day.
 */
#include "foundation/save/StoreSignData.h"

#include "foundation/save/BinaryReader.h"
#include "foundation/save/BinaryWriter.h"
#include "foundation/save/StoreFields.h"

namespace cargame {

StoreSignData::StoreSignData() : StoreData("StoreSignData") {}

void StoreSignData::Init() {
    signedCount = 0;
    isSigned = false;
}

void StoreSignData::ResetNewDay() {
    // With 3 past days and the flag set, this gives 4 and a cleared flag. A second call in a row
    // adds nothing.
    if (isSigned) {
        isSigned = false;
        signedCount = store::SaturatingAdd(signedCount, 1);
    }
    SetDirty();
}

void StoreSignData::DoLoad(BinaryReader& reader) {
    const int32_t count = reader.ReadInt();
    const bool signedToday = reader.ReadBool();
    signedCount = count;
    isSigned = signedToday;
}

void StoreSignData::DoSave(BinaryWriter& writer) const {
    writer.WriteInt(signedCount);
    writer.WriteBool(isSigned);
}

void StoreSignData::SetSigned() {
    isSigned = true;
    SetDirty();
}

}  // namespace cargame
