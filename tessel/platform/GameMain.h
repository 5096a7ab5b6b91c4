#pragma once

// Defined by the game: builds its settings, initialises the engine and hands it the application.
// The process entry calls it once, after storing the arguments and before the first frame.
void gameMain();
