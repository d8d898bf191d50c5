/*
 * Implements the scene tree: where an object sits in the world, which lifecycle callbacks its
 * components get, and how objects are created, moved, copied and destroyed. Each object is owned
 * by its parent's child list or by the scene's root list, so re-parenting moves that ownership.
 * Changes of activity, parent or destruction mark first forget the cached hierarchy state. A flip
 * of the effective activity is then passed down the subtree as Awake, OnEnable or OnDisable.
 * Callbacks may change the tree while it is being walked, so flags are set before each call and
 * conditions are checked again afterwards.
 */
#include "engine/Object.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/UIJson.h"

namespace engine {

// The expiry test must come first, since the plain pointer dangles once the token is freed. An
// empty Weak holds an expired token, so its null flag is not read.
bool TokenAlive(const std::weak_ptr<LifeToken>& token, const LifeToken* flag) { return !token.expired() && flag->alive; }

// ---- Transform ----

// A root's place, turn and scale are its own (the usual parent of a placed object is a root).
Vec3 Transform::TransformPoint(Vec3 local) const {
  // Scale, then turn, then move. With scale 2, a yaw of 90 and position (5,0,0), the local point
  // (1,0,0) becomes (2,0,0), then (0,0,-2), then (5,0,-2).
  if (!parent()) return localPosition + localRotation().Rotate(local.Scaled(localScale));
  return position() + rotation().Rotate(local.Scaled(lossyScale()));
}

// Undoes TransformPoint in reverse order: move, turn, scale. An axis whose scale is practically
// zero cannot be undone and yields 0 instead of an infinite value.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const bool root = !parent();
  Vec3 d = (root ? localRotation() : rotation()).Inverse().Rotate(world - (root ? localPosition : position()));
  Vec3 s = root ? localScale : lossyScale();
  auto safe = [](float v, float k) { return std::fabs(k) > 1e-9f ? v / k : 0.0f; };
  return {safe(d.x, s.x), safe(d.y, s.y), safe(d.z, s.z)};
}

void Transform::SetPosition(Vec3 world) {
  Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(const Quat& world) {
  Transform* p = parent();
  // World rotation is parent times local, so the parent's inverse has to stand on the left.
  SetLocalRotation(p ? p->rotation().Inverse() * world : world);
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* go = owner_->Find(path);
  return go ? &go->transform_ : nullptr;
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

Transform* Transform::GetChild(int i) const {
  if (i < 0 || i >= childCount()) return nullptr;
  return &owner_->children_[static_cast<size_t>(i)]->transform_;
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
  owner_->SetParent(p ? p->owner_ : nullptr, worldPositionStays);
}

// Returns the live list that owns the object, so edits through the reference change the tree
// itself.
static std::vector<std::unique_ptr<GameObject>>& Siblings(GameObject* go) {
  return go->parent() ? const_cast<std::vector<std::unique_ptr<GameObject>>&>(go->parent()->children())
                      : Engine::Get().scene().roots();
}

int Transform::GetSiblingIndex() const {
  auto& list = Siblings(owner_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == owner_) return static_cast<int>(i);
  return -1;
}

// The index is the final place, counted after the object is taken out: in A, B, C, moving A to 1
// gives B, A, C. Out-of-range values are clamped to the ends.
void Transform::SetSiblingIndex(int index) {
  auto& list = Siblings(owner_);
  int cur = GetSiblingIndex();
  if (cur < 0) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto self = std::move(list[static_cast<size_t>(cur)]);
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, std::move(self));
  if (GameObject* p = owner_->parent()) p->StructureChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings(owner_).size()) - 1); }

// ---- Component ----

Component::Component() : token_(std::make_shared<LifeToken>()) {}

Component::~Component() {
  token_->alive = false;
  Engine::Get().Untrack(this);
}

void Component::Deserialize(const nlohmann::json&) {}

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy(); }

bool Component::pendingDestroy() const {
  return destroyPending_ || destroyed_ || !owner_ || owner_->pendingDestroyInHierarchy();
}

// On an inactive object only the flag is stored; PropagateActivity delivers OnEnable when the
// object becomes active. enabledCalled_ changes before the callback, so a nested SetEnabled sees
// the new state and the two callbacks stay paired.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!owner_ || destroyed_ || !owner_->activeInHierarchy()) return;
  if (on && !enabledCalled_) {
    enabledCalled_ = true;
    Engine::Get().EnabledChanged(this);
    OnEnable();
  } else if (!on && enabledCalled_) {
    enabledCalled_ = false;
    Engine::Get().EnabledChanged(this);
    OnDisable();
  }
}

RoutineHandle Component::StartCoroutine(Routine routine, std::string name) {
  if (!owner_ || !owner_->activeInHierarchy()) {
    log::Warn(std::string("Coroutine couldn't be started because the game object '") +
              (owner_ ? owner_->name : std::string()) + "' is inactive!");
    return {};
  }
  return Engine::Get().scheduler().Start(this, std::move(routine), std::move(name));
}

void Component::StopCoroutine(const RoutineHandle& handle) { Engine::Get().scheduler().Stop(handle); }

void Component::StopCoroutine(std::string_view name) { Engine::Get().scheduler().StopByName(this, name); }

void Component::StopAllCoroutines() { Engine::Get().scheduler().StopAllOf(this); }

// ---- GameObject ----

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this), token_(std::make_shared<LifeToken>()) {}

// Children go first, while this object's components still exist.
GameObject::~GameObject() {
  token_->alive = false;
  children_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string n, GameObject* parent) {
  auto go = std::make_unique<GameObject>(std::move(n));
  GameObject* raw = go.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(go));
    parent->StructureChanged();
  } else {
    Engine::Get().scene().roots_.push_back(std::move(go));
  }
  return raw;
}

// Asking the parent through Hierarchy() fills its cache first, which keeps the rule that a known
// child has a known parent. An active object under an inactive parent gets active = false.
const GameObject::HierarchyCache& GameObject::WorkOutHierarchy() const {
  HierarchyCache h;
  h.known = true;
  if (parent_) {
    const HierarchyCache& up = parent_->Hierarchy();
    h.active = up.active && activeSelf_;
    h.live = up.live && activeSelf_ && !pendingDestroy_;
    h.dying = up.dying || pendingDestroy_;
  } else {
    h.active = activeSelf_;
    h.live = activeSelf_ && !pendingDestroy_;
    h.dying = pendingDestroy_;
  }
  hierarchy_ = h;
  return hierarchy_;
}

void GameObject::HierarchyChanged() {
  if (!hierarchy_.known) return;
  hierarchy_.known = false;
  for (auto& ch : children_) ch->HierarchyChanged();
}


GameObject* GameObject::root() {
  GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g;
}

bool GameObject::dontDestroyOnLoad() const {
  const GameObject* g = this;
  while (g->parent_) g = g->parent_;
  return g->keepOnLoad_;
}

// The effective state is read before and after the switch, because only a difference there
// triggers callbacks. Under an inactive parent both reads are false, so the new setting is merely
// remembered.
void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  bool was = activeInHierarchy();
  activeSelf_ = on;
  HierarchyChanged();
  bool now = activeInHierarchy();
  if (was != now) PropagateActivity(now);
}

void GameObject::PropagateActivity(bool nowActive) {
  // Components added or objects re-parented by a callback are picked up by the index walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    if (nowActive) {
      if (!activeInHierarchy()) return;  // a callback deactivated us again
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      // Awake may have disabled or destroyed the component, deactivated the object, or caused
      // OnEnable already, so everything is checked again.
      if (c->enabled_ && !c->enabledCalled_ && !c->destroyed_ && activeInHierarchy()) {
        c->enabledCalled_ = true;
        Engine::Get().EnabledChanged(c);
        c->OnEnable();
      }
    } else {
      Engine::Get().scheduler().StopAllOf(c);
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        Engine::Get().EnabledChanged(c);
        c->OnDisable();
      }
    }
  }
  for (size_t i = 0; i < children_.size(); ++i) {
    GameObject* ch = children_[i].get();
    // A child that is switched off itself was inactive before and stays so, hence its subtree has
    // nothing to be told.
    if (ch->activeSelf_) ch->PropagateActivity(nowActive);
  }
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // Walking up from the new parent finds a cycle before anything is changed.
  for (GameObject* g = newParent; g; g = g->parent_)
    if (g == this) {
      log::Error("cannot parent " + name + " under its own descendant");
      return;
    }
  // The world pose must be taken while the old parent is still linked.
  Vec3 wp = transform_.position();
  Quat wr = transform_.rotation();
  Vec3 ws = transform_.lossyScale();
  bool was = activeInHierarchy();

  auto& from = parent_ ? parent_->children_ : Engine::Get().scene().roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
  if (it == from.end()) return;
  // Holding the pointer here keeps the object alive while its slot is erased.
  std::unique_ptr<GameObject> self = std::move(*it);
  from.erase(it);
  if (parent_) parent_->StructureChanged();
  if (newParent) newParent->StructureChanged();
  parent_ = newParent;
  HierarchyChanged();
  auto& to = newParent ? newParent->children_ : Engine::Get().scene().roots_;
  to.push_back(std::move(self));

  if (worldPositionStays) {
    transform_.SetPosition(wp);
    transform_.SetRotation(wr);
    // Local scale is world scale divided by the parent's: 2 under a parent of 4 becomes 0.5. For a
    // parent axis near zero the world value is kept undivided.
    Vec3 ps = newParent ? newParent->transform_.lossyScale() : Vec3::One();
    auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
    transform_.localScale = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  bool now = activeInHierarchy();
  if (was != now) PropagateActivity(now);
}

// Takes one segment per turn, so "a/b" looks for a, then for b below it. Empty segments are
// skipped, and an empty path gives this object. The first child of that name not itself marked for
// destruction wins, active or not.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view seg = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (seg.empty()) continue;
    const GameObject* next = nullptr;
    for (auto& ch : cur->children_)
      if (ch->name == seg && !ch->pendingDestroy_) {
        next = ch.get();
        break;
      }
    cur = next;
  }
  return const_cast<GameObject*>(cur);
}

// The owner is set before tracking and callbacks, which rely on it. On an inactive object Awake
// and OnEnable wait for PropagateActivity.
Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
  if (!c) return nullptr;
  Component* raw = c.get();
  raw->owner_ = this;
  carriesSubtree_ = carriesSubtree_ || raw->ActsOnSubtree();
  roles_ |= raw->Roles();
  components_.push_back(std::move(c));
  StructureChanged();
  Engine::Get().Track(raw);
  if (activeInHierarchy()) {
    raw->awoken_ = true;
    raw->Awake();
    if (raw->enabled_ && !raw->destroyed_ && !raw->enabledCalled_ && activeInHierarchy()) {
      raw->enabledCalled_ = true;
      Engine::Get().EnabledChanged(raw);
      raw->OnEnable();
    }
  }
  return raw;
}

void GameObject::RunDestroy() {
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RunDestroy();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_) continue;
    Engine::Get().scheduler().StopAllOf(c);
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      Engine::Get().EnabledChanged(c);
      c->OnDisable();
    }
    // Set before OnDestroy, so GetComponent no longer finds the component and a repeated
    // RunDestroy passes over it.
    c->destroyed_ = true;
    if (c->awoken_) c->OnDestroy();
  }
}

void GameObject::Destroy(GameObject* go) {
  if (!go || go->pendingDestroy_) return;
  go->pendingDestroy_ = true;
  // Makes the whole subtree report the mark at once, although the objects live on until the
  // scheduled destruction.
  go->HierarchyChanged();
  Engine::Get().ScheduleDestroy(go);
}

void GameObject::Destroy(Component* c) {
  if (!c || c->destroyed_ || c->destroyPending_) return;
  c->destroyPending_ = true;
  Engine::Get().ScheduleDestroy(c);
}

void GameObject::DestroyImmediate(GameObject* go) {
  if (!go) return;
  go->pendingDestroy_ = true;
  go->HierarchyChanged();
  go->RunDestroy();
  // The list is looked up after RunDestroy, since its callbacks may have moved the object.
  auto& list = go->parent_ ? go->parent_->children_ : Engine::Get().scene().roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == go; });
  if (it == list.end()) return;
  if (go->parent_) go->parent_->StructureChanged();
  list.erase(it);  // destroys the object and its subtree
}

void GameObject::DontDestroyOnLoad(GameObject* go) {
  // The flag sits on the root, where dontDestroyOnLoad() reads it; after re-parenting, the new
  // root's flag counts.
  if (go) go->root()->keepOnLoad_ = true;
}

namespace {

// Fields are read again from the template entry, so values changed at run time are not copied,
// apart from the ones set explicitly here, such as the transform and the enabled flag.
GameObject* CopyTree(const GameObject* src, GameObject* parent, bool rootInactiveWhileBuilding) {
  GameObject* dst = GameObject::Create(src->name, parent);
  dst->tag = src->tag;
  dst->layer = src->layer;
  dst->transform().localPosition = src->transform().localPosition;
  dst->transform().localEulerAngles = src->transform().localEulerAngles;
  dst->transform().localScale = src->transform().localScale;
  dst->SetSource(src->sourceDoc(), src->sourceNode());
  bool wantActive = src->activeSelf();
  // With the copy's root inactive, AddComponent runs no callbacks anywhere in the new tree, so no
  // Awake sees a half-built copy.
  if (rootInactiveWhileBuilding || !wantActive) dst->SetActive(false);
  for (auto& c : src->components()) {
    auto copy = ComponentRegistry::Create(c->TypeName());
    if (!copy) {
      log::Warn(std::string("Instantiate: component type not registered: ") + c->TypeName());
      continue;
    }
    if (c->sourceFields()) {
      const uijson::FieldContext quiet;  // the template's build reported its fields already
      copy->Deserialize(*c->sourceFields());
      copy->SetSource(c->sourceDoc(), c->sourceFields());
    }
    // Done before the component has an owner, so it only records the flag and calls nothing.
    copy->SetEnabled(c->enabled());
    dst->AddComponent(std::move(copy));
  }
  for (auto& ch : src->children())
    if (!ch->pendingDestroy()) CopyTree(ch.get(), dst, false);
  // The tree is complete now; under an active parent, or at the scene root, this delivers Awake
  // and OnEnable from the root down.
  if (rootInactiveWhileBuilding && wantActive) dst->SetActive(true);
  return dst;
}

}  // namespace

GameObject* GameObject::Instantiate(const GameObject* original, GameObject* parent) {
  if (!original) return nullptr;
  return CopyTree(original, parent, true);
}

}  // namespace engine
