#pragma once
// Playing a WAVE file held in memory.

#include <cstdint>
#include <optional>
#include <span>

namespace tuvexa {

struct WaveFormat {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;  // 8 or 16
  size_t dataOffset = 0;  // of the PCM samples in the file
  size_t dataSize = 0;    // bytes of whole frames
};

// The PCM format and sample data of a RIFF/WAVE file (PCM, 8 or 16 bits, 1 or
// 2 channels); nullopt for anything else or a damaged file.
std::optional<WaveFormat> ParseWave(std::span<const uint8_t> wav);

// Starts playing the WAVE once through ALSA and returns at once. Does nothing
// (silently) for data that is not a PCM WAVE or where there is no sound device.
// Returns true when playback was started.
bool PlaySoundData(std::span<const uint8_t> wav);

}  // namespace tuvexa
