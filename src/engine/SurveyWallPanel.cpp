/*
 * Drives a multiple-choice survey from its toggles to a single outcome, submitted or closed. Awake
 * collects the toggles into a table indexed by question and option, and each tap goes through
 * OnOptionChanged, which keeps one choice per question and then lets Refresh enable or disable the
 * submit button. Submit and Close both end in Finish, whose flag lets just one of them report.
 * Callers should set the two callbacks before the user can tap, since they are read at that
 * moment.
 */
#include "engine/SurveyWallPanel.h"

#include <fmt/format.h>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(SurveyWallPanel)

namespace {
constexpr const char* kQuestions = "Card/Questions";
constexpr const char* kSubmit = "Card/btnSubmit";
constexpr const char* kClose = "Card/btnClose";
constexpr const char* kReward = "Card/txtReward";

// Logs which path and component type is absent and returns null, so Awake can wire up whatever
// else the panel has.
template <class T>
T* Need(GameObject* root, const char* path) {
  GameObject* go = root->Find(path);
  T* c = go ? go->GetComponent<T>() : nullptr;
  if (!c) log::Error(fmt::format("survey panel: {0} {1} is missing", path, T::kTypeName));
  return c;
}
}  // namespace

void SurveyWallPanel::Deserialize(const nlohmann::json& fields) {
  uijson::ReadInt(fields, "rewardAmount", rewardAmount);
  uijson::ReadString(fields, "currency", currency);
}

void SurveyWallPanel::Awake() {
  GameObject* root = gameObject();
  if (GameObject* questions = root->Find(kQuestions)) {
    for (const auto& q : questions->children()) {
      GameObject* list = q->Find("Options");
      // A question without an "Options" child gets no row, so question indices count rows rather
      // than children. A row that ends up without toggles does stay, and Choice gives -1 for it,
      // which keeps AllAnswered false.
      if (!list) continue;
      const int qi = static_cast<int>(options_.size());
      auto& row = options_.emplace_back();
      for (const auto& o : list->children()) {
        Toggle* t = o->GetComponent<Toggle>();
        if (!t) continue;
        const int oi = static_cast<int>(row.size());
        t->SetIsOnWithoutNotify(false);
        t->onValueChanged.AddListener([this, qi, oi](bool on) { OnOptionChanged(qi, oi, on); }, this);
        row.emplace_back(t);
      }
    }
  }
  if (options_.empty()) log::Error(fmt::format("survey panel: no questions under {0}", kQuestions));
  submit_.Reset(Need<Button>(root, kSubmit));
  close_.Reset(Need<Button>(root, kClose));
  if (Button* b = submit_.Get()) b->onClick.AddListener([this] { Submit(); }, this);
  if (Button* b = close_.Get()) b->onClick.AddListener([this] { Close(); }, this);
  if (Text* t = Need<Text>(root, kReward)) {
    // With a reward of 30, "cash" gives "$30", while a currency of "coins" gives "30 coins".
    const std::string prize = currency == "cash" ? fmt::format("${0}", rewardAmount)
                                                 : fmt::format("{0} {1}", rewardAmount, currency);
    t->SetText(fmt::format("Answer all {0} questions and earn {1}", QuestionCount(), prize));
  }
  Refresh();
}

int SurveyWallPanel::OptionCount(int question) const {
  return question >= 0 && question < QuestionCount() ? static_cast<int>(options_[question].size()) : 0;
}

Toggle* SurveyWallPanel::Option(int question, int option) const {
  // OptionCount is 0 for a question out of range, so this one test guards both indices.
  if (option < 0 || option >= OptionCount(question)) return nullptr;
  return options_[question][option].Get();
}

int SurveyWallPanel::Choice(int question) const {
  for (int o = 0; o < OptionCount(question); ++o)
    if (Toggle* t = Option(question, o); t && t->isOn()) return o;
  return -1;
}

bool SurveyWallPanel::AllAnswered() const {
  if (options_.empty()) return false;
  for (int q = 0; q < QuestionCount(); ++q)
    if (Choice(q) < 0) return false;
  return true;
}

bool SurveyWallPanel::Choose(int question, int option) {
  Toggle* t = Option(question, option);
  // Goes through the same notifying setter as a change of the toggle, so OnOptionChanged clears
  // the other options.
  if (!t || finished_ || !t->IsInteractable()) return false;
  t->SetIsOn(true);
  return true;
}

void SurveyWallPanel::OnOptionChanged(int question, int option, bool on) {
  if (on) {
    // The others are cleared without notifying: a notification would come back here with `on`
    // false and switch the old choice on again. With option 0 chosen, picking 2 silently clears 0
    // and 1.
    for (int o = 0; o < OptionCount(question); ++o)
      if (Toggle* t = Option(question, o); t && o != option) t->SetIsOnWithoutNotify(false);
  } else if (Toggle* t = Option(question, option)) {
    t->SetIsOnWithoutNotify(true);  // one answer per question stays chosen: a second tap keeps it
  }
  Refresh();
}

void SurveyWallPanel::Refresh() {
  if (Button* b = submit_.Get()) b->SetInteractable(AllAnswered());
}

void SurveyWallPanel::Submit() {
  if (finished_ || !AllAnswered()) return;
  // The callback is copied and Finish runs before it is called, so a handler that leads back to
  // Submit or Close meets finished_ and returns.
  auto done = onSubmitted;
  Finish();
  if (done) done({rewardAmount, currency});
}

void SurveyWallPanel::Close() {
  if (finished_) return;
  auto done = onClosed;
  Finish();
  if (done) done();
}

void SurveyWallPanel::Finish() {
  finished_ = true;
  if (Button* b = submit_.Get()) b->SetInteractable(false);
  if (Button* b = close_.Get()) b->SetInteractable(false);
  GameObject::Destroy(gameObject());
}

}  // namespace engine
