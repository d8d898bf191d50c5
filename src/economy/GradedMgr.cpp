/*
 * Builds and owns the info objects, grouped by city index, and answers lookups, sums and counts
 * over them. The city list must be filled before InitList runs, since cities are read from it only
 * there. The queries treat a city without a list as having nothing to offer.
 */
#include "economy/GradedMgr.h"

#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/FacilityMgr.h"
#include "economy/OrnamentMgr.h"

template <class Self, class Kind>
void GradedMgr<Self, Kind>::InitList() {
  // Destroys the old infos, so pointers handed out by GetInfo or GetInfoList don't survive a
  // second InitList.
  infoDic.clear();
  for (const auto& city : SceneMgr::Instance().infoList) {
    InfoList& list = infoDic[city->Index()];
    for (const auto* row : Kind::Row::All()) list.push_back(std::make_unique<Info>(city->Index(), *row));
  }
}

template <class Self, class Kind>
auto GradedMgr<Self, Kind>::GetInfoList(int sceneId) const -> const InfoList* {
  auto it = infoDic.find(sceneId);
  return it == infoDic.end() ? nullptr : &it->second;
}

template <class Self, class Kind>
auto GradedMgr<Self, Kind>::GetInfo(int sceneId, typename Kind::Type type) const -> Info* {
  if (const InfoList* list = GetInfoList(sceneId))
    for (const auto& info : *list)
      if (info->row().*Kind::kType == type) return info.get();
  return nullptr;
}

template <class Self, class Kind>
float GradedMgr<Self, Kind>::GetTypeAdd(int sceneId, typename Kind::Upgrade upgrade) const {
  float sum = 0;
  // Adds shares that GetAdd has already rounded: rows giving 0.02 and 0.04 sum to about 0.06.
  if (const InfoList* list = GetInfoList(sceneId))
    for (const auto& info : *list)
      if (info->row().*Kind::kUpgrade == upgrade) sum += info->GetAdd();
  return sum;
}

template <class Self, class Kind>
int GradedMgr<Self, Kind>::GetCanUpgradeCount() const {
  const InfoList* list = GetInfoList(SceneMgr::Instance().CurSceneID());
  if (!list || list->empty()) return 0;
  // Comparing normalises the gold in place; the first comparison of the rows would do this.
  CurrencyMgr::Instance().CurGold().FixNumber();
  int count = 0;
  // The grade test comes first so that maxed rows skip the level check and the cost comparison.
  for (const auto& info : *list)
    if (info->Grade() < info->row().MaxGrade && info->CanBuy() && info->CanUnlock()) ++count;
  return count;
}

template class GradedMgr<FacilityMgr, FacilityKind>;
template class GradedMgr<OrnamentMgr, OrnamentKind>;
