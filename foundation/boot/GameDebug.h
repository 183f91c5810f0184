#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "foundation/db/Enums.h"
#include "foundation/state/DebugSwitches.h"

namespace cargame {

// The developer switches on their object of the first scene. Their values are content of the first scene; testers override them with
// `--debug NAME=VALUE`. A build for players leaves every switch off and only chooses NET and LANGUAGE.
class GameDebug : public engine::Behaviour, public DebugSwitches {
public:
    static GameDebug* Instance;

    static void Reflect(engine::Fields<GameDebug>& f);

    const DebugSwitches& switches() const { return *this; }

    void Awake() override;
    void OnDestroy() override;

    // Command-line overrides, applied over the scene's values when the object wakes. `Check` validates one
    // "NAME=VALUE" text and returns the reason it is wrong, or an empty string.
    static std::string CheckOverride(const std::string& nameEqualsValue);
    static void SetOverrides(std::vector<std::string> nameEqualsValue);
    // Whether the command line overrides the switch `name`: such a switch wins over the player's settings.
    static bool IsOverridden(std::string_view name);

private:
    static void ApplyOverride(GameDebug& target, const std::string& nameEqualsValue);
    static std::vector<std::string>& Overrides();
};

}  // namespace cargame
