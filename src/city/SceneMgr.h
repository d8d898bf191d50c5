#pragma once
// The list of cities, the current one, which may be bought, and every city's bank.
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "city/SceneInfo.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/Singleton.h"

class SceneMgr : public Singleton<SceneMgr> {
 public:
  static constexpr const char* CUR_SCENE_KEY = "CurSceneIDKey";

  // Builds `infoList` (one `SceneInfo` per `RefScene` row, table order) and its index by id,
  // registers the handlers, reads the current city. `infoList` is filled here only.
  void Init();
  void Clear();

  int CurSceneID() const { return m_curID; }
  void CurSceneID(int id);
  bool IsThisScene(int id) const { return id == m_curID; }
  // Nothing when no city has that id.
  SceneInfo* GetInfo(int id) const {
    const auto i = static_cast<size_t>(id);
    return i < byIndexFlat_.size() ? byIndexFlat_[i] : GetInfoBeyondFlat(id);
  }
  SceneInfo* GetCurInfo() const { return GetInfo(m_curID); }

  // Makes `id` current and sends `SceneChange` (name, id).
  void ChangeScene(int id);

  // Purchasable, still locked cities whose cost the gold covers.
  int GetCanUpgradeCount() const;
  // On `SceneChange` and `GoldChange`: sends `CheckSceneCanUp` with that count.
  void CheckSceneCanUp();
  // On `GradeChange`: cities whose unlock level was reached become purchasable.
  void GradeChange(const msg::GradeChange&);

  // Bank of the current city.
  int GetBankCount() const;
  void AddBank(int sceneId, int value);
  // Pays the current city's bank out as cash through the SDK account record; the bank empties
  // once the SDK confirms. An empty bank, or one whose payout is still on its way, pays nothing.
  void ClearBank();
  // The current city's payout is on its way.
  bool IsBankPaying() const;
  std::string GetBankSprite() const;
  bool IsBankFull() const;

  // The last bought city in list order, or nothing.
  SceneInfo* GetLastCanUse() const;
  int GetUnlockNum() const;

  std::vector<std::unique_ptr<SceneInfo>> infoList;
  bool canUnlockNewScene = false;

  // Bank fill sprite for a fill ratio.
  static std::string BankSpriteFor(float ratio);
  static float BankRatio(int count, int store);

 private:
  int m_curID = 1;
  Subscriptions subs;
  std::set<int> bankPaying_;  // cities whose payout awaits the SDK's answer
  // `infoList` by city id, so that the per-step lookups of every city's groups stay constant-time;
  // the ids from 0 to the largest one below kFlatIds also by position (nothing where none is).
  SceneInfo* GetInfoBeyondFlat(int id) const;
  static constexpr size_t kFlatIds = 1024;
  std::unordered_map<int, SceneInfo*> byIndex_;
  std::vector<SceneInfo*> byIndexFlat_;
};
