/*
 * Loads clip bytes, decodes them into mixer chunks on first play and tracks which source started
 * the sound on each mixer channel. A source keeps its own playing state and passes itself as the
 * owner, so stopping or changing volume reaches its main clip and its one-shots alike. Playback,
 * stopping and volume calls do nothing on the device until it is opened, and closing it drops
 * decoded chunks and ownership while sources keep their state.
 */
#include "engine/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(AudioSource)

namespace {

constexpr int kChannels = 16;

// The open device: decoded clips and which source owns each mixer channel (main thread only).
struct Device {
  bool open = false;
  std::map<std::string, Mix_Chunk*> chunks;
  std::vector<const void*> owners;
};

Device& Dev() {
  static Device d;
  return d;
}

// Assembles a little-endian value from the highest byte down; the unsigned cast stops bytes above
// 127 from sign-extending. The caller must ensure four bytes exist at the offset.
uint32_t U32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
  return v;
}

uint16_t U16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

std::shared_ptr<Asset> LoadClip(const std::filesystem::path& file, std::string_view path) {
  auto bytes = ReadFile(file);
  if (!bytes) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  // Only WAV files have their header parsed here, so a clip of another format keeps length, rate
  // and channels at 0.
  if (file.extension() == ".wav" && !AudioClip::ParseWav(*bytes, *clip)) {
    log::Warn("audio " + std::string(path) + ": not a PCM WAV file");
    return nullptr;
  }
  clip->data = std::move(*bytes);
  return clip;
}

const bool kLoaderRegistered = [] {
  Resources::RegisterLoader(AssetKind::Audio, LoadClip);
  return true;
}();

// Chunks are cached by clip path, so two clips with the same path share one decoded chunk, which
// the device owns until it closes.
Mix_Chunk* ChunkFor(const AudioClip& clip) {
  Device& d = Dev();
  if (auto it = d.chunks.find(clip.path); it != d.chunks.end()) return it->second;
  SDL_RWops* rw = SDL_RWFromConstMem(clip.data.data(), static_cast<int>(clip.data.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) log::Warn("audio " + clip.path + ": cannot decode (" + Mix_GetError() + ")");
  d.chunks[clip.path] = chunk;  // a clip that cannot be decoded is not tried again
  return chunk;
}

// Adding 0.5 before the cast rounds to nearest: 0.3 of 128 is 38.4, which becomes 38.
int ToMixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

// ---- AudioClip ----

bool AudioClip::ParseWav(const std::string& b, AudioClip& out) {
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
  uint32_t byteRate = 0;
  bool fmt = false;
  size_t at = 12;
  // Each pass needs a full eight-byte chunk header; chunks other than fmt and data are skipped by
  // size.
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    const uint64_t size = U32(b, at + 4);
    const size_t body = at + 8;
    if (body + size > b.size() && id != "data") return false;
    if (id == "fmt " && size >= 16) {
      if (U16(b, body) != 1) return false;  // PCM only
      out.channels = U16(b, body + 2);
      out.sampleRate = static_cast<int>(U32(b, body + 4));
      byteRate = U32(b, body + 8);
      fmt = out.channels > 0 && out.sampleRate > 0 && byteRate > 0;
    } else if (id == "data") {
      if (!fmt) return false;
      // A truncated file still plays what it has.
      const uint64_t have = std::min<uint64_t>(size, b.size() - body);
      // With 352800 bytes at 176400 bytes per second, the length is 2 seconds.
      out.length = static_cast<float>(static_cast<double>(have) / byteRate);
      return true;
    }
    // RIFF chunks are padded to even length: a 5-byte body advances 6 bytes.
    at = body + static_cast<size_t>(size) + (size & 1);
  }
  return false;
}

// ---- Audio ----

bool Audio::Open() {
  (void)kLoaderRegistered;
  Device& d = Dev();
  if (d.open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warn(std::string("audio: no device (") + SDL_GetError() + "), the game plays silently");
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log::Warn(std::string("audio: cannot open the mixer (") + Mix_GetError() + "), the game plays silently");
    // Balances the subsystem start above, so a failed open leaves nothing held and can be retried.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  d.owners.assign(kChannels, nullptr);
  d.open = true;
  log::Info("audio: device open");
  return true;
}

void Audio::Close() {
  Device& d = Dev();
  if (!d.open) return;
  // Channels must stop before the chunks they read from are freed, and the chunks must go before
  // the mixer closes.
  Mix_HaltChannel(-1);
  for (auto& [path, chunk] : d.chunks)
    if (chunk) Mix_FreeChunk(chunk);
  d.chunks.clear();
  d.owners.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  d.open = false;
}

bool Audio::IsOpen() { return Dev().open; }

int Audio::Play(const AudioClip& clip, bool loop, float volume, const void* owner) {
  Device& d = Dev();
  if (!d.open) return -1;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return -1;
  // Channel -1 asks for the first free one; a loop count of -1 repeats forever and 0 plays once.
  int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (ch < 0 || ch >= static_cast<int>(d.owners.size())) return -1;  // every channel busy: skipped
  Mix_Volume(ch, ToMixVolume(volume));
  d.owners[static_cast<size_t>(ch)] = owner;
  return ch;
}

void Audio::StopAll(const void* owner) {
  Device& d = Dev();
  if (!d.open) return;
  for (size_t ch = 0; ch < d.owners.size(); ++ch)
    if (d.owners[ch] == owner) {
      Mix_HaltChannel(static_cast<int>(ch));
      d.owners[ch] = nullptr;
    }
}

void Audio::SetVolume(const void* owner, float volume) {
  Device& d = Dev();
  if (!d.open) return;
  // An owner entry outlives its finished sound, so the playing test keeps volume changes to
  // channels still sounding.
  for (size_t ch = 0; ch < d.owners.size(); ++ch)
    if (d.owners[ch] == owner && Mix_Playing(static_cast<int>(ch)))
      Mix_Volume(static_cast<int>(ch), ToMixVolume(volume));
}

// ---- AudioSource ----

void AudioSource::Deserialize(const nlohmann::json& f) {
  uijson::ReadBool(f, "loop", loop);
  uijson::ReadFloat(f, "volume", volume_);
  volume_ = std::clamp(volume_, 0.0f, 1.0f);
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Play() {
  // Also halts this source's one-shots, since they share its owner pointer.
  Stop();
  if (!clip) return;
  // State is set even when no channel is obtained, so isPlaying follows the clock rather than the
  // device.
  playing_ = true;
  startedAt_ = Time::realtimeSinceStartup;
  ++plays_;
  channel_ = Audio::Play(*clip, loop, Effective(), this);
}

void AudioSource::Stop() {
  playing_ = false;
  channel_ = -1;
  Audio::StopAll(this);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  ++oneShots_;
  Audio::Play(*oneShot, false, Effective() * std::clamp(volumeScale, 0.0f, 1.0f), this);
}

bool AudioSource::isPlaying() const {
  if (!playing_ || !clip) return false;
  if (loop) return true;
  return Time::realtimeSinceStartup - startedAt_ < clip->length;
}

void AudioSource::SetVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  Audio::SetVolume(this, Effective());
}

void AudioSource::SetMute(bool on) {
  mute_ = on;
  Audio::SetVolume(this, Effective());
}

}  // namespace engine
