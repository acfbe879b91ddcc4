#pragma once
// The program's one sound, played by the buttons that open a window.

#include <cstdint>
#include <vector>

namespace tuvexa {

// A RIFF/WAVE file: PCM, 2 channels, 44,100 Hz, 16 bits per sample, 299,824
// bytes: a short click followed by silence.
const std::vector<uint8_t>& ClickSound();

// Starts playing ClickSound once, without waiting.
void PlayClickSound();

}  // namespace tuvexa
