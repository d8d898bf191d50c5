// The settings file: what it sets, and what a broken one logs while changing nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/Log.h"
#include "framework/ConfigFile.h"
#include "support/GameFixture.h"

namespace {

// The path given beside the text serves as the anchor: a relative data_dir is joined to the
// directory of the file, so "saves" next to /home/p/zr/play.toml becomes /home/p/zr/saves.
TEST(ConfigFileTest, ReadsEverySettingAndAnchorsTheDataDirAtTheFile) {
  engine::LogCapture cap;
  const ConfigSettings s = ConfigFile::Parse(R"(
[game]
seed = 42
data_dir = "saves"
gm = true
autoplay = false
log_level = "info"

[sdk]
answer_delay = 0
support_email = "help@operator.example"
exchange_settle_seconds = 1.5
exchange_fail_percent = 0

[survey]
api_token = "0123456789abcdef0123456789abcdef"
placement = "fedcba9876543210fedcba9876543210"
)",
                                             "/home/p/zr/play.toml");
  EXPECT_EQ(s.seed, 42u);
  EXPECT_EQ(s.dataDir, "/home/p/zr/saves");
  EXPECT_EQ(s.gm, true);
  // Settings are optional, so this passes only if the file really set false; an absent setting
  // would compare unequal. The zeros below work the same way.
  EXPECT_EQ(s.autoplay, false);
  EXPECT_EQ(s.logLevel, engine::LogLevel::Info);
  EXPECT_EQ(s.sdkAnswerDelay, 0.0);
  EXPECT_EQ(s.sdkSupportEmail, "help@operator.example");
  EXPECT_EQ(s.sdkExchangeSettleSeconds, 1.5);
  EXPECT_EQ(s.sdkExchangeFailPercent, 0);
  EXPECT_EQ(s.surveyApiToken, "0123456789abcdef0123456789abcdef");
  EXPECT_EQ(s.surveyPlacement, "fedcba9876543210fedcba9876543210");
  EXPECT_TRUE(cap.Lines().empty());
  // An absolute data_dir is kept as written, whatever the file's own location.
  EXPECT_EQ(ConfigFile::Parse("[game]\ndata_dir = \"/var/zr\"\n", "a.toml").dataDir, "/var/zr");
}

TEST(ConfigFileTest, BadValuesAreLoggedAndSkipped) {
  struct Case {
    const char* text;
    const char* log;
  };
  // Each text holds one faulty setting. Values are not coerced: 1 is no bool, "42" is no number
  // and 12.5 is not rounded. An unknown section is reported once by its own name, not per key, and
  // a key outside any section is named without a prefix.
  const Case cases[] = {
      {"[game]\nseed = -1\n", "config: game.seed in c.toml must be a whole number of at least 0; ignored"},
      {"[game]\nseed = \"42\"\n", "config: game.seed in c.toml must be a whole number of at least 0; ignored"},
      {"[game]\ngm = 1\n", "config: game.gm in c.toml must be true or false; ignored"},
      {"[game]\ndata_dir = 3\n", "config: game.data_dir in c.toml must be a text; ignored"},
      {"[sdk]\nanswer_delay = 600\n",
       "config: sdk.answer_delay in c.toml must be a number of seconds from 0 to 60; ignored"},
      {"[sdk]\nexchange_settle_seconds = -1\n",
       "config: sdk.exchange_settle_seconds in c.toml must be a number of seconds from 0 to 86400; ignored"},
      {"[sdk]\nexchange_settle_seconds = \"60\"\n",
       "config: sdk.exchange_settle_seconds in c.toml must be a number of seconds from 0 to 86400; ignored"},
      {"[sdk]\nexchange_fail_percent = 101\n",
       "config: sdk.exchange_fail_percent in c.toml must be a whole number from 0 to 100; ignored"},
      {"[sdk]\nexchange_fail_percent = 12.5\n",
       "config: sdk.exchange_fail_percent in c.toml must be a whole number from 0 to 100; ignored"},
      {"[sdk]\nsupport_email = \"nobody\"\n", "config: sdk.support_email in c.toml must be an e-mail address; ignored"},
      {"[sdk]\nsupport_email = 5\n", "config: sdk.support_email in c.toml must be a text; ignored"},
      {"[game]\nlog_level = \"debug\"\n",
       "config: game.log_level in c.toml must be \"info\", \"warn\" or \"error\"; ignored"},
      {"[game]\nlog_level = 1\n", "config: game.log_level in c.toml must be a text; ignored"},
      {"[game]\nspeed = 2\n", "config: unknown setting game.speed in c.toml; ignored"},
      {"[graphics]\nvsync = true\n", "config: unknown setting graphics in c.toml; ignored"},
      {"seed = 42\n", "config: unknown setting seed in c.toml; ignored"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so the counted line cannot stem from an earlier one.
    engine::LogCapture cap;
    const ConfigSettings s = ConfigFile::Parse(c.text, "c.toml");
    EXPECT_EQ(cap.Count(c.log), 1) << c.text;
    // These test whether a setting is present, not its value, so even a stored 0 or false would
    // fail the check.
    EXPECT_FALSE(s.seed || s.dataDir || s.gm || s.autoplay || s.logLevel || s.sdkAnswerDelay || s.sdkSupportEmail ||
                 s.sdkExchangeSettleSeconds || s.sdkExchangeFailPercent)
        << c.text;
  }
}

TEST(ConfigFileTest, ABadSurveyValueTurnsTheWallOffWithOneLineThatNamesItButNeverShowsIt) {
  const std::string good = "0123456789abcdef0123456789abcdef";
  // Each entry breaks the format in one way, so a check of the length alone or of the characters
  // alone would let some of them through.
  const std::string bads[] = {
      good.substr(1),                      // 31 digits
      "0123456789ABCDEF0123456789ABCDEF",  // uppercase
      good + "0",                          // 33 digits
      "0123456789abcdef0123456789abcdeg",  // not hexadecimal
      " 123456789abcdef0123456789abcdef",  // padded
      "",
  };
  for (const char* key : {"api_token", "placement"}) {
    // The other key gets a valid value, so the one line expected below can only be about the key
    // under test.
    const std::string other = std::string(key) == "api_token" ? "placement" : "api_token";
    for (const std::string& bad : bads) {
      engine::LogCapture cap;
      const ConfigSettings s = ConfigFile::Parse(
          "[survey]\n" + std::string(key) + " = \"" + bad + "\"\n" + other + " = \"" + good + "\"\n", "c.toml");
      // A reference to the field that belongs to the key under test; the bad value must leave it
      // unset.
      const auto& value = std::string(key) == "api_token" ? s.surveyApiToken : s.surveyPlacement;
      EXPECT_FALSE(value.has_value()) << key << " " << bad;
      // Exactly one line, which also shows that the valid key causes no message of its own.
      ASSERT_EQ(cap.Lines().size(), 1u) << key << " " << bad;
      EXPECT_EQ(cap.Lines()[0].text,
                "config: survey." + std::string(key) +
                    " in c.toml must be 32 lowercase hexadecimal digits; the survey wall stays off");
      for (const auto& line : cap.Lines()) {
        // Searching for an empty text succeeds at position 0 in any line, so the check would fail
        // for the empty value and is left out.
        if (!bad.empty()) {
          EXPECT_EQ(line.text.find(bad), std::string::npos);
        }
        // The valid value must stay out of the log just like the rejected one.
        EXPECT_EQ(line.text.find(good), std::string::npos);
      }
    }
  }
  // A value of another kind, and a missing one: nothing to show, nothing set.
  engine::LogCapture cap;
  // A number in place of a text gets the same message as a malformed text. The missing placement
  // is silent, which is why the total below is one line.
  const ConfigSettings s = ConfigFile::Parse("[survey]\napi_token = 123\n", "c.toml");
  EXPECT_FALSE(s.surveyApiToken || s.surveyPlacement);
  EXPECT_EQ(
      cap.Count(
          "config: survey.api_token in c.toml must be 32 lowercase hexadecimal digits; the survey wall stays off"),
      1);
  EXPECT_EQ(cap.Lines().size(), 1u);
}

TEST(ConfigFileTest, TheWebAdvertisementSettingsAreReadAndOnlyHttpAddressesKept) {
  const ConfigSettings s = ConfigFile::Parse(
      "[webad]\nurl = \"https://ads.example.com/target\"\ntest_url = \"http://127.0.0.1:9000/t\"\n"
      "test_mode = true\nload_interval = 5\nmax_show_times = 2\n",
      "w.toml");
  // Both schemes are accepted, and plain http may point to a numeric address with a port.
  EXPECT_EQ(s.webAdUrl, "https://ads.example.com/target");
  EXPECT_EQ(s.webAdTestUrl, "http://127.0.0.1:9000/t");
  EXPECT_EQ(s.webAdTestMode, true);
  // The file has a whole number here; it is accepted where a number of seconds is expected.
  EXPECT_EQ(s.webAdLoadInterval, 5.0);
  EXPECT_EQ(s.webAdMaxShowTimes, 2);
  // Opened after the valid file was read, so it counts only the lines of the bad one.
  engine::LogCapture cap;
  // Two addresses with other schemes, an interval of 0 and a negative count: each is refused on
  // its own, which gives the four lines expected at the end.
  const ConfigSettings bad = ConfigFile::Parse(
      "[webad]\nurl = \"javascript:alert(1)\"\ntest_url = \"file:///etc/passwd\"\nload_interval = 0\nmax_show_times = "
      "-1\n",
      "w.toml");
  EXPECT_FALSE(bad.webAdUrl || bad.webAdTestUrl || bad.webAdLoadInterval || bad.webAdMaxShowTimes);
  EXPECT_EQ(cap.Count("config: webad.url in w.toml must be an http or https address; ignored"), 1);
  EXPECT_EQ(cap.Lines().size(), 4u);
}

TEST(ConfigFileTest, AFileThatCannotBeReadOrParsedChangesNothing) {
  zrtest::TempDir dir;
  const std::string broken = (dir.path() / "broken.toml").string();
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // Load reads it.
  std::ofstream(broken) << "[game]\nseed = 42\ngm = tru\n";
  engine::LogCapture cap;
  const ConfigSettings s = ConfigFile::Load(broken);
  EXPECT_FALSE(s.seed || s.gm);
  ASSERT_EQ(cap.Lines().size(), 1u);
  // The path, the line number and the ending are fixed, while the parser's own wording between
  // them is left open.
  EXPECT_NE(cap.Lines()[0].text.find("config: " + broken + " line 3: "), std::string::npos) << cap.Lines()[0].text;
  EXPECT_NE(cap.Lines()[0].text.find("; using the defaults"), std::string::npos);

  const std::string missing = (dir.path() / "none.toml").string();
  // A missing file is no failure for the caller: it gets settings with nothing set, and one line
  // is logged.
  EXPECT_FALSE(ConfigFile::Load(missing).seed);
  EXPECT_EQ(cap.Count("config: cannot read " + missing + "; using the defaults"), 1);
}

}  // namespace
