/*
 * Manages the general chest queue, the two countdown marks, the daily racer chest and the cycle of
 * random chest kinds. Times are held as text and parsed only when asked for, so saving writes them
 * as they stand. CountdownOf picks the mark for a kind, and the countdown methods all go through
 * it. The general slots share one mark and one opening index, so only one of them can be opening
 * at a time.
 */
#include "foundation/save/StoreChestData.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "foundation/save/BinaryWriter.h"
#include "foundation/save/StoreFields.h"

namespace cargame {

StoreChestData::StoreChestData(const StoreSettings& settings)
    : StoreData("ChestData"), chestInfinite(settings.chestInfinite) {}

void StoreChestData::Init() {
    openingIndex = NO_OPENING;
    generalCountdown = engine::Clock::Now().ToString();
    // Copies the text instead of asking the clock again, so both marks start out identical.
    freeCountdown = generalCountdown;
    generalQueue.fill(ChestID::NONE);
    racerCount = 0;
    isGotRacer = false;
    SetDirty();
}

void StoreChestData::ResetNewDay() {
    // Only the racer fields start over; the queue and a running opening carry on across the day
    // change.
    racerCount = 0;
    isGotRacer = false;
    SetDirty();
}

void StoreChestData::DoLoad(BinaryReader& reader) {
    // Noted before the read, so the error names the byte where the value begins.
    const size_t at = reader.Position();
    const int32_t opening = reader.ReadInt();
    // Anything else would point the opening chest outside the queue.
    if (opening != NO_OPENING && !IsSlot(opening)) {
        throw SaveFormatError("openingIndex " + std::to_string(opening) + " at byte " + std::to_string(at) +
                              " is not a slot");
    }
    std::string general = store::ReadDateTimeText(reader, "generalCountdown");
    std::string free = store::ReadDateTimeText(reader, "freeCountdown");
    GeneralQueue queue{};
    for (ChestID& slot : queue) slot = store::ReadEnum<ChestID>(reader, "ChestID");
    const int32_t racers = reader.ReadInt();
    const bool gotRacer = reader.ReadBool();

    // The reads above fill locals only, so a field that throws leaves the whole record unchanged.
    openingIndex = opening;
    generalCountdown = std::move(general);
    freeCountdown = std::move(free);
    generalQueue = queue;
    racerCount = racers;
    isGotRacer = gotRacer;
}

void StoreChestData::DoSave(BinaryWriter& writer) const {
    writer.WriteInt(openingIndex);
    writer.WriteString(generalCountdown);
    writer.WriteString(freeCountdown);
    for (const ChestID slot : generalQueue) writer.WriteInt(static_cast<int32_t>(slot));
    writer.WriteInt(racerCount);
    writer.WriteBool(isGotRacer);
}

engine::DateTime StoreChestData::GetCountdown(ChestID id) const {
    return store::ParseDateTimeText(CountdownOf(id));
}

void StoreChestData::SetCountdown(ChestID id, engine::DateTime time) {
    CountdownOf(id) = time.ToString();
    SetDirty();
}

void StoreChestData::MinusCountdown(ChestID id, int minutes) {
    // The 60.0 makes the product a double, so a large minute count cannot overflow an int. For 30
    // minutes the mark moves by -1800 seconds.
    SetCountdown(id, GetCountdown(id).AddSeconds(-60.0 * minutes));
}

void StoreChestData::OpenFree() {
    SetCountdown(ChestID::FREE, engine::Clock::Now());
}

void StoreChestData::SetGeneralOpening(int index) {
    if (!IsSlot(index)) {
        engine::Log::Error("SetGeneralOpening: no chest slot " + std::to_string(index));
        return;
    }
    // Replaces any opening already under way, as its start time is overwritten too.
    openingIndex = index;
    generalCountdown = engine::Clock::Now().ToString();
    SetDirty();
}

void StoreChestData::ResetGeneralOpen(int index) {
    // Clears the opening whatever `index` is; MinusGeneral then refuses an index outside the
    // queue. It does not mark, so the marking happens here.
    openingIndex = NO_OPENING;
    MinusGeneral(index);
    SetDirty();
}

void StoreChestData::MinusGeneral(int index) {
    if (!IsSlot(index)) {
        engine::Log::Error("MinusGeneral: no chest slot " + std::to_string(index));
        return;
    }
    // Leaves a gap and does not shift the later chests, so openingIndex keeps pointing at the same
    // chest when another slot is emptied.
    generalQueue[static_cast<size_t>(index)] = ChestID::NONE;
}

bool StoreChestData::AddGeneral(ChestID id) {
    SetDirty();
    if (!store::IsStorable(id)) {
        engine::Log::Error("AddGeneral: unknown chest " + std::to_string(static_cast<int>(id)));
        return false;
    }
    // Gaps are filled from the front: with slots 0 and 2 taken, the new chest lands in slot 1.
    for (ChestID& slot : generalQueue) {
        if (slot == ChestID::NONE) {
            slot = id;
            return true;
        }
    }
    return false;
}

bool StoreChestData::IsGeneralFull() const {
    for (const ChestID slot : generalQueue)
        if (slot == ChestID::NONE) return false;
    return true;
}

ChestID StoreChestData::GetOpeningChestID() const {
    // NO_OPENING is -1 and fails IsSlot, so it never becomes an array index.
    return IsSlot(openingIndex) ? generalQueue[static_cast<size_t>(openingIndex)] : ChestID::NONE;
}

void StoreChestData::AddDailyCount() {
    // At the cap nothing changes, so the record is not marked and causes no write.
    if (racerCount >= RACER_MAX) return;
    ++racerCount;
    SetDirty();
}

void StoreChestData::OpenRacer() {
    isGotRacer = true;
    SetDirty();
}

bool StoreChestData::CanOpenRacer() const {
    // The switch waives the race count only; a chest already taken still blocks another until the
    // next reset.
    return !isGotRacer && (chestInfinite || racerCount >= RACER_MAX);
}

ChestID StoreChestData::GetRandomID() {
    // The index goes 0, 1, 2: the first two calls raise it and return SILVER, the third finds it
    // at 2, resets it and draws a rare kind. Init leaves it alone, so the cycle runs on when the
    // record is reset.
    if (randomIndex < RANDOM_INDEX_MAX) {
        ++randomIndex;
        return ChestID::SILVER;
    }
    randomIndex = 0;
    static constexpr ChestID rare[] = {ChestID::GOLD, ChestID::EPIC, ChestID::LEGEND, ChestID::RAINBOW};
    return rare[engine::Random::Global().Range(0, 4)];
}

}  // namespace cargame
