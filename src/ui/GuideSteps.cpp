/*
 * Starts the tutorial once and keeps its hints visible only while the main window is the sole open
 * window. Update checks the window list each frame, and the first frame that qualifies initialises
 * the guide and shows its current step. An upgrade message then reports the upgrade step as
 * finished.
 */
#include "ui/GuideSteps.h"

#include <nlohmann/json.hpp>

#include "city/GuideMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/UIJson.h"
#include "framework/EngineExt.h"
#include "framework/GameStateMgr.h"
#include "framework/Send.h"
#include "framework/WindowMgr.h"

ZR_REGISTER_COMPONENT(GuideSteps)

void GuideSteps::Deserialize(const nlohmann::json& fields) { engine::uijson::ReadString(fields, "hints", hintsPath_); }

void GuideSteps::Awake() {
  hints_.Reset(EngineExt::NeedChildControl<engine::GameObject>(gameObject(), hintsPath_, "GuideSteps"));
  subs.Listen<msg::Upgrade>(this, &GuideSteps::OnUpgrade);
}

void GuideSteps::OnDestroy() { subs.Clear(); }

void GuideSteps::Update() {
  GuideMgr* guide = GuideMgr::Instance();
  if (!guide || GameStateMgr::Instance().curState != GameState::Main) return;
  const WindowMgr& windows = WindowMgr::Instance();
  const bool mainOnly = windows.IsOpen("MainWindow") && windows.openList.size() == 1;
  if (engine::GameObject* h = hints_.Get(); h && h->activeSelf() != mainOnly) h->SetActive(mainOnly);
  if (started_ || !mainOnly) return;
  // Set before the guide is called, so that no later frame starts it again.
  started_ = true;
  guide->Init();
  guide->CheckAndShowGuide(guide->CurStep());
}

void GuideSteps::OnUpgrade(const msg::Upgrade&) {
  if (GuideMgr* guide = GuideMgr::Instance()) guide->OnGuideFinish(kUpgradeStep, nullptr);
}
