#pragma once

#include <string>

#include "engine/core/Clock.h"
#include "foundation/save/StoreData.h"
#include "foundation/save/TimerDataType.h"

namespace cargame {

// The day of the last start and the time marks of the one-second clock. File "TimeData".
// Layout: version; int lastDay; string powerUpdateTime; string pkPointUpdateTime.
class StoreTimeData : public StoreData {
public:
    StoreTimeData();

    // lastDay 0 and both marks at now. Not marked: a new player's marks are written once the day is stored.
    void Init() override;
    void DoLoad(BinaryReader& reader) override;
    void DoSave(BinaryWriter& writer) const override;

    // Whole days from 1970-01-01 00:00 to `time`, both on the local calendar.
    static int DayNumber(engine::DateTime time);

    int GetLastDay() const { return lastDay; }
    // Stores today's day number; marks.
    void UpdateLastDay();
    // The stored day is older than today.
    bool IsNewDay() const;

    // The date-time text of the mark; empty for a type that has none.
    std::string GetPowerUpdateTime(TimerDataType type) const;
    // Stores the text of the mark (the engine::DateTime::ToString form, or empty); marks in every case.
    // A text that is not a date-time is refused, since the record could not be read back with it.
    void SetPowerUpdateTime(TimerDataType type, const std::string& text);

private:
    int lastDay = 0;
    std::string powerUpdateTime;
    std::string pkPointUpdateTime;
};

}  // namespace cargame
