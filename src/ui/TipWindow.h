#pragma once
// The one-button announcement after a balloon reward or an unlock. On closing (by any means) it
// hands the balloon gold out or tells the city what was unlocked.
//
// Filled either by RefreshDate before an OpenWindow without arguments, or by opening it with the
// arguments [tip type (int), icon sprite (string), kind (OrnType/FacType, the unlock tips only)].
// A tip that arrives while another one shows waits its turn: it is shown when the current one has
// closed and done its closing action, so no unlock goes untold.
#include <deque>
#include <string>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"
#include "refdata/RefEnums.h"

// SaveFailed tells the player progress is not being saved (disk full); DataCleared follows the
// administrator window's clear and ends the game when it closes, so the next start is a fresh game;
// AdNotReady answers a refused rewarded ad.
enum class TipType : int {
  FlyReward = 0,
  OrbitUp = 1,
  OrnamentUnlock = 2,
  FacilityUnlock = 3,
  SceneUnlock = 4,
  SaveFailed = 5,
  DataCleared = 6,
  AdNotReady = 7,
};

class TipWindow : public BaseWindowWrapper<TipWindow> {
  ZR_COMPONENT(TipWindow)
 public:
  engine::Weak<engine::Text> txtTitle;
  engine::Weak<engine::Text> txtCoin;  // part of the layout; no tip writes it
  engine::Weak<engine::Text> txtDesc;
  engine::Weak<engine::Image> imgIcon;
  engine::Weak<engine::Button> btnOK;
  TipType tipType = TipType::FlyReward;
  OrnType ornType = OrnType::Tree;
  FacType facType = FacType::BusStop;

  // Plays "up" and shows the tip; `obj` is the OrnType or FacType of the two unlock tips. While a tip
  // is showing, the new one is kept for after it instead.
  void RefreshDate(TipType type, const std::string& iconStr, int obj = 0);
  size_t waitingTips() const { return pending_.size(); }

  void InitCtrl() override;
  void OnPreOpenWithParams(const MsgArgs& parms) override;
  void OnOpenWhileOpen(const MsgArgs& parms) override;
  void InitMsg() override;
  void ClearMsg() override;
  // After the base closing: the remembered tip's closing action.
  void OnClose() override;
  void OnOKClick();

 private:
  struct Pending {
    TipType type;
    std::string icon;
    int obj;
  };
  // [tip type, icon sprite, kind] as opening arguments carry them.
  static Pending FromParams(const MsgArgs& parms);
  void Fill(TipType type, const std::string& iconStr, int obj);
  std::deque<Pending> pending_;
};
