// The automatic player's kept button look-up: after each change to the objects along the path it
// gives what a fresh GameObject::Find and GetComponent give.
#include <gtest/gtest.h>

#include <functional>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "support/GameFixture.h"
#include "ui/RewardPlayer.h"

namespace {

using engine::Button;
using engine::GameObject;

// Compares KeptButton with a plain look-up on small object trees. A first Find gives it something
// to keep, the tree is then changed, and the next Find and button() must match what the tree gives
// now. The second test changes the root and the path on one KeptButton instead.
class KeptButtonTest : public zrtest::EngineTest {};

// Plain pointers into the scene. They are not cleared when a change destroys their object, so
// after such a change t.button must not be used.
struct Tree {
  GameObject* root;
  GameObject* ingame;
  GameObject* button;
};

// Builds Main with the children other and ingame, and puts bt_tpr before bt_bonus under ingame, so
// the button is not the first child at either step.
Tree MakeTree() {
  Tree t;
  t.root = GameObject::Create("Main");
  GameObject::Create("other", t.root);
  t.ingame = GameObject::Create("ingame", t.root);
  GameObject::Create("bt_tpr", t.ingame);  // a later namesake of the path's first step's neighbour
  t.button = GameObject::Create("bt_bonus", t.ingame);
  t.button->AddComponent<Button>();
  return t;
}

TEST_F(KeptButtonTest, GivesWhatAFreshLookUpGivesAfterEveryChange) {
  static constexpr const char* kPath = "ingame/bt_bonus";
  struct Case {
    const char* change;
    std::function<void(Tree&)> apply;
  };
  const Case cases[] = {
      {"nothing", [](Tree&) {}},
      {"a namesake put before the button",
       [](Tree& t) {
         GameObject* twin = GameObject::Create("bt_bonus", t.ingame);
         // Index 0 puts the twin ahead of the kept button, which itself is still alive and in
         // place; checking only that would give the wrong object.
         twin->transform().SetSiblingIndex(0);
       }},
      {"a namesake put before the middle step",
       [](Tree& t) {
         GameObject* twin = GameObject::Create("ingame", t.root);
         GameObject::Create("bt_bonus", twin)->AddComponent<Button>();
         twin->transform().SetSiblingIndex(0);
       }},
      {"the button object destroyed at once", [](Tree& t) { GameObject::DestroyImmediate(t.button); }},
      {"the button object waiting to be destroyed, a namesake after it",
       [](Tree& t) {
         GameObject::Create("bt_bonus", t.ingame);
         GameObject::Destroy(t.button);
       }},
      {"the middle step waiting to be destroyed", [](Tree& t) { GameObject::Destroy(t.ingame); }},
      {"the button component destroyed",
       [](Tree& t) {
         GameObject::Destroy(t.button->GetComponent<Button>());
         // Runs the pending destruction now, so the object is still found but its Button is gone.
         engine::Engine::Get().ProcessDestroys();
       }},
      {"the button moved under another parent", [](Tree& t) { t.button->SetParent(t.root); }},
      {"the middle step moved under the button's old sibling",
       [](Tree& t) { t.ingame->SetParent(t.root->Find("other")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Tree t = MakeTree();
    KeptButton kept;
    // This first look-up fills what is kept; without it the one after the change would be fresh
    // anyway and prove nothing.
    ASSERT_EQ(kept.Find(t.root, kPath), t.button);
    ASSERT_EQ(kept.button(), t.button->GetComponent<Button>());
    c.apply(t);
    // Taken after the change, so the expected object comes from the tree itself and may be null.
    GameObject* fresh = t.root->Find(kPath);
    EXPECT_EQ(kept.Find(t.root, kPath), fresh);
    EXPECT_EQ(kept.button(), fresh ? fresh->GetComponent<Button>() : nullptr);
    // And again, from what it kept this time.
    EXPECT_EQ(kept.Find(t.root, kPath), fresh);
    GameObject::DestroyImmediate(t.root);
  }
}

TEST_F(KeptButtonTest, AnotherRootOrAButtonAddedLaterIsFound) {
  Tree a = MakeTree();
  Tree b = MakeTree();
  KeptButton kept;
  EXPECT_EQ(kept.Find(a.root, "ingame/bt_tpr"), a.ingame->Find("bt_tpr"));
  // An object without a Button is still found, and that missing Button must not be remembered once
  // one is added below.
  EXPECT_EQ(kept.button(), nullptr);
  a.ingame->Find("bt_tpr")->AddComponent<Button>();
  EXPECT_EQ(kept.Find(a.root, "ingame/bt_tpr"), a.ingame->Find("bt_tpr"));
  EXPECT_EQ(kept.button(), a.ingame->Find("bt_tpr")->GetComponent<Button>());
  // Both trees use the same names, so the root has to count as well as the path.
  EXPECT_EQ(kept.Find(b.root, "ingame/bt_bonus"), b.button);
  EXPECT_EQ(kept.Find(b.root, "ingame/missing"), nullptr);
  // A failed look-up must also drop the button found just before it.
  EXPECT_EQ(kept.button(), nullptr);
  EXPECT_EQ(kept.Find(nullptr, "ingame/bt_bonus"), nullptr);
}

}  // namespace
