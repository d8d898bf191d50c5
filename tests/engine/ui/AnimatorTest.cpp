/*
 * Runs the Animator state machine and the EffectReplay timer on small templates and checks state,
 * clock and warnings after known amounts of time. Most Animator tests call Advance with explicit
 * seconds, so a transition can be pinned to one call; the game-time test and the effect tests go
 * through Step, which runs whole frames. Parameters are set first and take effect at the next
 * Advance, where the transitions out of the current state and out of "Any" are tested. The effect
 * tests then show how activating an object starts its timer and the animators below it together.
 */
#include "UIFixture.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/EffectReplay.h"

using engine::Animator;
using engine::GameObject;

namespace {

// "Idle" names both a state and a Bool parameter, so the two must be looked up separately. Cheer
// has no way out, so it holds until Play is called, while Wave has no condition and leaves once
// its full length has run.
constexpr const char* kPassenger = R"({ "name": "Passenger", "components": [ { "type": "Animator",
    "defaultState": "Idle",
    "states": [ { "name": "Idle", "length": 2 }, { "name": "Walk", "length": 1 },
                { "name": "Wave", "length": 0.5, "loop": false }, { "name": "Cheer", "length": 1, "loop": false } ],
    "parameters": [ { "name": "Idle", "type": "Bool", "default": true }, { "name": "WalkType", "type": "Int" },
                    { "name": "Jump", "type": "Trigger" } ],
    "transitions": [
      { "from": "Idle", "to": "Walk", "conditions": [ { "param": "Idle", "mode": "IfNot" } ] },
      { "from": "Walk", "to": "Idle", "conditions": [ { "param": "Idle", "mode": "If" } ] },
      { "from": "Any", "to": "Cheer", "conditions": [ { "param": "Jump", "mode": "If" } ] },
      { "from": "Walk", "to": "Wave", "conditions": [ { "param": "WalkType", "mode": "Equals", "value": 3 } ] },
      { "from": "Wave", "to": "Idle", "exitTime": 1 } ] } ] })";

class AnimatorTest : public uitest::UITest {
 protected:
  // The component belongs to the instantiated object, so tests never delete the pointer.
  Animator* Make() {
    auto tpl = engine::Template::FromText(kPassenger);
    EXPECT_TRUE(tpl);
    GameObject* go = tpl->Instantiate();
    return go->GetComponent<Animator>();
  }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
  Animator* a = Make();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->currentState(), "Idle");
  EXPECT_TRUE(a->GetBool("Idle"));
  EXPECT_EQ(a->GetInteger("WalkType"), 0);
  EXPECT_FLOAT_EQ(a->stateTime(), 0);
}

// WalkType 2 must not pass an Equals 3 condition. Wave is 0.5 s long with exit time 1, so 0.2 s is
// too early and 0.2 + 0.3 = 0.5 s is just enough.
TEST_F(AnimatorTest, BoolAndIntParametersDriveTransitions) {
  Animator* a = Make();
  a->SetBool("Idle", false);
  a->Advance(0.1f);
  EXPECT_EQ(a->currentState(), "Walk");
  a->SetInteger("WalkType", 2);
  a->Advance(0.1f);
  EXPECT_EQ(a->currentState(), "Walk");
  a->SetInteger("WalkType", 3);
  a->Advance(0.1f);
  EXPECT_EQ(a->currentState(), "Wave");
  a->Advance(0.2f);
  EXPECT_EQ(a->currentState(), "Wave");  // exit time not reached
  a->Advance(0.3f);
  EXPECT_EQ(a->currentState(), "Idle");
}

// Taking the transition clears the trigger. Were it still set, the "Any" transition would pull the
// animator back to Cheer on the Advance that follows Play("Idle").
TEST_F(AnimatorTest, TriggerFiresOnceFromAnyState) {
  Animator* a = Make();
  a->SetTrigger("Jump");
  a->Advance(0.1f);
  EXPECT_EQ(a->currentState(), "Cheer");
  EXPECT_FALSE(a->GetBool("Jump"));  // used up
  a->Play("Idle");
  a->Advance(0.1f);
  EXPECT_EQ(a->currentState(), "Idle");
}

// At speed 2, 0.5 s of input moves the clock 1 s, half of Idle's 2 s. Cheer would reach 3 x 2 = 6
// s but is clamped to its length of 1 because it doesn't loop.
TEST_F(AnimatorTest, SpeedScalesStateTimeAndNonLoopingStatesStopAtTheEnd) {
  Animator* a = Make();
  a->speed = 2;
  a->Advance(0.5f);
  EXPECT_FLOAT_EQ(a->stateTime(), 1);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
  a->Play("Cheer");
  a->Advance(3);
  EXPECT_FLOAT_EQ(a->stateTime(), 1);
  EXPECT_TRUE(a->stateFinished());
  a->speed = 0;  // paused
  a->Play("Walk");
  a->Advance(1);
  EXPECT_FLOAT_EQ(a->stateTime(), 0);
}

// The play count rises by one over both calls, so the plain Play on the running state isn't
// counted; the explicit zero arguments are what force the restart.
TEST_F(AnimatorTest, PlayRestartsOnlyWhenAskedTo) {
  Animator* a = Make();
  a->Advance(1);
  int plays = a->playCount();
  a->Play("Idle");  // already playing: goes on
  EXPECT_FLOAT_EQ(a->stateTime(), 1);
  a->Play("Idle", 0, 0);  // from the start
  EXPECT_FLOAT_EQ(a->stateTime(), 0);
  EXPECT_EQ(a->playCount(), plays + 1);
  a->Advance(1);
  a->Restart();
  EXPECT_FLOAT_EQ(a->stateTime(), 0);
}

// Three frames of 0.1 s give 0.3. With timeScale at 0 the next three add nothing, and after the
// switch to unscaled time one more frame counts again, giving 0.4.
TEST_F(AnimatorTest, UpdateFollowsGameTime) {
  Animator* a = Make();
  Step(3, 0.1);
  EXPECT_NEAR(a->stateTime(), 0.3f, 1e-4);
  engine::Time::timeScale = 0;
  Step(3, 0.1);
  EXPECT_NEAR(a->stateTime(), 0.3f, 1e-4);
  a->unscaledTime = true;
  Step(1, 0.1);
  EXPECT_NEAR(a->stateTime(), 0.4f, 1e-4);
}

// The parameters have to go back to their defaults along with the state: if "Idle" stayed false,
// the next Advance would send the animator straight to Walk again.
TEST_F(AnimatorTest, ReenablingStartsOver) {
  Animator* a = Make();
  a->SetBool("Idle", false);
  a->Advance(0.1f);
  ASSERT_EQ(a->currentState(), "Walk");
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  EXPECT_EQ(a->currentState(), "Idle");
  EXPECT_TRUE(a->GetBool("Idle"));
}

// A failed Play leaves the current state alone. Setting an undeclared parameter creates it, so the
// second SetInteger finds it and the warning count stays at 1; reading an unknown one just gives
// 0.
TEST_F(AnimatorTest, UnknownNamesWarnWithoutBreaking) {
  Animator* a = Make();
  engine::LogCapture cap;
  a->Play("Fly");
  EXPECT_EQ(cap.Count("Animator on Passenger: state 'Fly' not found"), 1);
  EXPECT_EQ(a->currentState(), "Idle");
  a->SetInteger("IdleType", 2);
  a->SetInteger("IdleType", 3);
  EXPECT_EQ(cap.Count("Animator on Passenger: parameter 'IdleType' does not exist; added"), 1);
  EXPECT_EQ(a->GetInteger("IdleType"), 3);
  EXPECT_EQ(a->GetInteger("Nothing"), 0);
}

// The capture has to exist before the template is parsed and instantiated, since the warnings come
// while the component is being built. Bad entries are dropped one by one and the good state still
// loads.
TEST_F(AnimatorTest, BadTransitionInTheTemplateIsSkipped) {
  engine::LogCapture cap;
  auto tpl = engine::Template::FromText(R"({ "name": "X", "components": [ { "type": "Animator",
      "states": [ { "name": "A" }, { "length": 1 } ],
      "transitions": [ { "from": "A", "to": "Nowhere" } ] } ] })");
  GameObject* go = tpl->Instantiate();
  auto* a = go->GetComponent<Animator>();
  EXPECT_EQ(cap.Count("Animator: a state without a name is skipped"), 1);
  EXPECT_EQ(cap.Count("Animator: transition 'A' -> 'Nowhere' names an unknown state; skipped"), 1);
  EXPECT_EQ(a->states.size(), 1u);
  EXPECT_TRUE(a->transitions.empty());
  EXPECT_EQ(a->currentState(), "A");  // the first state when none is named
}

// The frame finds states and parameters by position; tables changed after the first frames must
// read as the names say.
TEST_F(AnimatorTest, TablesChangedAfterUseAreReadByTheirNames) {
  engine::LogCapture cap;
  auto tpl = engine::Template::FromText(R"({ "name": "X", "components": [ { "type": "Animator",
      "states": [ { "name": "Idle" }, { "name": "Walk" } ],
      "transitions": [ { "from": "Idle", "to": "Walk", "conditions": [ { "param": "Go", "mode": "If" } ] } ] } ] })");
  auto* a = tpl->Instantiate()->GetComponent<Animator>();
  a->Advance(0.1f);
  EXPECT_EQ(a->currentState(), "Idle");  // "Go" is not declared: reads 0
  a->SetBool("Go", true);                // added now
  a->Advance(0.1f);
  EXPECT_EQ(a->currentState(), "Walk");

  // Walk moves from index 1 to 2 and Idle takes index 1, so a position remembered from the earlier
  // frames would now point at the wrong state.
  a->states.insert(a->states.begin(), Animator::State{"Run", 1, true, 1});  // every state moves up one
  // No conditions and no exit time: the next Advance takes it at once.
  a->transitions.push_back({"Walk", "Run", false, 1, {}});
  a->Advance(0.1f);
  EXPECT_EQ(a->currentState(), "Run");

  // "Stop" isn't declared yet and reads 0, so the If condition holds the animator in Run.
  a->transitions.push_back({"Run", "Idle", false, 1, {{"Stop", Animator::ConditionMode::If, 0}}});
  a->Advance(0.1f);
  EXPECT_EQ(a->currentState(), "Run");
  // The number of transitions stays the same here, so a check on the size of that table alone
  // would miss the change. Both conditions must now hold: "Stop" set and "Go" clear.
  a->transitions.back().conditions.push_back({"Go", Animator::ConditionMode::IfNot, 0});  // in place
  a->SetBool("Stop", true);
  a->Advance(0.1f);
  EXPECT_EQ(a->currentState(), "Run");  // "Go" still holds
  a->SetBool("Go", false);
  a->Advance(0.1f);
  EXPECT_EQ(a->currentState(), "Idle");
}

class EffectReplayTest : public uitest::UITest {};

// The template starts inactive and the replay count is 1 after the first activation, so
// instantiating it doesn't count as a run. Six frames of 0.1 s pass the 0.5 s duration, where the
// normalized time stops at 1. The second activation has to rewind both the timer and the child
// animator.
TEST_F(EffectReplayTest, ActivationReplaysTimerAndAnimators) {
  auto tpl = engine::Template::FromText(R"({ "name": "Effect_click", "active": false,
      "components": [ { "type": "EffectReplay", "duration": 0.5 } ],
      "children": [ { "name": "ring", "components": [ { "type": "Animator",
          "states": [ { "name": "Grow", "length": 0.5, "loop": false } ] } ] } ] })");
  GameObject* fx = tpl->Instantiate();
  auto* replay = fx->GetComponent<engine::EffectReplay>();
  auto* anim = fx->Find("ring")->GetComponent<Animator>();
  fx->SetActive(true);
  EXPECT_EQ(replay->replayCount(), 1);
  Step(3, 0.1);
  EXPECT_NEAR(replay->elapsed(), 0.3f, 1e-4);
  EXPECT_NEAR(anim->stateTime(), 0.3f, 1e-4);
  Step(3, 0.1);
  EXPECT_FALSE(replay->isPlaying());
  EXPECT_FLOAT_EQ(replay->normalizedTime(), 1);
  EXPECT_TRUE(anim->stateFinished());

  fx->SetActive(false);
  fx->SetActive(true);
  EXPECT_EQ(replay->replayCount(), 2);
  EXPECT_FLOAT_EQ(replay->elapsed(), 0);
  EXPECT_FLOAT_EQ(anim->stateTime(), 0);
  EXPECT_TRUE(replay->isPlaying());
}

// Adding the component to an active object already starts the first run, which is why reactivation
// makes the count 2. After 0.1 s the effect is still inside its 0.2 s; after 0.3 s it has switched
// its object off, ready to be activated again.
TEST_F(EffectReplayTest, DisableWhenDoneFreesThePooledObject) {
  auto* fx = GameObject::Create("fx");
  auto* replay = fx->AddComponent<engine::EffectReplay>();
  replay->duration = 0.2f;
  replay->disableWhenDone = true;
  Step(1, 0.1);
  EXPECT_TRUE(fx->activeSelf());
  Step(2, 0.1);
  EXPECT_FALSE(fx->activeSelf());
  fx->SetActive(true);
  EXPECT_TRUE(replay->isPlaying());
  EXPECT_EQ(replay->replayCount(), 2);
}

// Looping wins over disableWhenDone, as the effect never counts as done. After 0.5 s of a 0.4 s
// loop it is 0.1 s into the second round, and 0.1 / 0.4 = 0.25.
TEST_F(EffectReplayTest, LoopingEffectKeepsPlaying) {
  auto* fx = GameObject::Create("fx");
  auto* replay = fx->AddComponent<engine::EffectReplay>();
  replay->duration = 0.4f;
  replay->loop = true;
  replay->disableWhenDone = true;
  Step(5, 0.1);
  EXPECT_TRUE(fx->activeSelf());
  EXPECT_NEAR(replay->normalizedTime(), 0.25f, 1e-3);
}

}  // namespace
