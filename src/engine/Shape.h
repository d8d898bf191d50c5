#pragma once
// The drawn geometry of a scene object: one low-poly piece per Shape component, flat-shaded in one
// colour. An object may carry several; they are drawn in the order listed, after the objects behind
// them (the renderer sorts objects, not single pieces, far to near).
//
// Template entry (every field optional except "kind"):
//   { "type": "Shape", "kind": "box",              // see RenderMesh.h for the kinds
//     "size": [1, 1, 1], "center": [0, 0, 0],      // in the object's space
//     "rotation": [0, 0, 0],                       // Euler degrees, about "center"
//     "color": "#RRGGBB[AA]",                      // or
//     "material": "Race_1",                        // Materials/<name> ("Materials/" prefix allowed)
//     "segments": 12, "taper": 1,                  // round kinds; cylinder top ÷ bottom radius
//     "points": [[x, y, z] | [x, z], ...],         // polygon, ribbon, sleepers (y from "center")
//     "width": 0.3, "offset": 0, "spacing": 0.6, "depth": 0.2, "closed": false,
//     "shadow": false,                             // a soft dark spot on the ground below it
//     "spin": [0, 0, 0],                           // degrees per second about the object's origin
//     "bob": [0, 0],                               // height amplitude, period in seconds
//     "grow": [1, 1, 0],                           // scale from, to, over seconds since shown
//     "fade": 0 }                                  // seconds since shown to fade out (0: never)
// A piece is placed by its "rotation" about "center", then moved to "center"; "spin" then turns it
// about the object's origin (a piece off the origin circles it: the cabins of a wheel) and "bob"
// lifts it. Colour: the shape's own "color", else its "material", else the material of a MeshRenderer on the
// same object (the slot the game swaps, e.g. a gold car or a passenger's colour), else white. An
// alpha below 1 draws it see-through.
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/RenderMesh.h"

namespace engine {

struct Material;

class Shape : public Component {
  ZR_COMPONENT(Shape)
 public:
  Shape() { SkipFrameCallbacks(); }
  MeshParams params;
  Vec3 center{0, 0, 0};
  Vec3 rotation{0, 0, 0};
  bool hasColor = false;
  Color color = Color::White();
  std::shared_ptr<const Material> material;
  bool shadow = false;
  Vec3 spin{0, 0, 0};
  float bobHeight = 0, bobPeriod = 0;
  float growFrom = 1, growTo = 1, growSeconds = 0;
  float fadeSeconds = 0;

  void Deserialize(const nlohmann::json& fields) override;
  void OnEnable() override;

  // Built on first use and kept; Rebuild() after changing `params` in code.
  const MeshData& mesh() const;
  void Rebuild() { built_ = false; }
  // The colour it is drawn in now (see above), before light and fading.
  Color ResolveColor() const;
  // Game seconds since the object was last shown (drives grow and fade).
  double age(double now) const { return now - shownAt_; }
  // The piece's placement in the object's space at game time `now` (see above): a shape-space
  // point v goes to  Spin · (center + Rotation · (v · Scale)) + Bob.
  Quat LocalRotation() const { return Quat::Euler(rotation); }
  float LocalScale(double now) const;
  Quat Spin(double now) const;
  Vec3 Bob(double now) const;
  // Opacity from "fade" at game time `now` (1 without it).
  float FadeAlpha(double now) const;
  bool animated() const;

 private:
  mutable MeshData mesh_;
  mutable bool built_ = false;
  double shownAt_ = 0;
};

}  // namespace engine
