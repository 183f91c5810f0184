/*
 * Sends each server call as a JSON envelope over HTTP POST and carries it through retries to its
 * callbacks. A call enters through StartGameWWW, which builds the envelope, lists the request and
 * hands it to Send. Update polls the HTTP client, whose answers land in EndLoginNet, and resends
 * requests whose wait is over. EndLoginNet either schedules a retry or takes the request off the
 * list and reports the result. The request list is the shared state: it keeps calls alive between
 * attempts and decides when the busy indicator may go.
 */
#include "online/net/Messager.h"

#include <algorithm>
#include <chrono>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/os/HttpClient.h"
#include "online/login/PlayerManager.h"
#include "online/net/MadeOnFirstUse.h"
#include "online/net/DateTimeUtils.h"
#include "online/overlay/LoadingManager.h"
#include "online/overlay/WarningManager.h"

namespace cargame {

ENGINE_REGISTER_COMPONENT(Messager);

using engine::Log;

std::string Config::loginURL = Config::kDefaultLoginURL;

std::string Config::BaseURL(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    const std::string name = url.substr(0, scheme);
    if (name != "http" && name != "https") return {};
    const std::string rest = url.substr(scheme + 3);
    if (rest.empty() || rest.front() == '/' || rest.front() == ':') return {};
    // Spaces, control characters and DEL are refused anywhere in the URL. The cast to unsigned
    // keeps bytes above 0x7f from comparing as negative and being refused too.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return {};
    return url.back() == '/' ? url : url + "/";
}

Messager* Messager::Instance = nullptr;

// One call from its first send to its end. It is in flight while net is non-zero, and waiting for
// a retry while net is 0 and retryAt is not negative.
struct Messager::NetGameRequest {
    Callback onGameSuccess;
    Callback onGameFail;
    Callback onHeartSuccess;
    Callback onHeartFail;
    std::string url;
    std::string msgGame;  // the envelope, kept for the retries
    bool isShowLoading = true;
    int retryCount = 0;
    uint64_t net = 0;           // the transfer in flight, 0 while waiting for a retry
    double retryAt = -1;        // when the next attempt goes out (clock seconds), or -1
    std::chrono::steady_clock::time_point started;
};

Messager& Messager::Get() {
    return MadeOnFirstUse(Instance, "Messager");
}

// Defined here, like the destructor, because the header only forward-declares HttpClient and
// unique_ptr needs the complete type to delete it.
Messager::Messager() : http_(std::make_unique<engine::HttpClient>()) {}

Messager::~Messager() {
    if (Instance == this) Instance = nullptr;
}

void Messager::Awake() {
    Instance = this;
}

void Messager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string Messager::RequestGameMsg(int64_t uid, int64_t time, const std::string& sign,
                                     const nlohmann::ordered_json& data) {
    nlohmann::ordered_json envelope;
    envelope["uid"] = uid;
    envelope["time"] = time;
    envelope["sign"] = sign;
    // The server gets an object in any case: null, an array or a plain value is replaced by {}.
    envelope["data"] = data.is_object() ? data : nlohmann::ordered_json::object();
    // A text that is not valid UTF-8 (a name typed in another encoding) is sent with replacement characters
    // rather than not at all.
    return envelope.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void Messager::SetClock(std::function<double()> clock) {
    clock_ = std::move(clock);
}

void Messager::SetTimeouts(double connectSeconds, double totalSeconds) {
    connectTimeout_ = connectSeconds;
    totalTimeout_ = totalSeconds;
}

double Messager::Now() const {
    return clock_ ? clock_() : static_cast<double>(engine::Time::realtimeSinceStartup());
}

void Messager::FindByUserId(const std::string& userId, Callback onSuccess, Callback onFail) {
    StartGameWWW("role/findByUserId", {{"userId", userId}}, true, std::move(onSuccess), std::move(onFail));
}

void Messager::RoleRegistry(const std::string& userId, const std::string& nickname, const std::string& face,
                            Callback onSuccess, Callback onFail) {
    nlohmann::ordered_json data;
    data["userId"] = userId;
    data["nickname"] = nickname;
    data["face"] = face;
    StartGameWWW("role/registry", data, true, std::move(onSuccess), std::move(onFail));
}

void Messager::UpdatePlayerInfo(const PlayerInfo& info, Callback onSuccess, Callback onFail) {
    nlohmann::ordered_json data;
    data["nickname"] = info.nickname;
    data["face"] = info.face;
    // The text is written from d_userData, not from info.userData, so changes to the parsed data
    // are what gets sent. Without parsed data the member still goes out, as null.
    if (info.d_userData) {
        data["userData"] = records::WritePlayerData(*info.d_userData);
    } else {
        data["userData"] = nullptr;
    }
    StartGameWWW("role/update", data, true, std::move(onSuccess), std::move(onFail));
}

void Messager::ActivityList(Callback onSuccess, Callback onFail) {
    StartGameWWW("activity/list", nlohmann::ordered_json::object(), true, std::move(onSuccess), std::move(onFail));
}

void Messager::RankList(int type, Callback onSuccess, Callback onFail) {
    StartGameWWW("rank/rankList", {{"rankType", type}}, true, std::move(onSuccess), std::move(onFail));
}

void Messager::UploadRank(int rankType, int point, Callback onSuccess, Callback onFail) {
    nlohmann::ordered_json data;
    data["rankType"] = rankType;
    data["point"] = point;
    StartGameWWW("rank/uploadRank", data, true, std::move(onSuccess), std::move(onFail));
}

void Messager::Heart(Callback onSuccess, Callback onFail) {
    // The game callbacks stay empty on purpose: EndLoginNet tries them first and reaches the
    // heartbeat pair only when they are missing. The false keeps the busy indicator out of it.
    StartGameWWW("msg/heartbeat", nlohmann::ordered_json::object(), false, {}, {}, std::move(onSuccess), std::move(onFail));
}

void Messager::StartGameWWW(const std::string& path, const nlohmann::ordered_json& data, bool isShowLoading,
                            Callback onGameSuccess, Callback onGameFail, Callback onHeartSuccess,
                            Callback onHeartFail) {
    if (isShowLoading) LoadingManager::ShowLoading();
    auto request = std::make_shared<NetGameRequest>();
    request->onGameSuccess = std::move(onGameSuccess);
    request->onGameFail = std::move(onGameFail);
    request->onHeartSuccess = std::move(onHeartSuccess);
    request->onHeartFail = std::move(onHeartFail);
    request->url = path;
    request->isShowLoading = isShowLoading;
    // Reads the pointer instead of calling Get, so sending a call does not create the player
    // object; without one the uid is 0 and the session empty.
    const PlayerInfo* self = PlayerManager::Instance ? &PlayerManager::Instance->selfInfo : nullptr;
    // Only the millisecond part of the system time is sent, a value from 0 to 999: 1700000000123
    // becomes 123.
    const int64_t millisecond =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count() %
        1000;
    // Built once per call, so a retry repeats the same uid, session and time even if the player's
    // record has changed since.
    request->msgGame = RequestGameMsg(self ? self->uid : 0, millisecond, self ? self->token : std::string(), data);
    // The list owns the request, and Send's callback holds it only weakly, so it has to be listed
    // before it is sent.
    requests_.push_back(request);
    Send(request);
}

void Messager::Send(const std::shared_ptr<NetGameRequest>& request) {
    // The envelope carries the session token, so only the address and the size reach the log.
    Log::Info("GetNetGameMsg url : " + Config::loginURL + request->url + " (" +
              std::to_string(request->msgGame.size()) + " bytes)");
    engine::HttpRequest http;
    http.url = Config::loginURL + request->url;
    http.body = request->msgGame;
    http.headers = {{"Content-Type", "application/octet-stream"}, {"Accept", "*/*"}};
    http.connectTimeoutSeconds = connectTimeout_;
    http.timeoutSeconds = totalTimeout_;
    // Clears the wait that led here; a request that ends after this send then has no retry time
    // left that Update could act on.
    request->retryAt = -1;
    request->started = std::chrono::steady_clock::now();
    // A strong pointer in the callback would let the HTTP client keep the request alive. With a
    // weak one, an answer to a request that is gone is ignored.
    std::weak_ptr<NetGameRequest> weak = request;
    if (onRequestSent) onRequestSent(request->url, request->msgGame);
    request->net = http_->Post(http, [this, weak](const engine::HttpResponse& response) {
        if (auto r = weak.lock()) EndLoginNet(r, response.body, response.transportOk, response.error);
    });
}

void Messager::Update() {
    // Answers arrive here, at the frame's update: every callback runs on the main thread.
    http_->Poll();
    const double now = Now();
    // Over a copy: a resend may finish at once (a refused connection) and change the list on the next Poll only,
    // but a callback may start new calls.
    const auto waiting = requests_;
    for (const auto& request : waiting) {
        // The copy may still hold requests that Poll or an earlier step has just finished. They
        // have net 0 but retryAt -1, so they are not sent again.
        if (request->net == 0 && request->retryAt >= 0 && now >= request->retryAt) Send(request);
    }
}

void Messager::EndLoginNet(const std::shared_ptr<NetGameRequest>& request, const std::string& body, bool transportOk,
                           const std::string& error) {
    request->net = 0;
    const auto used = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                           request->started);
    Log::Info("Time Used : " + std::to_string(used.count()) + " ms (" + request->url + ")");
    if (!transportOk) {
        Log::Error("Error downloading: " + error);
        if (request->retryCount < kMaxRetries) {
            ++request->retryCount;
            Log::Info("retry " + std::to_string(request->retryCount));
            // The wait grows with the count: a first failure at clock 10 is resent at 13, a second
            // waits 6 seconds and a third 9. The request stays listed meanwhile, so Pending counts
            // it and the busy indicator stays up.
            request->retryAt = Now() + request->retryCount * kRetryStepSeconds;
            return;
        }
        // Out of retries: neither callback runs, so a caller must not count on hearing back from
        // every call.
        Finish(request);
        return;
    }
    // Off the list before any callback runs, so Pending no longer counts this call and a call
    // started inside a callback turns the indicator on again. From here on nothing is retried, not
    // even an unreadable answer.
    Finish(request);
    const std::optional<Resp> resp = records::ReadResp(body);
    if (!resp) {
        Log::Error("Json To Object Err: the answer to " + request->url + " is not a JSON object (" +
                   std::to_string(body.size()) + " bytes)");
        return;
    }
    // A refusal goes to the first handler present: game failure, heartbeat failure, then the
    // banner. It returns before the clock is touched, so only accepted answers set the time.
    if (resp->code != 0) {
        if (request->onGameFail) {
            request->onGameFail(resp->desc);
        } else if (request->onHeartFail) {
            request->onHeartFail(resp->desc);
        } else {
            WarningManager::ShowWarning(WarningManager::WARNING_TYPE_0, resp->desc);
        }
        return;
    }
    // Set before the success callbacks, so that they already measure deadlines against this
    // answer's time.
    DateTimeUtils::initDefaultDateTime(resp->time);
    // Callbacks get the data as JSON text and parse it again with the readers in records. Missing
    // or null data arrives as an empty string, which those readers turn into nothing.
    const std::string data = resp->data ? resp->data->dump(4) : std::string();
    if (request->onGameSuccess) {
        request->onGameSuccess(data);
    } else if (request->onHeartSuccess) {
        request->onHeartSuccess(data);
    }
}

void Messager::Finish(const std::shared_ptr<NetGameRequest>& request) {
    // Compares pointers, so two calls with the same path and data remain separate entries.
    std::erase(requests_, request);
    // The busy indicator goes when no call that asked for it is still under way.
    const bool stillBusy =
        std::any_of(requests_.begin(), requests_.end(), [](const auto& r) { return r->isShowLoading; });
    if (!stillBusy) LoadingManager::HideLoading();
}

}  // namespace cargame
