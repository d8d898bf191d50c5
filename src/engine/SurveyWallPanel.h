#pragma once
// The survey panel of the desktop survey wall: a few multiple-choice questions over the whole
// screen. Picking one option of every question lets "Submit" through, which reports the panel's
// reward; the close button gives up. Either way the panel removes its own object.
//
// Template entry: { "type": "SurveyWallPanel", "rewardAmount": 30, "currency": "cash" } on the
// panel's root. Below it: "Card/Questions/<question>/Options/<option>" (a Toggle each, one choice
// per question), "Card/btnSubmit" and "Card/btnClose" (Buttons), "Card/txtReward" (Text, filled in
// from the reward).
#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/SurveyWall.h"

namespace engine {

class Button;
class Toggle;

class SurveyWallPanel : public Component {
  ZR_COMPONENT(SurveyWallPanel)
 public:
  int rewardAmount = 30;
  std::string currency = "cash";
  std::function<void(const SurveyReward&)> onSubmitted;
  std::function<void()> onClosed;

  SurveyWallPanel() { ++alive_; }
  ~SurveyWallPanel() override { --alive_; }
  // Panels that exist, shown or not: while there are none, no search of the scene can find one.
  static int Alive() { return alive_; }

  void Deserialize(const nlohmann::json& fields) override;
  void Awake() override;

  int QuestionCount() const { return static_cast<int>(options_.size()); }
  int OptionCount(int question) const;
  Toggle* Option(int question, int option) const;
  // The chosen option of a question, or -1.
  int Choice(int question) const;
  bool AllAnswered() const;
  // What a tap on the option does; false when there is no such option or it cannot be tapped.
  bool Choose(int question, int option);
  Button* submitButton() const { return submit_.Get(); }
  Button* closeButton() const { return close_.Get(); }

 private:
  void OnOptionChanged(int question, int option, bool on);
  void Refresh();
  void Submit();
  void Close();
  void Finish();

  std::vector<std::vector<Weak<Toggle>>> options_;
  Weak<Button> submit_;
  Weak<Button> close_;
  bool finished_ = false;
  static inline int alive_ = 0;
};

}  // namespace engine
