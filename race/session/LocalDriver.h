#pragma once

#include "race/control/CarController.h"

namespace engine {
class ScriptCommands;
}

namespace cargame {

// How far the driver of the player's car reads the road ahead: as a player sees it on screen, or as a rival does
// (to measure a car rather than its driver).
enum class DriverView { Player, Rival };

// Gives the local player's car an AI driver (AIType::None hands it back to the player). False while there is
// no race or its manager has not created the cars yet (it does in its first frame): call again next frame.
bool GiveLocalCarDriver(AIType type, DriverView view = DriverView::Player);

// Race commands of --script:
//   autopilot on|off|TYPE [TIMEOUT]   waits for the race cars (TIMEOUT s, default 30), then sets the driver of
//                                     the local car: on = Smart, off = None, or an AIType name
//   wait-until-finished TIMEOUT       waits until the local car has crossed the finish line
void AddRaceScriptCommands(engine::ScriptCommands& commands);

}  // namespace cargame
