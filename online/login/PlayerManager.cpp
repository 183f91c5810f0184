/*
 * Holds the logged-in player's record and the server's activity list in two behaviours, each
 * reached through its static pointer. That pointer is set in Awake and cleared in OnDestroy only
 * by the object it still names.
 */
#include "online/login/PlayerManager.h"

#include "engine/assets/ComponentRegistry.h"
#include "online/net/MadeOnFirstUse.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(PlayerManager);
ENGINE_REGISTER_COMPONENT(GameInfoManager);

PlayerManager* PlayerManager::Instance = nullptr;
GameInfoManager* GameInfoManager::instance = nullptr;

PlayerManager& PlayerManager::Get() {
    return MadeOnFirstUse(Instance, "PlayerManager");
}

void PlayerManager::Awake() {
    Instance = this;
}

void PlayerManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void PlayerManager::SetSelfInfo(PlayerInfo info) {
    // A userData text that is not a JSON object leaves d_userData empty; without any text, the
    // d_userData passed in is kept.
    if (info.userData) info.d_userData = records::ReadPlayerData(*info.userData);
    selfInfo = std::move(info);
}

void PlayerManager::InitNewPlayerData() {
    selfInfo.d_userData = PlayerData{1, 1000, 0, {1, 999999, "test", false}};
}

void PlayerManager::UpdatePlayerInfo() {
    onUpdatePlayerInfo.Raise(selfInfo);
}

GameInfoManager& GameInfoManager::Get() {
    return MadeOnFirstUse(instance, "GameInfoManager");
}

void GameInfoManager::Awake() {
    instance = this;
}

void GameInfoManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

const DataActivity* GameInfoManager::getActivityInfo(int activityId) const {
    const DataActivity* found = nullptr;
    // The scan runs to the end so that a later duplicate wins. The pointer leads into the vector
    // and dies when the list changes.
    for (const DataActivity& a : dataActivityList)
        if (a.activityId == activityId) found = &a;
    return found;
}

}  // namespace cargame
