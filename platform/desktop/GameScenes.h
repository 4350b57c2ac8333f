// The scenes of the desktop game by name: the program links every screen
// folder and registers each scene's factory with the application manager
// before launch, so the shell never includes a screen.
#pragma once

namespace janggi::desktop {

// Registers "Logo", "AgreeScene", "MenuScene", "PlayScene", "GiboScene" (each
// as far as its screen exists).
void registerGameScenes();

}  // namespace janggi::desktop
