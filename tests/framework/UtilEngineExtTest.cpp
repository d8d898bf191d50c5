// EngineExt: control lookup by child path, component helpers, children removal, position setters
// and pointer-event listeners.
#include <gtest/gtest.h>

#include <vector>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "framework/EngineExt.h"
#include "support/GameFixture.h"

namespace {

using engine::EventTrigger;
using engine::EventTriggerType;
using engine::GameObject;
using engine::LogCapture;

class EngineExtTest : public zrtest::EngineTest {};

TEST_F(EngineExtTest, GetChildControlResolvesFromTheGivenObject) {
  GameObject* win = GameObject::Create("Win");
  GameObject* bank = GameObject::Create("bankReward", win);
  GameObject* label = GameObject::Create("txtBank", bank);
  auto* text = label->AddComponent<engine::Text>();
  // A second txtBank with its own Text, under an unrelated object: a lookup by bare name across
  // the scene could find it, a lookup from win must not.
  GameObject* other = GameObject::Create("Other");
  GameObject::Create("txtBank", other)->AddComponent<engine::Text>();

  LogCapture cap;
  EXPECT_EQ(EngineExt::GetChildControl<engine::Text>(win, "bankReward/txtBank"), text);
  EXPECT_EQ(EngineExt::GetChildControl<engine::Text>(win, "txtBank"), nullptr);  // children only, no search
  // The path resolves, but the object has a Text and no Image, so the answer is null just as for a
  // path that leads nowhere.
  EXPECT_EQ(EngineExt::GetChildControl<engine::Image>(win, "bankReward/txtBank"), nullptr);
  EXPECT_EQ(EngineExt::GetChildControl<engine::Text>(win, "bankReward/none"), nullptr);
  EXPECT_EQ(EngineExt::GetChildControl<engine::Text>(nullptr, "bankReward/txtBank"), nullptr);
  // GameObject and Transform can be asked for like components: the first gives the child itself,
  // the second the address of its transform.
  EXPECT_EQ(EngineExt::GetChildControl<GameObject>(win, "bankReward"), bank);
  EXPECT_EQ(EngineExt::GetChildControl<engine::Transform>(win, "bankReward/txtBank"), &label->transform());
  // A miss is silent here, so callers can probe for optional controls; NeedChildControl is the one
  // that logs.
  EXPECT_TRUE(cap.Lines().empty());
}

TEST_F(EngineExtTest, NeedChildControlSaysWhatIsMissing) {
  GameObject* win = GameObject::Create("Win");
  auto* text = GameObject::Create("txtBank", GameObject::Create("bankReward", win))->AddComponent<engine::Text>();

  LogCapture cap;
  EXPECT_EQ(EngineExt::NeedChildControl<engine::Text>(win, "bankReward/txtBank", "BankWindow"), text);
  EXPECT_TRUE(cap.Lines().empty());
  EXPECT_EQ(EngineExt::NeedChildControl<engine::Text>(win, "bankReward/none", "BankWindow"), nullptr);
  // The last argument is the type name for the message: the child is there, so the log says it has
  // no Button instead of calling it missing.
  EXPECT_EQ(EngineExt::NeedChildControl<engine::Button>(win, "bankReward/txtBank", "BankWindow", "Button"), nullptr);
  // A null root is reported as a missing control, with the path as given, and does not crash.
  EXPECT_EQ(EngineExt::NeedChildControl<engine::Text>(nullptr, "txtBank", "BankWindow"), nullptr);
  EXPECT_EQ(cap.Count("BankWindow: missing control bankReward/none"), 1);
  EXPECT_EQ(cap.Count("BankWindow: control bankReward/txtBank has no Button"), 1);
  EXPECT_EQ(cap.Count("BankWindow: missing control txtBank"), 1);
}

TEST_F(EngineExtTest, AddMissingComponentAddsOnlyOnce) {
  GameObject* go = GameObject::Create("Go");
  auto* first = EngineExt::AddMissingComponent<engine::Image>(go);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(EngineExt::AddMissingComponent<engine::Image>(go), first);
  auto* text = go->AddComponent<engine::Text>();
  // The component overload works on the object that the component sits on. The Text is on go, so
  // the Image found is the first one again.
  EXPECT_EQ(EngineExt::AddMissingComponent<engine::Image>(text), first);
  // A bare nullptr would not say which overload is meant, so the casts choose it. Null in gives
  // null out, with nothing added.
  EXPECT_EQ(EngineExt::AddMissingComponent<engine::Image>(static_cast<engine::Component*>(nullptr)), nullptr);
  EXPECT_EQ(EngineExt::AddMissingComponent<engine::Image>(static_cast<GameObject*>(nullptr)), nullptr);
}

TEST_F(EngineExtTest, RemoveAllChildrenDestroysEveryDirectChildAtTheEndOfTheFrame) {
  GameObject* list = GameObject::Create("List");
  // Builds three rows directly under the list, each with one item below it; only the rows count as
  // direct children.
  for (int i = 0; i < 3; ++i) GameObject::Create("Item", GameObject::Create("Row", list));
  EngineExt::RemoveAllChildren(list);
  // Destruction is deferred: until the frame ends the rows are still in the list, merely marked,
  // so code that runs in the same frame still sees three children.
  EXPECT_EQ(list->children().size(), 3u);
  for (const auto& ch : list->children()) EXPECT_TRUE(ch->pendingDestroy());
  Step();
  EXPECT_TRUE(list->children().empty());

  GameObject* empty = GameObject::Create("Empty");
  EngineExt::RemoveAllChildren(empty);
  // An empty object and a null one are both accepted and change nothing.
  EngineExt::RemoveAllChildren(nullptr);
  Step();
  EXPECT_TRUE(empty->children().empty());
}

TEST_F(EngineExtTest, SetPosKeepsTheOtherCoordinates) {
  GameObject* go = GameObject::Create("Go");
  go->transform().localPosition = {1, 2, 3};
  EngineExt::SetPosX(&go->transform(), 9);
  EngineExt::SetPosY(&go->transform(), -4);
  // A null transform is ignored; the values below come from the two calls before it, and z was
  // never touched.
  EngineExt::SetPosX(nullptr, 1);
  EXPECT_FLOAT_EQ(go->transform().localPosition.x, 9);
  EXPECT_FLOAT_EQ(go->transform().localPosition.y, -4);
  EXPECT_FLOAT_EQ(go->transform().localPosition.z, 3);
}

TEST_F(EngineExtTest, ListenersOfOneKindShareTheFirstEntry) {
  auto* trigger = GameObject::Create("Hold")->AddComponent<EventTrigger>();
  std::vector<int> calls;
  // Only the addresses of these two matter: they are the owner keys by which listeners are removed
  // later.
  int ownerA = 0, ownerB = 0;
  EngineExt::AddListener(
      trigger, EventTriggerType::PointerDown, [&](engine::PointerEventData&) { calls.push_back(1); }, &ownerA);
  EngineExt::AddListener(
      trigger, EventTriggerType::PointerDown, [&](engine::PointerEventData&) { calls.push_back(2); }, &ownerB);
  // Without an owner, the returned id is the handle for removing this listener.
  const int upId = EngineExt::AddListener(trigger, EventTriggerType::PointerUp,
                                          [&](engine::PointerEventData&) { calls.push_back(3); });
  // Three listeners make two entries: both PointerDown listeners went into the first, PointerUp
  // got its own.
  ASSERT_EQ(trigger->triggers.size(), 2u);
  EXPECT_EQ(trigger->triggers[0].eventID, EventTriggerType::PointerDown);
  EXPECT_EQ(trigger->triggers[0].callback.Count(), 2u);

  // A second entry of the same kind, as a template might carry: removal reaches both.
  trigger->triggers.push_back({EventTriggerType::PointerDown, {}});
  // Added straight to the second entry, under the same owner as listener 1, so that one removal
  // has to search both entries.
  trigger->triggers.back().callback.AddListener([&](engine::PointerEventData&) { calls.push_back(4); }, &ownerA);

  engine::PointerEventData data;
  trigger->OnPointerEvent(EventTriggerType::PointerDown, data);
  // Entries fire in list order and listeners in the order they were added: 1 and 2 from the first
  // entry, then 4 from the second.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 4}));

  calls.clear();
  // Takes out 1 and 4, both of ownerA. The next line removes 3 by its id, which leaves listener 2
  // alone.
  EngineExt::RemoveListener(trigger, EventTriggerType::PointerDown, &ownerA);
  EngineExt::RemoveListener(trigger, EventTriggerType::PointerUp, upId);
  trigger->OnPointerEvent(EventTriggerType::PointerDown, data);
  trigger->OnPointerEvent(EventTriggerType::PointerUp, data);
  EXPECT_EQ(calls, (std::vector<int>{2}));

  // With no trigger nothing is attached and the id is 0.
  EXPECT_EQ(EngineExt::AddListener(nullptr, EventTriggerType::Drag, [](engine::PointerEventData&) {}), 0);
  EngineExt::RemoveListener(nullptr, EventTriggerType::Drag, &ownerA);
}

}  // namespace
