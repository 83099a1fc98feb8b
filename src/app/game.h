// The start of the game, on whichever host has set up the current process.
#pragma once

namespace Source {

// Loads the first scene and creates the services. The host's frames do the rest.
void LaunchGame();

// Answers the consent window before it is asked, for runs that play from a script.
void ConsentInAdvance();

// For runs that want a free map: counts every tutorial module as completed, and silences the hand
// that keeps pointing at the quest button. Call it after `LaunchGame`.
void SkipTutorial();

// True once the loading screen has given way to the inn.
bool HasGameLoaded();

} // namespace Source
