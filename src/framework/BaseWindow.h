#pragma once
// The base of every window, and BaseWindowWrapper<T>, which gives a window class a static accessor.
//
// Hooks, in the order they run:
//   creation (once, when the window manager builds the window): close-on-empty button, InitCtrl()
//     (bind child controls), then the opacity group is found or added;
//   open:  OnPreOpenWithParams(parms), OnPreOpen(), InitMsg() (register bus handlers), activation,
//          open animation, mask; after the animation InitBtn(), OnOpen() (at once without one);
//   close: ClearMsg() (remove exactly what InitMsg added), OnPreClose(), close animation, OnClose()
//          (the base hides the mask and the window, so a closing window stays visible until its
//          animation ends).
// Animations run on real time, so they play while the game clock is stopped.
//
// The SDK layer's twin (Vuxa::BaseWindow) shares the mechanics with these differences: no transform
// reset on open; its creation also builds the mask; OnOpen runs when the open animation starts and
// InitBtn right after starting it (ScaleAndAlpha: when the scale completes; Position: OnOpen again at
// the end); OnClose runs when the close animation starts; scale and fade take ANIMATION_TIME.
//
// A window with a template but no class of its own yet may carry the plain "BaseWindow" component.
#include <string>
#include <string_view>

#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/MsgArgs.h"
#include "framework/Singleton.h"
#include "framework/WindowInfo.h"

template <class Layer>
class BasicBaseWindow;

// The class name a window is known by: its registered type name without a namespace
// ("Vuxa.Confirm" -> "Confirm").
template <class T>
std::string WindowName() {
  std::string_view n = T::kTypeName;
  size_t dot = n.rfind('.');
  return std::string(dot == std::string_view::npos ? n : n.substr(dot + 1));
}

// What ties the game's windows to the game's manager, assets and UI root.
struct GameWindowLayer {
  static constexpr bool kSdk = false;
  using Info = ::WindowInfo;
  using SingletonBase = ::ISingleton;
  static BasicBaseWindow<GameWindowLayer>* GetWindow(const std::string& name);
  static void CloseWindow(const std::string& name);
  static std::shared_ptr<const engine::Template> LoadUIPrefab(const std::string& name);
  // Fields only the game's windows have.
  struct Fields {
    engine::Tweener tweener;                        // the last open animation started
    engine::Weak<engine::CanvasGroup> canvasGroup;  // found or added at creation
  };
};

namespace Vuxa {
struct WindowLayer {
  static constexpr bool kSdk = true;
  using Info = Vuxa::WindowInfo;
  using SingletonBase = Vuxa::ISingleton;
  // Scale and fade time of the SDK layer's windows.
  static constexpr float kAnimationTime = 0.5f;
  static ::BasicBaseWindow<WindowLayer>* GetWindow(const std::string& name);
  static void CloseWindow(const std::string& name);
  static std::shared_ptr<const engine::Template> LoadUIPrefab(const std::string& name);
  struct Fields {};
};
}  // namespace Vuxa

template <class Layer>
class BasicBaseWindow : public engine::Component, public Layer::Fields {
 public:
  using Info = typename Layer::Info;

  engine::Weak<engine::GameObject> emptyClose;  // the close-on-empty button, made once
  engine::Weak<engine::GameObject> mask;        // the dimming mask, made once
  bool hasOpen = false;

  // The WindowInfo of this object (added with defaults, and reported, when the template has none).
  Info* windowInfo();
  // The name the window manager knows this window by (its class name).
  std::string WindowName() const;

  virtual void InitCtrl() {}
  virtual void DestroyUI() {}
  virtual void OnPreOpenWithParams(const MsgArgs& /*parms*/) {}
  // Asked to open while already open: the window stays as it is; a window that must not lose such a
  // request (the announcement) keeps it for later.
  virtual void OnOpenWhileOpen(const MsgArgs& /*parms*/) {}
  virtual void OnPreOpen() {}
  virtual void OnOpen() {}
  virtual void OnPreClose() {}
  virtual void OnClose();
  virtual void InitMsg() {}
  virtual void ClearMsg() {}
  virtual void InitBtn() {}
  // Asks the window manager to close the window of this window's name.
  virtual void CloseWindow();

  void DoOpen(const MsgArgs& parms);
  void DoClose(bool needPlay);

  // The creation hook; the window manager runs it once the window sits on its layer.
  void RunCreate(const std::string& name);
  bool created() const { return created_; }
  void OnDestroy() override;

 protected:
  void AddMask();

 private:
  void SetupCloseOnEmpty();
  bool MakeMask();
  void PlaceMask();
  // The open (or close) animation of the window's WindowInfo, with the hooks that go with it.
  void PlayAnim(bool opening);
  engine::CanvasGroup* Group() const;
  void StopAnims();

  engine::Weak<Info> m_windowInfo;
  std::string winName_;
  bool created_ = false;
};

class BaseWindow : public BasicBaseWindow<GameWindowLayer> {
  ZR_COMPONENT(BaseWindow)
};

// Every concrete window derives from BaseWindowWrapper of itself; Instance() fetches (and on first
// use creates, inactive) the window through the window manager, so its data can be prepared
// before it opens.
template <class T>
class BaseWindowWrapper : public BaseWindow {
 public:
  static T* Instance() {
    if (T* t = instance_.Get(); t && !t->pendingDestroy()) return t;
    instance_.Reset(dynamic_cast<T*>(GameWindowLayer::GetWindow(::WindowName<T>())));
    return instance_.Get();
  }

 private:
  static inline engine::Weak<T> instance_;
};

namespace Vuxa {

class BaseWindow : public ::BasicBaseWindow<WindowLayer> {
 public:
  static constexpr const char* kTypeName = "Vuxa.BaseWindow";
  const char* TypeName() const override { return kTypeName; }
  static constexpr float ANIMATION_TIME = WindowLayer::kAnimationTime;
};

template <class T>
class BaseWindowWrapper : public Vuxa::BaseWindow {
 public:
  static T* Instance() {
    if (T* t = instance_.Get(); t && !t->pendingDestroy()) return t;
    instance_.Reset(dynamic_cast<T*>(WindowLayer::GetWindow(::WindowName<T>())));
    return instance_.Get();
  }

 private:
  static inline engine::Weak<T> instance_;
};

}  // namespace Vuxa
