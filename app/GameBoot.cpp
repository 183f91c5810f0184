// Game-side start-up hooks; the game registers its components from static initialisers in its own sources.
