#pragma once
// A city row of the city list: locked ("???" until the player's level allows it), purchasable,
// bought ("Ready": a tap travels there) or the current city.
#include "city/SceneInfo.h"
#include "ui/ListInfoProxy.h"

class SceneListView : public ListInfoProxy {
 public:
  explicit SceneListView(engine::GameObject* row);

  SceneInfo* info = nullptr;

  // Stores the city, shows the row and refreshes it.
  void SetData(SceneInfo* city);
  // Forgets the city and hides the row.
  void ClearData();
  void Refresh();
  void RefreshState();
  // Buys the city: the city window closes and the city becomes current.
  void Unlock() override;
  // Travels to the city and closes the window.
  void Select() override;
};
