#include "framework/BaseWindow.h"

#include <cstdint>
#include <iterator>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"

ZR_REGISTER_COMPONENT(BaseWindow)
namespace Vuxa {
ZR_REGISTER_COMPONENT(BaseWindow)
}  // namespace Vuxa

using engine::GameObject;
using engine::Vec3;

template <class L>
typename BasicBaseWindow<L>::Info* BasicBaseWindow<L>::windowInfo() {
  if (Info* info = m_windowInfo.Get()) return info;
  Info* info = GetComponent<Info>();
  if (!info) {
    engine::log::Warn("window " + WindowName() + " has no " + Info::kTypeName + "; the defaults stand");
    info = gameObject()->template AddComponent<Info>();
  }
  m_windowInfo.Reset(info);
  return info;
}

template <class L>
std::string BasicBaseWindow<L>::WindowName() const {
  if (!winName_.empty()) return winName_;
  std::string_view n = TypeName();
  size_t dot = n.rfind('.');
  return std::string(dot == std::string_view::npos ? n : n.substr(dot + 1));
}

template <class L>
void BasicBaseWindow<L>::RunCreate(const std::string& name) {
  if (created_) return;
  created_ = true;
  if (!name.empty()) winName_ = name;
  Info* info = windowInfo();
  SetupCloseOnEmpty();
  if constexpr (L::kSdk) {
    // Made now but shown only while the window is open: a mask shown at creation would dim the
    // screen with no window over it.
    if (info->mask && MakeMask()) {
      PlaceMask();
      mask.Get()->SetActive(false);
    }
    InitCtrl();
  } else {
    InitCtrl();
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject()->template AddComponent<engine::CanvasGroup>();
    this->canvasGroup.Reset(group);
  }
}

template <class L>
void BasicBaseWindow<L>::OnDestroy() {
  if (created_) DestroyUI();
  // The mask is a sibling, not a child: it would outlive the window.
  if (GameObject* m = mask.Get()) GameObject::Destroy(m);
}

template <class L>
void BasicBaseWindow<L>::SetupCloseOnEmpty() {
  if (!windowInfo()->closeOnEmpty || emptyClose.Get()) return;
  auto tpl = L::LoadUIPrefab("WindowClose");
  if (!tpl) return;
  GameObject* go = tpl->Instantiate(gameObject());
  if (!go) return;
  go->layer = gameObject()->layer;
  go->name = "EmptyClose";
  go->transform().SetAsFirstSibling();
  if (auto* btn = go->GetComponent<engine::Button>()) {
    btn->onClick.RemoveAllListeners();
    engine::Weak<BasicBaseWindow> self(this);
    btn->onClick.AddListener(
        [self] {
          if (auto* w = self.Get()) w->CloseWindow();
        },
        this);
  }
  emptyClose.Reset(go);
}

template <class L>
bool BasicBaseWindow<L>::MakeMask() {
  if (mask.Get()) return true;
  auto tpl = L::LoadUIPrefab("WindowMask");
  if (!tpl) return false;
  GameObject* m = tpl->Instantiate(gameObject()->parent());
  if (!m) return false;
  m->layer = gameObject()->layer;
  m->name = "Mask";
  mask.Reset(m);
  return true;
}

// The mask goes to the window's place among its siblings and the window directly after it.
template <class L>
void BasicBaseWindow<L>::PlaceMask() {
  GameObject* m = mask.Get();
  if (!m) return;
  if (m->parent() != gameObject()->parent()) m->SetParent(gameObject()->parent(), false);
  m->transform().SetSiblingIndex(transform().GetSiblingIndex());
  transform().SetSiblingIndex(m->transform().GetSiblingIndex() + 1);
  m->SetActive(true);
}

template <class L>
void BasicBaseWindow<L>::AddMask() {
  if (!windowInfo()->mask || !MakeMask()) return;
  PlaceMask();
}

template <class L>
engine::CanvasGroup* BasicBaseWindow<L>::Group() const {
  if constexpr (L::kSdk)
    return GetComponent<engine::CanvasGroup>();
  else
    return this->canvasGroup.Get();
}

template <class L>
void BasicBaseWindow<L>::StopAnims() {
  engine::Tweens::Kill(gameObject());
}

namespace {

// A real-time fade of the window's opacity group; without a group the fade only takes its time.
engine::ValueTweener<float> Fade(engine::Component* window, engine::CanvasGroup* group, float to, float time) {
  engine::Weak<engine::CanvasGroup> g(group);
  return engine::Tweens::To([g, to] { return g.Get() ? g.Get()->alpha : to; },
                            [g](float a) {
                              if (auto* cg = g.Get()) cg->alpha = engine::Clamp01(a);
                            },
                            to, time)
      .SetUpdate(true)
      .SetTarget(window->gameObject());
}

}  // namespace

template <class L>
void BasicBaseWindow<L>::DoOpen(const MsgArgs& parms) {
  if (hasOpen) return;
  if (!created_) RunCreate(WindowName());
  hasOpen = true;
  Info* info = windowInfo();
  if constexpr (!L::kSdk) {
    transform().localPosition = info->openPos;
    transform().localScale = Vec3::One();
    if (auto* g = Group()) g->alpha = 1;
  }
  OnPreOpenWithParams(parms);
  OnPreOpen();
  InitMsg();
  if (!hasOpen) return;  // a hook closed it again
  gameObject()->SetActive(true);
  if constexpr (L::kSdk) {
    if (windowInfo()->mask) PlaceMask();
    PlayAnim(true);
  } else {
    PlayAnim(true);
    AddMask();
  }
}

template <class L>
void BasicBaseWindow<L>::DoClose(bool needPlay) {
  if (!hasOpen) return;
  hasOpen = false;
  ClearMsg();
  OnPreClose();
  if (!needPlay) {
    StopAnims();  // an open animation must not finish on a closed window
    OnClose();
  } else {
    PlayAnim(false);
  }
}

template <class L>
void BasicBaseWindow<L>::OnClose() {
  if (GameObject* m = mask.Get()) m->SetActive(false);
  gameObject()->SetActive(false);
}

template <class L>
void BasicBaseWindow<L>::CloseWindow() {
  L::CloseWindow(WindowName());
}

namespace {

// A hook a window runs when an animation starts or ends.
enum class AnimHook : uint8_t { Nothing, OnOpen, InitBtn, OnClose, InitBtnThenOnOpen };

template <class W>
void RunHook(W* w, AnimHook hook) {
  switch (hook) {
    case AnimHook::Nothing: break;
    case AnimHook::OnOpen: w->OnOpen(); break;
    case AnimHook::InitBtn: w->InitBtn(); break;
    case AnimHook::OnClose: w->OnClose(); break;
    case AnimHook::InitBtnThenOnOpen:
      w->InitBtn();
      w->OnOpen();
      break;
  }
}

// What an animation kind plays. Opening, the window moves from defaultPos to openPos, scales from
// 0 to 1 and fades from 0 to 1; closing, the other way. The first of its tweens (move, scale, fade)
// carries the end of the animation.
struct AnimKind {
  bool move;
  bool scale;
  bool fade;
  bool missing;  // not made: logs "未实现" and plays nothing
  // The SDK layer's windows: what runs when the carrying tween ends.
  AnimHook sdkOpenEnd;
  AnimHook sdkCloseEnd;
};

// By OpenAnimType.
constexpr AnimKind kAnimKinds[] = {
    /* None          */ {false, false, false, false, AnimHook::Nothing, AnimHook::Nothing},
    /* Position      */ {true, false, false, false, AnimHook::OnOpen, AnimHook::OnClose},
    /* Scale         */ {false, true, false, false, AnimHook::Nothing, AnimHook::Nothing},
    /* Alpha         */ {false, false, true, false, AnimHook::Nothing, AnimHook::Nothing},
    /* ScaleAndAlpha */ {false, true, true, false, AnimHook::InitBtn, AnimHook::Nothing},
    /* Custom        */ {false, false, false, true, AnimHook::Nothing, AnimHook::Nothing},
};
static_assert(std::size(kAnimKinds) == static_cast<size_t>(OpenAnimType::Custom) + 1);

}  // namespace

// The game's windows: the open hooks (InitBtn, OnOpen) and OnClose run when the animation ends,
// at once when nothing animates. The SDK layer's windows run OnOpen or OnClose as the animation
// starts and InitBtn right after it starts, unless the kind's end runs it; their scale and fade
// take kAnimationTime, and a closing move starts where the window is.
template <class L>
void BasicBaseWindow<L>::PlayAnim(bool opening) {
  StopAnims();
  Info* info = windowInfo();
  const auto index = static_cast<size_t>(opening ? info->animType : info->CloseAnim());
  if (index >= std::size(kAnimKinds)) return;
  const AnimKind& kind = kAnimKinds[index];
  const bool tweens = kind.move || kind.scale || kind.fade;
  const AnimHook startHook = opening ? AnimHook::OnOpen : AnimHook::OnClose;
  AnimHook endHook;
  float time;  // of the scale and the fade
  if constexpr (L::kSdk) {
    endHook = opening ? kind.sdkOpenEnd : kind.sdkCloseEnd;
    time = L::kAnimationTime;
  } else {
    endHook = opening ? AnimHook::InitBtnThenOnOpen : AnimHook::OnClose;
    time = info->animTime;
  }

  if (L::kSdk || !tweens) RunHook(this, startHook);
  if (kind.missing) engine::log::Error("未实现");

  engine::Transform& t = transform();
  GameObject* go = gameObject();
  if (kind.move && (opening || !L::kSdk)) t.localPosition = opening ? info->defaultPos : info->openPos;
  if (!L::kSdk && opening) {
    if (kind.scale) t.localScale = Vec3::Zero();
    if (kind.fade)
      if (auto* g = Group()) g->alpha = 0;
  }

  const float to = opening ? 1.0f : 0.0f;
  engine::Tweener carrier;
  if (kind.move)
    carrier = engine::DOLocalMove(t, opening ? info->openPos : info->defaultPos, info->animTime)
                  .SetUpdate(true)
                  .SetTarget(go);
  if (kind.scale) {
    engine::Tweener scale = engine::DOScale(t, to, time).SetUpdate(true).SetTarget(go);
    if (!carrier) carrier = scale;
  }
  if (kind.fade) {
    engine::Tweener fade = Fade(this, Group(), to, time);
    if (!carrier) carrier = fade;
  }
  if (tweens && endHook != AnimHook::Nothing) {
    engine::Weak<BasicBaseWindow> self(this);
    carrier.OnComplete([self, endHook] {
      if (auto* w = self.Get()) RunHook(w, endHook);
    });
  }
  if constexpr (!L::kSdk)
    if (opening && tweens) this->tweener = carrier;

  const bool initBtnNow = L::kSdk ? endHook != AnimHook::InitBtn : !tweens;
  if (opening && initBtnNow) InitBtn();
}

template class BasicBaseWindow<GameWindowLayer>;
template class BasicBaseWindow<Vuxa::WindowLayer>;
