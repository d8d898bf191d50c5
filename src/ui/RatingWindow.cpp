/*
 * Runs two questions on one pair of buttons, with the flag like telling which question a yes
 * answers. The first yes sets it and changes the text; the second saves the rating flag and
 * closes. The close button ends the prompt at either step and saves nothing.
 */
#include "ui/RatingWindow.h"

#include "economy/BattleMgr.h"
#include "engine/ComponentRegistry.h"
#include "framework/EngineExt.h"
#include "framework/LocalSave.h"
#include "framework/Util.h"
#include "ui/WindowKit.h"

ZR_REGISTER_COMPONENT(RatingWindow)

void RatingWindow::InitCtrl() {
  engine::GameObject* root = gameObject();
  txtDesc.Reset(EngineExt::NeedChildControl<engine::Text>(root, "tip/txtDesc", "RatingWindow", "Text"));
  btnYes.Reset(EngineExt::NeedChildControl<engine::Button>(root, "tip/btnYes", "RatingWindow", "Button"));
  btnClose.Reset(EngineExt::NeedChildControl<engine::Button>(root, "tip/btnClose", "RatingWindow", "Button"));
}

void RatingWindow::OnPreOpen() {
  // Back to the first question, as like stays true after a finished prompt.
  like = false;
  Util::SetText(txtDesc.Get(), "Do you like the Game ?");
}

void RatingWindow::InitMsg() {
  WindowKit::Hook(btnYes.Get(), this, [this] { OnYesClick(); });
  WindowKit::Hook(btnClose.Get(), this, [this] { OnCloseClick(); });
}

void RatingWindow::ClearMsg() {
  // Must name the same owner as InitMsg did.
  WindowKit::Unhook(btnYes.Get(), this);
  WindowKit::Unhook(btnClose.Get(), this);
}

void RatingWindow::OnYesClick() {
  WindowKit::PlayClick();
  if (!like) {
    like = true;
    Util::SetText(txtDesc.Get(), "Do you want to rate it 5 stars ?");
    return;
  }
  LocalSave::SetBool(BattleMgr::HAS_RATING_KEY, true);
  CloseWindow();
}

void RatingWindow::OnCloseClick() {
  WindowKit::PlayClick();
  CloseWindow();
}
