#pragma once
// The full-screen window of the Loading state: a progress bar that follows LoadingProgress.
// Controls: "barBg/imgProgress" (filled image), "txtProgress" (the percentage).
#include "engine/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/BaseWindow.h"
#include "framework/Messages.h"
#include "framework/Send.h"

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
  ZR_COMPONENT(LoadingWindow)
 public:
  // Shown progress, 0 to 1.
  float progress = 0;

  void InitCtrl() override;
  void OnPreOpen() override;
  void InitMsg() override;
  void ClearMsg() override;
  void OnLoadingProgress(const msg::LoadingProgress&);

 private:
  void Show(float value);
  engine::Weak<engine::Image> imgProgress_;
  engine::Weak<engine::Text> txtProgress_;
  Subscriptions subs;
};
