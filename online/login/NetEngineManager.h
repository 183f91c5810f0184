#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace cargame {

// The login (a behaviour on the persistent object "NetEngineManager", made on first use). The account id is this
// installation's id, kept in the preferences under "key_Imei": a random value made once (never the machine's
// own id). The login looks the account up; a refusal means there is none, so it registers one with a made-up
// nickname, sends its starting data and then fetches the server's activities. A transfer that fails for good
// ends the login where it stands and the game plays on offline.
class NetEngineManager : public engine::Behaviour {
public:
    static constexpr const char* KEY_IMEI = "key_Imei";
    static constexpr double HEART_TIME = 3.0;
    // A refused registration is tried again a few times, waiting 2, 4, 8 ... seconds, then the player stays
    // offline until the next start.
    static constexpr int kRegistrationTries = 4;
    static constexpr double kFirstRegistrationWait = 2;

    enum class LoginState { Idle, LookingUp, Registering, WaitingToRegister, SendingData, LoggedIn, GaveUp };

    static NetEngineManager* instance;
    static NetEngineManager& Get();

    // Set by the start-up from the developer switch TEST_ACCOUNT: appended to the account id sent at login.
    bool useTestAccount = false;
    std::string testAccount;

    std::string getImei() const;
    void saveImei(const std::string& id) const;
    std::string GetTestAccount() const;

    // Starts the login; `onLoggedIn` runs once the player has a server record (never when the login fails).
    void Login(std::function<void()> onLoggedIn = {});
    LoginState State() const { return state_; }
    int RegistrationAttempts() const { return registrations_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Register();
    void LoggedIn(const std::string& text, bool newAccount);
    void FetchActivities();

    LoginState state_ = LoginState::Idle;
    std::string id_;
    std::string account_;
    int registrations_ = 0;
    double registerAt_ = 0;
    std::function<void()> onLoggedIn_;
    engine::Random nicknames_;
};

}  // namespace cargame
