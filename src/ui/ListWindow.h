#pragma once
// What the four purchase list windows have in common: under the window's panel `Self::kPanel` a close
// button "<panel>/bt_close", a hidden row template "<panel>/plane/sr/list/<Self::kRowName>" and the
// list "<panel>/plane/sr/list" that holds the rows. The list is rebuilt (`Self::RefreshList`) before
// every opening and on every `GoldChange` while the window is open, and shows its top on opening.
#include <memory>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "framework/BaseWindow.h"
#include "framework/EngineExt.h"
#include "framework/Messages.h"
#include "framework/Send.h"
#include "ui/ListWindowKit.h"
#include "ui/WindowKit.h"

template <class Self, class Row>
class ListWindow : public BaseWindowWrapper<Self> {
 public:
  engine::Weak<engine::Button> btnClose;
  engine::Weak<engine::GameObject> prefab;  // the hidden row template
  engine::Weak<engine::GameObject> list;
  std::vector<std::unique_ptr<Row>> rows;
  float sizeY = 0;

  void InitCtrl() override {
    engine::GameObject* root = this->gameObject();
    const std::string panel = Self::kPanel;
    const std::string owner = ::WindowName<Self>();
    btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, panel + "/bt_close", owner, "Button"));
    prefab.Reset(
        EngineExt::NeedChildControl<engine::GameObject>(root, panel + "/plane/sr/list/" + Self::kRowName, owner));
    list.Reset(EngineExt::NeedChildControl<engine::GameObject>(root, panel + "/plane/sr/list", owner));
    sizeY = ListWindowKit::HeightOf(prefab.Get());
    WindowKit::SetActive(prefab.Get(), false);
  }
  void OnPreOpen() override {
    Refresh();
    ListWindowKit::PlaceTop(list.Get(), sizeY);
  }
  void InitMsg() override {
    subs.Listen<msg::GoldChange>(this, &ListWindow::RefrshMsg);
    WindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
  }
  void ClearMsg() override {
    subs.Clear();
    WindowKit::Unhook(btnClose.Get(), this);
  }
  void RefrshMsg(const msg::GoldChange&) { Refresh(); }
  void OnCloseClick() {
    WindowKit::PlayClick();
    this->CloseWindow();
    WindowKit::TriggerAd("closeWindow");
  }

 private:
  void Refresh() { static_cast<Self*>(this)->RefreshList(); }
  Subscriptions subs;
};
