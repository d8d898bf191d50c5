#include "engine/ui/CanvasGroup.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::Deserialize(const nlohmann::json& f) {
  uijson::ReadFloat(f, "alpha", alpha);
  alpha = Clamp01(alpha);
  uijson::ReadBool(f, "interactable", interactable);
  uijson::ReadBool(f, "blocksRaycasts", blocksRaycasts);
  uijson::ReadBool(f, "ignoreParentGroups", ignoreParentGroups);
}

namespace {

// Visits the enabled groups from `go` upwards until one ignores its parents; `f` returns false to stop.
template <class F>
void ForGroups(const GameObject* go, F&& f) {
  for (const GameObject* g = go; g; g = g->parent()) {
    if (!g->carriesSubtreeComponent()) continue;
    for (auto& c : g->components()) {
      if (!c || !c->ActsOnSubtree()) continue;  // far cheaper than the cast, and true of every group
      // A group's own type name tells it without a cast (a class derived from it may name itself).
      auto* cg = c->TypeName() == CanvasGroup::kTypeName ? static_cast<CanvasGroup*>(c.get())
                                                         : dynamic_cast<CanvasGroup*>(c.get());
      if (!cg || !cg->enabled()) continue;
      if (!f(*cg)) return;
      if (cg->ignoreParentGroups) return;
    }
  }
}

}  // namespace

float CanvasGroup::GroupAlpha(const GameObject* go) {
  float a = 1;
  ForGroups(go, [&](const CanvasGroup& g) {
    a *= Clamp01(g.alpha);
    return true;
  });
  return a;
}

bool CanvasGroup::GroupsInteractable(const GameObject* go) {
  bool ok = true;
  ForGroups(go, [&](const CanvasGroup& g) { return ok = g.interactable; });
  return ok;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject* go) {
  bool ok = true;
  ForGroups(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
  return ok;
}

}  // namespace engine
