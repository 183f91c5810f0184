#pragma once

#include "engine/core/Component.h"
#include "foundation/state/ListenerList.h"
#include "online/net/Records.h"

namespace cargame {

// The logged-in player's server record (a behaviour on the persistent object "PlayerManager", made on first use).
// Before login its uid is 0 and every envelope goes out with uid 0 and an empty session.
class PlayerManager : public engine::Behaviour {
public:
    static PlayerManager* Instance;
    static PlayerManager& Get();

    PlayerInfo selfInfo;
    // Raised by UpdatePlayerInfo: the main menu shows the nickname once the login has it.
    ListenerList<const PlayerInfo&> onUpdatePlayerInfo;

    const PlayerInfo& SelfInfo() const { return selfInfo; }
    // Also reads the record's userData text into d_userData when there is one.
    void SetSelfInfo(PlayerInfo info);
    // The data a new account starts with.
    void InitNewPlayerData();
    void UpdatePlayerInfo();
    bool LoggedIn() const { return selfInfo.uid != 0; }

    void Awake() override;
    void OnDestroy() override;
};

// The server's activities of the last non-empty answer (a behaviour on "GameInfoManager", made on first use).
class GameInfoManager : public engine::Behaviour {
public:
    static GameInfoManager* instance;
    static GameInfoManager& Get();

    std::vector<DataActivity> dataActivityList;

    // The last activity of the list with that id, or null.
    const DataActivity* getActivityInfo(int activityId) const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace cargame
