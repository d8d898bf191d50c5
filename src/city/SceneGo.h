#pragma once
// One instantiated city object: shows the track of its road level, the bought ornaments and
// facilities, and plays their build effects.
#include <map>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "refdata/RefEnums.h"

class SceneGo {
 public:
  SceneGo(engine::GameObject* scene, int index);

  engine::Weak<engine::GameObject> scene;
  int index;
  engine::Weak<engine::GameObject> ornaments;
  engine::Weak<engine::GameObject> facility;
  engine::Weak<engine::GameObject> track;
  std::map<std::string, engine::Weak<engine::GameObject>> ornDic;
  std::map<std::string, engine::Weak<engine::GameObject>> facDic;
  std::vector<engine::Weak<engine::GameObject>> trackList;

  void Show(bool show);
  // Exactly the "Track" child at position road level - 1 is active.
  void ShowTrack();
  void ShowOrn(OrnType type, bool showEffect);
  void ShowFac(FacType type, bool showEffect);
  void SpawnEffect(bool show, int grade, engine::GameObject* target);
  // Shows the player where a purchase went: after `delay` seconds the piece's scale swells and
  // settles back to the scale it had, twice, through scale tweens keyed by the piece.
  static void Highlight(engine::GameObject* piece, float delay);
  // When a highlight started now with `delay` has ended.
  static float HighlightSeconds(float delay);

  // The facility object named after `type`, or nothing.
  engine::GameObject* GetFac(FacType type) const;
};
