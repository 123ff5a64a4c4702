#pragma once
// The seven sound effects behind playSound's cues (core/globals.h), loaded once at start-up.

namespace sounds {
// Loads the effect file of every cue ("click" -> ButtonClick.wav, ...).
void load();
}  // namespace sounds
