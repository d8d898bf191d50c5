/*
 * Turns TOML text into a ConfigSettings in which a field stays unset unless the text gives an
 * acceptable value for it. Load reads a whole file and hands it to Parse, which walks the known
 * sections and compares each section-qualified key with a chain of cases. A case checks type and
 * range itself or through one of the Read helpers, so a refused value costs one warning and the
 * other settings still apply. Nothing is kept between calls.
 */
#include "framework/ConfigFile.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <toml++/toml.h>

#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/SurveyWall.h"

namespace {

void Unknown(const std::string& key, const std::string& origin) {
  engine::log::Warn(fmt::format("config: unknown setting {0} in {1}; ignored", key, origin));
}

void WrongKind(const std::string& key, const std::string& origin, std::string_view kind) {
  engine::log::Warn(fmt::format("config: {0} in {1} must be {2}; ignored", key, origin, kind));
}

// value_exact yields a value only when the node already has that TOML type, so `gm = 1` is refused
// with a warning and not converted to true.
template <class T>
std::optional<T> Read(const toml::node& node, const std::string& key, const std::string& origin,
                      std::string_view kind) {
  if (auto v = node.value_exact<T>()) return v;
  WrongKind(key, origin, kind);
  return std::nullopt;
}

// A survey value, checked without its text ever reaching the log.
std::optional<std::string> ReadSurveyKey(const toml::node& node, const std::string& key, const std::string& origin) {
  if (auto v = node.value_exact<std::string>(); v && engine::IsSurveyWallKey(*v)) return v;
  engine::log::Warn(fmt::format("config: {0} in {1} must be 32 lowercase hexadecimal digits; the survey wall stays off",
                                key, origin));
  return std::nullopt;
}

// An advertisement server address: http or https only.
std::optional<std::string> ReadAddress(const toml::node& node, const std::string& key, const std::string& origin) {
  if (auto v = node.value_exact<std::string>(); v && engine::ParseHttpUrl(*v)) return v;
  WrongKind(key, origin, "an http or https address");
  return std::nullopt;
}

}  // namespace

ConfigSettings ConfigFile::Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::log::Error(fmt::format("config: cannot read {0}; using the defaults", path));
    return {};
  }
  std::stringstream text;
  // An empty file inserts nothing and sets the failbit of `text`, but str() still returns an empty
  // string, which parses to a table without settings.
  text << in.rdbuf();
  return Parse(text.str(), path);
}

ConfigSettings ConfigFile::Parse(const std::string& text, const std::string& origin) {
  ConfigSettings out;
  // The parser reports a malformed file by throwing; it is caught here and nowhere else.
  toml::table root;
  try {
    root = toml::parse(text, origin);
  } catch (const toml::parse_error& err) {
    engine::log::Error(fmt::format("config: {0} line {1}: {2}; using the defaults", origin, err.source().begin.line,
                                   err.description()));
    // Nothing has been stored in `out` yet, so a syntax error on the last line also discards the
    // correct settings above it.
    return out;
  }
  for (const auto& [sectionKey, sectionNode] : root) {
    const std::string section(sectionKey.str());
    const toml::table* table = sectionNode.as_table();
    // A plain key outside every section is not a table, so it ends up here too. An unknown section
    // gets one warning for the whole of it; its keys are not visited.
    if (!table || (section != "game" && section != "sdk" && section != "webad" && section != "survey")) {
      Unknown(section, origin);
      continue;
    }
    for (const auto& [k, node] : *table) {
      // The section is part of the name: `seed` under [sdk] becomes "sdk.seed" and is reported as
      // unknown.
      const std::string key = section + "." + std::string(k.str());
      if (key == "game.seed") {
        // The sign is tested before the cast, since -1 would otherwise turn into
        // 18446744073709551615.
        if (auto v = node.value_exact<int64_t>(); v && *v >= 0)
          out.seed = static_cast<uint64_t>(*v);
        else
          WrongKind(key, origin, "a whole number of at least 0");
      } else if (key == "game.data_dir") {
        if (auto v = Read<std::string>(node, key, origin, "a text")) {
          std::filesystem::path dir(*v);
          // A relative folder is resolved against the settings file, not the working directory:
          // "../saves" in "conf/a.toml" becomes "conf/../saves" and then "saves". The
          // normalisation works on the text alone, so the folder need not exist.
          if (dir.is_relative()) dir = std::filesystem::path(origin).parent_path() / dir;
          out.dataDir = dir.lexically_normal().string();
        }
      } else if (key == "game.gm") {
        out.gm = Read<bool>(node, key, origin, "true or false");
      } else if (key == "game.autoplay") {
        out.autoplay = Read<bool>(node, key, origin, "true or false");
      } else if (key == "game.log_level") {
        std::optional<std::string> v = Read<std::string>(node, key, origin, "a text");
        // The assignment inside the condition stores the parsed level, so an unknown word leaves
        // logLevel unset and warns. If the value was not a text, `v` is empty and the test stops
        // there, because Read has already warned.
        if (v && (out.logLevel = engine::log::ParseLevel(*v)) == std::nullopt)
          WrongKind(key, origin, "\"info\", \"warn\" or \"error\"");
      } else if (key == "sdk.answer_delay") {
        std::optional<double> v = node.value<double>();  // a whole number of seconds is fine too
        // TOML has nan and inf as numbers; nan fails both comparisons and inf the upper one, so
        // neither is stored.
        if (v && *v >= 0 && *v <= 60)
          out.sdkAnswerDelay = v;
        else
          WrongKind(key, origin, "a number of seconds from 0 to 60");
      } else if (key == "sdk.exchange_settle_seconds") {
        std::optional<double> v = node.value<double>();
        if (v && *v >= 0 && *v <= 86400)
          out.sdkExchangeSettleSeconds = v;
        else
          WrongKind(key, origin, "a number of seconds from 0 to 86400");
      } else if (key == "sdk.exchange_fail_percent") {
        // The range is tested on the 64-bit value before the narrowing cast, so 4294967297 is
        // refused and cannot wrap to 1.
        if (auto v = node.value_exact<int64_t>(); v && *v >= 0 && *v <= 100)
          out.sdkExchangeFailPercent = static_cast<int>(*v);
        else
          WrongKind(key, origin, "a whole number from 0 to 100");
      } else if (key == "sdk.support_email") {
        std::optional<std::string> v = Read<std::string>(node, key, origin, "a text");
        // The check asks only for an @ and the absence of quotes, angle brackets and line breaks.
        // The `else if (v)` keeps a value that was not a text from being reported twice.
        if (v && v->find('@') != std::string::npos && v->find_first_of("\"<>\r\n") == std::string::npos)
          out.sdkSupportEmail = v;
        else if (v)
          WrongKind(key, origin, "an e-mail address");
      } else if (key == "webad.url") {
        out.webAdUrl = ReadAddress(node, key, origin);
      } else if (key == "webad.test_url") {
        out.webAdTestUrl = ReadAddress(node, key, origin);
      } else if (key == "webad.test_mode") {
        out.webAdTestMode = Read<bool>(node, key, origin, "true or false");
      } else if (key == "webad.load_interval") {
        std::optional<double> v = node.value<double>();
        if (v && *v >= 0.1 && *v <= 3600)
          out.webAdLoadInterval = v;
        else
          WrongKind(key, origin, "a number of seconds from 0.1 to 3600");
      } else if (key == "webad.max_show_times") {
        if (auto v = node.value_exact<int64_t>(); v && *v >= 0 && *v <= 1000)
          out.webAdMaxShowTimes = static_cast<int>(*v);
        else
          WrongKind(key, origin, "a whole number from 0 to 1000");
      } else if (key == "survey.api_token") {
        // The two survey values are checked and stored independently, so one can be set while the
        // other is not.
        out.surveyApiToken = ReadSurveyKey(node, key, origin);
      } else if (key == "survey.placement") {
        out.surveyPlacement = ReadSurveyKey(node, key, origin);
      } else {
        Unknown(key, origin);
      }
    }
  }
  return out;
}
