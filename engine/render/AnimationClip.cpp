/*
 * Turns clip JSON into AnimationClip objects and refuses malformed content with a ContentError
 * that says where it is. LoadAsset hands the path to Resources, whose registered loader LoadFile
 * parses the file and passes it to FromJson, which calls ReadCurve and ReadEvent for the list
 * entries. The `where` text grows on the way down, so a message can point at one key of one curve.
 * Tangents are settled while reading, and events are kept sorted as they are added.
 */
#include "engine/render/AnimationClip.h"

#include <algorithm>
#include <fstream>
#include <mutex>

#include "engine/assets/Resources.h"

namespace engine {

namespace {

constexpr const char* kExtension = ".anim.json";

[[noreturn]] void Fail(std::string_view where, const std::string& message) {
    throw ContentError(std::string(where) + ": " + message);
}

// An unknown field is an error, so a misspelt optional one cannot leave its default in force
// unnoticed. A field added to a reader must be added to its `known` list too, or content using it
// is refused.
void CheckKeys(const Json& object, std::initializer_list<std::string_view> known, std::string_view where,
               std::string_view what) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
        std::string list;
        for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        Fail(where, "unknown " + std::string(what) + " field '" + it.key() + "' (fields: " + list + ")");
    }
}

// The components of one key's value; `isFlag` tells true/false values.
std::vector<float> ReadValue(const Json& v, bool& isFlag, std::string_view where) {
    // Set before the first return, because true comes back as 1.0 and only this flag tells it from
    // the number 1.
    isFlag = v.is_boolean();
    if (isFlag) return {v.get<bool>() ? 1.0f : 0.0f};
    if (v.is_number()) return {v.get<float>()};
    if (v.is_string()) {
        Color c;
        const std::string& s = v.get_ref<const std::string&>();
        if (!ParseHexColor(s.data(), s.size(), c)) Fail(where, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        // A colour is four values even when written without alpha, so it can share a curve with
        // lists of four numbers but not of three.
        return {c.r, c.g, c.b, c.a};
    }
    if (v.is_array() && !v.empty() && v.size() <= 4) {
        std::vector<float> out;
        for (const Json& e : v) {
            if (!e.is_number()) Fail(where, "expected a list of numbers");
            out.push_back(e.get<float>());
        }
        return out;
    }
    Fail(where, "expected a number, true/false, a list of 1 to 4 numbers or a colour");
}

ClipCurve ReadCurve(const Json& j, std::string_view where) {
    if (!j.is_object()) Fail(where, "expected a curve {\"path\", \"property\", \"keys\"}");
    CheckKeys(j, {"path", "property", "keys", "interpolation"}, where, "curve");
    ClipCurve curve;
    if (j.contains("path")) {
        if (!j["path"].is_string()) Fail(where, "\"path\" must be a string");
        curve.path = j["path"].get<std::string>();
    }
    if (!j.contains("property") || !j["property"].is_string() || j["property"].get<std::string>().empty())
        Fail(where, "a curve needs a \"property\"");
    curve.property = j["property"].get<std::string>();
    const std::string at =
        std::string(where) + " (" + (curve.path.empty() ? "" : curve.path + ": ") + curve.property + ")";
    CurveInterpolation interpolation = CurveInterpolation::Linear;
    if (j.contains("interpolation")) {
        const Json& mode = j["interpolation"];
        const auto parsed = mode.is_string() ? EnumFromName<CurveInterpolation>(mode.get<std::string>()) : std::nullopt;
        if (!parsed) Fail(at, "\"interpolation\" must be \"Linear\", \"Smooth\" or \"Constant\"");
        interpolation = *parsed;
    }
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) Fail(at, "a curve needs a list of \"keys\"");

    // Indexed by component, then by key; tangentsGiven is indexed by key alone, since the channels
    // share their key times.
    std::vector<std::vector<Keyframe>> channels;
    std::vector<bool> tangentsGiven;
    bool flags = false;
    const Json& keys = j["keys"];
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string keyAt = at + ": keys[" + std::to_string(i) + "]";
        const Json& k = keys[i];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4) || !k[0].is_number())
            Fail(keyAt, "expected [time, value] or [time, value, inTangent, outTangent]");
        const float time = k[0].get<float>();
        bool isFlag = false;
        const std::vector<float> value = ReadValue(k[1], isFlag, keyAt);
        // The first key fixes the number of channels and whether they are flags. ReadValue gives
        // at least one value, so channels[0].back() below is valid from the second key on.
        if (i == 0) {
            channels.resize(value.size());
            flags = isFlag;
        } else if (value.size() != channels.size() || isFlag != flags) {
            Fail(keyAt, "every key of a curve must have the same kind of value");
        }
        // Equal times are accepted; only a step back in time is refused.
        if (i > 0 && time < channels[0].back().time) Fail(keyAt, "keys must be in time order");
        Keyframe key{time, 0, 0, 0};
        if (k.size() == 4) {
            if (value.size() != 1 || isFlag || !k[2].is_number() || !k[3].is_number())
                Fail(keyAt, "only number keys take tangents");
            key.inTangent = k[2].get<float>();
            key.outTangent = k[3].get<float>();
        }
        for (size_t c = 0; c < value.size(); ++c) {
            key.value = value[c];
            channels[c].push_back(key);
        }
        tangentsGiven.push_back(k.size() == 4);
    }
    // SetTangents works on the whole channel, so keys written with their own tangents are put back
    // afterwards. With keys [[0, 0], [1, 5, 2, 0]] the first keeps the computed tangents and the
    // second gets 2 and 0 again. This matches by index and needs made.keys() to hold the keys in
    // the order they were read.
    for (std::vector<Keyframe>& keysOfChannel : channels) {
        AnimationCurve made(keysOfChannel);
        made.SetTangents(flags ? CurveInterpolation::Constant : interpolation);
        std::vector<Keyframe> merged = made.keys();
        for (size_t i = 0; i < merged.size(); ++i) {
            if (tangentsGiven[i]) merged[i] = keysOfChannel[i];
        }
        curve.channels.emplace_back(std::move(merged));
    }
    return curve;
}

AnimationEvent ReadEvent(const Json& j, std::string_view where) {
    if (!j.is_object()) Fail(where, "expected an event {\"time\", \"function\", \"param\"}");
    CheckKeys(j, {"time", "function", "param"}, where, "event");
    AnimationEvent e;
    if (!j.contains("time") || !j["time"].is_number()) Fail(where, "an event needs a \"time\"");
    e.time = j["time"].get<float>();
    if (e.time < 0) Fail(where, "an event's time cannot be negative");
    if (!j.contains("function") || !j["function"].is_string() || j["function"].get<std::string>().empty())
        Fail(where, "an event needs a \"function\"");
    e.function = j["function"].get<std::string>();
    if (j.contains("param")) {
        if (!j["param"].is_string()) Fail(where, "\"param\" must be a string");
        e.param = j["param"].get<std::string>();
    }
    return e;
}

// Messages name the file on disk, while the clip remembers its resource path. Syntax errors are
// rethrown as ContentError, so callers meet one type for bad syntax and bad content.
std::shared_ptr<AnimationClip> LoadFile(const std::filesystem::path& file, std::string_view path) {
    std::ifstream in(file);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    Json json;
    try {
        json = Json::parse(in);
    } catch (const Json::exception& e) {
        throw ContentError(file.string() + ": " + e.what());
    }
    auto clip = AnimationClip::FromJson(json, file.string());
    clip->SetResourcePath(std::string(path));
    return clip;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::LoadAsset(std::string_view path) {
    static std::once_flag registered;
    // The loader must be registered before the Load below can use it; call_once makes simultaneous
    // first callers wait until that is done.
    std::call_once(registered, [] { Resources::RegisterLoader<AnimationClip>({kExtension}, LoadFile); });
    return Resources::Load<AnimationClip>(path);
}

// Each top-level field is optional, so {} is a valid clip with no curves or events and a length()
// of 0.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& json, std::string_view where) {
    if (!json.is_object()) Fail(where, "expected a clip {\"length\", \"loop\", \"curves\", \"events\"}");
    CheckKeys(json, {"length", "loop", "curves", "events"}, where, "clip");
    auto clip = std::make_shared<AnimationClip>();
    if (json.contains("length")) {
        if (!json["length"].is_number() || json["length"].get<float>() < 0)
            Fail(where, "\"length\" must be a number of seconds");
        clip->length_ = json["length"].get<float>();
    }
    if (json.contains("loop")) {
        if (!json["loop"].is_boolean()) Fail(where, "\"loop\" must be true or false");
        clip->loop_ = json["loop"].get<bool>();
    }
    if (json.contains("curves")) {
        const Json& curves = json["curves"];
        if (!curves.is_array()) Fail(where, "\"curves\" must be a list");
        for (size_t i = 0; i < curves.size(); ++i)
            clip->curves_.push_back(ReadCurve(curves[i], std::string(where) + ": curves[" + std::to_string(i) + "]"));
    }
    if (json.contains("events")) {
        const Json& events = json["events"];
        if (!events.is_array()) Fail(where, "\"events\" must be a list");
        for (size_t i = 0; i < events.size(); ++i)
            clip->AddEvent(ReadEvent(events[i], std::string(where) + ": events[" + std::to_string(i) + "]"));
    }
    return clip;
}

// A set length wins even when it is 0 or shorter than the last key. Otherwise the latest key or
// event decides: curves ending at 0.5 and an event at 0.7 give 0.7.
float AnimationClip::length() const {
    if (length_) return *length_;
    float end = 0;
    for (const ClipCurve& c : curves_) {
        for (const AnimationCurve& channel : c.channels) end = std::max(end, channel.endTime());
    }
    for (const AnimationEvent& e : events_) end = std::max(end, e.time);
    return end;
}

// upper_bound finds the first event later than the new one, so events with equal times keep the
// order in which they were added.
void AnimationClip::AddEvent(AnimationEvent event) {
    auto it = std::upper_bound(events_.begin(), events_.end(), event.time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events_.insert(it, std::move(event));
}

}  // namespace engine
