#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace cargame {

// The records the game server sends and receives. Readers are lenient as the protocol asks: members a record
// does not declare are ignored, and a missing member (or one of another JSON type) takes its type's default.

struct PlayerTestData {
    int i_test = 0;
    int64_t l_test = 0;
    std::string s_test;
    bool b_test = false;
};

// What travels to the server as the text of `userData`; nothing in the game reads it back.
struct PlayerData {
    int level = 0;
    int money = 0;
    int demond = 0;
    PlayerTestData testData;
};

struct PlayerInfo {
    int64_t uid = 0;
    std::string userId;
    std::string code;
    std::string nickname;
    std::string face;
    std::optional<std::string> userData;  // null when the server sent none
    std::optional<PlayerData> d_userData;
    // The session of this login: sent back in every envelope's sign, kept in memory only.
    std::string token;
};

struct DataRank {
    int rank = 0;
    int64_t uid = 0;
    std::string nickname;
    std::string face;
    std::string code;
    int point = 0;
    int point_ext = 0;
};

struct DataRankListWorld {
    std::vector<DataRank> top;
    std::vector<DataRank> my;
};

struct DataActivity {
    int activityId = 0;
    std::string openTime;   // milliseconds since 1970 (UTC), as text
    std::string closeTime;  // likewise
    std::string img;
    std::string name;
    std::string info;
    int awardMax = 0;
    int completeCount = 0;
    int awardCount = 0;
};

struct DataHeart {
    std::vector<std::string> inTime;
    std::vector<std::string> world;
};

// The answer envelope.
struct Resp {
    int code = 0;
    std::string desc;
    int64_t time = 0;
    std::optional<nlohmann::json> data;  // absent when the call returns nothing
};

namespace records {

// Each reads a record from the JSON text of a `data` member; nothing when the text is not a JSON object.
std::optional<PlayerInfo> ReadPlayerInfo(const std::string& text);
std::optional<DataRankListWorld> ReadRankList(const std::string& text);
std::optional<std::vector<DataActivity>> ReadActivityList(const std::string& text);
std::optional<DataHeart> ReadHeart(const std::string& text);
std::optional<PlayerData> ReadPlayerData(const std::string& text);
// The whole answer; nothing when the body is not a JSON object.
std::optional<Resp> ReadResp(const std::string& body);

// Compact JSON of the player data, members in declaration order.
std::string WritePlayerData(const PlayerData& data);

}  // namespace records
}  // namespace cargame
