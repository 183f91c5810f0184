#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "foundation/db/GameDB.h"
#include "foundation/items/CommonItemData.h"

namespace cargame {

class ChestData;
class GameData;

// Missions: goals on the player's counters (finish five races today, collect three gold chests ...). A
// mission's type fixes its group (daily or growth), the counter it watches and its texts; the mission is
// complete once that counter reaches its target, and its reward is collected once. A mission that depends on
// another shows only after the other's reward was collected, which chains missions into ladders. Daily
// missions lose their collected marks and their counters at the day roll-over (done by the save records).
class MissionData {
public:
    // `data` and `chests` must outlive this object.
    MissionData(const GameDB& db, GameData& data, ChestData& chests);
    MissionData(const MissionData&) = delete;
    MissionData& operator=(const MissionData&) = delete;

    // Whether a mission is in the daily group, from the database rows alone: the player state needs it for
    // its daily reset and is created before this service. Unknown missions answer false (they keep their mark).
    static std::function<bool(int missionId)> DailyMissionLookup(const GameDB& db);

    // Missing ids are errors of the content (engine::ContentError).
    const DBMission& GetMissionByID(int id) const;
    const DBMissionType& GetMissionTypeByTypeID(MissionTypeID typeId) const;

    MissionTypeID GetMissionTypeID(int id) const;
    MissionGroup GetMissionGroupByType(MissionTypeID typeId) const;
    StatisticsID GetMissionConditionByType(MissionTypeID typeId) const;
    StatisticsID GetMissionCondition(int id) const;
    int GetMissionValue(int id) const;
    // The sprite name of the mission's icon.
    const std::string& GetMissionIcon(int id) const;
    const std::shared_ptr<const CommonItemData>& GetMissionRewardItem(int id) const;
    // The type's description with the mission's target filled in.
    std::string GetMissionDesc(int id) const;
    // The watched counter's current value (the screen shows it beside the target).
    int GetMissionProgress(int id) const;

    // No dependency, or the dependency's reward was collected.
    bool IsMissionOpened(int id) const;
    // Opened and its own reward not collected.
    bool CanShow(int id) const;
    // The watched counter has reached the target.
    bool IsMissionCompleted(int id) const;
    bool IsMissionGotReward(int id) const;
    // Shown and completed: the collect button is offered.
    bool CanCollect(int id) const;

    // The group's missions in list order.
    std::vector<int> GetMissions(MissionGroup group) const;
    // The group's missions the mission screen lists: those it can show, the completed ones first, each part
    // in list order.
    std::vector<int> GetShownMissions(MissionGroup group) const;
    // A mission the screen lists: one it can show, or a collected one that no other mission follows (a finished
    // daily mission until the day rolls over, the last step of a chain), which shows as collected.
    bool IsMissionListed(int id) const;
    // The group's listed missions, the completed ones first, each part in list order.
    std::vector<int> GetListedMissions(MissionGroup group) const;
    // Completed and not collected, opened or not (the reminder badges).
    int GetMissionFinishCount(MissionGroup group) const;
    int GetAllMissionFinishCount() const;
    // The number of missions in the table.
    int GetMissionCount() const { return missionCount; }

    // Collects the reward of a mission that can be collected: adds the reward item to the player's state (a
    // chest is opened at once and its contents added) and marks the mission collected. Returns what the
    // player received; empty, and nothing changes, when the mission is not shown, not complete or already
    // collected.
    std::vector<CommonItemData> CollectReward(int id);

private:
    GameData& data;
    ChestData& chests;
    std::vector<DBMission> dbMissions;
    std::vector<DBMissionType> dbMissionTypes;
    std::map<MissionTypeID, const DBMissionType*> missionTypeMap;  // into dbMissionTypes
    std::map<int, const DBMission*> missionMap;                    // into dbMissions
    std::set<int> followed;                                        // missions another depends on
    int missionCount = 0;
};

}  // namespace cargame
