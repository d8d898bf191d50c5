/*
 * Holds the track loops of every city and shows the cars of the city on display. A car's first
 * MovePoint takes a display from the pool and places it at once; later ones only queue a place,
 * which Update applies once a frame. pointDic owns the displays, while byIndex_ borrows the same
 * pointers for quick lookup, so the two are filled and emptied together. A scene or road change
 * drops every display, and the next moves make them again.
 */
#include "city/PathCtrl.h"

#include "city/EffectCtrl.h"
#include "city/MovePointMgr.h"
#include "city/SceneMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "framework/ObjectPool.h"
#include "framework/Send.h"
#include "framework/ToolMgr.h"

ZR_REGISTER_COMPONENT(PathCtrl)

namespace {
constexpr int kMaxDraws = 64;  // distinct loops make a repeat this long practically impossible

std::vector<engine::PathCreator*> PathsUnder(engine::GameObject* go) {
  std::vector<engine::PathCreator*> out;
  if (go) go->GetComponentsInChildren(out, true);
  return out;
}
}  // namespace

PathProxy::PathProxy(engine::GameObject* cityStore) : go(cityStore) {
  for (const auto& child : cityStore->children()) dic[child->name] = PathsUnder(child.get());
}

void PathCtrl::Awake() {
  SingletonMonoBehavior<PathCtrl>::Awake();
  // Only the registered instance reads the store and listens for messages; another one stops here
  // with an empty pathDic.
  if (Instance() != this) return;
  for (const auto& child : gameObject()->children()) pathDic[child->name] = std::make_unique<PathProxy>(child.get());
  InitMsg();
}

void PathCtrl::OnDestroy() {
  // Destroying an instance that never registered must not clear the pointer to the live one.
  if (_Instance.Get() != this) return;
  ClearMsg();
  _Instance.Reset();
}

void PathCtrl::Update() {
  for (auto& [index, p] : pointDic) p->ApplyMove();
}

void PathCtrl::ApplyMoves() {
  if (PathCtrl* ctrl = _Instance.Get()) ctrl->Update();
}

void PathCtrl::InitMsg() {
  subs.Listen<msg::MovePoint>(this, &PathCtrl::MovePoint);
  subs.Listen<msg::EffectCoin>(this, &PathCtrl::EffectCoin);
  subs.Listen<msg::SceneChange>(this, &PathCtrl::SceneChange);
  subs.Listen<msg::RoadChange>(this, &PathCtrl::RoadChange);
  subs.Listen<msg::CompleteRound>(this, &PathCtrl::CompleteRound);
  subs.Listen<msg::TrainColorCube>(this, &PathCtrl::TrainColorCube);
  subs.Listen<msg::GoldFX>(this, &PathCtrl::GoldFX);
}

void PathCtrl::ClearMsg() { subs.Clear(); }

PathPtr PathCtrl::GetPath(int sceneID, int lv, const PathPtr& current) const {
  auto it = pathDic.find("Scene_" + std::to_string(sceneID));
  if (it == pathDic.end()) {
    engine::log::Warn("Not Found SceneID : " + std::to_string(sceneID) + " Path!");
    return nullptr;
  }
  std::vector<PathPtr> loops;
  // Empty loops are left out, so a level that has nothing else counts as missing: the caller gets
  // a warning and a null path.
  if (auto lit = it->second->dic.find("Track_" + std::to_string(lv)); lit != it->second->dic.end())
    for (const engine::PathCreator* pc : lit->second)
      if (!pc->path().empty()) loops.push_back(pc->sharedPath());
  if (loops.empty()) {
    engine::log::Warn("Not Found PathLv : " + std::to_string(lv) + " Path!");
    return nullptr;
  }
  const int n = static_cast<int>(loops.size());
  PathPtr drawn = loops[static_cast<size_t>(ToolMgr::Range(0, n))];
  // With a single loop there is nothing else to draw, so the car may get the loop it already has.
  // The bound on i ends the search even if the draws keep repeating.
  for (int i = 0; n > 1 && drawn == current && i < kMaxDraws; ++i)
    drawn = loops[static_cast<size_t>(ToolMgr::Range(0, n))];
  return drawn;
}

PointProxy* PathCtrl::GetPoint(int index) const {
  // A negative index turns into a huge size_t and fails the bounds test, so it is looked up in the
  // map, as is an index whose slot is empty.
  if (const auto i = static_cast<size_t>(index); i < byIndex_.size() && byIndex_[i]) return byIndex_[i];
  auto it = pointDic.find(index);
  return it == pointDic.end() ? nullptr : it->second.get();
}

PointProxy* PathCtrl::AddPoint(int index) {
  if (PointProxy* p = GetPoint(index)) return p;
  ObjectPool* pool = ObjectPool::Instance.Get();
  if (!pool) return nullptr;
  // The template follows the city on display, not the message: in city 3, car 0 uses
  // "Train/train_3_0" and car 2 uses "Train/train_3_1".
  const std::string path = "Train/train_" + std::to_string(SceneMgr::Instance().CurSceneID()) + "_" +
                           (index == 0 ? "0" : "1");
  engine::GameObject* go = pool->GetObj(path);
  if (!go) return nullptr;
  auto proxy = std::make_unique<PointProxy>(go, index <= 0 ? 0 : 1, showGold);
  // Taken before the move, which leaves proxy null.
  PointProxy* raw = proxy.get();
  pointDic[index] = std::move(proxy);
  if (index >= 0) {
    const auto i = static_cast<size_t>(index);
    // Slots skipped by the growth stay null: adding car 4 to an empty list makes five slots, of
    // which only the last is set.
    if (i >= byIndex_.size()) byIndex_.resize(i + 1, nullptr);
    byIndex_[i] = raw;
  }
  return raw;
}

void PathCtrl::MovePoint(const msg::MovePoint& m) {
  const int index = m.train;
  // A car that has just appeared is placed at once; later moves are shown once a frame.
  if (PointProxy* p = GetPoint(index)) {
    p->MoveLater(m.pos, m.angles);
    p->ShowTrail(MovePointMgr::Instance().addSpeed, m.last);
    return;
  }
  PointProxy* p = AddPoint(index);
  if (!p) return;
  // Colours are set here only for a new display; an existing one gets its changes through
  // TrainColorCube.
  p->ShowColor(m.colours);
  p->Move(m.pos, m.angles);
  p->ShowTrail(MovePointMgr::Instance().addSpeed, m.last);
}

void PathCtrl::EffectCoin(const msg::EffectCoin& m) {
  PointProxy* p = GetPoint(m.train);
  engine::GameObject* car = p ? p->go.Get() : nullptr;
  if (!car) return;
  p->ApplyMove();  // the coin rises from where the car is now
  p->RestartAnimation();
  EffectCtrl::Instance()->ShowCoin(car->transform().position(), m.amount, &car->transform(), m.goldPeople);
}

void PathCtrl::SceneChange(const msg::SceneChange& m) {
  const std::string name = m.sceneName;
  for (auto& [key, proxy] : pathDic)
    if (auto* go = proxy->go.Get()) go->SetActive(key == name);
  // The displays were made from the previous city's templates, so they cannot be reused for the
  // new one.
  HideAll();
}

void PathCtrl::RoadChange(const msg::RoadChange& m) {
  auto it = pathDic.find("Scene_" + std::to_string(m.city));
  if (it != pathDic.end())
    if (engine::GameObject* store = it->second->go.Get()) {
      const std::string wanted = "Track_" + std::to_string(m.roadLv);
      for (const auto& child : store->children()) child->SetActive(child->name == wanted);
    }
  HideAll();
}

void PathCtrl::CompleteRound(const msg::CompleteRound&) {
  for (auto& [index, p] : pointDic) p->HideTrails();
}

void PathCtrl::TrainColorCube(const msg::TrainColorCube& m) {
  if (PointProxy* p = AddPoint(m.train)) p->ShowColor(m.colours);
}

void PathCtrl::GoldFX(const msg::GoldFX& m) {
  // Kept as well as applied, because AddPoint passes it to displays made later.
  showGold = m.on;
  for (auto& [index, p] : pointDic) p->ShowGold(showGold);
}

void PathCtrl::HideAll() {
  for (auto& [index, p] : pointDic) p->Hide();
  pointDic.clear();
  // Must go together with pointDic, whose displays these pointers refer to; GetPoint reads this
  // list first and would return a destroyed one.
  byIndex_.clear();
}
