#pragma once

#include "foundation/state/ListenerList.h"

namespace cargame {

class CarController;

// What one race tells whoever shows it on screen. The race raises them whether or not anyone listens; a race
// nobody watches (results printed by the command line, balance runs) has empty lists.
struct RaceEvents {
    // A rival's car stands on its start point with its driver; raised while the cars are created.
    ListenerList<CarController&> onRivalCreated;
    // Every car of the race stands on its start point.
    ListenerList<> onCarsCreated;
    // The start sequence is over and the cars are released.
    ListenerList<> onCountdownOver;
    // What happens to a car on the way, for call-outs; every car raises them, the screens pick the player's.
    // A car landed straight out of an air trick; the degrees it turned.
    ListenerList<const CarController&, float> onTrickLanded;
    // A drift long enough to pay boost came to its end.
    ListenerList<const CarController&> onDriftEnded;
    // A car was credited a takedown.
    ListenerList<const CarController&> onTakedown;
    // A car's slipstream built up: the car ahead tows it now.
    ListenerList<const CarController&> onSlipstreamCharged;
    // A living car was wrecked.
    ListenerList<const CarController&> onWrecked;
    // A car was put back on the road after a wreck, a fall or getting stuck.
    ListenerList<const CarController&> onRespawned;
    // The player's car crossed the finish line; its place and race time are set.
    ListenerList<const CarController&> onLocalCarFinished;
};

}  // namespace cargame
