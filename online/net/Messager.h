#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "online/net/Records.h"

namespace engine {
class HttpClient;
}

namespace cargame {

// The game server's base URL: every call path is appended to it ("http://host:8083/" + "role/registry").
struct Config {
    static constexpr const char* kDefaultLoginURL = "http://127.0.0.1:8083/";
    // The preference that points the game at a server of the player's choice.
    static constexpr const char* kServerPreference = "server_url";
    static std::string loginURL;
    // An http:// or https:// URL with a host, made to end with "/"; empty when `url` is not one.
    static std::string BaseURL(const std::string& url);
};

// The client of the game server (a behaviour on the persistent object "Messager", made on first use): one
// operation per server call, each an HTTP POST of a JSON envelope. Transfers run in the engine's HTTP client;
// every frame the answers that arrived are handed to their callbacks, on the main thread. A transfer that fails
// (no answer, a timeout) is sent again after 3, 6 and 9 seconds; after the fourth failure the caller hears
// nothing. An answer with a non-zero code goes to the failure callback, or, without one, to a warning banner.
class Messager : public engine::Behaviour {
public:
    using Callback = std::function<void(const std::string&)>;

    static constexpr int kMaxRetries = 3;
    static constexpr double kRetryStepSeconds = 3;

    // The single instance; null until Get made it (and once its object is gone).
    static Messager* Instance;
    static Messager& Get();

    // The request envelope: {"uid":..,"time":..,"sign":"..","data":{..}}, compact, in that member order.
    static std::string RequestGameMsg(int64_t uid, int64_t time, const std::string& sign,
                                      const nlohmann::ordered_json& data);

    // Seconds of a steady clock for the retry waits; the frame loop's real time unless a test sets its own.
    void SetClock(std::function<double()> clock);
    double Now() const;
    // Limits of one transfer: a server that does not answer counts as a transport failure.
    void SetTimeouts(double connectSeconds, double totalSeconds);

    // The calls the game makes.
    void FindByUserId(const std::string& userId, Callback onSuccess, Callback onFail);
    void RoleRegistry(const std::string& userId, const std::string& nickname, const std::string& face,
                      Callback onSuccess, Callback onFail);
    void UpdatePlayerInfo(const PlayerInfo& info, Callback onSuccess, Callback onFail);
    void ActivityList(Callback onSuccess, Callback onFail);
    void RankList(int type, Callback onSuccess, Callback onFail);
    void UploadRank(int rankType, int point, Callback onSuccess, Callback onFail);
    void Heart(Callback onSuccess, Callback onFail);

    // Queues one call; the envelope carries the logged-in player's uid and session (0 and "" before login).
    void StartGameWWW(const std::string& path, const nlohmann::ordered_json& data, bool isShowLoading, Callback onGameSuccess,
                      Callback onGameFail, Callback onHeartSuccess = {}, Callback onHeartFail = {});

    // Hears every envelope as it goes out (first sends and resends alike), with its call path: for tools and
    // tests that watch the exchange.
    std::function<void(const std::string& path, const std::string& body)> onRequestSent;

    // Calls sent and not finished yet (in flight or waiting to be sent again).
    size_t Pending() const { return requests_.size(); }

    Messager();
    ~Messager() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct NetGameRequest;
    void Send(const std::shared_ptr<NetGameRequest>& request);
    void EndLoginNet(const std::shared_ptr<NetGameRequest>& request, const std::string& body, bool transportOk,
                     const std::string& error);
    void Finish(const std::shared_ptr<NetGameRequest>& request);

    std::unique_ptr<engine::HttpClient> http_;
    std::vector<std::shared_ptr<NetGameRequest>> requests_;
    std::function<double()> clock_;
    double connectTimeout_ = 5;
    double totalTimeout_ = 15;
};

}  // namespace cargame
