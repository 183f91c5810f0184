#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "server/protocol/ResultCode.h"
#include "server/store/Store.h"

namespace cargame::server {

// The answer records are written with their members in the order the game declares them.
using Json = nlohmann::ordered_json;

// A refused request: the code and the text the player sees.
struct Refusal {
    ResultCode code;
    std::string desc;
};

// The request envelope: {"uid":..,"time":..,"sign":"..","data":{..}}.
struct Envelope {
    int64_t uid = 0;
    std::string sign;  // the session token; empty before login
    nlohmann::json data;
};

// An envelope as the game writes it, compact and in member order (the game, the tests and the benchmark).
std::string EnvelopeText(int64_t uid, int64_t time, std::string_view sign, const nlohmann::json& data);

// Throws Refusal (BadRequest) unless `body` is an envelope with all four members of the right types.
Envelope ParseEnvelope(std::string_view body);

// Readers of the members of `data`; each throws Refusal (BadRequest) naming the member.
std::string RequireString(const nlohmann::json& data, const char* member);
// A string, or null read as the empty string.
std::string OptionalString(const nlohmann::json& data, const char* member);
int32_t RequireInt32(const nlohmann::json& data, const char* member);

// The answer envelope, compact: {"code":..,"desc":"..","time":..} and "data" when given.
std::string RespText(ResultCode code, std::string_view desc, int64_t timeMs, const Json* data = nullptr);

// The player's public code: eight characters that stand for the uid (a fixed permutation of the uid's low
// 40 bits written in Crockford's base 32), so no two players share one and none needs storing.
std::string PublicCode(int64_t uid);

// PlayerInfo, with the session token as an extra member.
Json PlayerInfoJson(const PlayerRecord& player, std::string_view userId, std::string_view token);
// DataRankListWorld.
Json RankListJson(const Ranking& ranking);

struct Activity {
    int32_t activityId = 0;
    int64_t openTimeMs = 0;
    int64_t closeTimeMs = 0;
    std::string img;
    std::string name;
    std::string info;
    int32_t awardMax = 0;
};
// DataActivityList.
Json ActivityListJson(const std::vector<Activity>& activities);
// DataHeart.
Json HeartJson(const std::vector<std::string>& inTime, const std::vector<std::string>& world);

}  // namespace cargame::server
