/*
 * Runs the tutorial hints as a small state machine kept in the local save. Awake resolves the hint
 * objects, Start hides them and restores the step, and Init must move the step from -1 to 0 before
 * CheckAndShowGuide shows anything. OnGuideFinish then advances the step and tells the rest of the
 * game by message. Update closes hint 0 itself; a later hint is finished by a call to
 * OnGuideFinish.
 */
#include "city/GuideMgr.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIJson.h"
#include "framework/EngineExt.h"
#include "framework/LocalSave.h"
#include "framework/Messages.h"
#include "framework/Send.h"

ZR_REGISTER_COMPONENT(GuideMgr)

void GuideMgr::Deserialize(const nlohmann::json& fields) {
  engine::uijson::ReadStringList(fields, "guideList", guidePaths);
}

void GuideMgr::Awake() {
  SingletonMonoBehavior<GuideMgr>::Awake();
  for (const auto& path : guidePaths) {
    // A path found in neither place still takes an entry, an empty one, so that list positions
    // stay equal to step numbers.
    engine::GameObject* go = gameObject()->Find(path);
    if (!go) go = engine::Engine::Get().scene().Find(path);
    guideList.emplace_back(go);
  }
}

void GuideMgr::Start() {
  for (auto& g : guideList)
    if (auto* go = g.Get()) go->SetActive(false);
  // -1: not started; the number of hints: every hint done.
  m_curStep = LocalSave::GetIntIn(CUR_STEP_KEY, -1, static_cast<int>(guideList.size()), -1);
}

void GuideMgr::CurStep(int value) {
  m_curStep = value;
  LocalSave::SetInt(CUR_STEP_KEY, value);
}

void GuideMgr::Init() {
  if (m_curStep < 0) CurStep(0);
}

// The cast keeps the comparison signed: a step of -1 against an unsigned size would count as
// finished.
bool GuideMgr::IsFinishGuide() const { return m_curStep >= static_cast<int>(guideList.size()); }

bool GuideMgr::HasHintToCome() const {
  if (IsFinishGuide()) return false;
  if (m_curStep < 0) return !guideList.empty();
  if (!Hint(m_curStep)) return false;
  return LocalSave::GetIntIn(PRE_KEY + std::to_string(m_curStep), 0, kHintDone, 0) < kHintDone;
}

engine::GameObject* GuideMgr::Hint(int index) const {
  if (index < 0 || index >= static_cast<int>(guideList.size())) return nullptr;
  return guideList[static_cast<size_t>(index)].Get();
}

bool GuideMgr::CheckAndShowGuide(int index) {
  if (IsFinishGuide() || m_curStep < 0 || m_curStep != index) return false;
  const std::string key = PRE_KEY + std::to_string(index);
  // Only the done state blocks. A hint saved as shown (1) but not finished appears again after a
  // restart.
  if (LocalSave::GetIntIn(key, 0, kHintDone, 0) >= kHintDone) return false;
  LocalSave::SetInt(key, 1);
  if (engine::GameObject* hint = Hint(index)) hint->SetActive(true);
  return true;
}

bool GuideMgr::OnGuideFinish(int index, std::function<void()> callback) {
  if (index < 0 || index != m_curStep || IsFinishGuide()) return false;
  engine::GameObject* hint = Hint(index);
  if (!hint || !hint->activeSelf()) return false;
  LocalSave::SetInt(PRE_KEY + std::to_string(index), kHintDone);
  hint->SetActive(false);
  // The step moves on before the message goes out, so listeners already see the new one. With two
  // hints, finishing 0 saves guide_0 = 2 and cur_step = 1; finishing 1 gives step 2, the end.
  CurStep(m_curStep + 1);
  Send::SendMsg(msg::GuideFinish{index});
  if (callback) EngineExt::DelayCall(this, std::move(callback), 0.1f);
  return true;
}

void GuideMgr::Update() {
  // The press edge, not the pointer's state: a tap shorter than a frame counts too.
  const bool touched = engine::Input::GetPointerDown();
  engine::GameObject* first = Hint(0);
  if (first && first->activeSelf() && (touched || engine::Input::anyKeyDown()))
    OnGuideFinish(0, [this] { CheckAndShowGuide(1); });
}
