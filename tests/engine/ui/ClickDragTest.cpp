/*
 * Sends presses, moves and releases through the event system and checks which object gets the
 * click, the drag or nothing. A press picks the object under the pointer; a move past a small
 * threshold looks for a drag handler on it or above it, and if a parent takes the drag, the
 * pressed object loses its press and its click. A release clicks when press and release fall on
 * the same widget. The last tests cover odd input, the platform hook and the lifetime of the event
 * system itself.
 */
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ScrollRect.h"

using engine::EventTriggerType;
using engine::GameObject;
using engine::PointerEventData;
using engine::Vec2;

namespace {

class ClickDragTest : public uitest::UITest {
 protected:
  // An event trigger over the whole canvas that records the kinds it gets.
  engine::EventTrigger* Recorder(std::vector<int>& log, std::initializer_list<EventTriggerType> kinds,
                                 GameObject* parent = nullptr) {
    // The box covers the canvas, so any point hits it. The listeners keep a reference to log, so
    // the vector must outlive the last event sent.
    auto* img = Box("area", parent, {540, 960}, {1080, 1920});
    auto* et = img->gameObject()->AddComponent<engine::EventTrigger>();
    for (auto k : kinds) et->AddListener(k, [&log, k](PointerEventData&) { log.push_back(static_cast<int>(k)); });
    return et;
  }
};

// The button spans x 440..640 and y 910..1010, so a release at (545, 962) is still on it. The
// click comes with the release, not with the press.
TEST_F(ClickDragTest, TapOnAButtonClicksOnce) {
  auto* btn = ButtonBox("btn", nullptr, {540, 960}, {200, 100});
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  Down({540, 960});
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(btn->isPressed());
  Up({545, 962});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(btn->isPressed());
}

// Button a spans x 200..400 and b 700..900. Neither clicks: a had the press but not the release, b
// the release but not the press.
TEST_F(ClickDragTest, ReleaseOverAnotherWidgetDoesNotClick) {
  auto* a = ButtonBox("a", nullptr, {300, 960}, {200, 100});
  auto* b = ButtonBox("b", nullptr, {800, 960}, {200, 100});
  int ca = 0, cb = 0;
  a->onClick.AddListener([&] { ++ca; });
  b->onClick.AddListener([&] { ++cb; });
  Down({300, 960});
  DragTo({800, 960});
  Up({800, 960});
  EXPECT_EQ(ca, 0);
  EXPECT_EQ(cb, 0);
  EXPECT_FALSE(a->isPressed());
}

// The button reaches from x 340 to 740, so the pointer moves 250 units, far past the drag
// threshold, without leaving it. Distance alone must not cancel the click.
TEST_F(ClickDragTest, MovingWithinAPlainButtonStillClicks) {
  auto* btn = ButtonBox("btn", nullptr, {540, 960}, {400, 200});
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  Down({400, 960});
  DragTo({650, 960});  // no drag handler above it: nothing takes the drag
  Up({650, 960});
  EXPECT_EQ(clicks, 1);
}

// The log holds the enum values: 2 is PointerDown, 5 Drag, 3 PointerUp. The move that crosses the
// threshold already delivers a Drag, so the two long moves give two entries.
TEST_F(ClickDragTest, EventTriggerGetsDownDragUpByKind) {
  std::vector<int> log;
  Recorder(log, {EventTriggerType::PointerDown, EventTriggerType::Drag, EventTriggerType::PointerUp});
  Down({100, 100});
  DragTo({103, 100});  // under the threshold: no drag yet
  DragTo({140, 100});
  DragTo({180, 100});
  Up({180, 100});
  EXPECT_EQ(log, (std::vector<int>{2, 5, 5, 3}));
}

// The listeners store copies, so what is checked is the data as it stood at each event. The delta
// is 260 - 200 = 60 upwards, while the press position stays at the starting point.
TEST_F(ClickDragTest, EventDataCarriesScreenPositionsAndDelta) {
  auto* img = Box("area", nullptr, {540, 960}, {1080, 1920});
  auto* et = img->gameObject()->AddComponent<engine::EventTrigger>();
  std::vector<PointerEventData> seen;
  et->AddListener(EventTriggerType::PointerDown, [&](PointerEventData& d) { seen.push_back(d); });
  et->AddListener(EventTriggerType::Drag, [&](PointerEventData& d) { seen.push_back(d); });
  Down({100, 200});
  DragTo({100, 260});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].position, (Vec2{100, 200}));  // bottom-left based screen point
  EXPECT_EQ(seen[0].canvasPosition, (Vec2{100, 200}));
  EXPECT_EQ(seen[0].pointerCurrentRaycast, img->gameObject());
  EXPECT_EQ(seen[1].delta, (Vec2{0, 60}));
  EXPECT_EQ(seen[1].pressPosition, (Vec2{100, 200}));
  EXPECT_TRUE(seen[1].dragging);
}

// The view covers y 760..1160 and the content hangs from its top edge. Dragging from 1100 to 1200
// passes the press to the list and scrolls the content up by 100.
TEST_F(ClickDragTest, DragAwayFromAButtonInAScrollListScrollsInsteadOfClicking) {
  auto* view = Box("view", nullptr, {540, 960}, {600, 400});
  auto* sr = view->gameObject()->AddComponent<engine::ScrollRect>();
  auto* content = GameObject::Create("content", view->gameObject());
  auto* crt = Place(content, {0, 0}, {0, 1200}, {0, 1}, {1, 1}, {0.5f, 1});
  sr->SetContent(crt);
  auto* btn = ButtonBox("item", content, {540, 1100}, {500, 100});
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });

  Down({540, 1100});
  EXPECT_TRUE(btn->isPressed());
  DragTo({540, 1200});
  EXPECT_FALSE(btn->isPressed());  // the press went over to the list
  EXPECT_TRUE(sr->isDragging());
  Up({540, 1200});
  EXPECT_EQ(clicks, 0);
  EXPECT_FLOAT_EQ(crt->anchoredPosition().y, 100);
  EXPECT_FALSE(sr->isDragging());

  // The item now spans y 1150..1250 and the view ends at 1160, so the strip from 1150 to 1160 is
  // what can still be hit.
  Tap({540, 1155});  // the item moved up with the content (and is still inside the view)
  EXPECT_EQ(clicks, 1);
}

// The trigger sits inside the list and has no Drag entry, so the search for a handler goes on to
// the ScrollRect. The trigger gets its PointerUp at that moment and no second one at the real
// release.
TEST_F(ClickDragTest, TriggerWithoutDragEntryLeavesDragsToTheListAbove) {
  auto* view = Box("view", nullptr, {540, 960}, {600, 400});
  auto* sr = view->gameObject()->AddComponent<engine::ScrollRect>();
  auto* content = GameObject::Create("content", view->gameObject());
  sr->SetContent(Place(content, {0, 0}, {0, 1200}, {0, 1}, {1, 1}, {0.5f, 1}));
  std::vector<int> log;
  Recorder(log, {EventTriggerType::PointerDown, EventTriggerType::PointerUp}, content);
  Down({540, 1000});
  DragTo({540, 1100});
  EXPECT_TRUE(sr->isDragging());
  Up({540, 1100});
  // The press lets go as soon as the list takes the drag.
  EXPECT_EQ(log, (std::vector<int>{2, 3}));
}

// Deactivation has to clear the pressed look too, or the button would come back still held down.
TEST_F(ClickDragTest, PressedObjectDeactivatedBeforeReleaseGetsNothing) {
  auto* btn = ButtonBox("btn", nullptr, {540, 960}, {200, 100});
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  Down({540, 960});
  btn->gameObject()->SetActive(false);
  Up({540, 960});
  EXPECT_EQ(clicks, 0);
  btn->gameObject()->SetActive(true);
  EXPECT_FALSE(btn->isPressed());
}

// The event system remembers the pressed object between events, so it must let go of one that is
// destroyed; the move and the release then find no target, yet the pointer still ends up released.
TEST_F(ClickDragTest, PressedObjectDestroyedBeforeReleaseIsSafe) {
  auto* btn = ButtonBox("btn", nullptr, {540, 960}, {200, 100});
  Down({540, 960});
  GameObject::DestroyImmediate(btn->gameObject());
  DragTo({600, 960});
  Up({600, 960});
  EXPECT_FALSE(ES().isPointerDown());
}

TEST_F(ClickDragTest, StrayEventsAreIgnored) {
  auto* btn = ButtonBox("btn", nullptr, {540, 960}, {200, 100});
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  Up({540, 960});      // release without a press
  DragTo({540, 960});  // move without a press
  engine::LogCapture cap;
  ES().Pointer(9, 540, 960);
  EXPECT_EQ(cap.Count("EventSystem: unknown pointer event kind 9"), 1);
  EXPECT_EQ(clicks, 0);
  // A second press without a release first finishes the earlier one (no click for it).
  Down({540, 960});
  // This ends the first press without a click and starts a new one, so the single release below
  // gives one click, not two.
  Down({540, 960});
  Up({540, 960});
  EXPECT_EQ(clicks, 1);
}

// The address of owner serves as the key for removal. Listener a hears the first tap, b hears
// both, although they share an entry.
TEST_F(ClickDragTest, ListenerAddedToAnExistingEntryAndRemovedByOwner) {
  auto* img = Box("area", nullptr, {540, 960}, {1080, 1920});
  auto* et = img->gameObject()->AddComponent<engine::EventTrigger>();
  int a = 0, b = 0;
  int owner = 0;
  et->AddListener(
      EventTriggerType::PointerDown, [&](PointerEventData&) { ++a; }, &owner);
  et->AddListener(EventTriggerType::PointerDown, [&](PointerEventData&) { ++b; });
  EXPECT_EQ(et->triggers.size(), 1u);  // one entry holds both
  Tap({10, 10});
  et->RemoveListener(EventTriggerType::PointerDown, &owner);
  Tap({10, 10});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

// The kinds 2 and 3 sent through the hook make one full click, but the button doesn't hear of it
// until the next frame runs.
TEST_F(ClickDragTest, PlatformPointerHookIsQueuedUntilPreUpdate) {
  auto* btn = ButtonBox("btn", nullptr, {540, 960}, {200, 100});
  int clicks = 0;
  btn->onClick.AddListener([&] { ++clicks; });
  ES();  // awake: takes the hook
  ASSERT_TRUE(engine::PlatformWindow::onPointer);
  engine::PlatformWindow::onPointer(2, 540, 960);
  engine::PlatformWindow::onPointer(3, 540, 960);
  EXPECT_EQ(clicks, 0);
  Step();
  EXPECT_EQ(clicks, 1);
}

// Reset clears both the current pointer and the hook, so a platform event can't reach an event
// system that is gone. The next ES() call sets both up again; first is not used after the reset.
TEST_F(ClickDragTest, EngineResetDropsTheEventSystemAndItsHook) {
  engine::EventSystem* first = &ES();
  EXPECT_EQ(engine::EventSystem::current(), first);
  engine::Engine::Get().Reset();
  EXPECT_EQ(engine::EventSystem::current(), nullptr);
  EXPECT_FALSE(engine::PlatformWindow::onPointer);
  EXPECT_NE(&ES(), nullptr);
  EXPECT_TRUE(engine::PlatformWindow::onPointer);
}

// One system must be current before the second is added, and the capture must be in place by then,
// since the warning is logged during AddComponent.
TEST_F(ClickDragTest, SecondEventSystemStaysIdle) {
  ES();
  engine::LogCapture cap;
  auto* go = GameObject::Create("Another");
  auto* other = go->AddComponent<engine::EventSystem>();
  EXPECT_EQ(cap.Count("EventSystem: another event system is already active; this one stays idle"), 1);
  EXPECT_NE(engine::EventSystem::current(), other);
}

}  // namespace
