#pragma once
// The desktop's survey wall: the SDK played in-process. A placement is reported ready kReadySeconds
// of game time after it was asked for: code 0 with a survey when the API token and the placement id
// have the SDK's shape, code -1 without one otherwise. Showing the wall opens the survey panel
// (kPanelTemplate, a SurveyWallPanel over the whole screen, kept across scene loads) and reports it
// opened; a submitted panel reports its reward and then the wall dismissed, a closed one only the
// wall dismissed.
#include <optional>
#include <string>

#include "engine/Object.h"
#include "engine/SurveyWall.h"
#include "engine/SurveyWallPanel.h"

namespace engine {

class SurveyWallSimulator : public SurveyWallBackend {
 public:
  static constexpr double kReadySeconds = 2.0;
  static constexpr const char* kPanelTemplate = "ui/Prefab/SurveyWall";

  void Configure(const std::string& apiToken) override;
  void SetUserIdentifier(const std::string& userIdentifier) override;
  void InitPlacement(const std::string& placementId) override;
  void ShowSurveyWall(const SurveyPlacement& placement) override;
  void Tick() override;

  // The open panel, or none (a finished one goes at the end of its frame and counts as none).
  SurveyWallPanel* panel() const;
  const std::string& userIdentifier() const { return user_; }

 private:
  struct Request {
    std::string placementId;
    double dueAt;
  };
  bool tokenValid_ = false;
  std::string user_;
  std::optional<Request> request_;
  Weak<SurveyWallPanel> panel_;
};

}  // namespace engine
