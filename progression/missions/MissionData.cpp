/*
 * Answers questions about missions by joining fixed catalogue rows with the live counters and
 * collected marks held in GameData. Lookups go from mission to type to watched counter, and the
 * state tests build on each other: opened, then shown, then collectable. The lists and badge
 * counts apply these tests to a group on every call, so nothing here is cached or can go stale.
 * Collecting a reward is the one operation that changes player state.
 */
#include "progression/missions/MissionData.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/assets/Reflect.h"
#include "foundation/state/GameData.h"
#include "foundation/strings/StrData.h"
#include "progression/chests/ChestData.h"
#include "foundation/items/CommonItemData.h"
#include "foundation/items/RewardItems.h"

namespace cargame {

// The rows are copied into members first, because both maps point into those copies. The vectors
// must therefore never grow, shrink or be reassigned after construction. With duplicate ids,
// emplace keeps the first row.
MissionData::MissionData(const GameDB& db, GameData& data, ChestData& chests)
    : data(data), chests(chests), dbMissions(db.DBMissions), dbMissionTypes(db.DBMissionTypes) {
    AttachCommonItems(dbMissions);
    for (const DBMissionType& type : dbMissionTypes) missionTypeMap.emplace(type.id, &type);
    for (const DBMission& mission : dbMissions) {
        missionMap.emplace(mission.id, &mission);
        // Records the mission depended on, not the dependent one, so IsMissionListed can tell
        // whether a collected mission has a successor.
        if (mission.dependOn != -1) followed.insert(mission.dependOn);
    }
    missionCount = static_cast<int>(dbMissions.size());
}

std::function<bool(int)> MissionData::DailyMissionLookup(const GameDB& db) {
    std::set<MissionTypeID> dailyTypes;
    for (const DBMissionType& type : db.DBMissionTypes)
        if (type.group == MissionGroup::Daily) dailyTypes.insert(type.id);
    std::set<int> dailyMissions;
    for (const DBMission& mission : db.DBMissions)
        if (dailyTypes.count(mission.type)) dailyMissions.insert(mission.id);
    // The function owns its set of ids, so it stays valid after the database or any MissionData is
    // gone.
    return [dailyMissions = std::move(dailyMissions)](int missionId) { return dailyMissions.count(missionId) > 0; };
}

const DBMission& MissionData::GetMissionByID(int id) const {
    const auto it = missionMap.find(id);
    if (it == missionMap.end()) throw engine::ContentError("DBMissions: no mission " + std::to_string(id));
    return *it->second;
}

const DBMissionType& MissionData::GetMissionTypeByTypeID(MissionTypeID typeId) const {
    const auto it = missionTypeMap.find(typeId);
    if (it == missionTypeMap.end())
        throw engine::ContentError("DBMissionTypes: no mission type " + std::string(engine::EnumToName(typeId)));
    return *it->second;
}

MissionTypeID MissionData::GetMissionTypeID(int id) const {
    return GetMissionByID(id).type;
}

MissionGroup MissionData::GetMissionGroupByType(MissionTypeID typeId) const {
    return GetMissionTypeByTypeID(typeId).group;
}

StatisticsID MissionData::GetMissionConditionByType(MissionTypeID typeId) const {
    return GetMissionTypeByTypeID(typeId).condition;
}

StatisticsID MissionData::GetMissionCondition(int id) const {
    return GetMissionConditionByType(GetMissionTypeID(id));
}

int MissionData::GetMissionValue(int id) const {
    return GetMissionByID(id).value;
}

const std::string& MissionData::GetMissionIcon(int id) const {
    return GetMissionByID(id).icon;
}

const std::shared_ptr<const CommonItemData>& MissionData::GetMissionRewardItem(int id) const {
    return GetMissionByID(id).commonItem;
}

std::string MissionData::GetMissionDesc(int id) const {
    const DBMission& mission = GetMissionByID(id);
    return StrData::GetStr(GetMissionTypeByTypeID(mission.type).desc, mission.value);
}

int MissionData::GetMissionProgress(int id) const {
    return data.GetStatisticsValue(GetMissionCondition(id));
}

// Only the direct dependency is checked. In a chain 1, 2, 3, mission 3 opens when 2 is collected,
// whatever the mark of 1 says.
bool MissionData::IsMissionOpened(int id) const {
    const int dependOn = GetMissionByID(id).dependOn;
    return dependOn == -1 || data.IsMissionGotReward(dependOn);
}

bool MissionData::CanShow(int id) const {
    return IsMissionOpened(id) && !data.IsMissionGotReward(id);
}

// Ignores the dependency, so a mission that is still hidden can already count as completed.
// Passing the target also completes it: 7 against a target of 5.
bool MissionData::IsMissionCompleted(int id) const {
    return GetMissionProgress(id) >= GetMissionValue(id);
}

bool MissionData::IsMissionGotReward(int id) const {
    return data.IsMissionGotReward(id);
}

bool MissionData::CanCollect(int id) const {
    return CanShow(id) && IsMissionCompleted(id);
}

// A mission whose type has no row throws from the type lookup, whichever group is asked for, and
// so do the lists and counts built on this.
std::vector<int> MissionData::GetMissions(MissionGroup group) const {
    std::vector<int> ids;
    for (const DBMission& mission : dbMissions)
        if (GetMissionGroupByType(mission.type) == group) ids.push_back(mission.id);
    return ids;
}

std::vector<int> MissionData::GetShownMissions(MissionGroup group) const {
    std::vector<int> completed;
    std::vector<int> others;
    for (const int id : GetMissions(group)) {
        if (!CanShow(id)) continue;
        (IsMissionCompleted(id) ? completed : others).push_back(id);
    }
    completed.insert(completed.end(), others.begin(), others.end());
    return completed;
}

// In a chain 1, 2, 3 with everything collected, 1 and 2 drop out because another mission depends
// on them, while 3 stays listed.
bool MissionData::IsMissionListed(int id) const {
    return IsMissionOpened(id) && (!data.IsMissionGotReward(id) || !followed.count(id));
}

std::vector<int> MissionData::GetListedMissions(MissionGroup group) const {
    std::vector<int> completed;
    std::vector<int> others;
    for (const int id : GetMissions(group)) {
        if (!IsMissionListed(id)) continue;
        (IsMissionCompleted(id) ? completed : others).push_back(id);
    }
    completed.insert(completed.end(), others.begin(), others.end());
    return completed;
}

int MissionData::GetMissionFinishCount(MissionGroup group) const {
    int count = 0;
    for (const int id : GetMissions(group))
        if (IsMissionCompleted(id) && !data.IsMissionGotReward(id)) ++count;
    return count;
}

int MissionData::GetAllMissionFinishCount() const {
    return GetMissionFinishCount(MissionGroup::Daily) + GetMissionFinishCount(MissionGroup::Grow);
}

// The reward is given before the mark is set, so an exception while giving it leaves the mission
// uncollected. A second call after success fails CanCollect and returns an empty list.
std::vector<CommonItemData> MissionData::CollectReward(int id) {
    std::vector<CommonItemData> received;
    if (!CanCollect(id)) return received;
    const CommonItemData& reward = *GetMissionRewardItem(id);
    // A chest count is a number of openings, each drawn separately: 3 deals three times, and 0
    // still deals once.
    if (reward.itemType == ItemType::Chest) {
        // Opened here, as the shop and the sign-in gifts are, so a chest reward is never lost.
        for (int i = 0; i < std::max(reward.count, 1); ++i) {
            std::vector<CommonItemData> contents = chests.DealRewards(reward.chestID);
            received.insert(received.end(), contents.begin(), contents.end());
        }
    } else {
        data.AddCommonItem(reward);
        received.push_back(reward);
    }
    // This mark also opens the missions that depend on this one.
    data.SetMissionGotReward(id, true);
    return received;
}

}  // namespace cargame
