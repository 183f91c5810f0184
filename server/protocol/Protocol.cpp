/*
 * Converts between the JSON text on the wire and the values the server works with. Incoming text
 * goes through ParseEnvelope, and the readers then pick typed members out of its `data`; each of
 * them throws a Refusal at the first mismatch, so a returned value has the right type. Outgoing
 * answers are built as ordered JSON by the record functions and wrapped by RespText. The functions
 * share no mutable state.
 */
#include "server/protocol/Protocol.h"

#include <limits>

namespace cargame::server {
namespace {

// Only builds the refusal; the callers throw it.
Refusal BadMember(const char* member, const char* expected) {
    return {ResultCode::BadRequest, std::string("The request's \"") + member + "\" must be " + expected + "."};
}

// A null pointer means the member is absent, while a member holding JSON null gives a valid
// pointer. OptionalString depends on that difference.
const nlohmann::json* Member(const nlohmann::json& object, const char* member) {
    const auto found = object.find(member);
    return found == object.end() ? nullptr : &*found;
}

// The library stores parsed non-negative integers as unsigned, so they are compared as uint64_t
// before the cast: 9223372036854775808 is refused instead of wrapping to a negative number. That
// branch checks only the upper bound, so `lowest` must not be above zero and `highest` must not be
// negative. A value such as 1.0 is stored as floating point and refused as not whole.
int64_t RequireInteger(const nlohmann::json& object, const char* member, int64_t lowest, int64_t highest) {
    const nlohmann::json* value = Member(object, member);
    if (!value || !value->is_number_integer()) throw BadMember(member, "a whole number");
    if (value->is_number_unsigned()) {
        const auto number = value->get<uint64_t>();
        if (number > static_cast<uint64_t>(highest)) throw BadMember(member, "a smaller whole number");
        return static_cast<int64_t>(number);
    }
    const auto number = value->get<int64_t>();
    if (number < lowest || number > highest) throw BadMember(member, "a whole number in range");
    return number;
}

}  // namespace

std::string_view DefaultDesc(ResultCode code) {
    switch (code) {
        case ResultCode::Ok:
            return "";
        case ResultCode::NoSuchPlayer:
            return "There is no player with this account.";
        case ResultCode::BadRequest:
            return "The request is not a valid game message.";
        case ResultCode::BadValue:
            return "The request holds a value the game does not allow.";
        case ResultCode::NotLoggedIn:
            return "Please log in again.";
        case ResultCode::TooManyUploads:
            return "Too many uploads: try again in a moment.";
        case ResultCode::UnknownPath:
            return "The server has no such call.";
        case ResultCode::WrongMethod:
            return "Game calls are sent with POST.";
        case ResultCode::TooLarge:
            return "The request is too large.";
        case ResultCode::ServerError:
            return "The server is busy: try again later.";
    }
    // Reached only by a value outside the enumeration. Leaving out a default case lets compilers
    // warn when a new code has no text.
    return "Refused.";
}

// dump() is strict here and throws on text that is not valid UTF-8, unlike the replacing dump in
// RespText.
std::string EnvelopeText(int64_t uid, int64_t time, std::string_view sign, const nlohmann::json& data) {
    Json envelope;
    envelope["uid"] = uid;
    envelope["time"] = time;
    envelope["sign"] = sign;
    envelope["data"] = data;
    return envelope.dump();
}

// With exceptions turned off, a syntax error yields a discarded value, which becomes a Refusal
// like the other failures. The object check must come before the member lookups.
Envelope ParseEnvelope(std::string_view body) {
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) throw Refusal{ResultCode::BadRequest, "The request is not valid JSON."};
    if (!parsed.is_object()) throw Refusal{ResultCode::BadRequest, "The request must be a JSON object."};
    Envelope envelope;
    envelope.uid = RequireInteger(parsed, "uid", 0, std::numeric_limits<int64_t>::max());
    // The time must be present and whole, but its value is not kept.
    RequireInteger(parsed, "time", std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    envelope.sign = RequireString(parsed, "sign");
    // Looked up by hand because Member returns a pointer to const, and the object is moved out of
    // `parsed` below rather than copied.
    nlohmann::json* data = nullptr;
    if (const auto found = parsed.find("data"); found != parsed.end()) data = &*found;
    if (!data || !data->is_object()) throw BadMember("data", "an object");
    envelope.data = std::move(*data);
    return envelope;
}

std::string RequireString(const nlohmann::json& data, const char* member) {
    const nlohmann::json* value = Member(data, member);
    if (!value || !value->is_string()) throw BadMember(member, "a string");
    return value->get<std::string>();
}

// Only an explicit null reads as empty; a missing member is still refused.
std::string OptionalString(const nlohmann::json& data, const char* member) {
    const nlohmann::json* value = Member(data, member);
    if (value && value->is_null()) return {};
    if (!value || !value->is_string()) throw BadMember(member, "a string or null");
    return value->get<std::string>();
}

int32_t RequireInt32(const nlohmann::json& data, const char* member) {
    return static_cast<int32_t>(
        RequireInteger(data, member, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A null `data` pointer leaves the member out altogether, instead of writing it as null.
std::string RespText(ResultCode code, std::string_view desc, int64_t timeMs, const Json* data) {
    Json resp;
    resp["code"] = static_cast<int>(code);
    resp["desc"] = desc;
    resp["time"] = timeMs;
    if (data) resp["data"] = *data;
    // Texts reach here validated; replacing keeps a damaged stored text from failing the whole answer.
    return resp.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Only the low 40 bits count, so codes are distinct for uids below 2^40; uid 2^40 would get the
// same code as uid 0. Changing a multiplier or a shift changes the codes players already know.
std::string PublicCode(int64_t uid) {
    constexpr uint64_t kMask = (uint64_t{1} << 40) - 1;
    // Odd multipliers and xor-shifts are each one-to-one on 40-bit values, so their chain is a permutation.
    uint64_t x = static_cast<uint64_t>(uid) & kMask;
    x = (x * 0x9E3779B97Full) & kMask;
    x ^= x >> 19;
    x = (x * 0xC2B2AE3Dull) & kMask;
    x ^= x >> 21;
    static constexpr char kDigits[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    std::string code(8, '0');
    // Eight digits of five bits use up the 40 bits exactly, filled from the right: if the mixed
    // value were 33, the low bits give 1, the next five give 1, and the code is 00000011.
    for (int i = 7; i >= 0; --i) {
        code[static_cast<size_t>(i)] = kDigits[x & 31];
        x >>= 5;
    }
    return code;
}

Json PlayerInfoJson(const PlayerRecord& player, std::string_view userId, std::string_view token) {
    Json info;
    info["uid"] = player.uid;
    info["userId"] = userId;
    info["code"] = PublicCode(player.uid);
    info["nickname"] = player.nickname;
    info["face"] = player.face;
    info["userData"] = player.userData;
    info["token"] = token;
    return info;
}

namespace {

// The code is worked out from the uid for each row, so it matches the one in PlayerInfoJson
// without being stored.
Json RankRowsJson(const std::vector<RankRow>& rows) {
    Json list = Json::array();
    for (const RankRow& row : rows) {
        Json entry;
        entry["rank"] = row.rank;
        entry["uid"] = row.uid;
        entry["nickname"] = row.nickname;
        entry["face"] = row.face;
        entry["code"] = PublicCode(row.uid);
        entry["point"] = row.cups;
        entry["point_ext"] = 0;
        list.push_back(std::move(entry));
    }
    return list;
}

}  // namespace

Json RankListJson(const Ranking& ranking) {
    Json list;
    list["top"] = RankRowsJson(ranking.top);
    list["my"] = RankRowsJson(ranking.mine);
    return list;
}

Json ActivityListJson(const std::vector<Activity>& activities) {
    Json list = Json::array();
    for (const Activity& a : activities) {
        Json entry;
        entry["activityId"] = a.activityId;
        // Both times go out as decimal strings, not as JSON numbers.
        entry["openTime"] = std::to_string(a.openTimeMs);
        entry["closeTime"] = std::to_string(a.closeTimeMs);
        entry["img"] = a.img;
        entry["name"] = a.name;
        entry["info"] = a.info;
        entry["awardMax"] = a.awardMax;
        // Per-player progress: the game has no activity calls that would change it.
        entry["completeCount"] = 0;
        entry["awardCount"] = 0;
        list.push_back(std::move(entry));
    }
    // The list is wrapped in an object, so the answer is an object even when there are no
    // activities.
    Json answer;
    answer["arrayData"] = std::move(list);
    return answer;
}

Json HeartJson(const std::vector<std::string>& inTime, const std::vector<std::string>& world) {
    Json heart;
    heart["inTime"] = inTime;
    heart["world"] = world;
    return heart;
}

}  // namespace cargame::server
