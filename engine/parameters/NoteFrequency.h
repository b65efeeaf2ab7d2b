#pragma once

// Pitch inside the engine is a note number with fraction: note 0 = 8.175799 Hz, 12 per octave.

// Notes at or below -1500 give 0 Hz; notes above 1499 are taken as 1499.
float noteToFrequency (float note);

// Non-positive frequencies give note -1500.
float frequencyToNote (float hertz);
