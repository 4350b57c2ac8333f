// The scenes of the desktop game by name: the program links every screen
// folder and registers each scene's factory with the application manager
// before launch, so the shell never includes a screen.
#pragma once

#include "records/RecordSlots.h"

namespace janggi::desktop {

// Registers "Logo", "AgreeScene", "MenuScene", "PlayScene", "GiboScene" (each
// as far as its screen exists).
void registerGameScenes();

// Whether the screen up now shows no game, so record files may be imported:
// the menu, or the record list while no review runs.
bool recordImportReady();

// Tells the player what became of an imported file (a popup on the screen up
// now, a trace line) and lets the record list show the new record.
void recordImported(const records::ImportOutcome& outcome);

}  // namespace janggi::desktop
