#pragma once
// Test components of the core suites: a probe that writes every lifecycle call it gets into a
// journal ("label:Awake", "label:Update", ...), and a component with one field read from templates.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace coretest {

// The journal the probes write to; a test points it at its own vector and clears it at the end.
inline std::vector<std::string>*& Journal() {
  static std::vector<std::string>* journal = nullptr;
  return journal;
}

class LifecycleProbe : public engine::Component {
  ZR_COMPONENT(CoreTestLifecycleProbe)
 public:
  LifecycleProbe() = default;
  explicit LifecycleProbe(std::string l) : label(std::move(l)) {}
  std::string label = "probe";
  int updates = 0;
  int fixedUpdates = 0;

  void Deserialize(const nlohmann::json& f) override {
    if (auto it = f.find("label"); it != f.end() && it->is_string()) label = it->get<std::string>();
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    ++fixedUpdates;
    Note("FixedUpdate");
  }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* what) {
    if (auto* j = Journal()) j->push_back(label + ":" + what);
  }
};

class ValueProbe : public engine::Component {
  ZR_COMPONENT(CoreTestValueProbe)
 public:
  int value = 0;
  void Deserialize(const nlohmann::json& f) override {
    if (auto it = f.find("value"); it != f.end() && it->is_number_integer()) value = it->get<int>();
  }
};

// Points the journal at a vector for one test.
class JournalScope {
 public:
  JournalScope() { Journal() = &lines; }
  ~JournalScope() { Journal() = nullptr; }
  JournalScope(const JournalScope&) = delete;
  JournalScope& operator=(const JournalScope&) = delete;
  std::vector<std::string> lines;
  // The lines of one label, without the label.
  std::vector<std::string> Of(const std::string& label) const {
    std::vector<std::string> out;
    for (auto& l : lines)
      if (l.rfind(label + ":", 0) == 0) out.push_back(l.substr(label.size() + 1));
    return out;
  }
  void Clear() { lines.clear(); }
};

}  // namespace coretest
