#pragma once

#include <array>
#include <string>

#include "engine/core/Clock.h"
#include "foundation/db/Enums.h"
#include "foundation/save/StoreData.h"
#include "foundation/save/StoreSettings.h"

namespace cargame {

// The chests: the queue of four general chest slots with the one being opened, the free chest's timer and the
// daily racer chest. File "ChestData".
// Layout: version; int openingIndex; string generalCountdown; string freeCountdown; 4 × int ChestID;
// int racerCount; bool isGotRacer.
class StoreChestData : public StoreData {
public:
    static constexpr int CHEST_MAX = 4;
    static constexpr int NO_OPENING = -1;
    static constexpr int RACER_MAX = 10;
    static constexpr int RANDOM_INDEX_MAX = 2;

    using GeneralQueue = std::array<ChestID, CHEST_MAX>;

    explicit StoreChestData(const StoreSettings& settings = {});

    // Nothing opening, both timers at now, the four slots empty, no races counted; marks.
    void Init() override;
    // The racer chest starts over: no races counted, not taken; marks.
    void ResetNewDay() override;
    void DoLoad(BinaryReader& reader) override;
    void DoSave(BinaryWriter& writer) const override;

    // The free chest's mark for FREE, the opening general chest's mark for any other kind.
    engine::DateTime GetCountdown(ChestID id) const;
    void SetCountdown(ChestID id, engine::DateTime time);
    // Moves that mark `minutes` earlier: the remaining wait shrinks by as much.
    void MinusCountdown(ChestID id, int minutes);

    // The free chest was opened now.
    void OpenFree();
    // Starts opening the chest in slot `index` now. An index outside the queue is refused.
    void SetGeneralOpening(int index);
    // Ends the opening and empties slot `index`.
    void ResetGeneralOpen(int index);
    // Empties slot `index` without marking the record.
    void MinusGeneral(int index);
    // Puts `id` into the first empty slot; a full queue stays as it is. Marks in both cases; true when placed.
    bool AddGeneral(ChestID id);
    bool IsGeneralFull() const;
    const GeneralQueue& GetGeneralQueue() const { return generalQueue; }
    int GetGeneralOpeningIndex() const { return openingIndex; }
    bool HasGeneralChestOpening() const { return openingIndex != NO_OPENING; }
    // The kind in the opening slot; NONE when nothing is opening.
    ChestID GetOpeningChestID() const;

    // One more race toward the racer chest, up to RACER_MAX.
    void AddDailyCount();
    int GetRacerCount() const { return racerCount; }
    bool IsGotRacer() const { return isGotRacer; }
    void OpenRacer();
    // Not taken today and enough races (any number with the CHEST_INFINITE switch).
    bool CanOpenRacer() const;

    // A chest kind: SILVER twice, then one of GOLD, EPIC, LEGEND, RAINBOW at random, and so on. Not saved.
    ChestID GetRandomID();

    const std::string& GeneralCountdownText() const { return generalCountdown; }
    const std::string& FreeCountdownText() const { return freeCountdown; }

private:
    std::string& CountdownOf(ChestID id) { return id == ChestID::FREE ? freeCountdown : generalCountdown; }
    const std::string& CountdownOf(ChestID id) const { return id == ChestID::FREE ? freeCountdown : generalCountdown; }
    static bool IsSlot(int index) { return index >= 0 && index < CHEST_MAX; }

    bool chestInfinite;
    int openingIndex = 0;
    std::string generalCountdown;
    std::string freeCountdown;
    GeneralQueue generalQueue{};
    int racerCount = 0;
    bool isGotRacer = false;
    int randomIndex = 0;
};

}  // namespace cargame
