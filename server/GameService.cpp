/*
 * Answers the game's calls: a path is looked up in a route table, the body is parsed into an
 * envelope, and a handler checks its fields and works with the store. Handlers return the answer's
 * data or throw a Refusal, and Call turns either outcome into the response text. Logging in or
 * registering issues a session token, which Update and UploadRank later require in the envelope's
 * sign. The service changes none of its own members after construction; lasting state goes through
 * the store.
 */
#include "server/GameService.h"

#include <array>
#include <chrono>
#include <optional>

#include "server/Crypto.h"
#include "server/protocol/TextRules.h"

namespace cargame::server {
namespace {

// The only ranking the game uses: the world ranking of cup balances.
constexpr int32_t kWorldRanking = 1;

// Wall-clock time, because it is compared with the activity times of the content file and with
// stored session expiry.
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The nullable flag only selects how the member is read; the text rules for its kind are applied
// either way. The reason CheckText gives becomes the description sent to the player.
std::string CheckedText(const nlohmann::json& data, const char* member, TextKind kind, bool nullable) {
    std::string text = nullable ? OptionalString(data, member) : RequireString(data, member);
    if (std::optional<std::string> reason = CheckText(text, kind)) throw Refusal{ResultCode::BadValue, *reason};
    return text;
}

void RequireWorldRanking(const nlohmann::json& data) {
    if (RequireInt32(data, "rankType") != kWorldRanking) {
        throw Refusal{ResultCode::BadValue, "There is no such ranking."};
    }
}

// A new call needs an enumerator here, a row in kRoutes with its array size raised, and a case in
// Call.
enum class CallId { FindByUserId, Registry, Update, ActivityList, RankList, UploadRank, Heartbeat };

struct Route {
    std::string_view path;
    CallId call;
};

constexpr std::array<Route, 7> kRoutes{{
    {"/role/findByUserId", CallId::FindByUserId},
    {"/role/registry", CallId::Registry},
    {"/role/update", CallId::Update},
    {"/activity/list", CallId::ActivityList},
    {"/rank/rankList", CallId::RankList},
    {"/rank/uploadRank", CallId::UploadRank},
    {"/msg/heartbeat", CallId::Heartbeat},
}};

// Paths must match exactly, including case and any trailing slash.
const Route* FindRoute(std::string_view path) {
    for (const Route& route : kRoutes) {
        if (route.path == path) return &route;
    }
    return nullptr;
}

}  // namespace

// The store is held by reference and must outlive the service; settings and content are the
// service's own.
GameService::GameService(Store& store, ServiceSettings settings, ServerContent content)
    : store_(store), settings_(settings), content_(std::move(content)) {}

bool GameService::IsGamePath(std::string_view path) {
    return FindRoute(path) != nullptr;
}

GameService::Answer GameService::Refuse(ResultCode code) const {
    return {code, RespText(code, DefaultDesc(code), NowMs()), {}};
}

// Shares its failure shape with Call: the store's error text goes into logNote, while the body
// carries only the default description.
GameService::Answer GameService::Health() const {
    try {
        store_.Ping();
        return {ResultCode::Ok, RespText(ResultCode::Ok, "", NowMs()), {}};
    } catch (const StoreError& e) {
        Answer answer = Refuse(ResultCode::ServerError);
        answer.logNote = e.what();
        return answer;
    }
}

GameService::Answer GameService::Call(std::string_view path, std::string_view body) const {
    const Route* route = FindRoute(path);
    if (!route) return Refuse(ResultCode::UnknownPath);
    // One clock reading serves the whole call, so the session check, the activity window, the
    // upload time and the time in a normal or refused answer all agree.
    const int64_t now = NowMs();
    try {
        const Envelope request = ParseEnvelope(body);
        // Stays empty for Update and UploadRank, whose success answers are then built with a null
        // data pointer.
        std::optional<Json> data;
        switch (route->call) {
            case CallId::FindByUserId:
                data = FindByUserId(request, now);
                break;
            case CallId::Registry:
                data = Registry(request, now);
                break;
            case CallId::Update:
                Update(request, now);
                break;
            case CallId::ActivityList:
                data = ActivityListJson(content_.OpenActivities(now));
                break;
            case CallId::RankList:
                data = RankList(request);
                break;
            case CallId::UploadRank:
                UploadRank(request, now);
                break;
            case CallId::Heartbeat:
                data = HeartJson(content_.inTime, content_.world);
                break;
        }
        return {ResultCode::Ok, RespText(ResultCode::Ok, "", now, data ? &*data : nullptr), {}};
    } catch (const Refusal& refusal) {
        return {refusal.code, RespText(refusal.code, refusal.desc, now), {}};
    } catch (const StoreError& e) {
        Answer answer = Refuse(ResultCode::ServerError);
        answer.logNote = e.what();
        return answer;
    }
}

// The store receives only the token's hash; the plain token leaves once, in the returned player
// info. Saving comes first, so a store failure throws before a token that could not be verified is
// handed out. With the default settings the session ends 604,800,000 ms (7 days) after `now`.
Json GameService::LoggedIn(const PlayerRecord& player, std::string_view userId, int64_t now) const {
    const std::string token = NewSessionToken();
    store_.SaveSession(player.uid, Sha256Hex(token), now + settings_.sessionTtlMs);
    return PlayerInfoJson(player, userId, token);
}

Json GameService::FindByUserId(const Envelope& request, int64_t now) const {
    const std::string userId = CheckedText(request.data, "userId", TextKind::AccountId, false);
    const std::optional<PlayerRecord> player = store_.FindPlayer(userId);
    if (!player) throw Refusal{ResultCode::NoSuchPlayer, std::string(DefaultDesc(ResultCode::NoSuchPlayer))};
    return LoggedIn(*player, userId, now);
}

// All three texts are checked before the store is called, so a refused one registers nothing.
Json GameService::Registry(const Envelope& request, int64_t now) const {
    const std::string userId = CheckedText(request.data, "userId", TextKind::AccountId, false);
    const std::string nickname = CheckedText(request.data, "nickname", TextKind::Nickname, false);
    const std::string face = CheckedText(request.data, "face", TextKind::Face, true);
    return LoggedIn(store_.RegisterPlayer(userId, nickname, face, now), userId, now);
}

// Handlers that change a player's data call this first, before reading their own fields. A missing
// uid or sign is turned down without a store query.
void GameService::RequireSession(const Envelope& request, int64_t now) const {
    if (request.uid <= 0 || request.sign.empty()) {
        throw Refusal{ResultCode::NotLoggedIn, "Please log in first."};
    }
    const std::optional<SessionRecord> session = store_.FindSession(request.uid);
    // The stored value is a hash, so the sign is hashed before comparing. An absent session and a
    // wrong token get the same answer.
    if (!session || !SameSecret(session->tokenHash, Sha256Hex(request.sign))) {
        throw Refusal{ResultCode::NotLoggedIn, "This session is not valid for this player: please log in again."};
    }
    // Tested after the token, so only a caller with the matching token is told about expiry. A
    // session expiring at 5000 is already refused at 5000.
    if (session->expiresAtMs <= now) {
        throw Refusal{ResultCode::NotLoggedIn, "The session has expired: please log in again."};
    }
}

void GameService::Update(const Envelope& request, int64_t now) const {
    RequireSession(request, now);
    const std::string nickname = CheckedText(request.data, "nickname", TextKind::Nickname, false);
    const std::string face = CheckedText(request.data, "face", TextKind::Face, true);
    const std::string userData = CheckedText(request.data, "userData", TextKind::UserData, true);
    // A false result is reported as an unknown player, even though the session was valid a moment
    // earlier.
    if (!store_.UpdateProfile(request.uid, nickname, face, userData)) {
        throw Refusal{ResultCode::NoSuchPlayer, std::string(DefaultDesc(ResultCode::NoSuchPlayer))};
    }
}

Json GameService::RankList(const Envelope& request) const {
    RequireWorldRanking(request.data);
    return RankListJson(store_.GetRanking(request.uid, settings_.rankTop, settings_.rankNeighbours));
}

void GameService::UploadRank(const Envelope& request, int64_t now) const {
    RequireSession(request, now);
    RequireWorldRanking(request.data);
    const int32_t point = RequireInt32(request.data, "point");
    // Both ends are allowed: with the default maximum, 0 and 100000 pass while -1 and 100001 are
    // refused.
    if (point < 0 || point > settings_.maxCups) {
        throw Refusal{ResultCode::BadValue, "The cup count must be 0 to " + std::to_string(settings_.maxCups) + "."};
    }
    // The minimum gap between uploads is judged by the store, which gets the time and the interval
    // along with the points. TooSoon is therefore an ordinary outcome here, translated into a
    // refusal like the missing player.
    switch (store_.UploadCups(request.uid, point, now, settings_.uploadIntervalMs)) {
        case UploadOutcome::Stored:
            return;
        case UploadOutcome::NoSuchPlayer:
            throw Refusal{ResultCode::NoSuchPlayer, std::string(DefaultDesc(ResultCode::NoSuchPlayer))};
        case UploadOutcome::TooSoon:
            throw Refusal{ResultCode::TooManyUploads, std::string(DefaultDesc(ResultCode::TooManyUploads))};
    }
}

}  // namespace cargame::server
