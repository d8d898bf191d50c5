#pragma once
// The display of one car: its seat markers, speed trail and gold look.
#include <memory>
#include <span>
#include <vector>

#include "engine/Object.h"
#include "engine/Visuals.h"
#include "engine/ui/Animator.h"

class PointProxy {
 public:
  // `index` is 0 for the engine, 1 for any other car. Activates the object, hides the trail, clears
  // the seats, remembers the model's material and applies the current gold state.
  PointProxy(engine::GameObject* go, int index, bool showGold);

  int index;
  engine::Weak<engine::GameObject> go;
  engine::Weak<engine::Animator> m_anim;
  engine::Weak<engine::GameObject> trail;  // child "Trail"
  engine::Weak<engine::GameObject> goldTrail;
  engine::Weak<engine::GameObject> colorCube;
  engine::Weak<engine::MeshRenderer> mesh;  // of child "model"
  std::shared_ptr<const engine::Material> firstMaterial;
  std::shared_ptr<const engine::Material> goldMaterial;

  // Places the car at once.
  void Move(engine::Vec3 pos, engine::Vec3 euler);
  // Where the car is to be shown; put there by ApplyMove (a frame may hold several steps, and
  // only the last place of a frame is seen).
  void MoveLater(engine::Vec3 pos, engine::Vec3 euler) {
    pending_ = true;
    pendingPos_ = pos;
    pendingEuler_ = euler;
  }
  // Places the car where the last MoveLater sent it, if it is not there yet.
  void ApplyMove() {
    if (!pending_) return;
    pending_ = false;
    Move(pendingPos_, pendingEuler_);
  }
  // Only the last car trails, and only while boosted.
  void ShowTrail(bool boosted, bool isLast);
  void HideTrails();
  // Seat k shows "ColorCube_1" when taken (k < number of passengers), else "ColorCube_0".
  void ShowColor(std::span<const int> colors);
  void ShowGold(bool show);
  void RestartAnimation();
  // Back to its own look, deactivated and returned to the pool.
  void Hide();

 private:
  bool pending_ = false;
  engine::Vec3 pendingPos_{}, pendingEuler_{};
};
