/*
 * Implements the window manager once as a template and instantiates it for two layers, with
 * LayerParts supplying each layer's asset loader and UI root. Opening goes from a name through
 * GetWindow, which reuses the cached window or has InstantiateWin build one, then into openList
 * and on to DoOpen; closing leaves openList first and then runs DoClose. Every edit of openList
 * must also bump openChanges_, because IsOpen relies on that counter to tell whether its
 * remembered answers still hold. The layer classes' functions at the top forward to the matching
 * manager.
 */
#include "framework/WindowMgr.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/Log.h"
#include "framework/LocalAssetMgr.h"
#include "framework/UIRootTwoD.h"

namespace {

// What differs between the two managers: their asset loader and UI root.
template <class L>
struct LayerParts;

// The primary template has no body, so a manager for a layer without a specialisation here does
// not compile.
template <>
struct LayerParts<GameWindowLayer> {
  using Assets = ::LocalAssetMgr;
  using Root = ::UIRootTwoD;
  using Mgr = ::WindowMgr;
};

template <>
struct LayerParts<Vuxa::WindowLayer> {
  using Assets = Vuxa::LocalAssetMgr;
  using Root = Vuxa::UIRootTwoD;
  using Mgr = Vuxa::WindowMgr;
};

}  // namespace

BasicBaseWindow<GameWindowLayer>* GameWindowLayer::GetWindow(const std::string& name) {
  return WindowMgr::Instance().GetWindow(name);
}
void GameWindowLayer::CloseWindow(const std::string& name) { WindowMgr::Instance().CloseWindow(name); }
std::shared_ptr<const engine::Template> GameWindowLayer::LoadUIPrefab(const std::string& name) {
  return LocalAssetMgr::Instance().Load_UIPrefab(name);
}

namespace Vuxa {
::BasicBaseWindow<WindowLayer>* WindowLayer::GetWindow(const std::string& name) {
  return Vuxa::WindowMgr::Instance().GetWindow(name);
}
void WindowLayer::CloseWindow(const std::string& name) { Vuxa::WindowMgr::Instance().CloseWindow(name); }
std::shared_ptr<const engine::Template> WindowLayer::LoadUIPrefab(const std::string& name) {
  return Vuxa::LocalAssetMgr::Instance().Load_UIPrefab(name);
}
}  // namespace Vuxa

// Asking for a window is enough to create it: only a live cached window or a name marked failed
// returns without instantiating.
template <class Self, class L>
typename BasicWindowMgr<Self, L>::Window* BasicWindowMgr<Self, L>::GetWindow(const std::string& winName) {
  if (auto it = allList.find(winName); it != allList.end()) {
    if (it->second.failed) return nullptr;
    Window* w = it->second.window.Get();
    if (w && !w->pendingDestroy()) return w;
    // Something else destroyed the window: it is no longer open, and is made again.
    if (std::erase(openList, winName)) ++openChanges_;
  }
  Window* w = InstantiateWin(winName);
  // A rebuilt window reuses the entry already in the map, so the entry pointers IsOpen keeps see
  // the new window.
  Entry& e = allList[winName];
  e.window.Reset(w);
  e.failed = w == nullptr;
  return w;
}

template <class Self, class L>
typename BasicWindowMgr<Self, L>::Window* BasicWindowMgr<Self, L>::InstantiateWin(const std::string& winName) {
  auto tpl = LayerParts<L>::Assets::Instance().Load_UI(winName);
  engine::GameObject* go = tpl ? tpl->Instantiate(nullptr) : nullptr;
  if (!go) {
    engine::log::Error(fmt::format("无法获得窗口{0}资源！", winName));
    return nullptr;
  }
  go->name = "Win_" + winName;
  go->SetActive(false);
  auto* window = go->GetComponent<Window>();
  if (!window) {
    engine::log::Error("预制上没有挂对应的脚本:" + winName);
    engine::GameObject::Destroy(go);  // nothing can reach it
    return nullptr;
  }
  // Parenting comes before RunCreate, so creation code already finds the window in its place under
  // the UI root.
  WinSetParent(*window);
  window->RunCreate(winName);
  return window;
}

// Without a UI root the window stays as instantiated, with no parent.
template <class Self, class L>
void BasicWindowMgr<Self, L>::WinSetParent(Window& window) {
  if (auto* root = LayerParts<L>::Root::Instance())
    root->SortWindow(window.transform(), window.windowInfo()->windowType);
}

template <class Self, class L>
void BasicWindowMgr<Self, L>::OpenWindow(const std::string& winName, const MsgArgs& parms) {
  Window* window = GetWindow(winName);
  if (!window) {
    engine::log::Error("open window fail window is null " + winName);
    return;
  }
  // An already open window only receives the new arguments: its group is not closed, and it is
  // neither listed twice nor moved to the front.
  if (window->hasOpen) {
    window->OnOpenWhileOpen(parms);
    return;
  }
  // Runs before the name is pushed, so the new entry is not in the list being walked.
  if (int group = window->windowInfo()->group; group != 0) CloseGroupWindow(group);
  openList.push_back(winName);
  ++openChanges_;
  window->transform().SetAsLastSibling();
  window->DoOpen(parms);
}

template <class Self, class L>
void BasicWindowMgr<Self, L>::CloseWindow(const std::string& winName) {
  Window* window = GetWindow(winName);
  if (!window) {
    engine::log::Error("open window fail window is null " + winName);
    return;
  }
  if (!window->hasOpen) return;
  // The name leaves openList before DoClose, so code run while closing already finds it gone.
  if (auto it = std::find(openList.begin(), openList.end(), winName); it != openList.end()) {
    openList.erase(it);
    ++openChanges_;
  }
  window->DoClose(true);
}

template <class Self, class L>
void BasicWindowMgr<Self, L>::CloseGroupWindow(int group) {
  // Iterates over a copy because closing a window can erase from openList.
  const auto names = openList;
  for (const auto& name : names) {
    // Looks in allList directly, since GetWindow would rebuild a destroyed window only to close
    // it.
    auto it = allList.find(name);
    if (it == allList.end()) continue;
    Window* window = it->second.window.Get();
    if (window && window->windowInfo()->group == group) window->CloseWindow();
  }
}

template <class Self, class L>
bool BasicWindowMgr<Self, L>::IsOpen(std::string_view winName) const {
  const auto listed = [&] { return std::find(openList.begin(), openList.end(), winName) != openList.end(); };
  // For "FloatTip" the slot is (8*31 + 70*7 + 112) % 16 = 850 % 16 = 2. Another name in slot 2
  // simply takes the slot over when it is found open.
  Asked& a = asked_[AskedSlot(winName)];
  if (!a.name || *a.name != winName) {
    // A name never made is not looked up in the map while it is not open.
    if (!listed()) return false;
    auto it = allList.find(winName);
    if (it == allList.end()) return false;
    // Both pointers aim into a map node, which stays put while other names are added. The slot
    // starts as listed because listed() has just returned true.
    a = {&it->first, &it->second, openChanges_, true};
  } else if (a.listedAt != openChanges_) {
    a.listed = listed();
    a.listedAt = openChanges_;
  }
  if (!a.listed) return false;
  // Read afresh on each call: a window can be destroyed without openList or its counter changing.
  const Window* w = a.entry->window.Get();
  return w && w->hasOpen && !w->pendingDestroy();
}

// The member bodies are visible only in this source file, so these two instantiations are what
// other sources link against.
template class BasicWindowMgr<WindowMgr, GameWindowLayer>;
template class BasicWindowMgr<Vuxa::WindowMgr, Vuxa::WindowLayer>;

namespace Vuxa {

void WindowMgr::ShowFloatTip(const std::string& tip) {
  // Closing first matters: OpenWindow on a tip still open would only call OnOpenWhileOpen, not run
  // the full opening again.
  if (IsOpen("FloatTip")) CloseWindow("FloatTip");
  OpenWindow("FloatTip", MsgArgs::Of(tip));
}

void WindowMgr::ShowConfirm(const std::string& tip) {
  if (IsOpen("Confirm")) CloseWindow("Confirm");
  OpenWindow("Confirm", MsgArgs::Of(tip));
}

void WindowMgr::CloseWindow(Window* win) {
  if (win) CloseWindow(win->WindowName());
}

}  // namespace Vuxa
