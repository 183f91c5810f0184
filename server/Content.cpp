/*
 * Turns the operator's JSON file into a ServerContent and picks out the activities open at a given
 * moment. LoadContent parses the whole text first, then passes the members of each row to small
 * typed readers. The readers treat an absent member as empty or zero but throw on a wrong type, so
 * a caller gets either complete content or an exception. Members that no reader asks for are
 * ignored.
 */
#include "server/Content.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cargame::server {

std::vector<Activity> ServerContent::OpenActivities(int64_t nowMs) const {
    std::vector<Activity> open;
    for (const Activity& a : activities) {
        // With openTime 1000 and closeTime 2000, the row is listed at 1000 and at 1999 but not at
        // 2000. A row without closeTime has 0 there and so is never open at a present-day time.
        if (a.openTimeMs <= nowMs && nowMs < a.closeTimeMs) open.push_back(a);
    }
    return open;
}

namespace {

// Only an absent member gives the empty list; an explicit null is not an array and throws. One
// element that is not a string rejects the whole list.
std::vector<std::string> ReadTexts(const nlohmann::json& object, const char* member, const std::string& where) {
    std::vector<std::string> texts;
    const auto found = object.find(member);
    if (found == object.end()) return texts;
    if (!found->is_array()) throw std::runtime_error(where + member + " must be an array of strings");
    for (const nlohmann::json& text : *found) {
        if (!text.is_string()) throw std::runtime_error(where + member + " must be an array of strings");
        texts.push_back(text.get<std::string>());
    }
    return texts;
}

template <typename T>
T ReadNumber(const nlohmann::json& object, const char* member, const std::string& where) {
    const auto found = object.find(member);
    if (found == object.end()) return T{};
    // The test looks at how the number was parsed, so 5 passes while 5.0 and "5" are refused.
    if (!found->is_number_integer()) throw std::runtime_error(where + member + " must be a whole number");
    return found->get<T>();
}

std::string ReadText(const nlohmann::json& object, const char* member, const std::string& where) {
    const auto found = object.find(member);
    if (found == object.end()) return {};
    if (!found->is_string()) throw std::runtime_error(where + member + " must be a string");
    return found->get<std::string>();
}

}  // namespace

ServerContent LoadContent(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the content file " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text yields a discarded value instead of throwing. That value
    // is not an object, so the check below reports broken JSON and a non-object root with the same
    // message.
    const nlohmann::json root = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    const std::string where = file.string() + ": ";
    if (!root.is_object()) throw std::runtime_error(where + "not a JSON object");

    ServerContent content;
    if (const auto activities = root.find("activities"); activities != root.end()) {
        if (!activities->is_array()) throw std::runtime_error(where + "activities must be an array");
        for (size_t i = 0; i < activities->size(); ++i) {
            const nlohmann::json& row = (*activities)[i];
            const std::string at = where + "activities[" + std::to_string(i) + "]";
            if (!row.is_object()) throw std::runtime_error(at + " must be an object");
            // The readers append the member name to this prefix, so a bad third row reads like
            // "activities[2].openTime must be a whole number" after the file name.
            const std::string field = at + ".";
            Activity a;
            a.activityId = ReadNumber<int32_t>(row, "activityId", field);
            a.openTimeMs = ReadNumber<int64_t>(row, "openTime", field);
            a.closeTimeMs = ReadNumber<int64_t>(row, "closeTime", field);
            a.img = ReadText(row, "img", field);
            a.name = ReadText(row, "name", field);
            a.info = ReadText(row, "info", field);
            a.awardMax = ReadNumber<int32_t>(row, "awardMax", field);
            content.activities.push_back(std::move(a));
        }
    }
    if (const auto heartbeat = root.find("heartbeat"); heartbeat != root.end()) {
        if (!heartbeat->is_object()) throw std::runtime_error(where + "heartbeat must be an object");
        content.inTime = ReadTexts(*heartbeat, "inTime", where + "heartbeat.");
        content.world = ReadTexts(*heartbeat, "world", where + "heartbeat.");
    }
    return content;
}

}  // namespace cargame::server
