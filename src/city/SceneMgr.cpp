/*
 * Owns the city records, remembers which city is current and runs the banks. Init has to come
 * first: it builds the list and its two indexes, subscribes the handlers and settles the current
 * id. City changes go through ChangeScene, which saves the id and then broadcasts it. Gold, grade
 * and city changes all lead to a CheckSceneCanUp message with a fresh count, while a bank payout
 * finishes later in a callback from the SDK.
 */
#include "city/SceneMgr.h"

#include <algorithm>

#include "economy/IAdRewards.h"
#include "economy/CityReport.h"
#include "economy/GradeMgr.h"
#include "engine/Log.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "sdk/PlayerSource.h"
#include "sdk/SDKRecords.h"

void SceneMgr::Init() {
  // Both indexes hold plain pointers into infoList, so they are emptied and rebuilt together with
  // it.
  byIndexFlat_.clear();
  infoList.clear();
  byIndex_.clear();
  for (const RefScene* row : RefScene::All()) {
    infoList.push_back(std::make_unique<SceneInfo>(*row));
    byIndex_.try_emplace(infoList.back()->refScene.Index, infoList.back().get());  // the first row of an id wins
  }
  for (const auto& [id, info] : byIndex_)
    if (id >= 0 && static_cast<size_t>(id) < kFlatIds) {
      // Ids 1, 2 and 5 give six slots with nullptr at 0, 3 and 4. GetInfo trusts such a gap
      // without asking the map, so every id below kFlatIds must be entered here.
      if (static_cast<size_t>(id) >= byIndexFlat_.size()) byIndexFlat_.resize(static_cast<size_t>(id) + 1, nullptr);
      byIndexFlat_[static_cast<size_t>(id)] = info;
    }
  subs.Listen<msg::SceneChange>(this, &SceneMgr::CheckSceneCanUp);
  subs.Listen<msg::GoldChange>(this, &SceneMgr::CheckSceneCanUp);
  subs.Listen<msg::GradeChange>(this, &SceneMgr::GradeChange);
  // The full int range is let through because the GetInfo check below decides whether the id is
  // usable.
  m_curID = LocalSave::GetIntIn(CUR_SCENE_KEY, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1);
  if (!GetInfo(m_curID) && !infoList.empty()) {
    // A damaged store or a table without that city: fall back to the starting city.
    engine::log::Warn("SceneMgr: no city " + std::to_string(m_curID) + ", entering city " +
                      std::to_string(infoList.front()->Index()));
    // The member is set directly, so the stored id stays as it was until CurSceneID(int) next
    // saves one.
    m_curID = infoList.front()->Index();
  }
  CityReport::Register();
}

void SceneMgr::Clear() {
  subs.Clear();
  bankPaying_.clear();
}

void SceneMgr::CurSceneID(int id) {
  m_curID = id;
  LocalSave::SetInt(CUR_SCENE_KEY, id);
}

SceneInfo* SceneMgr::GetInfoBeyondFlat(int id) const {
  auto it = byIndex_.find(id);
  return it == byIndex_.end() ? nullptr : it->second;
}

void SceneMgr::ChangeScene(int id) {
  const SceneInfo* info = GetInfo(id);
  if (!info) {
    engine::log::Error("SceneMgr: cannot enter city " + std::to_string(id) + ", no such city");
    return;
  }
  if (id != m_curID) AdRewards::Get().TriggerExci("changeCountry");
  // The id is stored before the message goes out, because handlers such as SceneCtrl::GetFac ask
  // for the current city. Re-entering the current city skips the ad call but still sends
  // SceneChange.
  CurSceneID(id);
  Send::SendMsg(msg::SceneChange{info->refScene.SceneName, info->refScene.Index});
}

// Each city is held against the whole gold on its own: with 100 gold, two cities at 80 count as 2
// although only one can be bought.
int SceneMgr::GetCanUpgradeCount() const {
  int count = 0;
  for (const auto& info : infoList)
    if (info->CanBuy() && !info->IsUnlock() && info->CanUnlock()) ++count;
  return count;
}

void SceneMgr::CheckSceneCanUp() { Send::SendMsg(msg::CheckSceneCanUp{GetCanUpgradeCount()}); }

void SceneMgr::GradeChange(const msg::GradeChange&) {
  const int grade = GradeMgr::Instance().CurGrade();
  for (const auto& info : infoList)
    if (!info->CanBuy() && info->unlockLevel <= grade) {
      canUnlockNewScene = true;
      info->CanBuy(true);
    }
  // Sent even if no city became purchasable; the count is taken after the loop so that it includes
  // the new ones.
  Send::SendMsg(msg::CheckSceneCanUp{GetCanUpgradeCount()});
}

int SceneMgr::GetBankCount() const {
  const SceneInfo* info = GetCurInfo();
  return info ? info->BankCount() : 0;
}

void SceneMgr::AddBank(int sceneId, int value) {
  SceneInfo* info = GetInfo(sceneId);
  if (!info || info->BankCount() >= info->refScene.BankStore) return;
  info->BankCount(info->BankCount() + value);
  // Deposits reach other cities' banks as well, but the message is kept to the current one, the
  // city GetBankCount reports on.
  if (IsThisScene(sceneId)) Send::SendMsg(msg::BankChange{info->BankCount(), value});
}

void SceneMgr::ClearBank() {
  const SceneInfo* info = GetCurInfo();
  if (!info) return;
  std::shared_ptr<Vuxa::UserInfo> user = Vuxa::PlayerSource::CurrentUser();
  if (!user) return;
  // AddBank checks for room before it adds, so the count can pass the store: 95 of 100 plus 10
  // gives 105, of which 100 is paid.
  const int amount = std::min(info->BankCount(), info->refScene.BankStore);
  // The id is copied for the callbacks because the player may have moved to another city by the
  // time the SDK answers.
  const int sceneId = info->Index();
  if (amount <= 0) return;
  // Until the SDK answers, the bank still holds its dollars: paying them a second time meanwhile
  // would credit them twice.
  if (!bankPaying_.insert(sceneId).second) {
    engine::log::Warn("SceneMgr: the bank of city " + std::to_string(sceneId) + " is being paid out already");
    return;
  }
  user->AddCash(
      amount, "Bank",
      [sceneId] {
        SceneMgr& mgr = SceneMgr::Instance();
        // The mark goes first, so it is released even when the city lookup below finds nothing.
        // The failure callback also only removes the mark, which keeps the bank's amount for
        // another try.
        mgr.bankPaying_.erase(sceneId);
        SceneInfo* city = mgr.GetInfo(sceneId);
        if (!city) return;
        city->BankCount(0);
        Send::SendMsg(msg::BankChange{0});
        Send::SendMsg(msg::ShowCoin{2});
      },
      [sceneId] { SceneMgr::Instance().bankPaying_.erase(sceneId); });
}

bool SceneMgr::IsBankPaying() const { return bankPaying_.count(m_curID) > 0; }

float SceneMgr::BankRatio(int count, int store) {
  if (store <= 0) return 1.0f;  // a bank without room is full
  return static_cast<float>(count) / static_cast<float>(store);
}

std::string SceneMgr::BankSpriteFor(float ratio) {
  // Compared in single precision, so that a bank at exactly 30 % or 70 % shows the next sprite.
  if (ratio < 0.3f) return "bank_01";
  if (ratio < 0.7f) return "bank_02";
  if (ratio < 1.0f) return "bank_03";
  return "bank_04";
}

std::string SceneMgr::GetBankSprite() const {
  const SceneInfo* info = GetCurInfo();
  return info ? BankSpriteFor(BankRatio(info->BankCount(), info->refScene.BankStore)) : BankSpriteFor(0);
}

bool SceneMgr::IsBankFull() const {
  const SceneInfo* info = GetCurInfo();
  // Without a current city the bank is not full, whereas a city whose store is 0 counts as full
  // through BankRatio.
  return info && BankRatio(info->BankCount(), info->refScene.BankStore) >= 1.0f;
}

SceneInfo* SceneMgr::GetLastCanUse() const {
  for (auto it = infoList.rbegin(); it != infoList.rend(); ++it)
    if ((*it)->IsUnlock()) return it->get();
  return nullptr;
}

int SceneMgr::GetUnlockNum() const {
  return static_cast<int>(std::count_if(infoList.begin(), infoList.end(), [](const auto& i) { return i->IsUnlock(); }));
}
