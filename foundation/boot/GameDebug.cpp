/*
 * Merges two sources of developer switches: values read from scene content through the reflected
 * fields, and NAME=VALUE texts kept in one process-wide list. SetOverrides has to fill that list
 * before Awake runs, because Awake applies it once and then publishes the object through Instance.
 * CheckOverride runs the same conversion on a throwaway object, so a text can be judged
 * beforehand.
 */
#include "foundation/boot/GameDebug.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"

namespace cargame {

using engine::Json;

GameDebug* GameDebug::Instance = nullptr;

void GameDebug::Reflect(engine::Fields<GameDebug>& f) {
    // The quoted names are also what ApplyOverride looks up, so renaming one changes the command
    // line as well as the scene data.
    f("LANGUAGE", &DebugSwitches::LANGUAGE)("NET", &DebugSwitches::NET)("ADType", &DebugSwitches::ADType)(
        "HIDE_SHOP", &DebugSwitches::HIDE_SHOP)("TEST_ACCOUNT", &DebugSwitches::TEST_ACCOUNT)(
        "CLEAR_STORAGE", &DebugSwitches::CLEAR_STORAGE)("POWER_INFINITE", &DebugSwitches::POWER_INFINITE)(
        "NO_SOUND", &DebugSwitches::NO_SOUND)("MORE_CURRENCIES", &DebugSwitches::MORE_CURRENCIES)(
        "CHEST_INFINITE", &DebugSwitches::CHEST_INFINITE)("UPGRADE_INFINITE", &DebugSwitches::UPGRADE_INFINITE)(
        "RANK_TEST", &DebugSwitches::RANK_TEST)("testRank", &DebugSwitches::testRank)("UNLOCK_CARS", &DebugSwitches::UNLOCK_CARS)(
        "CAR_TEST", &DebugSwitches::CAR_TEST)("testCar", &DebugSwitches::testCar)("SCENE_TEST", &DebugSwitches::SCENE_TEST)(
        "sceneID", &DebugSwitches::sceneID)("FREE_TOP_BAR_UNITS", &DebugSwitches::FREE_TOP_BAR_UNITS);
}

ENGINE_REGISTER_COMPONENT(GameDebug);

std::vector<std::string>& GameDebug::Overrides() {
    static std::vector<std::string> overrides;
    return overrides;
}

void GameDebug::SetOverrides(std::vector<std::string> nameEqualsValue) { Overrides() = std::move(nameEqualsValue); }

bool GameDebug::IsOverridden(std::string_view name) {
    for (const std::string& o : Overrides()) {
        // The '=' must directly follow the name, so a mere prefix does not count: TEST does not
        // match TEST_ACCOUNT=true.
        if (o.size() > name.size() && o.compare(0, name.size(), name) == 0 && o[name.size()] == '=') return true;
    }
    return false;
}

void GameDebug::ApplyOverride(GameDebug& target, const std::string& text) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) throw engine::ContentError("expected NAME=VALUE, got '" + text + "'");
    const std::string name = text.substr(0, eq);
    const std::string value = text.substr(eq + 1);
    const engine::FieldInfo* field = engine::FieldsOf<GameDebug>().Find(name);
    if (!field) throw engine::ContentError("GameDebug has no switch '" + name + "'");
    // Numbers and true/false are read as JSON; anything else is a value name ("English", "GOLDi").
    Json parsed = Json::parse(value, nullptr, false);
    // Parsing runs without exceptions: English comes back discarded and is passed on as plain
    // text, while 3 stays a number and true a boolean.
    if (parsed.is_discarded() || parsed.is_string() || parsed.is_object() || parsed.is_array()) parsed = value;
    engine::ReadContext ctx;
    ctx.where = "--debug " + name;
    field->read(&target, parsed, ctx);
}

std::string GameDebug::CheckOverride(const std::string& nameEqualsValue) {
    GameDebug scratch;
    try {
        ApplyOverride(scratch, nameEqualsValue);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

void GameDebug::Awake() {
    // Overrides go in list order, so the later of two for one switch wins; a bad one is logged and
    // the rest still apply.
    for (const std::string& o : Overrides()) {
        try {
            ApplyOverride(*this, o);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
        }
    }
    Instance = this;
    // The window's size and the frame rate belong to the platform layer; the language is applied when the game
    // database is loaded by the bootstrap.
    if (NO_SOUND) engine::AudioListener::SetVolume(0);
}

void GameDebug::OnDestroy() {
    // Another instance may have taken over Instance since; its pointer must survive this object's
    // end.
    if (Instance == this) Instance = nullptr;
}

}  // namespace cargame
