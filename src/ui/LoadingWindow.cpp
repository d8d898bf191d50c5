/*
 * Shows loading progress as a bar and a percentage, starting from zero at each opening and
 * following LoadingProgress messages while it listens.
 */
#include "ui/LoadingWindow.h"

#include <cmath>
#include <string>

#include "engine/ComponentRegistry.h"
#include "framework/Send.h"

ZR_REGISTER_COMPONENT(LoadingWindow)

namespace {
template <class T>
T* Control(engine::GameObject* root, const char* path) {
  engine::GameObject* go = root->Find(path);
  return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

void LoadingWindow::InitCtrl() {
  imgProgress_.Reset(Control<engine::Image>(gameObject(), "barBg/imgProgress"));
  txtProgress_.Reset(Control<engine::Text>(gameObject(), "txtProgress"));
}

void LoadingWindow::OnPreOpen() { Show(0); }

void LoadingWindow::InitMsg() { subs.Listen<msg::LoadingProgress>(this, &LoadingWindow::OnLoadingProgress); }

void LoadingWindow::ClearMsg() { subs.Clear(); }

void LoadingWindow::OnLoadingProgress(const msg::LoadingProgress& m) { Show(m.progress); }

void LoadingWindow::Show(float value) {
  // NaN and infinity become 0, because converting such a value to int below would be undefined.
  progress = std::isfinite(value) ? engine::Clamp01(value) : 0.0f;
  if (auto* img = imgProgress_.Get()) img->SetFillAmount(progress);
  // Rounded down, so 0.999 reads 99% and 100% appears only at full progress.
  if (auto* txt = txtProgress_.Get()) txt->SetText(std::to_string(static_cast<int>(std::floor(progress * 100))) + "%");
}
