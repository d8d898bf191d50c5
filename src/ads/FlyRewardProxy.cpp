/*
 * Flies a balloon up the screen and turns a tap on it into an ad reward. Enabling the object
 * starts a flight: FitToFreeBand picks the lane, one tween climbs it, and Sway chains sideways
 * tweens until KillFlight stops them. The flight ends at the top, on a tap or on a CheckAD, and
 * each of these hides the balloon and sends HideFlyBtn. After a tap, flyType decides whether the
 * ad plays at once or a popup opens.
 */
#include "ads/FlyRewardProxy.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/AdEvents.h"
#include "ads/AdRewardMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIJson.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/WindowMgr.h"
#include "sdk/GameSDK.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SDKRecords.h"
#include "ui/TipWindow.h"

ZR_REGISTER_COMPONENT(FlyRewardProxy)

namespace {
constexpr float kSwaySeconds = 5;

// Climbs the parent chain from go; root itself counts as within.
bool Within(const engine::GameObject* go, const engine::GameObject* root) {
  for (; go; go = go->parent())
    if (go == root) return true;
  return false;
}
}  // namespace

void FlyRewardProxy::Deserialize(const nlohmann::json& fields) {
  engine::uijson::ReadFloat(fields, "flyTime", flyTime);
  engine::uijson::ReadFloat(fields, "height", height);
  engine::uijson::ReadFloat(fields, "width", width);
  engine::uijson::ReadFloat(fields, "rotZ", rotZ);
  engine::uijson::ReadBool(fields, "keepClear", keepClear);
}

void FlyRewardProxy::Awake() {
  btnReward.Reset(GetComponent<engine::Button>());
  if (!btnReward.Get()) engine::log::Warn("FlyRewardProxy: the balloon " + gameObject()->name + " has no Button");
  subs.Listen<msg::CheckAD>(this, &FlyRewardProxy::CheckAD);
}

void FlyRewardProxy::OnDestroy() {
  KillFlight();
  subs.Clear();
}

void FlyRewardProxy::OnEnable() {
  StartFly();
  // Added on enabling and removed on disabling, so repeated flights do not stack up handlers.
  if (engine::Button* b = btnReward.Get()) b->onClick.AddListener([this] { OnBtnRewardClick(); }, this);
}

void FlyRewardProxy::OnDisable() {
  if (engine::Button* b = btnReward.Get()) b->onClick.RemoveListeners(this);
  KillFlight();
}

void FlyRewardProxy::KillFlight() {
  moveXT.Kill();
  moveYT.Kill();
  rotZT.Kill();
}

void FlyRewardProxy::FitToFreeBand() {
  // These defaults stand when keepClear is off or a RectTransform is missing.
  laneY = 0;
  climb = height;
  if (!keepClear) return;
  engine::GameObject* parent = gameObject()->parent();
  auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
  auto* own = GetComponent<engine::RectTransform>();
  if (!parentRect || !own) return;
  const engine::UIFrame frame = parentRect->Frame();
  const engine::Rect area = frame.World();
  const engine::Vec2 size = own->size();
  // The column the sway sweeps, in canvas units.
  const float halfWidth = (width + size.x / 2) * std::abs(frame.scale.x);
  const float columnMin = frame.origin.x - halfWidth, columnMax = frame.origin.x + halfWidth;
  // Where each pressable area sits, at its full size (one that pops up from nothing counts whole).
  std::vector<std::pair<float, float>> blocked;
  std::vector<engine::Graphic*> graphics;
  parent->GetComponentsInChildren(graphics, true);
  for (engine::Graphic* g : graphics) {
    // Graphics that take no taps block nothing, and the balloon must not count its own as
    // obstacles.
    if (!g->raycastTarget || Within(g->gameObject(), gameObject())) continue;
    auto* rt = g->GetComponent<engine::RectTransform>();
    if (!rt) continue;
    const engine::UIFrame f = rt->Frame();
    // Built with the parent's scale in place of the control's own, which may be zero just before
    // it pops up.
    const engine::Rect r{f.origin.x + f.local.x * frame.scale.x, f.origin.y + f.local.y * frame.scale.y,
                         f.local.width * frame.scale.x, f.local.height * frame.scale.y};
    // The tap area under the whole screen is what the balloon flies over.
    if (r.width >= area.width - 0.5f && r.height >= area.height - 0.5f) continue;
    if (r.xMax() <= columnMin || r.xMin() >= columnMax) continue;
    blocked.emplace_back(r.yMin(), r.yMax());
  }
  // Ordered by lower edge, the intervals can be swept once from bottom to top, with cursor as the
  // highest blocked point so far.
  std::sort(blocked.begin(), blocked.end());
  float bestMin = area.yMin(), bestMax = area.yMin(), cursor = area.yMin();
  auto consider = [&](float top) {
    if (top - cursor > bestMax - bestMin) {
      bestMin = cursor;
      bestMax = top;
    }
  };
  // For an area of 0 to 1000 with 100 to 300 and 200 to 600 blocked, the gaps are 0 to 100 and 600
  // to 1000, and the second wins. The max keeps a short interval inside a longer one from pulling
  // cursor back down.
  for (const auto& [lo, hi] : blocked) {
    consider(std::min(lo, area.yMax()));
    cursor = std::max(cursor, hi);
  }
  consider(area.yMax());
  const float scaleY = frame.scale.y != 0 ? std::abs(frame.scale.y) : 1.0f;
  laneY = ((bestMin + bestMax) / 2 - frame.origin.y) / scaleY;
  // Continuing that example with origin 500, scale 1 and a balloon 100 high: laneY is 300 and
  // climb is (400 - 100) / 2 = 150. Half the balloon's height stays free at either end, and a band
  // lower than the balloon gives 0, so it sways without climbing.
  climb = std::clamp(((bestMax - bestMin) / scaleY - size.y) / 2, 0.0f, height);
}

void FlyRewardProxy::StartFly() {
  KillFlight();
  FitToFreeBand();
  // Starts at either edge at random; Sway heads for the opposite one.
  const float x = engine::Random::Range(0, 2) == 0 ? width : -width;
  engine::Transform& t = transform();
  t.localPosition = {x, laneY - climb, 0};
  t.localEulerAngles = {0, 0, 0};
  Sway(x);
  engine::Weak<FlyRewardProxy> self(this);
  // The accessors hold a plain reference to the transform, which is why OnDisable and OnDestroy
  // have to kill the flight.
  moveYT = engine::Tweens::To([&t] { return t.localPosition.y; }, [&t](float y) { t.localPosition.y = y; },
                              laneY + climb, flyTime)
               .SetEase(engine::Ease::Linear)
               .SetTarget(this)
               .OnComplete([self] {
                 if (FlyRewardProxy* p = self.Get()) p->EndFly();
               });
}

void FlyRewardProxy::Sway(float fromX) {
  engine::Transform& t = transform();
  // From 250 the balloon goes to -250 while tilting to -rotZ; on arrival Sway(-250) mirrors both.
  const float toX = fromX > 0 ? -width : width;
  engine::Weak<FlyRewardProxy> self(this);
  moveXT = engine::Tweens::To([&t] { return t.localPosition.x; }, [&t](float x) { t.localPosition.x = x; }, toX,
                              kSwaySeconds)
               .SetEase(engine::Ease::InOutSine)
               .SetTarget(this)
               .OnComplete([self, toX] {
                 if (FlyRewardProxy* p = self.Get()) p->Sway(toX);
               });
  rotZT = engine::DOLocalRotate(t, {0, 0, fromX > 0 ? -rotZ : rotZ}, kSwaySeconds)
              .SetEase(engine::Ease::InOutSine)
              .SetTarget(this);
}

void FlyRewardProxy::EndFly() {
  Send::SendMsg(msg::HideFlyBtn{});
  Leave();
}

void FlyRewardProxy::Leave() {
  KillFlight();
  gameObject()->SetActive(false);
}

void FlyRewardProxy::CheckAD(const msg::CheckAD&) {
  // A balloon that is not showing stays silent, so no needless HideFlyBtn goes out.
  if (!gameObject()->activeInHierarchy()) return;
  Leave();
  Send::SendMsg(msg::HideFlyBtn{});
}

void FlyRewardProxy::OnBtnRewardClick() {
  Send::SendMsg(msg::HideFlyBtn{});
  // Leaves before the offer is looked up, so one balloon takes one tap, and it goes even when no
  // offer is found.
  Leave();
  AdRewardMgr& ads = AdRewardMgr::Instance();
  const std::shared_ptr<Vuxa::ShowAdCbData> offer = ads.GetAdDataByFlyType(flyType);
  if (!offer) {
    engine::log::Warn("FlyRewardProxy: no offer waits for a balloon of kind " + std::string(EnumName(flyType)));
    return;
  }
  switch (flyType) {
    case FlyType::Cash:
      Vuxa::GameSDK::TriggerPoint("cashBallonClick");
      WindowMgr::Instance().OpenWindow(
          "RandomCashWindow",
          MsgArgs::Of(offer->id, offer->price, ads.PopupCloseAction(AdRewardMgr::kMaskCash, AdEvent::cashPopup_close)));
      break;
    case FlyType::PPReward:
      Vuxa::GameSDK::TriggerPoint("ppBallonClick");
      Vuxa::WindowMgr::Instance().OpenWindow(
          "RewardCollect",
          MsgArgs::Of(offer->id, offer->price, ads.PopupCloseAction(AdRewardMgr::kMaskPP, AdEvent::rebatePopup_close)));
      break;
    case FlyType::Money: {
      Vuxa::GameSDK::TriggerPoint("normalBallonClick");
      if (!Vuxa::PelkoSDK::HasInstance()) {
        engine::log::Warn("FlyRewardProxy: no SDK to play the balloon's advertisement");
        return;
      }
      // The callback captures nothing of the balloon, which is already hidden and may be gone by
      // then; it works through the managers alone.
      Vuxa::PelkoSDK::Instance()->showAds(offer->id, [](std::shared_ptr<Vuxa::ShowAdReturn> answer) {
        // Any answer other than code 0 pays nothing and leaves the manager's balloon state
        // untouched.
        if (!answer || answer->code != 0) return;
        AdRewardMgr& mgr = AdRewardMgr::Instance();
        mgr.flyTime = 0;
        mgr.showFly = false;
        if (TipWindow* tip = TipWindow::Instance()) {
          tip->RefreshDate(TipType::FlyReward, "illu_lvlup");
          WindowMgr::Instance().OpenWindow<TipWindow>();
        }
        // Sends the other ad widgets away too, such as the double-gold button.
        Send::SendMsg(msg::CheckAD{});
      });
      break;
    }
  }
}
