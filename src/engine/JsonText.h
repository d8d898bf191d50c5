#pragma once
// Reading JSON documents quickly.
//
// ParseJson gives exactly what nlohmann::json::parse(text, nullptr, false) gives: the same values of
// the same types (unsigned, signed and floating numbers told apart as nlohmann does, a repeated key
// keeping its last value), and a discarded value for text that is not JSON. Plain documents (ASCII
// strings with the short escapes, numbers that fit their type, moderate nesting) are read by a
// direct reader several times faster; anything else is handed to nlohmann's parser whole.
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

nlohmann::json ParseJson(std::string_view text);
// The direct reader alone: true when it read the whole document into `out`, with `deepest` its
// nesting depth (1 for a flat object or array, 0 for a plain value); false for text it leaves to
// nlohmann's parser (`out` is then unspecified).
bool ReadPlainJson(std::string_view text, nlohmann::json& out, int& deepest);

}  // namespace engine
