/*
 * Parses a RIFF/WAVE file held in memory and plays its PCM samples through ALSA's default device.
 * ParseWave walks the chunks to find the format and the span of whole frames. PlaySoundData copies
 * those samples into a vector and hands it to Play on a detached thread, so the caller's buffer
 * need not outlive playback and the call returns at once.
 */
#include "platform/sys/sound.h"

#include <alsa/asoundlib.h>

#include <thread>
#include <vector>

namespace tuvexa {

namespace {

// The caller keeps at + 3 inside the span; the top byte is cast first so shifting it by 24 never
// lands in a signed int's sign bit.
uint32_t Le32(std::span<const uint8_t> b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t Le16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }

void Silent(const char*, int, const char*, int, const char*, ...) {}

// Takes the samples by value, so the detached thread owns its copy. The set_params call allows
// resampling and asks for 0.2 s of latency.
void Play(WaveFormat format, std::vector<uint8_t> samples) {
  snd_lib_error_set_handler(Silent);  // no sound device is not worth a line on stderr
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return;
  const snd_pcm_format_t sampleFormat = format.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
  if (snd_pcm_set_params(pcm, sampleFormat, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(format.channels),
                         static_cast<unsigned>(format.sampleRate), 1, 200000) < 0) {
    snd_pcm_close(pcm);
    return;
  }
  const size_t frameBytes = static_cast<size_t>(format.channels) * static_cast<size_t>(format.bitsPerSample / 8);
  // For example, 2 channels of 16 bits give 4 bytes a frame, so 4000 bytes are 1000 frames.
  size_t frames = samples.size() / frameBytes;
  const uint8_t* at = samples.data();
  while (frames > 0) {
    // writei may take fewer frames than offered, so the loop advances by what it wrote; recover
    // handles an underrun, and an error it cannot clear ends playback.
    snd_pcm_sframes_t n = snd_pcm_writei(pcm, at, frames);
    if (n < 0) n = snd_pcm_recover(pcm, static_cast<int>(n), 1);
    if (n < 0) break;
    at += static_cast<size_t>(n) * frameBytes;
    frames -= static_cast<size_t>(n);
  }
  snd_pcm_drain(pcm);
  snd_pcm_close(pcm);
}

}  // namespace

std::optional<WaveFormat> ParseWave(std::span<const uint8_t> wav) {
  if (wav.size() < 12 || Le32(wav, 0) != 0x46464952 /* RIFF */ || Le32(wav, 8) != 0x45564157 /* WAVE */) {
    return std::nullopt;
  }
  WaveFormat f;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= wav.size()) {
    const uint32_t id = Le32(wav, at);
    const size_t size = Le32(wav, at + 4);
    const size_t body = at + 8;
    // Compared by subtraction so that a huge chunk size cannot overflow body + size; the loop
    // condition keeps body within the size.
    if (size > wav.size() - body) {
      // A data chunk cut short still plays what is there.
      if (id != 0x61746164 || !haveFormat) return std::nullopt;
    }
    const size_t have = std::min(size, wav.size() - body);
    if (id == 0x20746d66 /* "fmt " */) {
      if (have < 16 || Le16(wav, body) != 1 /* PCM */) return std::nullopt;
      f.channels = Le16(wav, body + 2);
      f.sampleRate = static_cast<int>(Le32(wav, body + 4));
      f.bitsPerSample = Le16(wav, body + 14);
      if ((f.channels != 1 && f.channels != 2) || (f.bitsPerSample != 8 && f.bitsPerSample != 16) ||
          f.sampleRate < 1000 || f.sampleRate > 192000) {
        return std::nullopt;
      }
      haveFormat = true;
    } else if (id == 0x61746164 /* "data" */) {
      if (!haveFormat) return std::nullopt;
      const size_t frameBytes = static_cast<size_t>(f.channels) * static_cast<size_t>(f.bitsPerSample / 8);
      f.dataOffset = body;
      // A cut-short data chunk of 1001 bytes with 4-byte frames keeps 1000.
      f.dataSize = have / frameBytes * frameBytes;
      return f;
    }
    // Chunks are padded to even length: a 16-byte fmt chunk at 12 puts the next at 36.
    at = body + have + (have & 1);
  }
  return std::nullopt;
}

bool PlaySoundData(std::span<const uint8_t> wav) {
  const auto format = ParseWave(wav);
  if (!format || format->dataSize == 0) return false;
  std::vector<uint8_t> samples(wav.begin() + static_cast<std::ptrdiff_t>(format->dataOffset),
                               wav.begin() + static_cast<std::ptrdiff_t>(format->dataOffset + format->dataSize));
  // True only means the thread started; a missing device inside Play goes unreported.
  std::thread(Play, *format, std::move(samples)).detach();
  return true;
}

}  // namespace tuvexa
