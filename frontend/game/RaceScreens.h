#pragma once

namespace cargame {

class GameplayManager;

// How the screens show a race. The race raises its events whether anyone watches or not; the screens subscribe
// here only to the races they show, so a race nobody watches opens no screen and pays nothing.
namespace RaceScreens {

// Subscribes to `race`: a made-up name plate over each rival as it is created (rivals pass for online
// opponents), the first-race control guide at the start signal, and at the player's finish the result popup
// (which pays the place) and the finish statistics.
void Present(GameplayManager& race);
// The next race scene to wake is presented.
void PresentNextRace();
// The race takes the screens over: the showroom goes, the top bar hides, and the HUD comes up for a race that
// is watched; for one that is not, no page is left at all (a race from the command line has the start-up's
// splash to replace, whose hand-over to the main menu must never come).
void TakeOver(bool watched);

}  // namespace RaceScreens

}  // namespace cargame
