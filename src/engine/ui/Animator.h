#pragma once
// A state machine of named animation states with parameters and transitions. It keeps the current
// state and its time; what a state looks like is up to whoever draws the object.
//
// Template:
//   { "type": "Animator", "defaultState": "Idle", "speed": 1, "updateMode": "Normal" | "UnscaledTime",
//     "states": [ { "name": "Idle", "length": 1, "loop": true, "speed": 1 }, ... ],
//     "parameters": [ { "name": "Idle", "type": "Bool" | "Int" | "Float" | "Trigger", "default": false } ],
//     "transitions": [ { "from": "Any" | "<state>", "to": "<state>", "exitTime": 1.0,
//                        "conditions": [ { "param": "Idle", "mode": "If" | "IfNot" | "Equals" |
//                                          "NotEqual" | "Greater" | "Less", "value": 0 } ] } ] }
// A transition fires when all its conditions hold and, with "exitTime", once the state's normalised
// time reached it. Transitions are checked in table order after each time step; the first that
// fires switches at once (no blending). The default state is the first state when none is named.
// Becoming enabled again starts over from the default state with default parameters.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Animator : public Component {
  ZR_COMPONENT(Animator)
 public:
  enum class ParamType { Bool, Int, Float, Trigger };
  enum class ConditionMode { If, IfNot, Equals, NotEqual, Greater, Less };
  struct State {
    std::string name;
    float length = 1;  // seconds at speed 1
    bool loop = true;
    float speed = 1;
  };
  struct Parameter {
    std::string name;
    ParamType type = ParamType::Bool;
    float value = 0;  // bools and triggers as 0/1, ints rounded
    float defaultValue = 0;
  };
  struct Condition {
    std::string param;
    ConditionMode mode = ConditionMode::If;
    float value = 0;
  };
  struct Transition {
    std::string from;  // "Any" for any state
    std::string to;
    bool hasExitTime = false;
    float exitTime = 1;
    std::vector<Condition> conditions;
  };

  float speed = 1;
  bool unscaledTime = false;
  std::vector<State> states;
  std::vector<Parameter> parameters;  // values change through the setters below
  std::vector<Transition> transitions;
  std::string defaultState;

  void Deserialize(const nlohmann::json& fields) override;
  void OnEnable() override;
  void Update() override;

  // Starts a state from `normalizedTime` (0 = the beginning). With a negative time (the default) a
  // state that is already playing goes on where it is, any other starts from its beginning. An
  // unknown state logs a warning and changes nothing. There is one layer; `layer` is accepted and
  // ignored.
  void Play(std::string_view state, int layer = -1, float normalizedTime = -1);
  // Restarts the current state from its beginning.
  void Restart();
  // Back to the default state at time 0 with default parameter values.
  void Rebind();
  // Advances by `seconds` of time at speed 1 (Update does this each frame); then checks transitions.
  void Advance(float seconds);

  // Setting a parameter the template did not declare adds it (with a warning once).
  void SetBool(std::string_view name, bool v);
  void SetInteger(std::string_view name, int v);
  void SetFloat(std::string_view name, float v);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  const std::string& currentState() const { return current_; }
  bool IsInState(std::string_view name) const { return current_ == name; }
  float stateTime() const { return stateTime_; }  // seconds in the current state (state speed applied)
  float normalizedTime() const;                   // stateTime / length; grows past 1 while looping
  bool stateFinished() const;                     // a non-looping state at its end
  int playCount() const { return playCount_; }    // how many times a state was (re)started

  const State* FindState(std::string_view name) const;

 private:
  Parameter* Param(std::string_view name, ParamType type);
  const Parameter* FindParam(std::string_view name) const;
  bool ConditionHolds(const Condition& c, int param) const;
  float ConditionValue(int param) const;
  void Enter(const State& s, float normalizedTime);
  void CheckTransitions();
  // The tables by position, so that a frame compares no names: each transition's states and each
  // condition's parameter (the first of that name; kAny, or kNone for a name not there), and the
  // current state. They are worked out again whenever a table was resized or moved.
  static constexpr int kNone = -1, kAny = -2;
  struct Link {
    int from = kNone, to = kNone;
    std::vector<int> params;
  };
  bool Resolved() const {
    return resolvedStates_ == states.data() && resolvedStateCount_ == states.size() &&
           resolvedParams_ == parameters.data() && resolvedParamCount_ == parameters.size() &&
           resolvedTransitions_ == transitions.data() && links_.size() == transitions.size();
  }
  // Per state, in table order, the transitions that can leave it (from it, or from any state to
  // another), and whether one of them waits for an exit time.
  std::vector<std::vector<uint32_t>> leaving_;
  std::vector<bool> leavingTimed_;
  // A check that fired nothing fires nothing again while the state, the parameters (which change
  // through the setters) and the tables stay as they were, unless a transition waits for time.
  uint64_t paramVersion_ = 0;
  int quietState_ = kNone;
  uint64_t quietVersion_ = 0;
  void Resolve();
  int IndexOf(std::string_view state) const;
  std::string current_;
  int currentIndex_ = kNone;  // the first state named current_
  float stateTime_ = 0;
  int playCount_ = 0;
  std::vector<Link> links_;
  const State* resolvedStates_ = nullptr;
  size_t resolvedStateCount_ = 0;
  const Parameter* resolvedParams_ = nullptr;
  size_t resolvedParamCount_ = 0;
  const Transition* resolvedTransitions_ = nullptr;
};

}  // namespace engine
