#pragma once
// Scene objects and components.
//
// A GameObject owns its children and its components. Root objects are owned by the Scene.
// Component lifecycle, in this order:
//   Awake      once, when the component first exists on an object that is active in the hierarchy
//              (immediately when added to an active object, otherwise at the first activation);
//   OnEnable   each time it becomes active and enabled (right after Awake the first time);
//   Start      once, just before its first Update;
//   FixedUpdate / Update / LateUpdate   every fixed step / frame while active and enabled;
//   OnDisable  each time it stops being active and enabled (also before destruction);
//   OnDestroy  once, when its object (or the component) is destroyed, if Awake ran.
// Destroy() takes effect at the end of the frame; from the call on, the object (or component) gets
// no more updates. Routines started on a component stop when its object is deactivated or
// destroyed (or marked for destruction).
#include <cstdint>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Component;

// Shared liveness flag: a Weak<T> stops resolving once its target is destroyed.
struct LifeToken {
  bool alive = true;
};

// Whether a token is alive: read through a plain pointer while it has not expired (one thread: it
// cannot expire between the two reads), so asking costs no atomic count up and down.
bool TokenAlive(const std::weak_ptr<LifeToken>& token, const LifeToken* flag);

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(T* p) { Reset(p); }  // NOLINT(google-explicit-constructor)
  void Reset(T* p = nullptr) {
    ptr_ = p;
    token_ = p ? p->Token() : std::weak_ptr<LifeToken>{};
    flag_ = p ? p->Token().get() : nullptr;
  }
  T* Get() const { return TokenAlive(token_, flag_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Weak& o) const { return Get() == o.Get(); }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> token_;
  const LifeToken* flag_ = nullptr;
};

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Vec3 localPosition{0, 0, 0};
  Vec3 localEulerAngles{0, 0, 0};
  Vec3 localScale{1, 1, 1};

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;
  Quat localRotation() const {
    // Remembered for the angles it was worked out from: world rotations and positions walk the
    // parents, whose angles rarely change, and Euler costs three sines and cosines.
    if (!rotationKnown_ || std::memcmp(&rotationAngles_, &localEulerAngles, sizeof(Vec3)) != 0) {
      rotationAngles_ = localEulerAngles;
      rotation_ = Quat::Euler(localEulerAngles);
      rotationKnown_ = true;
    }
    return rotation_;
  }
  void SetLocalRotation(const Quat& q) { localEulerAngles = q.ToEuler(); }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(const Quat& world);
  Vec3 eulerAngles() const { return rotation().ToEuler(); }
  void SetEulerAngles(Vec3 deg) { SetRotation(Quat::Euler(deg)); }
  Vec3 lossyScale() const;
  Vec3 forward() const { return rotation().Rotate(Vec3::Forward()); }
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Child lookup by slash path relative to this object ("a/b/c").
  Transform* Find(std::string_view path) const;
  int childCount() const;
  Transform* GetChild(int i) const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

 private:
  GameObject* owner_;
  mutable Vec3 rotationAngles_;
  mutable Quat rotation_;
  mutable bool rotationKnown_ = false;
};

class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // Registered type name (the class name); templates refer to components by it.
  virtual const char* TypeName() const = 0;
  // Reads the component's own fields from a template entry. Unknown fields are ignored.
  virtual void Deserialize(const nlohmann::json& fields);
  // True for a component that acts on its object's whole subtree (a canvas group): its object is
  // marked, so that a walk up the tree looks into marked objects only.
  virtual bool ActsOnSubtree() const { return false; }
  // Kinds of component that walks over the tree look for (a canvas, a layout group): their
  // objects are marked, so that a walk tries its casts on marked objects only.
  enum Role : unsigned { kCanvasRole = 1, kLayoutRole = 2 };
  virtual unsigned Roles() const { return 0; }
  // The per-frame callbacks this component's class has of its own (a FrameCallback mask). Once
  // started, a component is visited only by the passes whose callback it has.
  enum FrameCallback : unsigned { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kAllFrameCallbacks = 7 };
  virtual unsigned FrameCallbacks() const { return kAllFrameCallbacks; }

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  // Destroy() was called on it or its object: no more updates or routines, gone at end of frame.
  bool pendingDestroy() const;
  const std::shared_ptr<LifeToken>& Token() const { return token_; }

  // Routines run on this component until they end, are stopped, or the object is deactivated
  // or destroyed. The routine runs synchronously up to its first wait.
  RoutineHandle StartCoroutine(Routine routine, std::string name = {});
  void StopCoroutine(const RoutineHandle& handle);
  void StopCoroutine(std::string_view name);
  void StopAllCoroutines();

  template <class T>
  T* GetComponent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Application events: paused = true when the app goes to the background, false on return.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 protected:
  // Pure data components (drawn shapes, colliders, paths) call this in their constructor: the frame
  // loop then never visits them, so thousands of them cost nothing per frame. They get Awake,
  // OnEnable, OnDisable and OnDestroy, but no Start, updates or application events.
  void SkipFrameCallbacks() { frameCallbacks_ = false; }

 public:
 private:
  friend class GameObject;
  friend class Engine;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroyed_ = false;
  bool destroyPending_ = false;  // Destroy() was called; it goes at the end of the frame
  // Its place in the order components were made, and the engine's frame lists it is in (a bit each).
  uint64_t seq_ = 0;
  unsigned listed_ = 0;
  bool frameCallbacks_ = true;
  std::shared_ptr<LifeToken> token_;
  // The template entry this component was built from, kept alive by sourceDoc_.
  std::shared_ptr<const nlohmann::json> sourceDoc_;
  const nlohmann::json* sourceFields_ = nullptr;

 public:
  void SetSource(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* fields) {
    sourceDoc_ = std::move(doc);
    sourceFields_ = fields;
  }
  const nlohmann::json* sourceFields() const { return sourceFields_; }
  const std::shared_ptr<const nlohmann::json>& sourceDoc() const { return sourceDoc_; }
};

class GameObject {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Creates an object as a child of `parent`, or as a root object of the scene.
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  // Marks for destruction at the end of the frame (updates and routines stop at once).
  static void Destroy(GameObject* go);
  static void Destroy(Component* c);
  // Destroys now; for teardown and tests.
  static void DestroyImmediate(GameObject* go);
  // Keeps a root object (the object's root) across scene loads.
  static void DontDestroyOnLoad(GameObject* go);
  // Copies an object with its children and components (components are rebuilt from the template
  // entry they came from, or fresh when they were added in code), under `parent` or at the root.
  static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }

  bool activeSelf() const { return activeSelf_; }
  // Some component of this object acts on its subtree (Component::ActsOnSubtree).
  bool carriesSubtreeComponent() const { return carriesSubtree_; }
  // Some component of this object has, or once had, this Component::Role.
  bool carriesRole(unsigned role) const { return (roles_ & role) != 0; }
  bool activeInHierarchy() const;
  // Active in the hierarchy and neither it nor an ancestor is marked for destruction: such an
  // object gets no more updates, and routines on it stop, although it lives to the end of frame.
  bool liveInHierarchy() const;
  void SetActive(bool on);
  bool pendingDestroy() const { return pendingDestroy_; }
  // This object or an ancestor is marked for destruction at the end of the frame.
  bool pendingDestroyInHierarchy() const;
  bool dontDestroyOnLoad() const;

  // Changes whenever a child or a component is added, removed or moved among its siblings; two
  // values are never the same, even across objects, so a value read earlier names this very state.
  uint64_t structureVersion() const { return structure_; }

  GameObject* parent() const { return parent_; }
  GameObject* root();
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // Moves this object under `newParent` (nullptr = scene root).
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  GameObject* Find(std::string_view path) const;
  bool CompareTag(std::string_view t) const { return tag == t; }

  Component* AddComponent(std::unique_ptr<Component> c);
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The template entry this object was built from (shared with the template); used by Instantiate.
  const std::shared_ptr<const nlohmann::json>& sourceDoc() const { return sourceDoc_; }
  const nlohmann::json* sourceNode() const { return sourceNode_; }
  void SetSource(std::shared_ptr<const nlohmann::json> doc, const nlohmann::json* node) {
    sourceDoc_ = std::move(doc);
    sourceNode_ = node;
  }

 private:
  friend class Transform;
  friend class Engine;
  friend class Scene;
  friend class Component;
  // Delivers Awake/OnEnable or OnDisable after the hierarchy's activity changed.
  void PropagateActivity(bool nowActive);
  void RunDestroy();  // OnDisable/OnDestroy for every component below, children first

  // Whether the hierarchy is active, live or marked for destruction, worked out when first asked
  // after a change. A change of an activity, a destruction mark or a parent forgets it for the
  // object's subtree only. An object's answer is never kept while its parent's is forgotten, so
  // forgetting stops at a subtree forgotten already.
  struct HierarchyCache {
    bool known = false;
    bool active = false, live = false, dying = false;
  };
  void HierarchyChanged();
  const HierarchyCache& Hierarchy() const {
    if (hierarchy_.known) return hierarchy_;
    return WorkOutHierarchy();
  }
  const HierarchyCache& WorkOutHierarchy() const;
  mutable HierarchyCache hierarchy_;
  void StructureChanged() { structure_ = ++structureCount_; }
  static inline uint64_t structureCount_ = 0;
  uint64_t structure_ = ++structureCount_;

  Transform transform_;
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  bool carriesSubtree_ = false;
  unsigned roles_ = 0;
  bool keepOnLoad_ = false;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::shared_ptr<LifeToken> token_;
  std::shared_ptr<const nlohmann::json> sourceDoc_;
  const nlohmann::json* sourceNode_ = nullptr;
};

// The walks up the parents, inline: a placement under a parent asks for the parent's place, turn
// and scale, and the parents are usually one root.
inline Transform* Transform::parent() const { return owner_->parent_ ? &owner_->parent_->transform_ : nullptr; }
inline Quat Transform::rotation() const {
  const Transform* p = parent();
  if (!p) return localRotation();
  return (p->parent() ? p->rotation() : p->localRotation()) * localRotation();
}
inline Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return localScale;
  return (p->parent() ? p->lossyScale() : p->localScale).Scaled(localScale);
}
inline Vec3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

inline bool GameObject::activeInHierarchy() const { return Hierarchy().active; }
inline bool GameObject::liveInHierarchy() const { return Hierarchy().live; }
inline bool GameObject::pendingDestroyInHierarchy() const { return Hierarchy().dying; }

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

// The FrameCallbacks mask of a class, from the types of its member pointers: a callback the class
// inherits unchanged from Component is a member of Component.
template <class FixedFn, class UpdateFn, class LateFn>
constexpr unsigned FrameCallbackMask() {
  using Base = void (Component::*)();
  return (std::is_same_v<FixedFn, Base> ? 0u : unsigned(Component::kFixedUpdate)) |
         (std::is_same_v<UpdateFn, Base> ? 0u : unsigned(Component::kUpdate)) |
         (std::is_same_v<LateFn, Base> ? 0u : unsigned(Component::kLateUpdate));
}

// Declares the registered type name of a component class (and which frame callbacks the class
// has; a subclass that does not declare its own type name is visited by every pass).
#define ZR_COMPONENT(Class)                                                                   \
 public:                                                                                      \
  static constexpr const char* kTypeName = #Class;                                            \
  const char* TypeName() const override { return kTypeName; }                                 \
  unsigned FrameCallbacks() const override {                                                  \
    using Self = std::remove_cvref_t<decltype(*this)>;                                        \
    constexpr unsigned kMask = ::engine::FrameCallbackMask<                                   \
        decltype(&Self::FixedUpdate), decltype(&Self::Update), decltype(&Self::LateUpdate)>(); \
    return typeid(*this) == typeid(Self) ? kMask : unsigned(kAllFrameCallbacks);              \
  }

}  // namespace engine
