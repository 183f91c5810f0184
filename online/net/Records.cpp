/*
 * Turns the server's JSON text into the typed records and writes the player data back as text.
 * Each reader first parses through Object, which yields nothing unless the text is a JSON object,
 * then takes members one by one through helpers that fall back to defaults. One bad member
 * therefore never discards the rest of a record.
 */
#include "online/net/Records.h"

#include <limits>

namespace cargame::records {
namespace {

using nlohmann::json;

// A whole number in range, else the default (a fraction, text or a value too large for the member).
template <class T>
T Integer(const json& object, const char* member) {
    const auto it = object.find(member);
    if (it == object.end()) return T{};
    // The unsigned test has to come first, because is_number_integer is true for unsigned values
    // as well. The parser stores non-negative whole numbers as unsigned, and one above the int64_t
    // range would change its value if read as signed.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        // For an int, 2147483647 is kept while 3000000000 gives 0 instead of wrapping to a
        // negative number.
        return v <= static_cast<uint64_t>(std::numeric_limits<T>::max()) ? static_cast<T>(v) : T{};
    }
    if (it->is_number_integer()) {
        const auto v = it->get<int64_t>();
        return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max() ? static_cast<T>(v) : T{};
    }
    return T{};
}

std::string Text(const json& object, const char* member) {
    const auto it = object.find(member);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Boolean(const json& object, const char* member) {
    const auto it = object.find(member);
    // Only a JSON true counts; 1 or "true" gives false.
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

const json& Member(const json& object, const char* member) {
    // Static because the function returns a reference, which must outlive the call. Being null, it
    // fails the callers' type checks just as a member of the wrong type does.
    static const json none;
    const auto it = object.find(member);
    return it == object.end() ? none : *it;
}

std::optional<json> Object(const std::string& text) {
    // The false turns exceptions off: broken or empty text gives a discarded value, which is not
    // an object and so ends as nothing.
    json value = json::parse(text, nullptr, false);
    if (!value.is_object()) return std::nullopt;
    return value;
}

std::vector<std::string> Texts(const json& array) {
    std::vector<std::string> out;
    if (!array.is_array()) return out;
    for (const json& item : array)
        if (item.is_string()) out.push_back(item.get<std::string>());
    return out;
}

DataRank Rank(const json& o) {
    // Filled by position, so the order must follow the declaration of DataRank. Swapping two of
    // the texts would still compile.
    return {Integer<int>(o, "rank"),   Integer<int64_t>(o, "uid"), Text(o, "nickname"),      Text(o, "face"),
            Text(o, "code"),           Integer<int>(o, "point"),   Integer<int>(o, "point_ext")};
}

std::vector<DataRank> Ranks(const json& array) {
    std::vector<DataRank> out;
    if (!array.is_array()) return out;
    for (const json& item : array)
        if (item.is_object()) out.push_back(Rank(item));
    return out;
}

}  // namespace

std::optional<PlayerData> ReadPlayerData(const std::string& text) {
    const auto o = Object(text);
    if (!o) return std::nullopt;
    PlayerData data{Integer<int>(*o, "level"), Integer<int>(*o, "money"), Integer<int>(*o, "demond"), {}};
    const json& test = Member(*o, "testData");
    // Without a testData object the nested record keeps its defaults, and the outer members still
    // count.
    if (test.is_object())
        data.testData = {Integer<int>(test, "i_test"), Integer<int64_t>(test, "l_test"), Text(test, "s_test"),
                         Boolean(test, "b_test")};
    return data;
}

std::optional<PlayerInfo> ReadPlayerInfo(const std::string& text) {
    const auto o = Object(text);
    if (!o) return std::nullopt;
    PlayerInfo info;
    info.uid = Integer<int64_t>(*o, "uid");
    info.userId = Text(*o, "userId");
    info.code = Text(*o, "code");
    info.nickname = Text(*o, "nickname");
    info.face = Text(*o, "face");
    // Stays empty unless the server sent a text. The text is not parsed here;
    // PlayerManager::SetSelfInfo does that.
    if (const json& userData = Member(*o, "userData"); userData.is_string()) info.userData = userData.get<std::string>();
    info.token = Text(*o, "token");
    return info;
}

std::optional<DataRankListWorld> ReadRankList(const std::string& text) {
    const auto o = Object(text);
    if (!o) return std::nullopt;
    return DataRankListWorld{Ranks(Member(*o, "top")), Ranks(Member(*o, "my"))};
}

std::optional<std::vector<DataActivity>> ReadActivityList(const std::string& text) {
    const auto o = Object(text);
    if (!o) return std::nullopt;
    std::vector<DataActivity> out;
    const json& array = Member(*o, "arrayData");
    // An object without the array is a valid answer with no activities, unlike text that is no
    // object at all, which gives nothing.
    if (!array.is_array()) return out;
    for (const json& a : array) {
        if (!a.is_object()) continue;
        out.push_back({Integer<int>(a, "activityId"), Text(a, "openTime"), Text(a, "closeTime"), Text(a, "img"),
                       Text(a, "name"), Text(a, "info"), Integer<int>(a, "awardMax"), Integer<int>(a, "completeCount"),
                       Integer<int>(a, "awardCount")});
    }
    return out;
}

std::optional<DataHeart> ReadHeart(const std::string& text) {
    const auto o = Object(text);
    if (!o) return std::nullopt;
    return DataHeart{Texts(Member(*o, "inTime")), Texts(Member(*o, "world"))};
}

std::optional<Resp> ReadResp(const std::string& body) {
    const auto o = Object(body);
    if (!o) return std::nullopt;
    Resp resp{Integer<int>(*o, "code"), Text(*o, "desc"), Integer<int64_t>(*o, "time"), std::nullopt};
    // A null data member is treated like a missing one, so callers have a single case to test.
    if (const auto it = o->find("data"); it != o->end() && !it->is_null()) resp.data = *it;
    return resp;
}

std::string WritePlayerData(const PlayerData& data) {
    // The ordered type keeps members as inserted, where plain json would sort them by name. A new
    // account's data begins {"level":1,"money":1000,"demond":0,"testData":{"i_test":1.
    nlohmann::ordered_json test;
    test["i_test"] = data.testData.i_test;
    test["l_test"] = data.testData.l_test;
    test["s_test"] = data.testData.s_test;
    test["b_test"] = data.testData.b_test;
    nlohmann::ordered_json out;
    out["level"] = data.level;
    out["money"] = data.money;
    out["demond"] = data.demond;
    out["testData"] = std::move(test);
    return out.dump();
}

}  // namespace cargame::records
