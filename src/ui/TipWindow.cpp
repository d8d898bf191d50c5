/*
 * Shows announcements one at a time and runs the effect of each when it closes. A tip comes in
 * through RefreshDate or the opening arguments; Fill writes its texts and remembers its type and
 * kind in members that OnClose reads later. Tips arriving while the window is open wait in
 * pending_, and OnClose takes the oldest, fills it and opens the window again.
 */
#include "ui/TipWindow.h"

#include <fmt/format.h>

#include "ads/AdRewardMgr.h"
#include "city/SceneMgr.h"
#include "economy/CurrencyMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/EngineExt.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "framework/WindowMgr.h"
#include "ui/WindowKit.h"

ZR_REGISTER_COMPONENT(TipWindow)

namespace {

// Fixed texts of one tip type; Fill logs a warning and writes no text for a type without an entry.
struct TipText {
  TipType type;
  const char* title;
  const char* desc;  // empty: the balloon reward
};
constexpr TipText kTexts[] = {
    {TipType::FlyReward, "Cash!", ""},
    {TipType::OrbitUp, "OrbitUp!", "Unlock New Orbit"},
    {TipType::OrnamentUnlock, "New Ornament!", "Unlock New Ornament"},
    {TipType::FacilityUnlock, "New Facility!", "Unlock New Facility"},
    {TipType::SceneUnlock, "New City!", "You have just unlocked a new city!"},
    {TipType::SaveFailed, "Disk full!", "Progress cannot be saved: disk full"},
    {TipType::DataCleared, "Data cleared!", "Saved data cleared. The game closes now and starts fresh next time."},
    {TipType::AdNotReady, "Ad not ready — try again", ""},
};

}  // namespace

void TipWindow::InitCtrl() {
  engine::GameObject* root = gameObject();
  txtTitle.Reset(EngineExt::NeedChildControl<engine::Text>(root, "tip/txtTitle", "TipWindow", "Text"));
  txtCoin.Reset(EngineExt::NeedChildControl<engine::Text>(root, "tip/txtCoin", "TipWindow", "Text"));
  txtDesc.Reset(EngineExt::NeedChildControl<engine::Text>(root, "tip/txtDesc", "TipWindow", "Text"));
  imgIcon.Reset(EngineExt::NeedChildControl<engine::Image>(root, "tip/imgIcon", "TipWindow", "Image"));
  btnOK.Reset(EngineExt::NeedChildControl<engine::Button>(root, "tip/btnOK", "TipWindow", "Button"));
}

void TipWindow::RefreshDate(TipType type, const std::string& iconStr, int obj) {
  // Filling now would overwrite tipType, and the tip on screen would lose its closing action.
  if (hasOpen) {
    pending_.push_back({type, iconStr, obj});
    return;
  }
  Fill(type, iconStr, obj);
}

void TipWindow::Fill(TipType type, const std::string& iconStr, int obj) {
  WindowKit::PlaySound("up");
  tipType = type;
  // The meaning of obj depends on the tip type; tips other than the two unlock kinds ignore it.
  if (type == TipType::OrnamentUnlock) ornType = static_cast<OrnType>(obj);
  if (type == TipType::FacilityUnlock) facType = static_cast<FacType>(obj);
  const TipText* text = nullptr;
  for (const TipText& t : kTexts)
    if (t.type == type) text = &t;
  if (!text) {
    engine::log::Warn("TipWindow: unknown tip type " + std::to_string(static_cast<int>(type)));
    return;
  }
  Util::SetText(txtTitle.Get(), text->title);
  // The amount is only displayed here; the gold is added in OnClose.
  if (type == TipType::FlyReward)
    Util::SetText(txtDesc.Get(), fmt::format("+{}", AdRewardMgr::Instance().GetPopcornReward().ToString()));
  else
    Util::SetText(txtDesc.Get(), text->desc);
  ToolMgr::SetSprite(imgIcon.Get(), iconStr);
}

TipWindow::Pending TipWindow::FromParams(const MsgArgs& parms) {
  // Only the type is required. Arguments of just [4] give a SceneUnlock tip with an empty icon
  // name and kind 0.
  return {static_cast<TipType>(parms.Int(0)), parms.size() > 1 ? parms.Str(1) : std::string(),
          parms.size() > 2 ? parms.Int(2) : 0};
}

void TipWindow::OnPreOpenWithParams(const MsgArgs& parms) {
  if (parms.empty()) return;  // filled beforehand through RefreshDate
  const Pending tip = FromParams(parms);
  // Fills directly and not through the queue: this is a fresh opening, while OnOpenWhileOpen takes
  // the tips that come on top of another.
  Fill(tip.type, tip.icon, tip.obj);
}

void TipWindow::OnOpenWhileOpen(const MsgArgs& parms) {
  if (parms.empty()) return;  // a plain reopen: the tip showing is the one meant
  pending_.push_back(FromParams(parms));
}

void TipWindow::InitMsg() {
  WindowKit::Hook(btnOK.Get(), this, [this] { OnOKClick(); });
}

void TipWindow::ClearMsg() { WindowKit::Unhook(btnOK.Get(), this); }

void TipWindow::OnOKClick() {
  WindowKit::PlayClick();
  CloseWindow();
  // A tip about a refused ad does not ask for another one.
  if (tipType != TipType::AdNotReady) WindowKit::TriggerAd("closeWindow");
}

void TipWindow::OnClose() {
  BaseWindow::OnClose();
  // The unlock messages carry the city that is current at closing, not the one at the time the tip
  // was filled.
  const int city = SceneMgr::Instance().CurSceneID();
  switch (tipType) {
    case TipType::FlyReward: {
      Send::SendMsg(msg::ShowCoin{AdRewardMgr::kMaskGold});
      // Read again now: the reward follows the current city's prices.
      CurrencyMgr::Instance().AddGold(AdRewardMgr::Instance().GetPopcornReward());
      break;
    }
    case TipType::OrbitUp: break;
    case TipType::OrnamentUnlock:
      Send::SendMsg(msg::OrnamentUnlock{city, ornType});
      WindowKit::TriggerExci("decorateLevelUp");
      break;
    case TipType::FacilityUnlock:
      Send::SendMsg(msg::FacilityUnlock{city, facType});
      WindowKit::TriggerExci("facilitiesLevelUp");
      break;
    case TipType::SceneUnlock: Send::SendMsg(msg::NewSceneCanBuy{}); break;
    case TipType::SaveFailed: break;
    case TipType::DataCleared:
      // The managers still hold the cleared progress; only a new start is a fresh game.
      engine::log::Info("TipWindow: saved data cleared; the game quits");
      engine::Engine::Get().RequestQuit();
      break;
    case TipType::AdNotReady: break;
  }
  // While the window counts as open again, the waiting tips stay queued for its next closing.
  if (pending_.empty() || hasOpen) return;
  // Copied out first, because pop_front destroys the element.
  const Pending next = pending_.front();
  pending_.pop_front();
  // Filled before opening: OpenWindow gets no arguments here, so OnPreOpenWithParams leaves the
  // content alone. With B and C waiting behind A, closing A shows B, and closing B shows C.
  Fill(next.type, next.icon, next.obj);
  WindowMgr::Instance().OpenWindow("TipWindow");
}
