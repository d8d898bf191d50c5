#pragma once
// The cities in the `--state-json` snapshot and the progress line. Each city object carries its id,
// purchase state, road level, bank and the levels and grades of everything bought in it; other
// subsystems add their own members to each city object through `AddCityFiller` (called in
// registration order after the economy's members).
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "framework/Singleton.h"

class SceneInfo;

class CityReport : public Singleton<CityReport> {
 public:
  using Filler = std::function<void(int cityId, nlohmann::json& city)>;

  // Registers the "currentCity" and "cities" sections and the "cities U/N" progress part.
  static void Register();
  // Adds (or replaces, by name) a filler of every city object.
  static void AddCityFiller(const std::string& name, Filler fill);

  static nlohmann::json CityJson(const SceneInfo& city);
  static nlohmann::json CitiesJson();

 private:
  std::vector<std::pair<std::string, Filler>> fillers_;
};
