/*
 * Loads clips by name through LocalAssetMgr and plays them on two child audio sources. Both play
 * methods give up when the clip does not load, so a bad music name leaves the current track
 * playing. Methods that change a source call EnsureSources first and therefore do not depend on
 * Start having run. Only effects obey the settings switch and the repeat limit.
 */
#include "framework/SoundMgr.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "framework/LocalAssetMgr.h"
#include "framework/SettingsMgr.h"

ZR_REGISTER_COMPONENT(SoundMgr)

namespace {

// Sums of frame times are not exact: 0.1 s apart must count as 0.1 s.
constexpr double kTimeSlack = 1e-6;

// Null both for a missing asset and for one that is not an AudioClip.
std::shared_ptr<const engine::AudioClip> LoadClip(const std::string& name) {
  return std::dynamic_pointer_cast<const engine::AudioClip>(LocalAssetMgr::Instance().Load_Music(name));
}

// Looks before it creates, so a repeated call reuses the child and its source; `loop` is applied
// either way.
engine::AudioSource* MakeSource(engine::GameObject* parent, const char* name, bool loop) {
  engine::GameObject* go = parent->Find(name);
  if (!go) go = engine::GameObject::Create(name, parent);
  auto* src = go->GetComponent<engine::AudioSource>();
  if (!src) src = go->AddComponent<engine::AudioSource>();
  src->loop = loop;
  return src;
}

}  // namespace

void SoundMgr::Awake() {
  // A second sound player removes only itself: the object it sits on may be the start-up object.
  if (Instance() != this) {
    engine::log::Warn(std::string("has instance destory ") + std::string(ClassName()));
    engine::GameObject::Destroy(this);
    // Going on would make the duplicate's object persistent too.
    return;
  }
  engine::GameObject::DontDestroyOnLoad(gameObject());
}

void SoundMgr::Start() {
  EnsureSources();
  StartCoroutine(StartMusic(), "StartMusic");
}

engine::Routine SoundMgr::StartMusic() {
  co_await engine::WaitForFixedUpdate{};
  PlayMusic("trainBGM");
}

void SoundMgr::EnsureSources() {
  if (!bgSource.Get()) bgSource.Reset(MakeSource(gameObject(), "musicBg", true));
  if (!soundSource.Get()) soundSource.Reset(MakeSource(gameObject(), "soundGo", false));
}

void SoundMgr::PlaySound(const std::string& _name) {
  if (!SettingsMgr::Instance().OpenMusic()) return;
  const double now = engine::Time::time;
  // With the last start at 2.0 and playCD 0.1, a call at 2.05 is dropped and one at 2.1 plays. A
  // dropped call leaves the record alone, so steady calls cannot hold an effect back for good.
  if (auto it = playRecord.find(_name); it != playRecord.end() && now - it->second + kTimeSlack < playCD) return;
  // Recorded before loading, so a name without a clip is also looked up at most once per playCD.
  playRecord[_name] = now;
  auto clip = LoadClip(_name);
  if (!clip) return;
  EnsureSources();
  soundSource.Get()->PlayOneShot(clip);
}

void SoundMgr::PlayMusic(const std::string& _name) {
  auto clip = LoadClip(_name);
  if (!clip) return;
  EnsureSources();
  engine::AudioSource* bg = bgSource.Get();
  bg->clip = clip;
  bg->loop = true;
  bg->Play();
}

void SoundMgr::SetMusicMute(bool isMute) {
  EnsureSources();
  bgSource.Get()->SetMute(isMute);
}

void SoundMgr::SetMusicVol(float vol, bool close) {
  EnsureSources();
  // `vol` is not kept while `close` is set; the caller passes it again to restore the sound.
  bgSource.Get()->SetVolume(close ? 0.0f : vol);
}

void SoundMgr::SetSoundVo(float vol, bool close) {
  EnsureSources();
  soundSource.Get()->SetVolume(close ? 0.0f : vol);
}

float SoundMgr::GetMusicLength() const {
  const engine::AudioSource* bg = bgSource.Get();
  return bg && bg->clip ? bg->clip->length : 0.0f;
}
