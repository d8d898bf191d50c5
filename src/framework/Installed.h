#pragma once
// One small interface through which a folder calls into another that it cannot include without
// closing an include circle. The owner of the implementation installs it once at start-up
// (Launch::InitLogic); callers reach it as Installed<I>::Get(). Using it while nothing is
// installed is a start-up error: it is logged once, naming the interface, and the call gets the
// interface's neutral answers (`Installed<I>::Unset()`, defined beside the interface) so the game
// goes on. Tests that run without the full game install a test double.
#include <fmt/format.h>

#include "engine/Log.h"
#include "framework/Singleton.h"

template <class I>
class Installed {
 public:
  static void Install(I& impl) {
    Holder& h = Holder::Instance();
    h.impl = &impl;
    h.reported = false;
  }
  // Removes `impl` if it is the installed one (an owner going away leaves no dangling pointer).
  static void Uninstall(const I& impl) {
    if (IsCurrent(impl)) Holder::Instance().impl = nullptr;
  }
  static bool IsInstalled() { return Holder::HasInstance() && Holder::Instance().impl != nullptr; }
  static bool IsCurrent(const I& impl) { return Holder::HasInstance() && Holder::Instance().impl == &impl; }
  static I& Get() {
    Holder& h = Holder::Instance();
    if (h.impl) return *h.impl;
    if (!h.reported) {
      h.reported = true;
      engine::log::Error(
          fmt::format("start-up error: {0} is used while not installed (Launch::InitLogic installs it);"
                      " its calls get neutral answers",
                      I::kInterfaceName));
    }
    return Unset();
  }

 private:
  // The neutral answers given while nothing is installed; defined next to each interface.
  static I& Unset();
  // A plain singleton, so that a fresh process state (tests) starts with nothing installed.
  struct Holder : Singleton<Holder> {
    I* impl = nullptr;
    bool reported = false;
  };
};
