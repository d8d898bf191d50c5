/*
 * Answers the manager's messages by animating one offer button and a set of countdown views.
 * ShowADBtn() pops the button in and then starts the ring; the ring's end, a press or CheckAD()
 * leads to HideADBtn(), where `shown_` lets just the first call count. A press goes through
 * OnClick() to PressX2(), which waits for an ad, or to PressPP(), which opens a popup at once.
 * Tween ends and ad replies hold their targets weakly, as these may be gone by then. The offer
 * records belong to the manager; the plane keeps plain pointers to them.
 */
#include "ads/AdRewardPlane.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "ads/AdEvents.h"
#include "ads/AdRewardMgr.h"
#include "ads/DoubleRewardProxy.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/UIJson.h"
#include "framework/EngineExt.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/SoundMgr.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "framework/WindowMgr.h"
#include "sdk/GameSDK.h"

ZR_REGISTER_COMPONENT(AdRewardPlane)

namespace {

constexpr const char* kOwner = "AdRewardPlane";

void PlaySound(const char* name) {
  if (SoundMgr* s = SoundMgr::Instance()) s->PlaySound(name);
}

engine::Vec3 Scale(float x, float y, float z) { return {x, y, z}; }

// Moves the object to local Y `y` (0.5 s), replacing a move still running.
void MoveY(engine::GameObject* go, float y) {
  if (!go) return;
  engine::Tweens::Kill(go);
  // Read after the kill, so the list goes on from where the stopped move left it, and x and z stay
  // as they are.
  engine::Vec3 to = go->transform().localPosition;
  to.y = y;
  engine::DOLocalMove(go->transform(), to, AdRewardPlane::kPopSeconds);
}

}  // namespace

engine::GameObject* AdRewardView::Bg() const {
  engine::Image* bg = imgBG.Get();
  return bg ? bg->gameObject() : nullptr;
}

void AdRewardView::ShowTime() {
  const int whole = DoubleRewardProxy::WholeSeconds(info->curTime);
  // `info` must be set, which the callers here test. shownSeconds is stored after the text is
  // written, so a label missing now is tried again at the next call.
  if (whole == shownSeconds) return;
  engine::Text* text = txtTime.Get();
  if (!text) return;
  DoubleRewardProxy::ShowTime(text, info->curTime);
  shownSeconds = whole;
}

const char* AdRewardPlane::IconOf(AdRewardType type) {
  switch (type) {
    case AdRewardType::InCome: return "bonus_money";
    case AdRewardType::Speed: return "bonus_speed";
    case AdRewardType::Exp: return "bonus_xp";
    case AdRewardType::PP: return "bonus_pp";
    default: return "bonus_money";
  }
}

const char* AdRewardPlane::LabelOf(AdRewardType type) {
  switch (type) {
    case AdRewardType::InCome: return "Money x2";
    case AdRewardType::Speed: return "Speed x2";
    case AdRewardType::Exp: return "Exp x2";
    case AdRewardType::PP: return "Bonus";
    // Empty rather than null, because ShowADBtn() passes the result to fmt, which rejects a null
    // string.
    default: return "";
  }
}

void AdRewardPlane::Deserialize(const nlohmann::json& fields) {
  engine::uijson::ReadBool(fields, "isPPCard", isPPCard);
  // Local Y of the timer list while an offer is up. With the default -250 the list moves 200 units
  // from its rest at -50 and returns when the button has gone.
  engine::uijson::ReadFloat(fields, "adaptY", adaptY);
}

void AdRewardPlane::Awake() {
  engine::GameObject* root = gameObject();
  listPlane.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "list", kOwner));
  btnPrefab.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "list/btnPrefab", kOwner));
  btnADReward.Reset(EngineExt::NeedChildControl<engine::Button>(root, "bt_bonus", kOwner, "Button"));
  engine::GameObject* button = ButtonObject();
  imgAdFill.Reset(EngineExt::NeedChildControl<engine::Image>(button, "bonus_circle_fill", kOwner, "Image"));
  imgAdIcon.Reset(EngineExt::NeedChildControl<engine::Image>(button, "icn_bonus", kOwner, "Image"));
  txtDesc.Reset(EngineExt::NeedChildControl<engine::Text>(button, "bound_name/Text", kOwner, "Text"));
  if (engine::GameObject* prefab = btnPrefab.Get()) prefab->SetActive(false);
  if (button) {
    button->SetActive(false);
    // Taken before a pop-in sets the scale to 0, as this is the size the button grows back to.
    const engine::Vec3 s = button->transform().localScale;
    m_scale_x = s.x, m_scale_y = s.y, m_scale_z = s.z;
  }
  RegisterMsg(true);
  if (engine::Button* b = btnADReward.Get()) b->onClick.AddListener([this] { OnClick(); }, this);
  InitViews();
}

void AdRewardPlane::OnDestroy() {
  tweener.Kill();
  RegisterMsg(false);
  if (engine::Button* b = btnADReward.Get()) b->onClick.RemoveListeners(this);
}

void AdRewardPlane::RegisterMsg(bool on) {
  // Cleared first, so registering twice does not make each message arrive twice.
  subs.Clear();
  if (!on) return;
  subs.Listen<msg::ShowADBtn>(this, &AdRewardPlane::ShowADBtn);
  subs.Listen<msg::StartRewardTime>(this, &AdRewardPlane::StartRewardTime);
  subs.Listen<msg::GetADReward>(this, &AdRewardPlane::GetADReward);
  subs.Listen<msg::CheckAD>(this, &AdRewardPlane::CheckAD);
}

engine::GameObject* AdRewardPlane::ButtonObject() const {
  engine::Button* b = btnADReward.Get();
  return b ? b->gameObject() : nullptr;
}

// ---- Timer views ----

void AdRewardPlane::InitViews() {
  if (!AdRewardMgr::HasInstance()) return;
  const auto& offers = AdRewardMgr::Instance().adList;
  // Asked at every tick of a running boost: views made and named already need nothing.
  const auto made = [&] {
    // Views pair with offers by index and pointer: a list holding other records fails this test
    // and is bound again below, while surplus views do not matter.
    if (offers.size() > adRewardViews.size()) return false;
    for (size_t i = 0; i < offers.size(); ++i)
      if (adRewardViews[i].info != offers[i].get()) return false;
    return true;
  };
  if (made()) return;
  engine::GameObject* prefab = btnPrefab.Get();
  if (!prefab) return;
  for (size_t i = 0; i < offers.size(); ++i) {
    AdRewardInfo* info = offers[i].get();
    if (i == adRewardViews.size()) {
      engine::GameObject* go = engine::GameObject::Instantiate(prefab, prefab->parent());
      if (!go) break;
      go->SetActive(false);
      AdRewardView view;
      view.go.Reset(go);
      view.txtTime.Reset(EngineExt::NeedChildControl<engine::Text>(go, "bg/txtTime", kOwner, "Text"));
      view.imgIcon.Reset(EngineExt::NeedChildControl<engine::Image>(go, "bg/imgIcon", kOwner, "Image"));
      view.imgBG.Reset(EngineExt::NeedChildControl<engine::Image>(go, "bg", kOwner, "Image"));
      if (engine::GameObject* bg = view.Bg()) {
        const engine::Vec3 s = bg->transform().localScale;
        view.m_scale_x = s.x, view.m_scale_y = s.y, view.m_scale_z = s.z;
      }
      adRewardViews.push_back(std::move(view));
    }
    // Taken after the push_back above, which may move the elements and leave an earlier reference
    // dangling.
    AdRewardView& view = adRewardViews[i];
    if (view.info == info) continue;
    view.info = info;
    if (engine::GameObject* go = view.go.Get()) go->name = "btn" + std::string(EnumName(info->type));
    ToolMgr::SetSprite(view.imgIcon.Get(), IconOf(info->type));
  }
}

void AdRewardPlane::StartRewardTime() {
  InitViews();
  for (AdRewardView& view : adRewardViews)
    if (view.info) view.ShowTime();
}

void AdRewardPlane::GetADReward(const msg::GetADReward& m) {
  // The PP plane keeps its views hidden: the x2 plane already shows the running boosts.
  if (isPPCard) return;
  ShowBtn(m.type, m.active);
}

void AdRewardPlane::ShowBtn(AdRewardType type, bool show) {
  InitViews();
  for (AdRewardView& view : adRewardViews) {
    engine::GameObject* go = view.go.Get();
    engine::GameObject* bg = view.Bg();
    if (!go || !bg || !view.info || view.info->type != type) continue;
    // A hide still running must stop here, or its completion would switch off the view now being
    // shown.
    engine::Tweens::Kill(bg);
    if (show) {
      view.ShowTime();
      bg->transform().localScale = Scale(0, 0, 0);
      go->SetActive(true);
      engine::DOScale(bg->transform(), Scale(view.m_scale_x, view.m_scale_y, view.m_scale_z), kPopSeconds);
    } else if (go->activeSelf()) {
      engine::Weak<engine::GameObject> weak(go);
      engine::DOScale(bg->transform(), 0.0f, kPopSeconds).OnComplete([weak] {
        if (engine::GameObject* g = weak.Get()) g->SetActive(false);
      });
    }
  }
}

// ---- The offer button ----

void AdRewardPlane::ShowADBtn(const msg::ShowADBtn& m) {
  AdRewardInfo* offer = m.offer;
  engine::GameObject* button = ButtonObject();
  // Both planes receive this message; Accepts() leaves each offer to the plane of its kind.
  if (!offer || !button || !Accepts(offer->type)) return;
  adInfo = offer;
  AdRewardMgr& mgr = AdRewardMgr::Instance();
  if (offer->type == AdRewardType::PP) {
    // Copied so that a press opens the popup for the offer on show, even if the manager's fields
    // change meanwhile.
    adId = mgr.ppAdId;
    price = mgr.ppPrice;
  }
  if (!isPPCard) {
    Send::SendMsg(msg::RewardADAdapt{true});
    ++mgr.x2OffersShown;
  }
  PlaySound("ADBtn");
  mgr.TriggerAd(AdEvent::randomTool_appear);
  ToolMgr::SetSprite(imgAdIcon.Get(), IconOf(offer->type));
  Util::SetText(txtDesc.Get(), LabelOf(offer->type));
  engine::log::Info(fmt::format("AdRewardPlane: offer {} shown for {:.0f} s at {:.1f} s", LabelOf(offer->type),
                                offer->showTime, engine::Time::time));

  // The old ring stops before the refill, or it would go on emptying the new one and hide the
  // button at its end.
  tweener.Kill();
  if (engine::Image* fill = imgAdFill.Get()) fill->SetFillAmount(1);
  // Also stops the pop-out of an earlier offer, whose completion would deactivate the button.
  engine::Tweens::Kill(button);
  button->transform().localScale = Scale(0, 0, 0);
  button->SetActive(true);
  // ButtonObject() gave an object above, so the button component is alive and needs no check.
  btnADReward.Get()->SetInteractable(true);
  shown_ = true;
  MoveY(listPlane.Get(), adaptY);
  engine::Weak<AdRewardPlane> self(this);
  engine::DOScale(button->transform(), Scale(m_scale_x, m_scale_y, m_scale_z), kPopSeconds).OnComplete([self] {
    // showTime is read after the 0.5 s pop-in, so the ring takes the stay as it stands then.
    if (AdRewardPlane* p = self.Get(); p && p->adInfo) p->DrainRing(p->adInfo->showTime);
  });
}

void AdRewardPlane::DrainRing(float seconds) {
  tweener.Kill();
  engine::Image* fill = imgAdFill.Get();
  // Without a ring nothing would time the button's exit, so it leaves at once.
  if (!fill) {
    HideADBtn();
    return;
  }
  engine::Weak<AdRewardPlane> self(this);
  // After a failed ad the ring is partly drained: at 0.4 with 4 s left it runs from 0.4 to 0 in
  // those 4 s. A negative time counts as 0.
  tweener = engine::DOFillAmount(*fill, 0, std::max(seconds, 0.0f)).SetEase(engine::Ease::Linear).OnComplete([self] {
    if (AdRewardPlane* p = self.Get()) p->HideADBtn();
  });
}

void AdRewardPlane::HideADBtn() {
  engine::GameObject* button = ButtonObject();
  // Repeated calls end here: PressX2() hides the button and then sends CheckAD, whose handler
  // hides it again, yet RewardADAdapt{false} goes out once.
  if (!shown_ || !button) return;
  shown_ = false;
  if (!isPPCard) Send::SendMsg(msg::RewardADAdapt{false});
  btnADReward.Get()->SetInteractable(false);
  engine::Tweens::Kill(button);
  engine::Weak<AdRewardPlane> self(this);
  engine::DOScale(button->transform(), 0.0f, kPopSeconds).OnComplete([self] {
    AdRewardPlane* p = self.Get();
    if (!p) return;
    if (engine::GameObject* b = p->ButtonObject()) b->SetActive(false);
    MoveY(p->listPlane.Get(), kListRestY);
  });
}

void AdRewardPlane::CheckAD() {
  // The message withdraws x2 offers; the manager's own handler leaves ppInfo alone as well.
  if (isPPCard) return;
  tweener.Kill();
  HideADBtn();
}

void AdRewardPlane::OnClick() {
  if (!adInfo || !shown_) return;
  // Holds the record still, so the offer does not run out during the ad. PressPP() and the failure
  // branch of PressX2() take the mark back.
  adInfo->inWatching = true;
  tweener.Kill();
  if (adInfo->type == AdRewardType::PP)
    PressPP();
  else
    PressX2();
}

void AdRewardPlane::PressX2() {
  // One advertisement at a time: the button comes back if this one fails.
  btnADReward.Get()->SetInteractable(false);
  engine::Weak<AdRewardPlane> self(this);
  AdRewardMgr::Instance().TriggerAd(
      AdEvent::randomTool,
      [self] {
        AdRewardPlane* p = self.Get();
        if (!p) return;
        PlaySound("up");
        // Must come before CheckAD is sent: the manager answers that message by resetting the x2
        // records, and this one has to have left Show by then.
        if (p->adInfo) p->adInfo->StartRewardTime();
        p->HideADBtn();
        Send::SendMsg(msg::CheckAD{});
      },
      [self] {
        AdRewardPlane* p = self.Get();
        if (!p || !p->adInfo) return;
        p->adInfo->inWatching = false;
        // CheckAD() may have removed the button during the ad; then the record alone goes on.
        if (!p->shown_) return;
        p->btnADReward.Get()->SetInteractable(true);
        p->DrainRing(p->adInfo->showTime);
      });
}

void AdRewardPlane::PressPP() {
  AdRewardMgr& mgr = AdRewardMgr::Instance();
  Vuxa::GameSDK::TriggerPoint("ppToolClick");
  // No ad runs for a PP offer, so the mark set by OnClick() is lifted before the record is made
  // Ready.
  adInfo->inWatching = false;
  adInfo->Reset();
  HideADBtn();
  // Collecting sends ShowCoin with mask 4; closing without collecting asks for the
  // rebatePopup_close ad.
  Vuxa::WindowMgr::Instance().OpenWindow(
      "RewardCollect",
      MsgArgs::Of(adId, price, mgr.PopupCloseAction(AdRewardMgr::kMaskPP, AdEvent::rebatePopup_close)));
}
