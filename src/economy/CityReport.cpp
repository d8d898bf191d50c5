/*
 * Game state is turned into JSON on demand: the registered callbacks read the managers each time a
 * report is made, so nothing is cached here. CitiesJson walks the scene list and CityJson builds
 * one object per city, first from the economy managers and then through the fillers kept in the
 * singleton.
 */
#include "economy/CityReport.h"

#include "city/SceneMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/OrnamentMgr.h"
#include "economy/StationMgr.h"
#include "economy/UpgradeMgr.h"
#include "framework/StateReport.h"

void CityReport::Register() {
  StateReport::AddSection("cities", [](nlohmann::json& j) {
    j["currentCity"] = SceneMgr::Instance().CurSceneID();
    j["cities"] = CitiesJson();
  });
  StateReport::AddProgressPart("cities", [] {
    const SceneMgr& mgr = SceneMgr::Instance();
    return "cities " + std::to_string(mgr.GetUnlockNum()) + "/" + std::to_string(mgr.infoList.size());
  });
}

void CityReport::AddCityFiller(const std::string& name, Filler fill) {
  auto& fillers = Instance().fillers_;
  // A name already present keeps its place in the order and only its function changes, so
  // registering twice does not run a filler twice.
  for (auto& f : fillers)
    if (f.first == name) {
      f.second = std::move(fill);
      return;
    }
  fillers.emplace_back(name, std::move(fill));
}

nlohmann::json CityReport::CityJson(const SceneInfo& city) {
  const int id = city.Index();
  nlohmann::json c = {{"id", id},
                      {"canBuy", city.CanBuy()},
                      {"unlocked", city.IsUnlock()},
                      {"roadLv", city.RoadLv()},
                      {"bank", city.BankCount()}};
  // Starts as an empty object so that a city without upgrade info still reports {} rather than
  // null; stations, facilities and ornaments do the same.
  nlohmann::json upgrades = nlohmann::json::object();
  if (const UpgradeInfo* u = UpgradeMgr::Instance().GetUpgradeInfo(id))
    for (UpgradeType t : kUpgradeTypes) upgrades[std::string(EnumName(t))] = u->GetLv(t);
  c["upgrades"] = upgrades;
  nlohmann::json stations = nlohmann::json::object();
  const auto& stationDic = StationMgr::Instance().infoDic;
  if (auto it = stationDic.find(id); it != stationDic.end())
    for (StationType t : kStationTypes) stations[std::string(EnumName(t))] = it->second->GetLv(t);
  c["stations"] = stations;
  nlohmann::json facilities = nlohmann::json::object();
  // Keyed by the table row's index as text, since JSON member names are strings; a row with index
  // 7 at grade 2 becomes "7": 2.
  if (const auto* list = FacilityMgr::Instance().GetInfoList(id))
    for (const auto& f : *list) facilities[std::to_string(f->refFacility.Index)] = f->Grade();
  c["facilities"] = facilities;
  nlohmann::json ornaments = nlohmann::json::object();
  if (const auto* list = OrnamentMgr::Instance().GetInfoList(id))
    for (const auto& o : *list) ornaments[std::to_string(o->refOrnament.Index)] = o->Grade();
  c["ornaments"] = ornaments;
  // Fillers run last and get the object by reference, so they see the members above and can
  // overwrite them.
  for (const auto& [name, fill] : Instance().fillers_)
    if (fill) fill(id, c);
  return c;
}

nlohmann::json CityReport::CitiesJson() {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& city : SceneMgr::Instance().infoList) list.push_back(CityJson(*city));
  return list;
}
