/*
 * Measures and copies list rows and places the list so that its top shows.
 */
#include "ui/ListWindowKit.h"

#include "engine/ui/RectTransform.h"

float ListWindowKit::HeightOf(engine::GameObject* rowTemplate) {
  if (!rowTemplate) return 0;
  auto* rt = rowTemplate->GetComponent<engine::RectTransform>();
  return rt ? rt->size().y : 0;
}

engine::GameObject* ListWindowKit::CopyRow(engine::GameObject* rowTemplate) {
  if (!rowTemplate) return nullptr;
  engine::GameObject* go = engine::GameObject::Instantiate(rowTemplate, rowTemplate->parent());
  if (go) go->SetActive(false);
  return go;
}

void ListWindowKit::PlaceTop(engine::GameObject* list, float sizeY) {
  if (!list) return;
  // Copies are siblings of the hidden template, so it counts too: nine rows of height 200 give y =
  // -0.5 × 200 × 10 = -1000.
  const float count = static_cast<float>(list->transform().childCount());
  list->transform().localPosition = {0, -0.5f * sizeY * count, 0};
}
