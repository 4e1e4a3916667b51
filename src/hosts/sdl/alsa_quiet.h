#pragma once
// ALSA prints its own lines on stderr when it finds no sound card (eight of
// them for the default device); the audio code says it in one line of ours.

namespace mode13 {

// Silences ALSA's error messages in this process (SDL loads the same library).
void QuietAlsaErrors();

}  // namespace mode13
