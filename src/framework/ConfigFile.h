#pragma once
// Settings kept in a TOML file (`--config FILE`), so that a setup need not be typed again:
//
//   [game]
//   seed = 42            # seed of the random generator
//   data_dir = "saves"   # where the saved state and the log live (relative to the file's folder)
//   gm = true            # the administrator window
//   autoplay = false     # the automatic player
//   log_level = "warn"   # what the console shows: "info", "warn" or "error" (the log file keeps all)
//
//   [sdk]
//   answer_delay = 0.3   # seconds of real time before the simulated SDK answers
//   support_email = "..."  # the operator's support address, named when a withdrawal failed
//   exchange_settle_seconds = 60  # seconds of real time a simulated withdrawal stays "Redeeming"
//   exchange_fail_percent = 20    # share of simulated withdrawals that fail, in percent
//
//   [webad]              # the web advertisement; without url the game's own loopback server
//   url = "https://..."  # the target request's address (http or https)
//   test_url = "..."     # the one used with test_mode
//   test_mode = false
//   load_interval = 3    # seconds between preload attempts (0.1 to 3600)
//   max_show_times = 3   # advertisements shown while the game runs (0 to 1000)
//
//   [survey]             # the survey wall; without both values it stays off
//   api_token = "..."    # its API token: 32 lowercase hexadecimal digits
//   placement = "..."    # the id of its placement: 32 lowercase hexadecimal digits
//
// Flags given on the command line win over the file. A file that cannot be read or parsed logs why
// and changes nothing; an unknown key or a value of the wrong kind is logged and skipped. The
// survey values are secrets: a log line names the setting, never its value.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Log.h"

struct ConfigSettings {
  std::optional<uint64_t> seed;
  std::optional<std::string> dataDir;
  std::optional<bool> gm;
  std::optional<bool> autoplay;
  std::optional<engine::LogLevel> logLevel;
  std::optional<double> sdkAnswerDelay;
  std::optional<std::string> sdkSupportEmail;
  std::optional<double> sdkExchangeSettleSeconds;
  std::optional<int> sdkExchangeFailPercent;
  std::optional<std::string> webAdUrl;
  std::optional<std::string> webAdTestUrl;
  std::optional<bool> webAdTestMode;
  std::optional<double> webAdLoadInterval;
  std::optional<int> webAdMaxShowTimes;
  std::optional<std::string> surveyApiToken;
  std::optional<std::string> surveyPlacement;
};

class ConfigFile {
 public:
  static ConfigSettings Load(const std::string& path);
  // The same from text; `origin` names the file in the log lines and anchors relative paths.
  static ConfigSettings Parse(const std::string& text, const std::string& origin);
};
