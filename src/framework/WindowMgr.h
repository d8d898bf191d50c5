#pragma once
// Creates, caches, opens and closes windows by class name.
//
// A window named N is built from the template "ui/Win_" + N (through the layer's asset loader) into
// an object "Win_" + N, placed under the UI root's canvas of its WindowType and kept for the rest of
// the run. A name whose template is missing, or carries no window component, is remembered as
// nothing and never loaded again. Opening a window of group g != 0 first closes every open window of
// group g. The SDK layer's twin (Vuxa::WindowMgr) has the same mechanics over its own windows, assets
// and UI root, plus the loading overlay, floating tip and message box calls.
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Object.h"
#include "framework/BaseWindow.h"
#include "framework/MsgArgs.h"
#include "framework/Singleton.h"

template <class Self, class Layer>
class BasicWindowMgr : public SingletonOf<Self, typename Layer::SingletonBase> {
 public:
  using Window = BasicBaseWindow<Layer>;
  struct Entry {
    engine::Weak<Window> window;
    bool failed = false;  // the template was missing or had no window component
  };

  // Every window ever asked for, by name (a failed name maps to an entry without a window). Entries
  // are never erased (IsOpen keeps the last one it found).
  std::map<std::string, Entry, std::less<>> allList;
  // Names of the open windows, in opening order (changed by the manager's own calls only).
  std::vector<std::string> openList;

  void Init() {}
  void Clear() {}

  template <class T>
  void OpenWindow(const MsgArgs& parms = {}) {
    OpenWindow(::WindowName<T>(), parms);
  }
  void OpenWindow(const std::string& winName, const MsgArgs& parms = {});
  template <class T>
  void CloseWindow() {
    CloseWindow(::WindowName<T>());
  }
  void CloseWindow(const std::string& winName);
  void CloseGroupWindow(int group);
  // The window of that name, created inactive on first use; nothing when it cannot be made.
  Window* GetWindow(const std::string& winName);
  template <class T>
  T* GetWindow() {
    return dynamic_cast<T*>(GetWindow(::WindowName<T>()));
  }
  // In openList and its window still exists.
  bool IsOpen(std::string_view winName) const;

 private:
  // The entries IsOpen found, by a slot of their name: the same dozen windows are asked about every
  // frame. A slot is checked against the name itself, so names sharing a slot only find theirs again,
  // and it keeps whether the name was in openList as it was at `listedAt` (openChanges_ counts every
  // change this manager makes to openList).
  struct Asked {
    const std::string* name = nullptr;
    const Entry* entry = nullptr;
    uint64_t listedAt = 0;
    bool listed = false;
  };
  uint64_t openChanges_ = 1;
  static constexpr size_t kAskedSlots = 16;
  static size_t AskedSlot(std::string_view n) {
    return n.empty()
               ? 0
               : (n.size() * 31 + static_cast<unsigned char>(n.front()) * 7 + static_cast<unsigned char>(n.back())) %
                     kAskedSlots;
  }
  mutable std::array<Asked, kAskedSlots> asked_{};
  Window* InstantiateWin(const std::string& winName);
  void WinSetParent(Window& window);
};

class WindowMgr : public BasicWindowMgr<WindowMgr, GameWindowLayer> {};

namespace Vuxa {

class CallEnt;

class WindowMgr : public ::BasicWindowMgr<Vuxa::WindowMgr, WindowLayer> {
 public:
  using BasicWindowMgr::CloseWindow;
  // Opens "Loading" with [callFunc, maxTime, delayTime, timeoutCallFunc]. A callFunc that takes the
  // completion token travels as std::function<void(std::shared_ptr<CallEnt>)> (what the overlay
  // reads), anything else as it is given; the time-out function as std::function<void()> (empty
  // for none).
  template <class F>
  void LoadingCall(F callFunc, float maxTime, float delayTime, std::function<void()> timeoutCallFunc = {}) {
    std::any func;
    if constexpr (std::is_invocable_v<F&, std::shared_ptr<CallEnt>>)
      func = std::function<void(std::shared_ptr<CallEnt>)>(std::move(callFunc));
    else
      func = std::move(callFunc);
    OpenWindow("Loading", MsgArgs::Of(std::move(func), maxTime, delayTime, std::any(std::move(timeoutCallFunc))));
  }
  // Closes the floating tip if it shows and opens it again with [tip].
  void ShowFloatTip(const std::string& tip);
  // Closes the message box if it shows and opens it again with [tip].
  void ShowConfirm(const std::string& tip);
  // Closes by the name of the given window.
  void CloseWindow(Window* win);
};

}  // namespace Vuxa
