#include "framework/BaseWindow.h"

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
    PlaySdkOpenAnim();
  } else {
    PlayOpenAnim();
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
  } else if constexpr (L::kSdk) {
    PlaySdkCloseAnim();
  } else {
    PlayCloseAnim();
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

template <class L>
void BasicBaseWindow<L>::PlayOpenAnim() {
  if constexpr (!L::kSdk) {
    StopAnims();
    Info* info = windowInfo();
    const float time = info->animTime;
    engine::Transform& t = transform();
    GameObject* go = gameObject();
    engine::Weak<BasicBaseWindow> self(this);
    auto finish = [self] {
      if (auto* w = self.Get()) {
        w->InitBtn();
        w->OnOpen();
      }
    };
    switch (info->animType) {
      case OpenAnimType::None:
        OnOpen();
        InitBtn();
        break;
      case OpenAnimType::Position:
        t.localPosition = info->defaultPos;
        this->tweener = engine::DOLocalMove(t, info->openPos, time).SetUpdate(true).SetTarget(go).OnComplete(finish);
        break;
      case OpenAnimType::Scale:
        t.localScale = Vec3::Zero();
        this->tweener = engine::DOScale(t, 1.0f, time).SetUpdate(true).SetTarget(go).OnComplete(finish);
        break;
      case OpenAnimType::Alpha:
        if (auto* g = Group()) g->alpha = 0;
        this->tweener = Fade(this, Group(), 1, time).OnComplete(finish);
        break;
      case OpenAnimType::ScaleAndAlpha:
        t.localScale = Vec3::Zero();
        if (auto* g = Group()) g->alpha = 0;
        this->tweener = engine::DOScale(t, 1.0f, time).SetUpdate(true).SetTarget(go).OnComplete(finish);
        Fade(this, Group(), 1, time);
        break;
      case OpenAnimType::Custom:
        OnOpen();
        engine::log::Error("未实现");
        InitBtn();
        break;
    }
  }
}

template <class L>
void BasicBaseWindow<L>::PlayCloseAnim() {
  if constexpr (!L::kSdk) {
    StopAnims();
    Info* info = windowInfo();
    const float time = info->animTime;
    engine::Transform& t = transform();
    GameObject* go = gameObject();
    engine::Weak<BasicBaseWindow> self(this);
    auto finish = [self] {
      if (auto* w = self.Get()) w->OnClose();
    };
    switch (info->CloseAnim()) {
      case OpenAnimType::None: OnClose(); break;
      case OpenAnimType::Position:
        t.localPosition = info->openPos;
        engine::DOLocalMove(t, info->defaultPos, time).SetUpdate(true).SetTarget(go).OnComplete(finish);
        break;
      case OpenAnimType::Scale:
        engine::DOScale(t, 0.0f, time).SetUpdate(true).SetTarget(go).OnComplete(finish);
        break;
      case OpenAnimType::Alpha: Fade(this, Group(), 0, time).OnComplete(finish); break;
      case OpenAnimType::ScaleAndAlpha:
        engine::DOScale(t, 0.0f, time).SetUpdate(true).SetTarget(go).OnComplete(finish);
        Fade(this, Group(), 0, time);
        break;
      case OpenAnimType::Custom:
        OnClose();
        engine::log::Error("未实现");
        break;
    }
  }
}

template <class L>
void BasicBaseWindow<L>::PlaySdkOpenAnim() {
  if constexpr (L::kSdk) {
    StopAnims();
    Info* info = windowInfo();
    constexpr float time = L::kAnimationTime;
    engine::Transform& t = transform();
    GameObject* go = gameObject();
    engine::Weak<BasicBaseWindow> self(this);
    switch (info->animType) {
      case OpenAnimType::None:
        OnOpen();
        InitBtn();
        break;
      case OpenAnimType::Position:
        OnOpen();
        t.localPosition = info->defaultPos;
        engine::DOLocalMove(t, info->openPos, info->animTime).SetUpdate(true).SetTarget(go).OnComplete([self] {
          if (auto* w = self.Get()) w->OnOpen();
        });
        InitBtn();
        break;
      case OpenAnimType::Scale:
        OnOpen();
        engine::DOScale(t, 1.0f, time).SetUpdate(true).SetTarget(go);
        InitBtn();
        break;
      case OpenAnimType::Alpha:
        OnOpen();
        Fade(this, Group(), 1, time);
        InitBtn();
        break;
      case OpenAnimType::ScaleAndAlpha:
        OnOpen();
        engine::DOScale(t, 1.0f, time).SetUpdate(true).SetTarget(go).OnComplete([self] {
          if (auto* w = self.Get()) w->InitBtn();
        });
        Fade(this, Group(), 1, time);
        break;
      case OpenAnimType::Custom:
        OnOpen();
        engine::log::Error("未实现");
        InitBtn();
        break;
    }
  }
}

template <class L>
void BasicBaseWindow<L>::PlaySdkCloseAnim() {
  if constexpr (L::kSdk) {
    StopAnims();
    Info* info = windowInfo();
    constexpr float time = L::kAnimationTime;
    engine::Transform& t = transform();
    GameObject* go = gameObject();
    engine::Weak<BasicBaseWindow> self(this);
    switch (info->CloseAnim()) {
      case OpenAnimType::None: OnClose(); break;
      case OpenAnimType::Position:
        OnClose();
        engine::DOLocalMove(t, info->defaultPos, info->animTime).SetUpdate(true).SetTarget(go).OnComplete([self] {
          if (auto* w = self.Get()) w->OnClose();
        });
        break;
      case OpenAnimType::Scale:
        OnClose();
        engine::DOScale(t, 0.0f, time).SetUpdate(true).SetTarget(go);
        break;
      case OpenAnimType::Alpha:
        OnClose();
        Fade(this, Group(), 0, time);
        break;
      case OpenAnimType::ScaleAndAlpha:
        OnClose();
        engine::DOScale(t, 0.0f, time).SetUpdate(true).SetTarget(go);
        Fade(this, Group(), 0, time);
        break;
      case OpenAnimType::Custom:
        OnClose();
        engine::log::Error("未实现");
        break;
    }
  }
}

template class BasicBaseWindow<GameWindowLayer>;
template class BasicBaseWindow<Vuxa::WindowLayer>;
