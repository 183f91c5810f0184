#pragma once

#include "foundation/state/ListenerList.h"

namespace cargame {

class CarController;

// What one race tells whoever shows it on screen. The race raises them whether or not anyone listens; a race
// nobody watches (results printed by the command line, balance runs) has empty lists.
struct RaceEvents {
    // A rival's car stands on its start point with its driver; raised while the cars are created.
    ListenerList<CarController&> onRivalCreated;
    // The start sequence is over and the cars are released.
    ListenerList<> onCountdownOver;
    // The player's car crossed the finish line; its place and race time are set.
    ListenerList<const CarController&> onLocalCarFinished;
};

}  // namespace cargame
