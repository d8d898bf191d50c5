/*
 * Slides the double-gold button and the countdown label in and out as messages arrive.
 * ShowGoldADBtn brings the button in and remembers the offered seconds, DoubleGoldTime drives the
 * label, and CheckAD sends the button away. Both parts share one spot: the label moves to offsetY
 * while the button is in and returns to 0 when it leaves. A watched ad sends GetDoubleGold and
 * then CheckAD, which this widget also receives itself.
 */
#include "ads/DoubleRewardProxy.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <nlohmann/json.hpp>

#include "ads/AdEvents.h"
#include "ads/AdRewardMgr.h"
#include "engine/ComponentRegistry.h"
#include "engine/Tween.h"
#include "engine/ui/UIJson.h"
#include "framework/EngineExt.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/SoundMgr.h"
#include "framework/Util.h"

ZR_REGISTER_COMPONENT(DoubleRewardProxy)

namespace {

constexpr float kSlideSeconds = 0.5f;

// Moves one coordinate of the local position (0 x, 1 y); `done` runs at the end.
void MoveAxis(engine::GameObject* go, int axis, float to, std::function<void()> done = {}) {
  if (!go) return;
  // The tween can outlive the object, so both accessors go through a weak reference and do nothing
  // once it is gone.
  engine::Weak<engine::GameObject> weak(go);
  auto get = [weak, axis] {
    engine::GameObject* g = weak.Get();
    return g ? (axis == 0 ? g->transform().localPosition.x : g->transform().localPosition.y) : 0.0f;
  };
  auto set = [weak, axis](float v) {
    if (engine::GameObject* g = weak.Get())
      (axis == 0 ? g->transform().localPosition.x : g->transform().localPosition.y) = v;
  };
  auto tween = engine::Tweens::To(get, set, to, kSlideSeconds).SetTarget(go);
  if (done) tween.OnComplete(std::move(done));
}

bool Shown(const engine::GameObject* go) { return go && go->activeSelf(); }

}  // namespace

void DoubleRewardProxy::Deserialize(const nlohmann::json& fields) {
  engine::uijson::ReadFloat(fields, "offsetX", offsetX);
  engine::uijson::ReadFloat(fields, "offsetY", offsetY);
}

void DoubleRewardProxy::Awake() {
  engine::GameObject* root = gameObject();
  button.Reset(EngineExt::NeedChildControl<engine::Button>(root, "Button", "DoubleRewardProxy", "Button"));
  txtTime.Reset(EngineExt::NeedChildControl<engine::Text>(root, "Time/Text", "DoubleRewardProxy", "Text"));
  imgCoinButton.Reset(EngineExt::NeedChildControl<engine::Image>(root, "Button/imgGold", "DoubleRewardProxy", "Image"));
  imgCoinTime.Reset(EngineExt::NeedChildControl<engine::Image>(root, "Time/Image", "DoubleRewardProxy", "Image"));
  timeParent.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "Time", "DoubleRewardProxy"));
  if (engine::GameObject* b = ButtonObject()) {
    b->SetActive(false);
    // The laid-out position is the resting place; slides run between it and a point offsetX to the
    // side, so a button resting at x 100 with the default 200 waits at 300.
    const engine::Vec3 p = b->transform().localPosition;
    btnPos_x = p.x, btnPos_y = p.y, btnPos_z = p.z;
  }
  if (engine::GameObject* t = timeParent.Get()) {
    t->SetActive(false);
    const engine::Vec3 p = t->transform().localPosition;
    timePos_x = p.x, timePos_y = p.y, timePos_z = p.z;
    // Only x is kept from the layout. The label rests at height 0, the value SlideButtonOut
    // returns it to.
    t->transform().localPosition = {timePos_x, 0, 0};
  }
  subs.Listen<msg::ShowGoldADBtn>(this, &DoubleRewardProxy::ShowGoldADBtn);
  subs.Listen<msg::DoubleGoldTime>(this, &DoubleRewardProxy::DoubleGoldTime);
  subs.Listen<msg::CheckAD>(this, &DoubleRewardProxy::CheckAD);
  if (engine::Button* b = button.Get()) b->onClick.AddListener([this] { OnClick(); }, this);
}

void DoubleRewardProxy::OnDestroy() {
  subs.Clear();
  if (engine::Button* b = button.Get()) b->onClick.RemoveListeners(this);
}

engine::GameObject* DoubleRewardProxy::ButtonObject() const {
  engine::Button* b = button.Get();
  return b ? b->gameObject() : nullptr;
}

namespace {

// Writes "m:ss" into `buf` and returns it.
std::string_view FormatTime(float seconds, char (&buf)[24]) {
  // 125.9 seconds become 125 whole ones, written as 2:05.
  const int whole = DoubleRewardProxy::WholeSeconds(seconds);
  // Three bytes are held back for the colon and the two digits of the seconds. The minutes of an
  // int need at most eight digits, so the conversion fits.
  char* end = std::to_chars(buf, buf + sizeof buf - 3, whole / 60).ptr;
  const int rest = whole % 60;
  *end++ = ':';
  *end++ = static_cast<char>('0' + rest / 10);
  *end++ = static_cast<char>('0' + rest % 10);
  return {buf, static_cast<size_t>(end - buf)};
}

}  // namespace

std::string DoubleRewardProxy::TimeText(float seconds) {
  char buf[24];
  return std::string(FormatTime(seconds, buf));
}

void DoubleRewardProxy::ShowTime(engine::Text* text, float seconds) {
  if (!text) return;
  char buf[24];
  const std::string_view shown = FormatTime(seconds, buf);
  // The comparison runs on the stack buffer, so an unchanged label allocates nothing.
  if (text->text != shown) text->text.assign(shown);
}

void DoubleRewardProxy::ShowGoldADBtn(const msg::ShowGoldADBtn& m) {
  // Kept for OnClick, which pays out this many seconds after the ad.
  rewardTime = m.seconds;
  engine::GameObject* b = ButtonObject();
  // An offer repeated while the button is visible skips the slide and only updates the seconds and
  // the caption.
  if (b && !b->activeSelf()) {
    button.Get()->SetInteractable(true);
    b->transform().localPosition = {btnPos_x + offsetX, btnPos_y, btnPos_z};
    b->SetActive(true);
    MoveAxis(b, 0, btnPos_x);
    if (Shown(timeParent.Get())) MoveAxis(timeParent.Get(), 1, offsetY);
  }
  // The offer arrives in seconds and is shown in minutes: 900 gives 15.
  if (b) Util::SetText(EngineExt::GetChildControl<engine::Text>(b, "txtTime"), "For {0} min", {rewardTime / 60.0f});
}

void DoubleRewardProxy::SlideButtonOut() {
  engine::GameObject* b = ButtonObject();
  if (!b) return;
  engine::Weak<engine::GameObject> weak(b);
  // The button is deactivated only when the slide ends, as hiding it earlier would cut the
  // movement short.
  MoveAxis(b, 0, btnPos_x + offsetX, [weak] {
    if (engine::GameObject* g = weak.Get()) g->SetActive(false);
  });
  if (Shown(timeParent.Get())) MoveAxis(timeParent.Get(), 1, 0);
}

void DoubleRewardProxy::DoubleGoldTime(const msg::DoubleGoldTime& m) {
  const float seconds = m.seconds;
  const bool show = m.active;
  ShowTime(txtTime.Get(), seconds);
  engine::GameObject* label = timeParent.Get();
  // The boost has run out: the label slides off, while the button follows m.active, staying
  // pressable if the offer still stands and leaving otherwise.
  if (seconds <= 0) {
    if (engine::Button* b = button.Get()) b->SetInteractable(show);
    if (!show) SlideButtonOut();
    engine::Weak<engine::GameObject> weak(label);
    MoveAxis(label, 0, timePos_x + offsetX, [weak] {
      if (engine::GameObject* g = weak.Get()) g->SetActive(false);
    });
    return;
  }
  // Only the first message of a running boost slides the label in; later ones find it active and
  // just refresh the text above.
  if (label && !label->activeSelf()) {
    label->transform().localPosition = {timePos_x + offsetX, 0, 0};
    label->SetActive(true);
    MoveAxis(label, 0, timePos_x);
  }
}

void DoubleRewardProxy::CheckAD(const msg::CheckAD&) {
  if (!Shown(ButtonObject())) return;
  // The button stays visible during its half-second slide, so it is disabled first to keep a late
  // press from starting an ad.
  button.Get()->SetInteractable(false);
  SlideButtonOut();
}

void DoubleRewardProxy::OnClick() {
  engine::Button* b = button.Get();
  if (!b) return;
  // Blocks a second press while the ad is unanswered; the failure callback below lifts it again.
  b->SetInteractable(false);
  engine::Weak<DoubleRewardProxy> self(this);
  AdRewardMgr::Instance().TriggerAd(
      AdEvent::doubleGold,
      [self] {
        DoubleRewardProxy* p = self.Get();
        if (!p) return;
        if (SoundMgr* s = SoundMgr::Instance()) s->PlaySound("up");
        // The boost is granted before CheckAD goes out. That message also reaches this widget and
        // slides its own button away.
        Send::SendMsg(msg::GetDoubleGold{p->rewardTime});
        Send::SendMsg(msg::CheckAD{});
      },
      [self] {
        if (DoubleRewardProxy* p = self.Get())
          if (engine::Button* btn = p->button.Get()) btn->SetInteractable(true);
      });
}
