#pragma once
// The tutorial: a list of hint objects, one per step, shown one step at a time. The step reached is
// saved ("cur_step"), and so is each step's state ("guide_" + step: 1 shown, 2 finished).
//
// Template entry: { "type": "GuideMgr", "guideList": ["path/to/hint0", "path/to/hint1"] } — paths
// below the component's object, else from the scene's roots.
#include <functional>
#include <string>
#include <vector>

#include "framework/Singleton.h"

class GuideMgr : public SingletonMonoBehavior<GuideMgr> {
  ZR_COMPONENT(GuideMgr)
 public:
  static constexpr const char* PRE_KEY = "guide_";
  // Saved state of one hint ("guide_<index>"): 0 never shown, 1 shown, 2 done.
  static constexpr int kHintDone = 2;
  static constexpr const char* CUR_STEP_KEY = "cur_step";

  std::vector<engine::Weak<engine::GameObject>> guideList;
  std::vector<std::string> guidePaths;

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;
  // Hides every hint and reads the saved step.
  void Start() override;
  // Step 0 ends at the first key press or touch while it shows, and step 1 follows.
  void Update() override;

  int CurStep() const { return m_curStep; }
  void CurStep(int value);
  // Starts the tutorial at step 0 when it never started.
  void Init();
  bool IsFinishGuide() const;
  // Whether a card of the tutorial shows or is still to come: the tutorial has not started yet, or
  // the card of its current step is there and not yet done. The main screen's other hints wait
  // while it is.
  bool HasHintToCome() const;
  // Shows the hint of step `index` once, if that is the current step.
  bool CheckAndShowGuide(int index);
  // Finishes the shown step `index`; `callback` runs 0.1 s later.
  bool OnGuideFinish(int index, std::function<void()> callback);

 private:
  engine::GameObject* Hint(int index) const;
  int m_curStep = -1;
};
