/*
 * Checks sound effects and music, the reading of wave files, the two saved switches and the haptic
 * pattern behind each vibration kind. The sound tests put a SoundMgr on a bare object, step until
 * its two sources exist and the music runs, then judge it by one-shot counts, playRecord and
 * captured log lines. The settings tests swap in a haptics listener that records what it is told
 * and put the old one back afterwards. The last test uses the full game fixture instead, to see
 * where the sound player lives after a normal start.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "framework/Launch.h"
#include "framework/SettingsMgr.h"
#include "framework/SoundMgr.h"
#include "support/GameFixture.h"

namespace {

using engine::GameObject;

class SoundTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    holder = GameObject::Create("Launch");
    sound = holder->AddComponent<SoundMgr>();
    Step(3, 0.05);  // first frame, then the fixed step that starts the music
  }
  // Counts the starts of all effects, not just "click", and keeps growing during a test. A test
  // that loops must compare it with an earlier reading.
  int Clicks() const { return sound->soundSource.Get()->oneShotCount(); }

  GameObject* holder = nullptr;
  SoundMgr* sound = nullptr;
};

TEST_F(SoundTest, StartingMakesTheTwoSourcesAndPlaysTheTrainMusic) {
  GameObject* music = holder->Find("musicBg");
  GameObject* effects = holder->Find("soundGo");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(sound->bgSource.Get(), music->GetComponent<engine::AudioSource>());
  EXPECT_EQ(sound->soundSource.Get(), effects->GetComponent<engine::AudioSource>());
  auto* bg = sound->bgSource.Get();
  EXPECT_TRUE(bg->loop);
  EXPECT_FALSE(sound->soundSource.Get()->loop);
  ASSERT_NE(bg->clip, nullptr);
  EXPECT_EQ(bg->clip->path, "Sound/trainBGM");
  EXPECT_TRUE(bg->isPlaying());
  // The length of the shipped trainBGM clip, so replacing that file with a longer or shorter one
  // changes this number.
  EXPECT_FLOAT_EQ(sound->GetMusicLength(), 8.0f);
  EXPECT_FALSE(engine::Audio::IsOpen());  // tests never open a device
}

TEST_F(SoundTest, TheSameEffectStartsAtMostOncePerCooldown) {
  struct Case {
    double apart;
    int plays;
  };
  // The limit lies at 0.1 seconds and belongs to the allowed side: 0.09 apart gives one start, 0.1
  // apart gives two.
  const Case cases[] = {{0.05, 1}, {0.09, 1}, {0.1, 2}, {0.5, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.apart);
    // Without this, the click that ended the case before could hold back the first click of this
    // one.
    sound->playRecord.clear();
    int before = Clicks();
    sound->PlaySound("click");
    Step(1, c.apart);
    sound->PlaySound("click");
    EXPECT_EQ(Clicks() - before, c.plays);
  }
}

// All three start in the same frame, so the cooldown is kept for each name separately and not for
// the player as a whole.
TEST_F(SoundTest, DifferentEffectsDoNotHoldEachOtherBack) {
  sound->PlaySound("click");
  sound->PlaySound("cost");
  sound->PlaySound("up");
  EXPECT_EQ(Clicks(), 3);
  EXPECT_EQ(sound->playRecord.size(), 3u);
}

TEST_F(SoundTest, WithSoundSwitchedOffNothingPlaysAndNothingIsRecorded) {
  SettingsMgr::Instance().OpenMusic(false);
  sound->PlaySound("click");
  EXPECT_EQ(Clicks(), 0);
  // The switch is checked before anything is recorded. That is why the click after switching on
  // again plays at once, with no Step between: the refused one did not start a cooldown.
  EXPECT_TRUE(sound->playRecord.empty());
  EXPECT_TRUE(sound->bgSource.Get()->isPlaying());  // the music is not the switch's business
  SettingsMgr::Instance().OpenMusic(true);
  sound->PlaySound("click");
  EXPECT_EQ(Clicks(), 1);
}

// The cooldown is measured in game time. While the scale is 0 it cannot run out, however many
// frames pass; one later step of 0.1 game seconds is just enough.
TEST_F(SoundTest, WhileGameTimeStandsStillRepeatsAreHeldBack) {
  sound->PlaySound("click");
  engine::Time::timeScale = 0;
  Step(10, 0.1);  // a second of real time, no game time
  sound->PlaySound("click");
  EXPECT_EQ(Clicks(), 1);
  // The scale is static and shared, so it is set back here; the step below also needs it to bring
  // game time forward.
  engine::Time::timeScale = 1;
  Step(1, 0.1);
  sound->PlaySound("click");
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(SoundTest, AMissingClipIsReportedAndStillRecorded) {
  engine::LogCapture cap;
  sound->PlaySound("nope");
  EXPECT_EQ(cap.Count(engine::LogLevel::Error, "Failed Load_Music from Sound/nope"), 1);
  EXPECT_EQ(Clicks(), 0);
  // The name is recorded although nothing could be played, so a missing clip falls under the same
  // cooldown as a real one.
  EXPECT_EQ(sound->playRecord.count("nope"), 1u);
}

// A failed load must leave the source alone: the old clip stays set and goes on playing.
TEST_F(SoundTest, AMissingMusicClipLeavesTheMusicPlaying) {
  engine::LogCapture cap;
  sound->PlayMusic("nope");
  EXPECT_EQ(cap.Count("Failed Load_Music from Sound/nope"), 1);
  EXPECT_EQ(sound->bgSource.Get()->clip->path, "Sound/trainBGM");
  EXPECT_TRUE(sound->bgSource.Get()->isPlaying());
}

TEST_F(SoundTest, MutingAndVolumesKeepTheMusicRunning) {
  auto* bg = sound->bgSource.Get();
  sound->SetMusicMute(true);
  EXPECT_TRUE(bg->mute());
  EXPECT_TRUE(bg->isPlaying());
  sound->SetMusicMute(false);
  EXPECT_FALSE(bg->mute());
  sound->SetMusicVol(0.4f, false);
  EXPECT_FLOAT_EQ(bg->volume(), 0.4f);
  // The second argument mutes: with true the volume becomes 0 whatever level is passed.
  sound->SetMusicVol(0.4f, true);
  EXPECT_FLOAT_EQ(bg->volume(), 0);
  sound->SetSoundVo(0.7f, false);
  EXPECT_FLOAT_EQ(sound->soundSource.Get()->volume(), 0.7f);
  // The one start is the one made by SetUp, so muting and volume changes did not restart the
  // music.
  EXPECT_EQ(bg->playCount(), 1);
}

// Only the component goes here, while a second CoDelegator or ObjectPool takes its whole object
// with it. The warning is logged as soon as the component is added; the removal itself takes until
// the next frame.
TEST_F(SoundTest, ASecondSoundPlayerRemovesOnlyItself) {
  GameObject* other = GameObject::Create("Other");
  engine::LogCapture cap;
  other->AddComponent<SoundMgr>();
  EXPECT_EQ(cap.Count("has instance destory SoundMgr"), 1);
  Step(1);
  EXPECT_EQ(eng().scene().FindRoot("Other"), other);
  EXPECT_EQ(other->GetComponent<SoundMgr>(), nullptr);
  EXPECT_EQ(SoundMgr::Instance(), sound);
}

// This fixture does not replace the resource root, so the real files are loaded. An effect added
// to the game needs its name in this list to be covered, and its file must be mono at 22050 Hz.
TEST_F(SoundTest, EveryEffectOfTheGameIsShipped) {
  for (const char* name : {"click", "cost", "up", "cash", "warning", "ADBtn", "trainBGM"}) {
    SCOPED_TRACE(name);
    auto clip = engine::Resources::Load<engine::AudioClip>(std::string("Sound/") + name, engine::AssetKind::Audio);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->length, 0.0f);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->sampleRate, 22050);
  }
}

// In the raw bytes the literal is split before "data" because a hex escape takes in all the hex
// digits after it: joined up, \x00 would swallow the "da".
TEST_F(SoundTest, ABrokenWavFileIsRefused) {
  // A mono 16-bit 22050 Hz PCM file with two silent samples.
  const char raw[] =
      "RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x22\x56\x00\x00\x44\xac\x00\x00"
      "\x02\x00\x10\x00"
      "data\x04\x00\x00\x00\x00\x00\x00\x00";
  // The length is given because the bytes contain zeros, at which a plain C string would stop. The
  // 1 taken off is the literal's closing zero.
  const std::string good(raw, sizeof(raw) - 1);
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
  };
  std::string notPcm = good;
  // Byte 20 is the low byte of the format tag: 12 bytes of RIFF header and 8 of chunk header come
  // before it. 1 means PCM and 3 means floating point.
  notPcm[20] = 3;
  // Each bad case breaks one thing. Byte 36 is where the data chunk begins, so cutting there
  // leaves a whole format chunk with no sound. Cutting at 24 leaves 4 of the 16 bytes that the
  // format chunk announces.
  const Case cases[] = {{"good", good, true},
                        {"empty", "", false},
                        {"not riff", "RIFX" + good.substr(4), false},
                        {"no data", good.substr(0, 36), false},
                        {"not pcm", notPcm, false},
                        {"truncated fmt", good.substr(0, 24), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::AudioClip clip;
    EXPECT_EQ(engine::AudioClip::ParseWav(c.bytes, clip), c.ok);
  }
  engine::AudioClip clip;
  ASSERT_TRUE(engine::AudioClip::ParseWav(good, clip));
  // 4 data bytes at 44100 bytes a second, the same as 2 / 22050, or about 0.00009 seconds; the
  // tolerance is far below that.
  EXPECT_NEAR(clip.length, 4.0 / 44100.0, 1e-7);  // two 16-bit samples at 22050 Hz
}

// ---- settings and vibration ----

class SettingsTest : public zrtest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // SetListener returns the listener it replaces, which is kept for TearDown. The lambda holds
    // this fixture's address, so it must not stay installed after the test.
    previous_ = engine::Haptics::SetListener([this](std::optional<engine::HapticTypes> t) { played.push_back(t); });
  }
  void TearDown() override {
    engine::Haptics::SetListener(previous_);
    EngineTest::TearDown();
  }
  // One entry for each call. An empty optional means that the listener was called with no pattern,
  // which is different from not being called.
  std::vector<std::optional<engine::HapticTypes>> played;

 private:
  engine::Haptics::Listener previous_;
};

TEST_F(SettingsTest, BothSwitchesStartOnAndAreSavedAsOneOrZero) {
  auto& s = SettingsMgr::Instance();
  EXPECT_TRUE(s.OpenMusic());
  EXPECT_TRUE(s.OpenVibrate());
  // Both switches read as on without having been saved; a key appears only once a switch is set.
  EXPECT_FALSE(engine::Prefs().HasKey("OpenMusic"));
  s.OpenMusic(false);
  s.OpenVibrate(false);
  EXPECT_EQ(engine::Prefs().GetInt("OpenMusic"), 0);
  EXPECT_EQ(engine::Prefs().GetInt("OpenVibrate"), 0);
  s.OpenVibrate(true);
  EXPECT_EQ(engine::Prefs().GetInt("OpenVibrate"), 1);
  EXPECT_STREQ(SettingsMgr::MUSIC_KEY, "OpenMusic");
  EXPECT_STREQ(SettingsMgr::VIRBATE_KEY, "OpenVibrate");
}

TEST_F(SettingsTest, EachVibrationKindMapsToItsHapticPattern) {
  using engine::HapticTypes;
  struct Case {
    VibrateType type;
    std::optional<HapticTypes> haptic;
  };
  const Case cases[] = {{VibrateType::None, std::nullopt},
                        {VibrateType::Little, HapticTypes::LightImpact},
                        {VibrateType::Medium, HapticTypes::MediumImpact},
                        {VibrateType::Heavy, HapticTypes::HeavyImpact},
                        {VibrateType::GetCoin, HapticTypes::Failure}};
  for (const auto& c : cases) {
    SCOPED_TRACE(EnumName(c.type));
    played.clear();
    SettingsMgr::Instance().Vibrate(c.type);
    // Must hold before played[0] is read. It also shows that None still reaches the listener once,
    // with an empty value.
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], c.haptic);
  }
}

// With the switch off even None is not passed on, although it reaches the listener when the switch
// is on.
TEST_F(SettingsTest, WithVibrationOffNoKindVibrates) {
  SettingsMgr::Instance().OpenVibrate(false);
  for (auto t : {VibrateType::None, VibrateType::Little, VibrateType::Medium, VibrateType::Heavy, VibrateType::GetCoin})
    SettingsMgr::Instance().Vibrate(t);
  EXPECT_TRUE(played.empty());
}

// Builds on GameTest because the start-up object has to come from the game itself, not from the
// test.
class SoundStartUpTest : public zrtest::GameTest {};

TEST_F(SoundStartUpTest, TheSoundPlayerLivesOnTheStartUpObject) {
  ASSERT_NE(SoundMgr::Instance(), nullptr);
  EXPECT_EQ(SoundMgr::Instance()->gameObject(), Launch::Instance()->gameObject());
  std::vector<SoundMgr*> all;
  for (auto& root : eng().scene().roots()) root->GetComponentsInChildren(all, true);
  EXPECT_EQ(all.size(), 1u);
  // The music is started by a step and not at creation, so a little time has to pass before the
  // check.
  RunFor(0.1);
  EXPECT_TRUE(SoundMgr::Instance()->bgSource.Get()->isPlaying());
}

}  // namespace
