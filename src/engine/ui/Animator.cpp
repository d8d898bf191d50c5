/*
 * Runs a state machine over three tables: states, parameters and transitions. Update feeds frame
 * time to Advance, which moves the state's clock and then lets CheckTransitions enter at most one
 * new state. Names are turned into table positions by Resolve, and Advance repeats that when a
 * table has moved or changed size. The setters raise a version number, which lets a check that
 * fired nothing be skipped until something it depends on changes.
 */
#include "engine/ui/Animator.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(Animator)

namespace {

std::string Owner(const Component* c) { return c->gameObject() ? c->gameObject()->name : std::string("?"); }

// Booleans count as 1 and 0, so a Bool parameter may be written with true or false. Other
// non-numeric values give the fallback.
float JsonNumber(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  if (it == j.end()) return fallback;
  if (it->is_boolean()) return it->get<bool>() ? 1.0f : 0.0f;
  if (it->is_number()) return it->get<float>();
  return fallback;
}

}  // namespace

// Adds to the tables without clearing them and does not pick a current state; Rebind does that on
// enabling. States are read before transitions, because a transition is kept only if its states
// are found.
void Animator::Deserialize(const nlohmann::json& f) {
  uijson::ReadFloat(f, "speed", speed);
  uijson::ReadString(f, "defaultState", defaultState);
  std::string mode;
  uijson::ReadString(f, "updateMode", mode);
  unscaledTime = mode == "UnscaledTime";
  if (auto it = f.find("states"); it != f.end() && it->is_array()) {
    for (auto& s : *it) {
      if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
        log::Warn("Animator: a state without a name is skipped");
        continue;
      }
      State st;
      st.name = s["name"].get<std::string>();
      uijson::ReadFloat(s, "length", st.length);
      uijson::ReadBool(s, "loop", st.loop);
      uijson::ReadFloat(s, "speed", st.speed);
      // A length of 0 is allowed: such a state counts as being at normalised time 1 from the
      // start.
      if (st.length < 0) st.length = 0;
      states.push_back(std::move(st));
    }
  }
  if (auto it = f.find("parameters"); it != f.end() && it->is_array()) {
    for (auto& p : *it) {
      if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) continue;
      Parameter par;
      par.name = p["name"].get<std::string>();
      uijson::ReadEnum(p, "type",
                       {{"Bool", ParamType::Bool},
                        {"Int", ParamType::Int},
                        {"Float", ParamType::Float},
                        {"Trigger", ParamType::Trigger}},
                       par.type, "Animator");
      par.defaultValue = par.value = JsonNumber(p, "default", 0);
      parameters.push_back(std::move(par));
    }
  }
  if (auto it = f.find("transitions"); it != f.end() && it->is_array()) {
    for (auto& t : *it) {
      if (!t.is_object()) continue;
      Transition tr;
      uijson::ReadString(t, "from", tr.from);
      uijson::ReadString(t, "to", tr.to);
      // "Any" is matched before state names, so a state called that cannot be singled out as a
      // source.
      if (tr.from.empty()) tr.from = "Any";
      if (!FindState(tr.to) || (tr.from != "Any" && !FindState(tr.from))) {
        log::Warn("Animator: transition '" + tr.from + "' -> '" + tr.to + "' names an unknown state; skipped");
        continue;
      }
      if (t.contains("exitTime") && t["exitTime"].is_number()) {
        // Having the key is what makes the transition wait, even with a value of 0.
        tr.hasExitTime = true;
        tr.exitTime = t["exitTime"].get<float>();
      }
      if (auto c = t.find("conditions"); c != t.end() && c->is_array()) {
        for (auto& cj : *c) {
          if (!cj.is_object()) continue;
          Condition cond;
          uijson::ReadString(cj, "param", cond.param);
          uijson::ReadEnum(cj, "mode",
                           {{"If", ConditionMode::If},
                            {"IfNot", ConditionMode::IfNot},
                            {"Equals", ConditionMode::Equals},
                            {"NotEqual", ConditionMode::NotEqual},
                            {"Greater", ConditionMode::Greater},
                            {"Less", ConditionMode::Less}},
                           cond.mode, "Animator");
          // The parameter's name is not checked here; a condition on an unknown one reads 0 until
          // a setter adds it.
          cond.value = JsonNumber(cj, "value", 0);
          tr.conditions.push_back(std::move(cond));
        }
      }
      transitions.push_back(std::move(tr));
    }
  }
}

void Animator::OnEnable() { Rebind(); }

void Animator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime); }

const Animator::State* Animator::FindState(std::string_view name) const {
  for (auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

// Time is stored in seconds: 0.25 into a state of length 2 gives 0.5. The play count goes up even
// when the same state is entered again, and transitions wait for the next Advance.
void Animator::Enter(const State& s, float normalizedTime) {
  current_ = s.name;
  currentIndex_ = IndexOf(current_);
  stateTime_ = std::max(0.0f, normalizedTime) * s.length;
  ++playCount_;
}

int Animator::IndexOf(std::string_view state) const {
  const State* s = FindState(state);
  // FindState points into the states table, so the subtraction gives the position.
  return s ? static_cast<int>(s - states.data()) : kNone;
}

// Rebuilds the position tables from the names, then records the addresses and sizes that Resolved
// compares with.
void Animator::Resolve() {
  const auto param = [this](std::string_view name) {
    const Parameter* p = FindParam(name);
    return p ? static_cast<int>(p - parameters.data()) : kNone;
  };
  links_.clear();
  links_.reserve(transitions.size());
  for (const auto& t : transitions) {
    Link l;
    l.from = t.from == "Any" ? kAny : IndexOf(t.from);
    l.to = IndexOf(t.to);
    for (const auto& c : t.conditions) l.params.push_back(param(c.param));
    links_.push_back(std::move(l));
  }
  leaving_.assign(states.size(), {});
  leavingTimed_.assign(states.size(), false);
  for (size_t i = 0; i < links_.size(); ++i)
    for (size_t k = 0; k < states.size(); ++k)
      if (links_[i].from == kAny ? links_[i].to != static_cast<int>(k) : links_[i].from == static_cast<int>(k)) {
        leaving_[k].push_back(static_cast<uint32_t>(i));
        if (transitions[i].hasExitTime) leavingTimed_[k] = true;
      }
  // The last quiet check was made against the old tables, so it no longer counts.
  quietState_ = kNone;
  currentIndex_ = IndexOf(current_);
  resolvedStates_ = states.data();
  resolvedStateCount_ = states.size();
  resolvedParams_ = parameters.data();
  resolvedParamCount_ = parameters.size();
  resolvedTransitions_ = transitions.data();
}

// Switches at once without looking at conditions; parameters, including set triggers, stay as they
// are for the next Advance.
void Animator::Play(std::string_view name, int /*layer*/, float normalizedTime) {
  const State* s = FindState(name);
  if (!s) {
    log::Warn("Animator on " + Owner(this) + ": state '" + std::string(name) + "' not found");
    return;
  }
  if (normalizedTime < 0 && current_ == name) return;
  Enter(*s, normalizedTime < 0 ? 0 : normalizedTime);
}

// Falls back to the default state, then to the first one, and does nothing without states. Unlike
// Rebind it leaves the parameters alone.
void Animator::Restart() {
  if (const State* s = FindState(current_))
    Enter(*s, 0);
  else if (const State* d = FindState(defaultState))
    Enter(*d, 0);
  else if (!states.empty())
    Enter(states.front(), 0);
}

void Animator::Rebind() {
  for (auto& p : parameters) p.value = p.defaultValue;
  // The values were written directly and not through Param, so the version is raised by hand;
  // otherwise a quiet check could wrongly be trusted.
  ++paramVersion_;
  const State* d = FindState(defaultState);
  if (!d && !states.empty()) d = &states.front();
  if (d)
    Enter(*d, 0);
  else {
    current_.clear();
    // With no state to enter, this makes Advance stop early.
    currentIndex_ = kNone;
    stateTime_ = 0;
  }
}

void Animator::Advance(float seconds) {
  // Comes before the index is used, since a changed states table may have moved the current state.
  if (!Resolved()) Resolve();
  if (currentIndex_ < 0) return;
  const State* s = &states[static_cast<size_t>(currentIndex_)];
  // Both speeds multiply: 0.1 seconds at speed 2 in a state of speed 0.5 adds 0.1. A negative
  // product runs backwards and stops at 0.
  stateTime_ += seconds * speed * s->speed;
  if (stateTime_ < 0) stateTime_ = 0;
  // A looping state's time is not wrapped, so an exit time of 2.5 means two and a half rounds.
  if (!s->loop && stateTime_ > s->length) stateTime_ = s->length;
  CheckTransitions();
}

float Animator::normalizedTime() const {
  const State* s = FindState(current_);
  if (!s) return 0;
  return s->length > 0 ? stateTime_ / s->length : 1.0f;
}

bool Animator::stateFinished() const {
  const State* s = FindState(current_);
  // Advance clamps the time to exactly the length, so this comparison holds once the end is
  // reached.
  return s && !s->loop && stateTime_ >= s->length;
}

namespace {

// Parameter names are a few letters, asked for many times a frame: a plain loop beats a call to
// memcmp there.
bool SameParamName(const std::string& a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace

const Animator::Parameter* Animator::FindParam(std::string_view name) const {
  for (auto& p : parameters)
    if (SameParamName(p.name, name)) return &p;
  return nullptr;
}

// The type matters only for a parameter being added; an existing one keeps its own. The pointer is
// good until the table next grows. Adding changes the table's size, so the next Advance resolves
// again and conditions with this name find it.
Animator::Parameter* Animator::Param(std::string_view name, ParamType type) {
  ++paramVersion_;  // its value is about to be set
  for (auto& p : parameters)
    if (p.name == name) return &p;
  log::Warn("Animator on " + Owner(this) + ": parameter '" + std::string(name) + "' does not exist; added");
  Parameter p;
  p.name = std::string(name);
  p.type = type;
  parameters.push_back(std::move(p));
  return &parameters.back();
}

bool Animator::HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }

void Animator::SetBool(std::string_view name, bool v) { Param(name, ParamType::Bool)->value = v ? 1.0f : 0.0f; }
void Animator::SetInteger(std::string_view name, int v) { Param(name, ParamType::Int)->value = static_cast<float>(v); }
void Animator::SetFloat(std::string_view name, float v) { Param(name, ParamType::Float)->value = v; }
// Stays set until a transition with a condition on it fires, or until ResetTrigger or Rebind.
void Animator::SetTrigger(std::string_view name) { Param(name, ParamType::Trigger)->value = 1; }
void Animator::ResetTrigger(std::string_view name) { Param(name, ParamType::Trigger)->value = 0; }

bool Animator::GetBool(std::string_view name) const {
  const Parameter* p = FindParam(name);
  return p && p->value != 0;
}

int Animator::GetInteger(std::string_view name) const {
  const Parameter* p = FindParam(name);
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}

float Animator::GetFloat(std::string_view name) const {
  const Parameter* p = FindParam(name);
  return p ? p->value : 0;
}

float Animator::ConditionValue(int param) const {
  // An unknown parameter reads 0, so If fails on it and IfNot holds.
  return param >= 0 ? parameters[static_cast<size_t>(param)].value : 0;
}

bool Animator::ConditionHolds(const Condition& c, int param) const {
  const float v = ConditionValue(param);
  switch (c.mode) {
    case ConditionMode::If: return v != 0;
    case ConditionMode::IfNot: return v == 0;
    // Equality compares rounded values, so 1.4 equals 1, while Greater and Less use the values as
    // they are.
    case ConditionMode::Equals: return std::lround(v) == std::lround(c.value);
    case ConditionMode::NotEqual: return std::lround(v) != std::lround(c.value);
    case ConditionMode::Greater: return v > c.value;
    case ConditionMode::Less: return v < c.value;
  }
  return false;
}

// Called right after Advance resolved the tables, with a current state.
void Animator::CheckTransitions() {
  const size_t at = static_cast<size_t>(currentIndex_);
  // Same state and same parameters give the same answer, unless an exit time makes the passing of
  // time matter.
  if (quietState_ == currentIndex_ && quietVersion_ == paramVersion_ && !leavingTimed_[at]) return;
  const State& cur = states[at];
  for (uint32_t i : leaving_[at]) {
    const Transition& t = transitions[i];
    const Link& l = links_[i];
    // A condition appended inside a transition does not move the transitions table, so Resolved
    // misses it and the counts are compared here. Resolve rebuilds the list this loop is walking,
    // hence the fresh start and the return; the counts then agree.
    if (l.params.size() != t.conditions.size()) {  // conditions added in place
      Resolve();
      CheckTransitions();
      return;
    }
    // A zero-length state passes any exit time up to 1. A non-looping state never passes one above
    // 1, as its time stops at its length.
    if (t.hasExitTime && (cur.length > 0 ? stateTime_ / cur.length : 1.0f) < t.exitTime) continue;
    bool ok = true;
    // With no conditions ok stays true, so the transition fires as soon as its exit time allows,
    // or at the first check.
    for (size_t k = 0; k < t.conditions.size() && ok; ++k) ok = ConditionHolds(t.conditions[k], l.params[k]);
    if (!ok) continue;
    // Clears only the triggers this transition names, whatever the condition's mode; other
    // triggers stay set for later.
    for (auto& c : t.conditions)
      for (auto& p : parameters)
        if (p.name == c.param && p.type == ParamType::Trigger) p.value = 0;
    ++paramVersion_;  // triggers were used up
    if (const State* s = FindState(t.to)) Enter(*s, 0);
    return;
  }
  // Reached only when nothing fired, which is what lets the next check be skipped.
  quietState_ = currentIndex_;
  quietVersion_ = paramVersion_;
}

}  // namespace engine
