#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/Content.h"
#include "server/protocol/Protocol.h"
#include "server/store/Store.h"

namespace cargame::server {

struct ServiceSettings {
    int64_t sessionTtlMs = 7LL * 24 * 3600 * 1000;
    int64_t uploadIntervalMs = 250;  // per player, across all server processes
    int32_t maxCups = 100000;        // far above the top rank's threshold, so only a forged upload reaches it
    int rankTop = 50;
    int rankNeighbours = 2;  // on each side of the player in `my`
};

// The game calls, from request body to answer body, independent of the HTTP layer. Safe to call from many
// threads at once.
class GameService {
public:
    GameService(Store& store, ServiceSettings settings, ServerContent content);

    struct Answer {
        ResultCode code = ResultCode::Ok;
        std::string body;
        std::string logNote;  // detail for the server's log (a database error); never a secret
    };

    // "/role/registry" and the other paths the game posts to.
    static bool IsGamePath(std::string_view path);
    Answer Call(std::string_view path, std::string_view body) const;
    // An answer for a request that never reached a call (unknown path, wrong method, body too large).
    Answer Refuse(ResultCode code) const;
    // The answer of GET /health: Ok when the database answers.
    Answer Health() const;

private:
    Json FindByUserId(const Envelope& request, int64_t now) const;
    Json Registry(const Envelope& request, int64_t now) const;
    void Update(const Envelope& request, int64_t now) const;
    Json RankList(const Envelope& request) const;
    void UploadRank(const Envelope& request, int64_t now) const;
    Json LoggedIn(const PlayerRecord& player, std::string_view userId, int64_t now) const;
    void RequireSession(const Envelope& request, int64_t now) const;

    Store& store_;
    ServiceSettings settings_;
    ServerContent content_;
};

}  // namespace cargame::server
