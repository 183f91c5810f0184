/*
 * Logs the player in to the game server, registers an account when the lookup fails, and then
 * fetches the activity list. Login starts a chain of requests whose replies move state_ on: a
 * lookup leads to LoggedIn or Register, and a refused registration waits for Update to send it
 * again. A new account sends its starting data to the server before the login counts as done. The
 * login replies hold an engine::Ref instead of a bare pointer, so one that arrives after this
 * object is destroyed does nothing.
 */
#include "online/login/NetEngineManager.h"

#include <cmath>
#include <random>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/os/DeviceId.h"
#include "engine/os/Preferences.h"
#include "online/login/PlayerManager.h"
#include "online/net/MadeOnFirstUse.h"
#include "online/net/Messager.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(NetEngineManager);

using engine::Log;

NetEngineManager* NetEngineManager::instance = nullptr;

NetEngineManager& NetEngineManager::Get() {
    return MadeOnFirstUse(instance, "NetEngineManager");
}

void NetEngineManager::Awake() {
    instance = this;
    // The made-up nicknames draw from a generator of their own, so a login never shifts the draws of a race.
    nicknames_.Seed(std::random_device{}());
}

void NetEngineManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// An id stored by saveImei wins over the device id, so an installation that has begun to register
// keeps using the same one.
std::string NetEngineManager::getImei() const {
    engine::Preferences& preferences = engine::Preferences::Default();
    const std::string stored = preferences.GetString(KEY_IMEI);
    if (!stored.empty()) return stored;
    // The installation's random id, never the machine id itself: the account id logs the player in.
    return engine::DeviceId::Get(preferences);
}

void NetEngineManager::saveImei(const std::string& id) const {
    engine::Preferences& preferences = engine::Preferences::Default();
    preferences.SetString(KEY_IMEI, id);
    preferences.Save();
}

std::string NetEngineManager::GetTestAccount() const {
    return useTestAccount ? testAccount : std::string();
}

// A call made while a login is running or after one has succeeded returns at once and drops its
// callback, which then never runs.
void NetEngineManager::Login(std::function<void()> onLoggedIn) {
    if (state_ != LoginState::Idle && state_ != LoginState::GaveUp) return;  // one login per run at a time
    onLoggedIn_ = std::move(onLoggedIn);
    id_ = getImei();
    // The test suffix goes into account_ only. saveImei stores id_, so the suffix never becomes
    // part of the saved id and is not added twice on the next start.
    account_ = id_ + GetTestAccount();
    registrations_ = 0;
    state_ = LoginState::LookingUp;
    const engine::Ref<NetEngineManager> self(this);
    Messager::Get().FindByUserId(
        account_,
        [self](const std::string& text) {
            if (NetEngineManager* login = self.get()) login->LoggedIn(text, false);
        },
        [self](const std::string&) {
            NetEngineManager* login = self.get();
            if (!login) return;
            // No such account yet: this installation keeps its id from now on and registers one.
            login->saveImei(login->id_);
            login->Register();
        });
}

void NetEngineManager::Register() {
    ++registrations_;
    state_ = LoginState::Registering;
    // Drawn again for each try, so a retry usually goes out under a different nickname.
    const std::string nickname = "玩家" + std::to_string(nicknames_.Range(0, 10000));
    const engine::Ref<NetEngineManager> self(this);
    Messager::Get().RoleRegistry(
        account_, nickname, "0",
        [self](const std::string& text) {
            if (NetEngineManager* login = self.get()) login->LoggedIn(text, true);
        },
        [self](const std::string& desc) {
            NetEngineManager* login = self.get();
            if (!login) return;
            // The count already includes the try that was just refused, so the limit is on all
            // tries and not on the repeats after the first.
            if (login->registrations_ >= kRegistrationTries) {
                Log::Warning("the game server refused the registration " + std::to_string(login->registrations_) +
                             " times (" + desc + "): playing offline until the next start");
                login->state_ = LoginState::GaveUp;
                return;
            }
            login->state_ = LoginState::WaitingToRegister;
            // The wait doubles with each refusal: after the first the exponent is 0 and the wait
            // is kFirstRegistrationWait, after the second it is twice that, after the third four
            // times, as far as the limit on tries allows.
            login->registerAt_ =
                Messager::Get().Now() + kFirstRegistrationWait * std::pow(2.0, login->registrations_ - 1);
        });
}

void NetEngineManager::Update() {
    // Register changes state_ at once, so a retry that is due is sent once and not again on the
    // next frame.
    if (state_ == LoginState::WaitingToRegister && Messager::Get().Now() >= registerAt_) Register();
}

// Takes the player record from a lookup or a registration. A record that cannot be read, or whose
// uid is not positive, ends the login before PlayerManager is touched.
void NetEngineManager::LoggedIn(const std::string& text, bool newAccount) {
    std::optional<PlayerInfo> info = records::ReadPlayerInfo(text);
    if (!info || info->uid <= 0) {
        Log::Warning("the game server's player record cannot be read: playing offline");
        state_ = LoginState::GaveUp;
        return;
    }
    PlayerManager& players = PlayerManager::Get();
    players.SetSelfInfo(std::move(*info));
    if (!newAccount) {
        // Set before the callback runs, so code called from it already finds the login complete.
        state_ = LoginState::LoggedIn;
        players.UpdatePlayerInfo();
        if (onLoggedIn_) onLoggedIn_();
        FetchActivities();
        return;
    }
    // Both calls come before the request below, so that selfInfo is sent with the changes they
    // make to it.
    players.InitNewPlayerData();
    players.UpdatePlayerInfo();
    state_ = LoginState::SendingData;
    const engine::Ref<NetEngineManager> self(this);
    Messager::Get().UpdatePlayerInfo(
        players.selfInfo,
        [self](const std::string&) {
            NetEngineManager* login = self.get();
            if (!login) return;
            login->state_ = LoginState::LoggedIn;
            if (login->onLoggedIn_) login->onLoggedIn_();
            login->FetchActivities();
        },
        {});
}

// Requested after onLoggedIn_ has run, so that callback cannot count on the list being there. The
// reply uses nothing of this object and needs no Ref.
void NetEngineManager::FetchActivities() {
    Messager::Get().ActivityList(
        [](const std::string& text) {
            std::optional<std::vector<DataActivity>> list = records::ReadActivityList(text);
            // An unreadable or empty list leaves the activities already held as they are.
            if (list && !list->empty()) GameInfoManager::Get().dataActivityList = std::move(*list);
        },
        {});
}

}  // namespace cargame
