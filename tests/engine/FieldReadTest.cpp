// The field readers find a member exactly where json::find finds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UIJson.h"

namespace {

TEST(FieldReadTest, AFieldIsFoundWhereJsonFindFindsIt) {
  // Names that are prefixes of one another, differ only in case or length, or carry bytes beyond ASCII.
  nlohmann::json j = nlohmann::json::object();
  const std::vector<std::string> present = {"a",     "ab",          "abc",  "b", "B", "size",
                                            "sizeX", "caf\xc3\xa9", "\xff", "z", ""};
  for (size_t i = 0; i < present.size(); ++i) j[present[i]] = static_cast<double>(i) + 0.5;
  std::vector<std::string> asked = present;
  for (const char* missing : {"A", "ac", "abcd", "siz", "sizeY", "caf", "\xfe", "zz"}) asked.emplace_back(missing);
  const engine::uijson::FieldContext quiet;
  for (const std::string& key : asked) {
    float got = -1;
    engine::uijson::ReadFloat(j, key.c_str(), got);
    const auto it = j.find(key);
    EXPECT_EQ(got, it == j.end() ? -1.0f : it->get<float>()) << "key '" << key << "'";
  }
}

}  // namespace
