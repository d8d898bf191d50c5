/*
 * Finds the button a key press should click and clicks it. When the key goes down and no text
 * field claims it, Press asks Target, which collects the UI once, takes the topmost window from
 * that list and searches the same list for a close button inside it.
 */
#include "framework/BackKey.h"

#include <string_view>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UITree.h"
#include "framework/WindowInfo.h"

namespace BackKey {

namespace {

bool IsCloseButton(const engine::GameObject* go) {
  const std::string_view n = go->name;
  return n == "btnClose" || n == "bt_close";
}

// The window an object of the UI belongs to: its nearest ancestor with window information.
const engine::GameObject* WindowOf(const engine::GameObject* go) {
  for (; go; go = go->parent())
    if (go->GetComponent<WindowInfoBase>()) return go;
  return nullptr;
}

}  // namespace

bool Below(const engine::GameObject* go, const engine::GameObject* root) {
  for (; go; go = go->parent())
    if (go == root) return true;
  return false;
}

const engine::GameObject* TopWindow(const std::vector<engine::UIDrawItem>& items) {
  // From the top down; fully faded graphics and graphics outside a window are passed over.
  for (auto it = items.rbegin(); it != items.rend(); ++it)
    if (it->alpha > 0)
      if (const engine::GameObject* w = WindowOf(it->graphic->gameObject())) return w;
  return nullptr;
}

bool FieldHasKey(int key) {
  auto* es = engine::EventSystem::current();
  return es && (es->FocusedField() || es->FieldTookKey(key));
}

engine::Button* Target() {
  const auto items = engine::CollectUI(engine::Engine::Get().scene());
  const engine::GameObject* top = TopWindow(items);
  if (!top) return nullptr;
  // The topmost close button drawn in that window.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    const engine::GameObject* go = it->graphic->gameObject();
    if (!Below(go, top)) continue;
    // The graphic may be a child of the button, such as its label, so the search climbs; it stops
    // before the window object itself.
    for (const engine::GameObject* g = go; g && g != top; g = g->parent()) {
      if (!IsCloseButton(g)) continue;
      auto* b = g->GetComponent<engine::Button>();
      // A button that is not interactable does not end the search.
      if (b && b->IsInteractable()) return b;
    }
  }
  return nullptr;
}

bool Press() {
  engine::Button* b = Target();
  return b && b->Click();
}

void Install() {
  engine::Engine::Get().AddSystem(engine::FrameStage::PostUpdate, [] {
    if (!engine::Input::GetKeyDown(kKey) || FieldHasKey(kKey)) return;
    Press();
  });
}

}  // namespace BackKey
