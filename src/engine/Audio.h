#pragma once
// Audio clips and the sources that play them.
//
// Clips load by path like every resource ("Sound/click" -> Sound/click.wav or .ogg). Sounds are heard
// only after Audio::Open() has opened a device through SDL_mixer; until then — headless runs, tests,
// a machine without sound — everything is silent, but sources keep their state (clip, playing,
// looping, volume, mute, one-shots started), so game code behaves the same either way.
#include <memory>
#include <string>

#include "engine/Object.h"
#include "engine/Resources.h"

struct Mix_Chunk;

namespace engine {

struct AudioClip : Asset {
  std::string data;  // the file as loaded
  float length = 0;  // seconds; 0 when the format does not say (OGG)
  int sampleRate = 0;
  int channels = 0;

  // Reads a RIFF/WAVE header; false when the bytes are not a PCM WAV file.
  static bool ParseWav(const std::string& bytes, AudioClip& out);
};

class Audio {
 public:
  // Opens the default output device; false (and silence) when there is none.
  static bool Open();
  static void Close();
  static bool IsOpen();

  // Device side of AudioSource; a channel number, or -1 when nothing is played.
  static int Play(const AudioClip& clip, bool loop, float volume, const void* owner);
  static void StopAll(const void* owner);
  static void SetVolume(const void* owner, float volume);
};

class AudioSource : public Component {
  ZR_COMPONENT(AudioSource)
 public:
  std::shared_ptr<const AudioClip> clip;
  bool loop = false;

  // Reads "loop" and "volume".
  void Deserialize(const nlohmann::json& fields) override;
  void OnDisable() override;
  void OnDestroy() override;

  // Plays `clip` from its start (looping when `loop`), replacing what this source played.
  void Play();
  void Stop();
  // Plays a clip once over whatever sounds already.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1);
  // The main clip is playing (a looping one until stopped; a single one for its length).
  bool isPlaying() const;

  float volume() const { return volume_; }
  void SetVolume(float v);
  bool mute() const { return mute_; }
  // Silences the source without stopping it.
  void SetMute(bool on);
  int oneShotCount() const { return oneShots_; }
  int playCount() const { return plays_; }

 private:
  float Effective() const { return mute_ ? 0.0f : volume_; }
  float volume_ = 1;
  bool mute_ = false;
  bool playing_ = false;
  double startedAt_ = 0;
  int oneShots_ = 0;
  int plays_ = 0;
  int channel_ = -1;
};

}  // namespace engine
