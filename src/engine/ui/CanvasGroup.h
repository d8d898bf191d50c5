#pragma once
// An opacity and interaction group over a subtree: alpha multiplies down the tree; interactable
// false makes every widget below non-interactable; blocksRaycasts false makes the subtree invisible
// to pointers. ignoreParentGroups stops the groups above from counting.
// Template fields: "alpha" (1), "interactable" (true), "blocksRaycasts" (true), "ignoreParentGroups".
#include "engine/Object.h"

namespace engine {

class CanvasGroup : public Component {
  ZR_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void Deserialize(const nlohmann::json& fields) override;
  bool ActsOnSubtree() const override { return true; }

  // The combined effect of the enabled groups at and above `go`.
  static float GroupAlpha(const GameObject* go);
  static bool GroupsInteractable(const GameObject* go);
  static bool GroupsBlockRaycasts(const GameObject* go);
};

}  // namespace engine
