/*
 * Turns raw pointer, wheel and key input into events on UI objects. Route() picks the step for a
 * pointer kind; that step finds the object hit, climbs to a handler, fills the event data from the
 * current press state and delivers it. Down() opens a press that Move() may turn into a drag, and
 * Up() or Cancel() closes it, so the press fields must be set before delivery and cleared after
 * it. Objects are held through weak references because handlers may destroy them. Typed text and
 * keys go to the selected input field instead.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITree.h"

namespace engine {

ZR_REGISTER_COMPONENT(EventSystem)

namespace {

// The one live event system; declared here rather than in the class so the header stays plain.
Weak<EventSystem>& Current() {
  static Weak<EventSystem> current;
  return current;
}

bool Takes(Component* c, EventTriggerType kind) {
  if (!c->isActiveAndEnabled()) return false;
  auto* h = dynamic_cast<PointerHandler*>(c);
  return h && h->HandlesPointer(kind);
}

// The first object from `go` upwards with a component that takes `kind`.
GameObject* HandlerObject(GameObject* go, EventTriggerType kind) {
  // The nearest object wins, starting with `go` itself. Disabled components don't count, so their
  // events fall through to an ancestor.
  for (GameObject* g = go; g; g = g->parent())
    for (auto& c : g->components())
      if (Takes(c.get(), kind)) return g;
  return nullptr;
}

// Every component of `go` that takes `kind` gets the event.
void Deliver(GameObject* go, EventTriggerType kind, PointerEventData& d) {
  if (!go || !go->activeInHierarchy()) return;
  // The targets are fixed before the first handler runs, since a handler may add, remove or
  // disable components on this object. The second check below skips those that are gone or
  // disabled by then.
  std::vector<Weak<Component>> targets;
  for (auto& c : go->components())
    if (Takes(c.get(), kind)) targets.emplace_back(c.get());
  d.kind = kind;
  for (auto& w : targets)
    if (Component* c = w.Get(); c && c->isActiveAndEnabled()) dynamic_cast<PointerHandler*>(c)->OnPointerEvent(kind, d);
}

float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }

}  // namespace

EventSystem* EventSystem::current() { return Current().Get(); }

EventSystem& EventSystem::Get() {
  if (EventSystem* es = current()) return *es;
  GameObject* go = GameObject::Create("EventSystem");
  GameObject::DontDestroyOnLoad(go);
  auto* es = go->AddComponent<EventSystem>();
  if (!current()) Current().Reset(es);  // the object was inactive: adopt it anyway
  return *current();
}

void EventSystem::Awake() {
  // A second instance returns before active_ is set, so its OnDestroy leaves the first one's
  // system and hook alone.
  if (EventSystem* other = current(); other && other != this) {
    log::Warn("EventSystem: another event system is already active; this one stays idle");
    return;
  }
  Current().Reset(this);
  active_ = true;
  systemId_ = Engine::Get().AddSystem(FrameStage::PreUpdate, [this] { ProcessQueue(); });
  if (!PlatformWindow::onPointer) {
    // The hook looks up the current system on each call instead of capturing this one. ownsHook_
    // makes OnDestroy clear the hook only if it was installed here.
    PlatformWindow::onPointer = [](int kind, float x, float y) {
      if (EventSystem* es = EventSystem::current()) es->QueuePointer(kind, x, y);
    };
    ownsHook_ = true;
  }
}

void EventSystem::OnDestroy() {
  if (!active_) return;
  Engine::Get().RemoveSystem(systemId_);
  if (ownsHook_) PlatformWindow::onPointer = nullptr;
  if (current() == this) Current().Reset(nullptr);
  active_ = false;
}

void EventSystem::QueuePointer(int kind, float x, float y) {
  NoteEdge(kind);
  queue_.push_back({kind, x, y});
}

void EventSystem::ProcessQueue() {
  // Taking the whole queue first lets handlers queue more events without disturbing this loop;
  // those wait for the next call. It calls Route() rather than Pointer() because QueuePointer()
  // has already noted the edge.
  auto events = std::move(queue_);
  queue_.clear();
  for (auto& e : events) Route(e.kind, e.x, e.y);
}

void EventSystem::NoteEdge(int kind) {
  if (kind == 2)
    Input::PointerDown();
  else if (kind == 3)
    Input::PointerUp();
}

std::vector<GameObject*> EventSystem::RaycastAll(float x, float y) const {
  std::vector<GameObject*> hits;
  auto items = CollectUI(Engine::Get().scene());
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->Hit(it->canvas->WindowToCanvas({x, y}))) hits.push_back(it->graphic->gameObject());
  return hits;
}

GameObject* EventSystem::ObjectAt(float x, float y) const {
  auto items = CollectUI(Engine::Get().scene());
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->Hit(it->canvas->WindowToCanvas({x, y}))) return it->graphic->gameObject();
  return nullptr;
}

void EventSystem::Fill(PointerEventData& d, Vec2 px, GameObject* hit) const {
  d.position = Screen::FromWindow(px);
  d.pressPosition = pressScreen_;
  d.delta = d.position - lastScreen_;
  // Every root canvas shares the reference mapping unless it sets its own resolution.
  Vec2 ref{1080, 1920};
  // Moves and cancels pass no hit, so the pressed object's canvas supplies the resolution then.
  for (GameObject* g = hit ? hit : press_.Get(); g; g = g->parent())
    if (auto* c = g->GetComponent<Canvas>()) ref = c->referenceResolution;  // the topmost wins
  d.canvasPosition = Canvas::ScreenToReference(d.position, ref);
  d.pressCanvasPosition = Canvas::ScreenToReference(pressScreen_, ref);
  d.dragging = dragging_;
  d.eligibleForClick = eligibleForClick_;
  d.pointerCurrentRaycast = hit;
  d.pointerPress = press_.Get();
  d.pointerDrag = drag_.Get();
}

void EventSystem::Pointer(int kind, float x, float y) {
  NoteEdge(kind);
  Route(kind, x, y);
}

void EventSystem::Route(int kind, float x, float y) {
  switch (kind) {
    case 2: Down({x, y}); break;
    case 3: Up({x, y}); break;
    case 5: Move({x, y}); break;
    case 6: Hover({x, y}); break;
    default: log::Warn("EventSystem: unknown pointer event kind " + std::to_string(kind)); break;
  }
}

void EventSystem::Hover(Vec2 px) {
  Selectable* now = nullptr;
  // The nearest Selectable at or above the hit object takes the hover, so moving between the
  // children of one widget changes nothing.
  for (GameObject* g = ObjectAt(px.x, px.y); g && !now; g = g->parent()) now = g->GetComponent<Selectable>();
  Selectable* before = hovered_.Get();
  if (now == before) return;
  if (before) before->SetHovered(false);
  hovered_.Reset(now);
  if (now) now->SetHovered(true);
}

void EventSystem::Down(Vec2 px) {
  if (down_) Cancel();  // a release went missing: let go of that press without a click
  GameObject* hit = ObjectAt(px.x, px.y);
  // A PointerDown handler anywhere up the tree is preferred to a nearer one that takes only
  // clicks. The drag handler is looked up separately and may be another object.
  GameObject* press = HandlerObject(hit, EventTriggerType::PointerDown);
  if (!press) press = HandlerObject(hit, EventTriggerType::PointerClick);
  GameObject* drag = HandlerObject(hit, EventTriggerType::Drag);
  // Pressing anything but the selected object drops the selection, which also ends text entry in a
  // field.
  if (GameObject* sel = selected_.Get(); sel && sel != press) SetSelectedGameObject(nullptr);

  down_ = true;
  dragging_ = false;
  eligibleForClick_ = true;
  pressWindow_ = px;
  pressScreen_ = lastScreen_ = Screen::FromWindow(px);
  press_.Reset(press);
  drag_.Reset(drag);

  PointerEventData d;
  Fill(d, px, hit);
  if (press) Deliver(press, EventTriggerType::PointerDown, d);
  // Read again from the weak reference, as the press handler may have destroyed the drag object.
  if (GameObject* dr = drag_.Get()) Deliver(dr, EventTriggerType::InitializePotentialDrag, d);
}

void EventSystem::Move(Vec2 px) {
  if (!down_) return;
  GameObject* drag = drag_.Get();
  // Measured from the press, not the last move: from (100, 100) to (106, 108) is 10 pixels, enough
  // at the default threshold. With no drag handler the press stays eligible for a click however
  // far it moves.
  if (!dragging_ && drag && Distance(px, pressWindow_) >= dragThreshold) {
    dragging_ = true;
    eligibleForClick_ = false;
    PointerEventData d;
    Fill(d, px, nullptr);
    Deliver(drag, EventTriggerType::BeginDrag, d);
    // The press moves over to the drag: the pressed widget lets go without a click.
    if (GameObject* press = press_.Get(); press && press != drag) {
      Deliver(press, EventTriggerType::PointerUp, d);
      // Clearing the press keeps Up() from sending a second PointerUp. When one object takes both
      // press and drag it stays pressed, and gets its PointerUp on release.
      press_.Reset();
    }
  }
  // The move that starts a drag also delivers the first Drag event.
  if (dragging_) {
    if (GameObject* dr = drag_.Get()) {
      PointerEventData d;
      Fill(d, px, nullptr);
      Deliver(dr, EventTriggerType::Drag, d);
    }
  }
  // Updated after delivery, so that Fill() gives the distance since the previous move as the
  // delta.
  lastScreen_ = Screen::FromWindow(px);
}

void EventSystem::Up(Vec2 px) {
  if (!down_) return;
  GameObject* hit = ObjectAt(px.x, px.y);
  PointerEventData d;
  Fill(d, px, hit);
  GameObject* press = press_.Get();
  if (press) {
    Deliver(press, EventTriggerType::PointerUp, d);
    // The release must resolve to the same click handler as the press. Children of one button can
    // differ between the two and still click it.
    if (eligibleForClick_ && HandlerObject(hit, EventTriggerType::PointerClick) == press)
      Deliver(press, EventTriggerType::PointerClick, d);
  }
  if (GameObject* dr = drag_.Get(); dr && dragging_) Deliver(dr, EventTriggerType::EndDrag, d);
  down_ = false;
  dragging_ = false;
  eligibleForClick_ = false;
  press_.Reset();
  drag_.Reset();
}

void EventSystem::Cancel() {
  PointerEventData d;
  // No pointer position comes with a cancel, so the last known one is used.
  Fill(d, Screen::ToWindow(lastScreen_), nullptr);
  if (GameObject* press = press_.Get()) Deliver(press, EventTriggerType::PointerUp, d);
  if (GameObject* dr = drag_.Get(); dr && dragging_) Deliver(dr, EventTriggerType::EndDrag, d);
  down_ = false;
  dragging_ = false;
  eligibleForClick_ = false;
  press_.Reset();
  drag_.Reset();
}

void EventSystem::Wheel(float x, float y, float dx, float dy) {
  GameObject* hit = ObjectAt(x, y);
  GameObject* target = HandlerObject(hit, EventTriggerType::Scroll);
  if (!target) return;
  PointerEventData d;
  Fill(d, {x, y}, hit);
  d.scrollDelta = {dx, dy};
  Deliver(target, EventTriggerType::Scroll, d);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  GameObject* prev = selected_.Get();
  if (prev == go) return;
  // Changed before the old field is deactivated, so code run by that call already sees the new
  // selection.
  selected_.Reset(go);
  if (prev)
    if (auto* f = prev->GetComponent<InputField>()) f->DeactivateInputField();
}

InputField* EventSystem::FocusedField() const {
  GameObject* sel = selected_.Get();
  if (!sel) return nullptr;
  auto* f = sel->GetComponent<InputField>();
  return f && f->isFocused() ? f : nullptr;
}

void EventSystem::TextInput(std::string_view utf8) {
  if (InputField* f = FocusedField()) f->AppendText(utf8);
}

void EventSystem::Key(int key) {
  InputField* f = FocusedField();
  if (!f) return;
  // A key counts for the frame about to run: pressed at frameCount 41, it is stored as 42 and
  // FieldTookKey() is true only during 42. It is recorded before Enter or Escape can end the
  // focus.
  fieldKeys_[key] = Time::frameCount + 1;
  if (key == kKeyBackspace)
    f->Backspace();
  else if (key == kKeyEnter || key == kKeyEscape)
    f->DeactivateInputField();
}

bool EventSystem::FieldTookKey(int key) const {
  auto it = fieldKeys_.find(key);
  return it != fieldKeys_.end() && it->second == Time::frameCount;
}

bool EventSystem::Submit(GameObject* go) {
  GameObject* target = HandlerObject(go, EventTriggerType::PointerClick);
  if (!target || !target->activeInHierarchy()) return false;
  PointerEventData d;
  Fill(d, Screen::ToWindow(lastScreen_), target);
  // Fill() copied the pointer's own press, which a keyboard press leaves untouched, so the target
  // is put in here.
  d.pointerPress = target;
  d.eligibleForClick = true;
  // Deliver() checks the object again each time, so if the press deactivates it, the release and
  // click are dropped. The result is still true.
  Deliver(target, EventTriggerType::PointerDown, d);
  Deliver(target, EventTriggerType::PointerUp, d);
  Deliver(target, EventTriggerType::PointerClick, d);
  return true;
}

}  // namespace engine
