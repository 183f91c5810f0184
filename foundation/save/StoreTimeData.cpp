/*
 * Keeps the last day the game recorded and two date-time marks as text. IsNewDay compares the
 * stored day with the clock and UpdateLastDay moves it forward, so the comparison has to come
 * first. Texts are checked both when set and when loaded.
 */
#include "foundation/save/StoreTimeData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "foundation/save/BinaryWriter.h"
#include "foundation/save/StoreFields.h"

namespace cargame {

StoreTimeData::StoreTimeData() : StoreData("TimeData") {}

void StoreTimeData::Init() {
    // Day 0 is older than any present date, so IsNewDay is true for a new player until
    // UpdateLastDay runs.
    lastDay = 0;
    powerUpdateTime = engine::Clock::Now().ToString();
    // Copying the text instead of asking the clock again gives both marks exactly the same moment.
    pkPointUpdateTime = powerUpdateTime;
}

void StoreTimeData::DoLoad(BinaryReader& reader) {
    const int32_t day = reader.ReadInt();
    std::string power = store::ReadDateTimeText(reader, "powerUpdateTime");
    std::string pkPoint = store::ReadDateTimeText(reader, "pkPointUpdateTime");
    lastDay = day;
    powerUpdateTime = std::move(power);
    pkPointUpdateTime = std::move(pkPoint);
}

void StoreTimeData::DoSave(BinaryWriter& writer) const {
    writer.WriteInt(lastDay);
    writer.WriteString(powerUpdateTime);
    writer.WriteString(pkPointUpdateTime);
}

int StoreTimeData::DayNumber(engine::DateTime time) {
    constexpr int64_t msPerDay = 24LL * 60 * 60 * 1000;
    // Integer division drops the time of day: 90000000 ms is 25 hours and gives day 1.
    return static_cast<int>(time.ms / msPerDay);
}

void StoreTimeData::UpdateLastDay() {
    // Never back: a clock set back a day and forward again must not run the day's roll-over (and pay its
    // daily rewards) twice.
    lastDay = std::max(lastDay, DayNumber(engine::Clock::Now()));
    SetDirty();
}

bool StoreTimeData::IsNewDay() const {
    // With day 20000 stored, a clock set back to 19999 is no new day; the next one is 20001.
    return lastDay < DayNumber(engine::Clock::Now());
}

std::string StoreTimeData::GetPowerUpdateTime(TimerDataType type) const {
    switch (type) {
        case TimerDataType::Power:
            return powerUpdateTime;
        case TimerDataType::PKPoint:
            return pkPointUpdateTime;
    }
    return {};
}

void StoreTimeData::SetPowerUpdateTime(TimerDataType type, const std::string& text) {
    // The record is marked before the check, so a refused text marks it too while the old mark
    // stays.
    SetDirty();
    if (!store::IsDateTimeText(text)) {
        engine::Log::Error("SetPowerUpdateTime: not a date-time: \"" + text + "\"");
        return;
    }
    switch (type) {
        case TimerDataType::Power:
            powerUpdateTime = text;
            break;
        case TimerDataType::PKPoint:
            pkPointUpdateTime = text;
            break;
    }
}

}  // namespace cargame
