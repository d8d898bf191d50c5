#pragma once
// Plays the background music and the sound effects; lives on the persistent start-up object.
//
// On its first frame it makes two child sources, "musicBg" (looping, the music) and "soundGo" (the
// effects), and after the next fixed step starts "trainBGM". An effect plays only while the
// "OpenMusic" setting is on, and the same effect starts at most once per playCD seconds of game time
// (so repeats are held back while the game clock stands still).
#include <map>
#include <string>

#include "engine/Audio.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "framework/Singleton.h"

class SoundMgr : public SingletonMonoBehavior<SoundMgr> {
  ZR_COMPONENT(SoundMgr)
 public:
  engine::Weak<engine::AudioSource> soundSource;
  engine::Weak<engine::AudioSource> bgSource;
  // Game time at which each effect last started.
  std::map<std::string, double> playRecord;
  float playCD = 0.1f;

  void Awake() override;
  void Start() override;

  void PlaySound(const std::string& _name);
  void PlayMusic(const std::string& _name);
  void SetMusicMute(bool isMute);
  void SetMusicVol(float vol, bool close);
  void SetSoundVo(float vol, bool close);
  // Seconds of the current music clip (0 without one).
  float GetMusicLength() const;

 private:
  void EnsureSources();
  engine::Routine StartMusic();
};
