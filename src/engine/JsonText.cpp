#include "engine/JsonText.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace engine {
namespace {

using Json = nlohmann::json;

// Reads the grammar of JSON over plain text. Gives up (returns false) at the first thing it does
// not handle itself, whether that is an error or only a rarer form (\u escapes, bytes beyond ASCII,
// numbers out of their type's range, very deep nesting): nlohmann's parser then decides.
class DirectReader {
 public:
  explicit DirectReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool Document(Json& out) {
    SkipSpace();
    if (!Value(out, 0)) return false;
    SkipSpace();
    return p_ == end_;
  }
  // The deepest object or array met (0 when the document is a plain value).
  int Deepest() const { return deepest_; }

 private:
  static constexpr int kMaxDepth = 256;  // deeper documents go to nlohmann's iterative parser

  void SkipSpace() {
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool Literal(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  bool Value(Json& out, int depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return Object(out, depth + 1);
      case '[': return Array(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        if (!Literal("true")) return false;
        out = true;
        return true;
      case 'f':
        if (!Literal("false")) return false;
        out = false;
        return true;
      case 'n':
        if (!Literal("null")) return false;
        out = nullptr;
        return true;
      default: return Number(out);
    }
  }

  bool Object(Json& out, int depth) {
    if (depth > kMaxDepth) return false;
    if (depth > deepest_) deepest_ = depth;
    ++p_;  // '{'
    out = Json::object();
    auto& members = out.get_ref<Json::object_t&>();
    SkipSpace();
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    std::string key;
    while (true) {
      if (p_ == end_ || *p_ != '"') return false;
      key.clear();
      if (!String(key)) return false;
      SkipSpace();
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      SkipSpace();
      Json& slot = members[key];  // a repeated key keeps its last value
      if (!Value(slot, depth)) return false;
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == '}') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      SkipSpace();
    }
  }

  bool Array(Json& out, int depth) {
    if (depth > kMaxDepth) return false;
    if (depth > deepest_) deepest_ = depth;
    ++p_;  // '['
    out = Json::array();
    auto& items = out.get_ref<Json::array_t&>();
    SkipSpace();
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      return true;
    }
    while (true) {
      items.emplace_back();
      if (!Value(items.back(), depth)) return false;
      SkipSpace();
      if (p_ == end_) return false;
      if (*p_ == ']') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      SkipSpace();
    }
  }

  bool String(std::string& out) {
    ++p_;  // opening quote
    while (true) {
      const char* run = p_;
      while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
             static_cast<unsigned char>(*p_) < 0x80)
        ++p_;
      out.append(run, p_);
      if (p_ == end_) return false;
      if (*p_ == '"') {
        ++p_;
        return true;
      }
      if (*p_ != '\\') return false;  // a control character, or a byte beyond ASCII
      if (++p_ == end_) return false;
      switch (*p_) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: return false;  // \u escapes and bad escapes
      }
      ++p_;
    }
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? ; integers are unsigned unless negative, as in
  // nlohmann, and a number with a fraction or an exponent is a double read with correct rounding.
  bool Number(Json& out) {
    const char* start = p_;
    bool negative = false, floating = false;
    if (*p_ == '-') {
      negative = true;
      ++p_;
    }
    if (p_ == end_ || !Digit(*p_)) return false;
    if (*p_ == '0')
      ++p_;
    else
      while (p_ != end_ && Digit(*p_)) ++p_;
    if (p_ != end_ && *p_ == '.') {
      floating = true;
      ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      floating = true;
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !Digit(*p_)) return false;
      while (p_ != end_ && Digit(*p_)) ++p_;
    }
    if (floating) {
      double d = 0;
      auto [ptr, ec] = std::from_chars(start, p_, d);
      if (ec != std::errc() || ptr != p_) return false;  // beyond the range of double
      out = d;
    } else if (negative) {
      std::int64_t i = 0;
      auto [ptr, ec] = std::from_chars(start, p_, i);
      if (ec != std::errc() || ptr != p_) return false;
      out = static_cast<Json::number_integer_t>(i);
    } else {
      std::uint64_t u = 0;
      auto [ptr, ec] = std::from_chars(start, p_, u);
      if (ec != std::errc() || ptr != p_) return false;
      out = static_cast<Json::number_unsigned_t>(u);
    }
    return true;
  }

  const char* p_;
  const char* end_;
  int deepest_ = 0;
};

}  // namespace

bool ReadPlainJson(std::string_view text, Json& out, int& deepest) {
  DirectReader reader(text);
  if (!reader.Document(out)) return false;
  deepest = reader.Deepest();
  return true;
}

Json ParseJson(std::string_view text) {
  Json out;
  int deepest = 0;
  if (ReadPlainJson(text, out, deepest)) return out;
  return Json::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace engine
