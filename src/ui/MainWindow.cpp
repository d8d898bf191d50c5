/*
 * Runs the main screen: it shows gold, level-up, city and bank state, opens the other windows from
 * its buttons and passes taps on the city area on as messages. Bus messages subscribed in InitMsg
 * drive it, and many handlers read the current value from a manager instead of the message, so
 * OnPreOpen can use the same methods. Fingers, bubble and balloon are requested from HintOrder,
 * which decides when each may show and is ticked by Update. The sign-in and bank buttons stay
 * hidden until the SDK's answer arrives.
 */
#include "ui/MainWindow.h"

#include <fmt/format.h>

#include "ads/AdRewardTypes.h"
#include "city/CameraProxy.h"
#include "city/SceneCtrl.h"
#include "city/SceneMgr.h"
#include "economy/BattleMgr.h"
#include "economy/CurrencyMgr.h"
#include "economy/GradeMgr.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "framework/EngineExt.h"
#include "framework/Launch.h"
#include "framework/LocalSave.h"
#include "framework/ObjectPool.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "framework/SettingsMgr.h"
#include "framework/SoundMgr.h"
#include "framework/ToolMgr.h"
#include "framework/Util.h"
#include "framework/WindowMgr.h"
#include "sdk/PelkoSDK.h"
#include "sdk/SDKRecords.h"
#include "ui/HintOrder.h"
#include "ui/IMainWindowServices.h"
#include "ui/TipWindow.h"

ZR_REGISTER_COMPONENT(MainWindow)

using engine::EventTriggerType;
using engine::GameObject;
using engine::Weak;

namespace {

// These helpers accept null, so a weak handle whose object is gone or a child that was not found
// turns the call into a no-op.
void SetActive(GameObject* go, bool on) {
  if (go) go->SetActive(on);
}

template <class C>
void SetActive(C* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

GameObject* Child(engine::Component* c, std::string_view path) { return c ? c->gameObject()->Find(path) : nullptr; }

void PlayClick() { SoundMgr::Instance()->PlaySound("click"); }

void Open(const std::string& window, const MsgArgs& parms = {}) { WindowMgr::Instance().OpenWindow(window, parms); }

// A teaching element that is one object, shown and hidden as it is.
HintOrder::Element Toggled(GameObject* go, std::function<bool()> done = {}) {
  // HintOrder is a singleton and can hold this callback longer than the object lives; through the
  // weak handle a late call does nothing.
  return {[w = Weak<GameObject>(go)](bool on) { SetActive(w.Get(), on); }, std::move(done)};
}

HintOrder& Hints() { return HintOrder::Instance(); }

// The events InitMsg subscribes to on the tap area. ClearMsg removes them by walking this list, so
// a kind added there must be added here too.
constexpr EventTriggerType kPointerKinds[] = {EventTriggerType::PointerDown, EventTriggerType::Drag,
                                              EventTriggerType::PointerUp};

}  // namespace

void MainWindow::InitCtrl() {
  GameObject* root = gameObject();
  using X = EngineExt;
  etCtrl.Reset(X::AddMissingComponent<engine::EventTrigger>(root->Find("ingame/etCtrl")));
  btnSetting.Reset(
      EngineExt::NeedChildControl<engine::Button>(root, "ingame/top_container/btn_setting", "MainWindow", "Button"));
  btnLvUp.Reset(
      EngineExt::NeedChildControl<engine::Button>(root, "ingame/top_container/bt_lvlup", "MainWindow", "Button"));
  btnCity.Reset(EngineExt::NeedChildControl<engine::Button>(root, "ingame/bt_cities", "MainWindow", "Button"));
  imgCity.Reset(EngineExt::NeedChildControl<engine::Image>(root, "ingame/bt_cities/imgCity", "MainWindow", "Image"));
  finger.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "ingame/bt_cities/Finger", "MainWindow"));
  btnOrn.Reset(EngineExt::NeedChildControl<engine::Button>(root, "ingame/bt_ornaments", "MainWindow", "Button"));
  btnFacility.Reset(EngineExt::NeedChildControl<engine::Button>(root, "ingame/bt_facilities", "MainWindow", "Button"));
  btnSignIn.Reset(EngineExt::NeedChildControl<engine::Button>(root, "ingame/bt_signin", "MainWindow", "Button"));
  btnBank.Reset(EngineExt::NeedChildControl<engine::Button>(root, "ingame/bt_bank", "MainWindow", "Button"));
  // The same object as btnBank: this is the button's own image, whose sprite RefreshBank changes.
  imgBank.Reset(EngineExt::NeedChildControl<engine::Image>(root, "ingame/bt_bank", "MainWindow", "Image"));
  txtBankCount.Reset(
      EngineExt::NeedChildControl<engine::Text>(root, "ingame/bt_bank/txtBankCount", "MainWindow", "Text"));
  // Looked up below the bank button, so btnBank must be bound first; without it the handle stays
  // empty.
  bankTips.Reset(Child(btnBank.Get(), "Finger"));
  btnFly.Reset(EngineExt::NeedChildControl<engine::Button>(root, "ingame/btnFly", "MainWindow", "Button"));
  txtCoin.Reset(EngineExt::NeedChildControl<BigNumAnimText>(root, "ingame/top_container/txtCoin", "MainWindow",
                                                            "BigNumAnimText"));
  txtLv.Reset(EngineExt::NeedChildControl<engine::Text>(root, "ingame/top_container/txtLv", "MainWindow", "Text"));
  imgExp.Reset(EngineExt::NeedChildControl<engine::Image>(root, "ingame/top_container/exp_empty/exp_fill", "MainWindow",
                                                          "Image"));
  level.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "ingame/top_container/Level", "MainWindow"));
  doubleAD.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "ingame/top_container/DoubleAD", "MainWindow"));
  getReward.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "ingame/GetReward", "MainWindow"));
  effect_Coin.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "ingame/GetReward/Coin_UI", "MainWindow"));
  effect_Cash.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "ingame/GetReward/Cash_UI", "MainWindow"));
  effect_PP.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "ingame/GetReward/PP_UI", "MainWindow"));
  stationTip.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, "StationTip", "MainWindow"));
  btnAdmin.Reset(
      EngineExt::NeedChildControl<engine::Button>(root, "ingame/top_container/btnAdmin", "MainWindow", "Button"));
  btnTp.Reset(EngineExt::NeedChildControl<engine::Button>(root, "ingame/bt_tpr", "MainWindow", "Button"));

  // The teaching elements of an earlier main screen went with it.
  Hints().Clear();
  // After Clear each slot counts as not shown, and HintOrder skips an element whose recorded state
  // already matches. A finger, balloon or bubble left visible here would therefore stay on screen
  // without having its turn.
  SetActive(finger.Get(), false);
  SetActive(btnFly.Get(), false);
  SetActive(stationTip.Get(), false);
  SetActive(btnTp.Get(), false);
  // Nothing of the cash-out program shows before the SDK has said that it is on.
  SetActive(btnSignIn.Get(), false);
  SetActive(btnBank.Get(), false);
  Util::SetText(txtBankCount.Get(), "{0}", {SceneMgr::Instance().GetBankCount()});
}

// Reads the current values once, so the screen is right without waiting for a first change
// message. It also hides a reward effect that was still up when the window was last used.
void MainWindow::OnPreOpen() {
  SetActive(getReward.Get(), false);
  // The handler ignores the message and reads CurrencyMgr, so an empty one is enough.
  GoldChange({});
  RefreshCity();
  RefreshLvUp();
  RefreshBank(SceneMgr::Instance().GetBankCount());
}

void MainWindow::OnOpen() {
  if (Vuxa::PelkoSDK::HasInstance()) {
    Vuxa::PelkoSDK* sdk = Vuxa::PelkoSDK::Instance();
    sdk->showBannerAds();
    // An SDK that switched the program on before this window listened would leave it hidden.
    if (!sdkAnswered_ && sdk->showPPEntrance()) InitSDKFinish(Vuxa::msg::InitSDKFinish{true});
  }
  // PointerDown sets this flag when a tap dismisses the first-tap hint. Until then each opening
  // asks for the hint again.
  if (!BattleMgr::Instance().Tutorial()) {
    Util::SetText(EngineExt::GetChildControl<engine::Text>(stationTip.Get(), "Text"), "Click to accelerate");
    // Records which hint the shared bubble carries. While true, a tap may end it and
    // HideStationTip leaves it alone; ShowStationTip sets it to false for the upgrade hint.
    stationTipIsFirstTap_ = true;
    Hints().Want(HintKind::StationTip, Toggled(stationTip.Get()));
  }
}

void MainWindow::Hook(engine::Button* button, void (MainWindow::*handler)()) {
  // The second argument names the owner of the listener, which is how Unhook finds it. The lambda
  // captures the window, so ClearMsg must run before the window goes away.
  if (button) button->onClick.AddListener([this, handler] { (this->*handler)(); }, this);
}

void MainWindow::Unhook(engine::Button* button) {
  if (button) button->onClick.RemoveListeners(this);
}

void MainWindow::InitMsg() {
  subs.Listen<msg::SceneChange>(this, &MainWindow::SceneChange);
  subs.Listen<msg::CanLevelUp>(this, &MainWindow::CanLevelUp);
  subs.Listen<msg::GoldChange>(this, &MainWindow::GoldChange);
  subs.Listen<msg::ShowFlyBtn>(this, &MainWindow::ShowFlyBtn);
  subs.Listen<msg::HideFlyBtn>(this, &MainWindow::HideFlyBtn);
  subs.Listen<msg::ShowCoin>(this, &MainWindow::ShowCoin);
  subs.Listen<msg::NewSceneCanBuy>(this, &MainWindow::NewSceneCanBuy);
  subs.Listen<msg::CheckSceneCanUp>(this, &MainWindow::CheckSceneCanUp);
  subs.Listen<msg::CheckOrnamentCanUp>(this, &MainWindow::CheckOrnamentCanUp);
  subs.Listen<msg::CheckFaclityCanUp>(this, &MainWindow::CheckFaclityCanUp);
  subs.Listen<msg::ShowStationTip>(this, &MainWindow::ShowStationTip);
  subs.Listen<msg::HideStationTip>(this, &MainWindow::HideStationTip);
  subs.Listen<msg::RewardADAdapt>(this, &MainWindow::RewardADAdapt);
  subs.Listen<msg::BankChange>(this, &MainWindow::BankChange);
  subs.Listen<msg::UpdateCheckIn>(this, &MainWindow::UpdateCheckIn);
  subs.Listen<msg::SaveFailed>(this, &MainWindow::SaveFailed);
  subs.Listen<Vuxa::msg::InitSDKFinish>(this, &MainWindow::InitSDKFinish);

  Hook(btnSetting.Get(), &MainWindow::OnSettingClick);
  Hook(btnCity.Get(), &MainWindow::OnCityClick);
  Hook(btnLvUp.Get(), &MainWindow::OnLvUpClick);
  Hook(btnOrn.Get(), &MainWindow::OnOrnClick);
  Hook(btnFacility.Get(), &MainWindow::OnFacilityClick);
  Hook(btnSignIn.Get(), &MainWindow::OnSignInClick);
  Hook(btnBank.Get(), &MainWindow::OnBankClick);
  Hook(btnAdmin.Get(), &MainWindow::OnAdminClick);
  Hook(btnTp.Get(), &MainWindow::OnTpClick);

  if (engine::EventTrigger* et = etCtrl.Get()) {
    EngineExt::AddListener(
        et, EventTriggerType::PointerDown, [this](engine::PointerEventData& d) { PointerDown(d); }, this);
    EngineExt::AddListener(
        et, EventTriggerType::Drag, [this](engine::PointerEventData& d) { PointerDrag(d); }, this);
    EngineExt::AddListener(
        et, EventTriggerType::PointerUp, [this](engine::PointerEventData& d) { PointerUp(d); }, this);
  }
}

void MainWindow::ClearMsg() {
  subs.Clear();
  // Must list the same buttons that InitMsg hooks; one left out would keep calling this window,
  // and would run its handler twice after the next InitMsg.
  for (engine::Button* b : {btnSetting.Get(), btnCity.Get(), btnLvUp.Get(), btnOrn.Get(), btnFacility.Get(),
                            btnSignIn.Get(), btnBank.Get(), btnAdmin.Get(), btnTp.Get()})
    Unhook(b);
  if (engine::EventTrigger* et = etCtrl.Get())
    for (EventTriggerType kind : kPointerKinds) EngineExt::RemoveListener(et, kind, this);
}

void MainWindow::Update() {
  // Stands before the early return because HintOrder needs the frame time in every frame, not only
  // while admin taps are being counted.
  Hints().Refresh(engine::Time::deltaTime);
  if (clickCount <= 0) return;
  // The clock starts with the first admin tap and later taps do not restart it, so all kAdminTaps
  // must fall within kAdminWindow. When time runs out, count and clock both return to zero.
  curTime += engine::Time::deltaTime;
  if (curTime >= kAdminWindow) {
    clickCount = 0;
    curTime = 0;
  }
}

// ---- Buttons ----

void MainWindow::OnSettingClick() {
  PlayClick();
  Open("SettingWindow");
}

void MainWindow::OnCityClick() {
  PlayClick();
  // Opening the city window is what the finger asks for, so the request ends here whether it shows
  // or still waits. The next NewSceneCanBuy message asks for it again.
  Hints().Drop(HintKind::CityFinger);
  Open("SceneWindow");
}

void MainWindow::OnLvUpClick() {
  PlayClick();
  Open("UpgradeWindow");
}

void MainWindow::OnOrnClick() {
  PlayClick();
  Open("OrnamentWindow");
}

void MainWindow::OnFacilityClick() {
  PlayClick();
  Open("FacilityWindow");
}

void MainWindow::OnSignInClick() {
  PlayClick();
  Open("SignInWindow");
}

void MainWindow::OnBankClick() {
  // A bank hint still waiting its turn has done its work too once the player found the bank.
  if (!LocalSave::GetBool(BANK_TIP_KEY, false) && Hints().Wanted(HintKind::BankFinger)) {
    // Written before the Drop and kept in the save. It is also the finger's own `done` test, so a
    // later request from HideStationTip is finished in the same Refresh and does not show.
    LocalSave::SetInt(BANK_TIP_KEY, 1);
    Hints().Drop(HintKind::BankFinger);
    Weak<GameObject> entrance(gameObject()->Find("ingame/CashEntrance"));
    // The cash entrance hides its own finger when it is pressed.
    Hints().Want(HintKind::CashFinger,
                 {[entrance](bool on) { MainWindowServices::Get().CashEntranceShowTips(entrance.Get(), on); },
                  [] { return LocalSave::GetBool(CASH_TIPS_KEY, false); }});
  }
  PlayClick();
  Open("BankWindow");
}

void MainWindow::OnAdminClick() {
  if (++clickCount < kAdminTaps) return;
  // Cleared before the useGM test, so a full series of taps starts over even when no admin window
  // opens.
  clickCount = 0;
  curTime = 0;
  if (Launch::HasInstance() && Launch::Instance()->useGM) Open("AdminWindow");
}

void MainWindow::OnTpClick() {
  PlayClick();
  MainWindowServices::Get().ShowSurvey();
}

// ---- The city tap area ----

GameObject* MainWindow::TakeTapEffect() {
  // Dead entries have to go first: the loop below dereferences the handles without a null test.
  std::erase_if(effectPool, [](const Weak<GameObject>& w) { return !w.Get() || w.Get()->pendingDestroy(); });
  // An inactive effect is free for reuse. A new one is fetched only when all are active, so with
  // three still playing a fourth tap adds a fourth, and the list grows no further than the most
  // taps that overlapped.
  for (auto& w : effectPool)
    if (GameObject* go = w.Get(); !go->activeSelf()) return go;
  ObjectPool* pool = ObjectPool::Instance.Get();
  GameObject* go = pool ? pool->GetObjAuto(CLICK_EFFECT) : nullptr;
  // Without a pool or an object the tap goes on without its effect; PointerDown still sends its
  // messages.
  if (!go) return nullptr;
  go->SetParent(gameObject(), false);
  effectPool.emplace_back(go);
  return go;
}

void MainWindow::PointerDown(engine::PointerEventData& eventData) {
  if (GameObject* fx = TakeTapEffect()) {
    // An effect fresh from the pool may already be active. Switching it off here and on again
    // after it has been moved makes it activate at the new place.
    fx->SetActive(false);
    // The tap in the window's own units around its centre. Through the canvas mapping this stays
    // right when the canvas is letterboxed; the plain screen ratio is the fallback off a canvas.
    engine::Vec2 local;
    auto* rt = gameObject()->GetComponent<engine::RectTransform>();
    if (!rt || !rt->ScreenToLocal(eventData.position, local)) {
      auto* area = etCtrl.Get() ? etCtrl.Get()->GetComponent<engine::RectTransform>() : nullptr;
      const engine::Vec2 size = area ? area->size() : engine::Vec2{1080, 1920};
      // Scales screen pixels to the area's units and moves the origin from the corner to the
      // centre. With an area of 1080 × 1920 on a screen of 540 × 960, a tap at (405, 240) gives x
      // = 2 × 405 - 540 = 270 and y = 2 × 240 - 960 = -480.
      local = {size.x / static_cast<float>(engine::Screen::width) * eventData.position.x - size.x / 2,
               size.y / static_cast<float>(engine::Screen::height) * eventData.position.y - size.y / 2};
    }
    fx->transform().localPosition = {local.x, local.y, 0};
    fx->transform().SetAsLastSibling();
    fx->SetActive(true);
  }
  // The message carries a pointer to the caller's event data, so a listener must not keep it
  // beyond the event.
  Send::SendMsg(msg::CtrlDown{&eventData});
  Send::SendMsg(msg::TrainAcc{});
  Send::SendMsg(msg::PeopleAcc{});
  SettingsMgr::Instance().Vibrate(VibrateType::Medium);
  // Only a tap while the hint shows dismisses it: one that ends the tutorial's welcome card leaves
  // the waiting hint for later.
  if (!BattleMgr::Instance().Tutorial() && stationTipIsFirstTap_ && Hints().Showing(HintKind::StationTip)) {
    BattleMgr::Instance().Tutorial(true);
    stationTipIsFirstTap_ = false;
    Hints().Drop(HintKind::StationTip);
  }
}

void MainWindow::PointerDrag(engine::PointerEventData&) {}
void MainWindow::PointerUp(engine::PointerEventData&) {}

// ---- Bus handlers ----

void MainWindow::SceneChange(const msg::SceneChange&) {
  RefreshCity();
  RefreshBank(SceneMgr::Instance().GetBankCount());
}

void MainWindow::CanLevelUp(const msg::CanLevelUp&) { RefreshLvUp(); }

void MainWindow::GoldChange(const msg::GoldChange&) {
  if (BigNumAnimText* t = txtCoin.Get()) t->SetTarget(CurrencyMgr::Instance().CurGold());
}

void MainWindow::ShowFlyBtn(const msg::ShowFlyBtn& m) {
  engine::Button* fly = btnFly.Get();
  if (!fly) return;
  GameObject* go = fly->gameObject();
  const auto kind = m.kind;
  // Set before Want, which may activate the balloon at once; its component then already has the
  // right kind.
  MainWindowServices::Get().SetFlyType(go, kind);
  struct Look {
    FlyType kind;
    const char* icon;
    bool ad, ad2, ad3;
  };
  // Each kind has one icon and one of the three badges: Cash, for example, uses "bonus_rp" with
  // imgAD2. A kind missing from this table would still get its balloon, but with the look of the
  // previous one.
  constexpr Look kLooks[] = {{FlyType::Money, "bonus_rv", true, false, false},
                             {FlyType::PPReward, "bonus_tt", false, false, true},
                             {FlyType::Cash, "bonus_rp", false, true, false}};
  for (const Look& l : kLooks) {
    if (l.kind != kind) continue;
    ToolMgr::SetSprite(EngineExt::GetChildControl<engine::Image>(go, "Image"), l.icon);
    auto* txtFly = EngineExt::GetChildControl<engine::Text>(go, "txtFly");
    const bool money = kind == FlyType::Money;
    SetActive(txtFly, money);
    if (money && txtFly)
      txtFly->SetText(fmt::format("+{}", MainWindowServices::Get().GetPopcornReward().ToRoundString()));
    SetActive(go->Find("imgAD"), l.ad);
    SetActive(go->Find("imgAD2"), l.ad2);
    SetActive(go->Find("imgAD3"), l.ad3);
  }
  // A balloon shown again while it flies starts its flight anew, as a fresh showing does.
  if (Hints().Showing(HintKind::Balloon)) go->SetActive(false);
  // If the balloon is already showing, Want calls show(true) straight away, and the deactivation
  // above makes that a new activation. Otherwise the balloon may have to wait behind the tutorial
  // or another hint.
  Hints().Want(HintKind::Balloon, Toggled(go));
}

void MainWindow::HideFlyBtn(const msg::HideFlyBtn&) { Hints().Drop(HintKind::Balloon); }

void MainWindow::ShowCoin(const msg::ShowCoin& m) { PlayRewardEffect(m.mask); }

void MainWindow::PlayRewardEffect(int mask) {
  const bool cashOut = Vuxa::PelkoSDK::HasInstance() && Vuxa::PelkoSDK::Instance()->showPPEntrance();
  // Bit 1 is the coin burst, 2 the cash burst and 4 the PP burst. With the cash-out program off
  // only the coin bit survives: 5 becomes 1, and 6 becomes 0, which shows no burst but still runs
  // the wait and the follow-up in RewardEffect.
  if (!cashOut) mask &= 1;
  SetActive(getReward.Get(), true);
  SetActive(effect_Coin.Get(), (mask & 1) != 0);
  SetActive(effect_Cash.Get(), (mask & 2) != 0);
  SetActive(effect_PP.Get(), (mask & 4) != 0);
  // The bursts pop out from their centres.
  for (GameObject* fx : {effect_Coin.Get(), effect_Cash.Get(), effect_PP.Get()}) {
    if (!fx || !fx->activeSelf()) continue;
    // A scale tween left from an earlier reward would overwrite the small starting scale set next.
    engine::Tweens::Kill(fx);
    fx->transform().localScale = {0.3f, 0.3f, 0.3f};
    engine::DOScale(fx->transform(), 1.0f, 0.35f).SetEase(engine::Ease::OutBack);
  }
  // A new reward restarts the wait, so an earlier one does not cut this one short.
  if (coDelay.Valid() && !coDelay.IsDone()) StopCoroutine(coDelay);
  // Started only while the window is active in the hierarchy. Otherwise the follow-up in
  // RewardEffect is skipped and the reward object stays on until a later reward's wait or the next
  // OnPreOpen hides it.
  if (gameObject()->activeInHierarchy()) coDelay = StartCoroutine(RewardEffect(), "RewardEffect");
}

engine::Routine MainWindow::RewardEffect() {
  co_await engine::WaitForSeconds{kRewardShowTime};
  SetActive(getReward.Get(), false);
  SceneMgr& scenes = SceneMgr::Instance();
  // The new city is announced only after the reward has gone, so the two do not overlap. The flag
  // is cleared before the tip window is looked up, so the announcement is made at most once and is
  // dropped if there is no tip window.
  if (scenes.canUnlockNewScene) {
    scenes.canUnlockNewScene = false;
    if (TipWindow* tip = TipWindow::Instance()) {
      tip->RefreshDate(TipType::SceneUnlock, "StationPeople");
      WindowMgr::Instance().OpenWindow<TipWindow>();
    }
  }
  // Comes after the full wait. A reward that arrives meanwhile restarts the coroutine, so two
  // quick rewards lead to one call.
  BattleMgr::Instance().ADShowOffline();
}

void MainWindow::SaveFailed(const msg::SaveFailed&) {
  if (TipWindow* tip = TipWindow::Instance()) {
    tip->RefreshDate(TipType::SaveFailed, "icn_lock");
    WindowMgr::Instance().OpenWindow<TipWindow>();
  }
}

void MainWindow::NewSceneCanBuy(const msg::NewSceneCanBuy&) { Hints().Want(HintKind::CityFinger, Toggled(finger.Get())); }

// A count of zero matters too, since it takes the mark off the button again.
void MainWindow::ShowCanUpTip(engine::Button* button, int count) { SetActive(Child(button, "imgTip"), count > 0); }

void MainWindow::CheckSceneCanUp(const msg::CheckSceneCanUp& m) { ShowCanUpTip(btnCity.Get(), m.count); }
void MainWindow::CheckOrnamentCanUp(const msg::CheckOrnamentCanUp& m) { ShowCanUpTip(btnOrn.Get(), m.count); }
void MainWindow::CheckFaclityCanUp(const msg::CheckFaclityCanUp& m) { ShowCanUpTip(btnFacility.Get(), m.count); }

void MainWindow::ShowStationTip(const msg::ShowStationTip&) {
  GameObject* tip = stationTip.Get();
  // The bubble already shows, or waits to show, a hint of its own.
  if (!tip || Hints().Wanted(HintKind::StationTip)) return;
  Util::SetText(EngineExt::GetChildControl<engine::Text>(tip, "Text"), "Upgrade Station");
  // From here on a tap no longer dismisses the bubble; HideStationTip does.
  stationTipIsFirstTap_ = false;
  // Placed when its turn comes, where the bus stop is then.
  Weak<MainWindow> self(this);
  // The callback goes through a weak handle because HintOrder can outlive this window. It places
  // the bubble before activating it, so the bubble does not appear at its old position first.
  Hints().Want(HintKind::StationTip, {[self](bool on) {
                 MainWindow* w = self.Get();
                 if (!w) return;
                 if (on) w->PlaceStationTip();
                 SetActive(w->stationTip.Get(), on);
               },
               {}});
}

void MainWindow::PlaceStationTip() {
  GameObject* tip = stationTip.Get();
  if (!tip) return;
  GameObject* busStop = SceneCtrl::HasInstance() ? SceneCtrl::Instance()->GetFac(FacType::BusStop) : nullptr;
  const engine::Camera* cam = CameraProxy::HasInstance() ? CameraProxy::Instance()->m_camera.Get() : nullptr;
  if (!cam) cam = engine::Camera::main();
  GameObject* parent = tip->parent();
  auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
  // If the bus stop, a camera or the parent rectangle is missing, the bubble keeps its last
  // position and is still shown.
  if (busStop && cam && parentRect) {
    // The screen point is converted into the parent's space because localPosition is relative to
    // the parent. A z of zero or less means the stop is not in front of the camera and x and y are
    // unusable, so the bubble stays where it was.
    const engine::Vec3 screen = cam->WorldToScreenPoint(busStop->transform().position());
    engine::Vec2 local;
    if (screen.z > 0 && parentRect->ScreenToLocal({screen.x, screen.y}, local))
      tip->transform().localPosition = {local.x, local.y, 0};
  }
}

void MainWindow::HideStationTip(const msg::HideStationTip&) {
  // The bank finger follows a bubble, so a hide message without a wanted bubble asks for nothing.
  if (!Hints().Wanted(HintKind::StationTip)) return;
  // The first-tap hint keeps the bubble until a tap while it shows.
  if (!stationTipIsFirstTap_) Hints().Drop(HintKind::StationTip);
  // If the first-tap hint keeps the bubble, the finger waits behind it, as the bubble comes
  // earlier in HintOrder. Once the bank hint has been answered in this save, `done` is true at
  // once and the finger does not appear.
  Hints().Want(HintKind::BankFinger, Toggled(bankTips.Get(), [] { return LocalSave::GetBool(BANK_TIP_KEY, false); }));
}

void MainWindow::RewardADAdapt(const msg::RewardADAdapt& m) {
  GameObject* panel = doubleAD.Get();
  if (!panel) return;
  // Starting from the current position means that only y changes, even when a message arrives in
  // the middle of a move. That earlier move is killed first, as two tweens would pull the panel to
  // different heights.
  engine::Vec3 to = panel->transform().localPosition;
  to.y = m.shown ? kDoubleADLowY : kDoubleADHighY;
  engine::Tweens::Kill(panel);
  engine::DOLocalMove(panel->transform(), to, 0.5f);
}

void MainWindow::BankChange(const msg::BankChange& m) {
  RefreshBank(m.bank);
  if (engine::Button* bank = btnBank.Get()) {
    if (auto* anim = bank->GetComponent<engine::Animator>()) anim->Play("Bank");
    // The look of the "Bank" state: a short bounce of the button.
    engine::Transform& t = bank->transform();
    // Ends an earlier bounce so that quick bank changes do not scale the button from two
    // sequences. SetTarget below ties the new sequence to the same object, which lets the next
    // Kill find it. One bounce takes 0.12 + 0.18 = 0.3 seconds.
    engine::Tweens::Kill(bank->gameObject(), true);
    auto seq = engine::Tweens::NewSequence();
    seq.Append(engine::DOScale(t, 1.15f, 0.12f)).Append(engine::DOScale(t, 1.0f, 0.18f)).SetTarget(bank->gameObject());
  }
  SoundMgr::Instance()->PlaySound("cash");
}

void MainWindow::RefreshBank(int bankCount) {
  const SceneMgr& scenes = SceneMgr::Instance();
  // The number comes from the caller but fullness and sprite come from SceneMgr, so SceneMgr must
  // be up to date before BankChange is sent. A count of 250 reads "$250" while there is room and
  // "MAX" once the bank is full.
  const bool full = scenes.IsBankFull();
  if (full)
    Util::SetText(txtBankCount.Get(), "MAX");
  else
    Util::SetText(txtBankCount.Get(), "${0}", {bankCount});
  if (engine::Image* img = imgBank.Get()) ToolMgr::SetSprite(img, scenes.GetBankSprite());
  SetActive(Child(btnBank.Get(), "MaxEffect"), full);
}

void MainWindow::UpdateCheckIn(const msg::UpdateCheckIn&) {
  std::shared_ptr<Vuxa::CheckInInfo> info = MainWindowServices::Get().CheckInInfo();
  if (!info) return;
  // The sign-in window opens by itself at most once for this window object, on a day without
  // check-in, and only for a player who has finished the cash entrance hint or counts as an old
  // user. The mark on the button below follows each message regardless.
  if (!isCheckInPopUp && !info->todayHasCheckIn &&
      (LocalSave::GetBool(CASH_TIPS_KEY, false) || BattleMgr::Instance().IsOldUser())) {
    isCheckInPopUp = true;
    Open("SignInWindow");
  }
  SetActive(Child(btnSignIn.Get(), "imgTip"), !info->todayHasCheckIn);
}

void MainWindow::InitSDKFinish(const Vuxa::msg::InitSDKFinish& m) {
  const bool shown = m.shown;
  // Set whatever the answer was, so OnOpen does not replay it. The offline window is requested in
  // both cases; only the buttons and the survey depend on `shown`.
  sdkAnswered_ = true;
  SetActive(btnSignIn.Get(), shown);
  SetActive(btnBank.Get(), shown);
  BattleMgr::Instance().OpenOfflineWindow();
  if (shown && !MainWindowServices::Get().SurveyIsInit()) StartSurvey();
}

void MainWindow::StartSurvey() {
  // The account record and the survey events can arrive after the window is gone, so the callbacks
  // hold it weakly and touch its button only if it still exists. The analytics points are sent
  // either way.
  Weak<MainWindow> self(this);
  MainWindowServices::Get().UpdateUserInfo([self](std::shared_ptr<Vuxa::UserInfo> user) {
    // Without an account record no survey is started, and its button stays hidden because only the
    // ready callback shows it.
    if (!user) return;
    IMainWindowServices::SurveyCallbacks cb;
    cb.ready = [self] {
      engine::log::Info("问卷面板准备完毕");
      if (MainWindow* w = self.Get()) SetActive(w->btnTp.Get(), true);
      MainWindowServices::Get().TriggerPoint("tp_ready");
    };
    cb.opened = [self] {
      MainWindowServices::Get().TriggerPoint("tp_show");
      if (MainWindow* w = self.Get()) SetActive(Child(w->btnTp.Get(), "imgTip"), false);
      MainWindowServices::Get().SetPollra(true);
    };
    // Holds the account record instead of the window: the shared pointer keeps the record alive
    // until the reward comes, and the cash window can open even if this window has gone.
    cb.reward = [user](int amount, const std::string& currencyName) {
      engine::log::Info(fmt::format("survey reward {0} {1}", currencyName, amount));
      Open("CashWindow", MsgArgs::Of(amount, user));
    };
    MainWindowServices::Get().StartSurvey(user->accountId, std::move(cb));
  });
}

void MainWindow::RefreshCity() {
  const SceneInfo* info = SceneMgr::Instance().GetCurInfo();
  if (info && imgCity.Get()) ToolMgr::SetSprite(imgCity.Get(), info->refScene.UIName);
}

// Reads the flag from GradeMgr, so OnPreOpen and the CanLevelUp message give the same result.
void MainWindow::RefreshLvUp() { SetActive(btnLvUp.Get(), GradeMgr::Instance().canLvUp); }
