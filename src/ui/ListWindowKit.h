#pragma once
// What the four purchase list windows share: copying rows from the hidden row template, reusing
// rows by position, and scrolling the list to its top.
#include <memory>
#include <vector>

#include "engine/Object.h"

class ListWindowKit {
 public:
  // The height of a row template (its rectangle; 0 without one).
  static float HeightOf(engine::GameObject* rowTemplate);
  // A copy of the template under the template's parent, still hidden.
  static engine::GameObject* CopyRow(engine::GameObject* rowTemplate);
  // Puts the list at local (0, -0.5 × sizeY × its child count, 0), which shows its top.
  static void PlaceTop(engine::GameObject* list, float sizeY);

  // One row per info, in order: rows are reused by position, missing ones are copied from the
  // template, surplus ones are cleared. Row needs a constructor from its object, SetData(Info*)
  // and ClearData().
  template <class Row, class Info>
  static void Fill(std::vector<std::unique_ptr<Row>>& rows, engine::GameObject* rowTemplate,
                   const std::vector<Info*>& infos) {
    for (size_t i = 0; i < infos.size(); ++i) {
      if (i == rows.size()) {
        engine::GameObject* go = CopyRow(rowTemplate);
        if (!go) return;
        rows.push_back(std::make_unique<Row>(go));
      }
      rows[i]->SetData(infos[i]);
    }
    for (size_t i = infos.size(); i < rows.size(); ++i) rows[i]->ClearData();
  }
};
