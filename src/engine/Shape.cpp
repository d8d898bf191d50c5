/*
 * Reads a drawn piece from its template entry, builds its mesh on demand, and answers how it is
 * turned, lifted, scaled and faded at a given game time. Deserialize fills the parameters and
 * marks the mesh stale, so the next call to mesh() builds it. The motion methods keep no running
 * state: they work from age(now), the time since OnEnable stamped shownAt_, so they can be asked
 * in any order and several times a frame.
 */
#include "engine/Shape.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Visuals.h"
#include "engine/ui/UIJson.h"

namespace engine {

ZR_REGISTER_COMPONENT(Shape)

namespace {

// [a, b] or [a, b, c] of numbers into `out` (entries missing keep theirs).
void ReadFloats(const nlohmann::json& j, const char* key, float* out, size_t n) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array()) return;
  // An entry that is not a number is stepped over and does not end the read: [null, 2] for "bob"
  // keeps the height and sets the period to 2.
  for (size_t i = 0; i < n && i < it->size(); ++i)
    if ((*it)[i].is_number()) {
      const float v = (*it)[i].get<float>();
      if (std::isfinite(v)) out[i] = v;
    }
}

std::vector<Vec3> ReadPoints(const nlohmann::json& j, float y) {
  std::vector<Vec3> out;
  auto it = j.find("points");
  if (it == j.end() || !it->is_array()) return out;
  out.reserve(it->size());
  for (const auto& p : *it) {
    // A malformed point is dropped, so the result can be shorter than the array and its neighbours
    // become adjacent.
    if (!p.is_array() || p.size() < 2 || !p[0].is_number() || !p[1].is_number()) continue;
    // Two numbers are x and z: [3, 4] becomes (3, y, 4), while [3, 1, 4] is taken as it stands.
    if (p.size() >= 3 && p[2].is_number())
      out.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    else
      out.push_back({p[0].get<float>(), y, p[1].get<float>()});
  }
  return out;
}

}  // namespace

void Shape::Deserialize(const nlohmann::json& f) {
  if (auto it = f.find("kind"); it != f.end() && it->is_string()) {
    // The parser is also handed params.taper. "taper" is read further down, so an explicit field
    // has the last word.
    if (!ParseShapeKind(it->get<std::string>(), params.kind, params.taper))
      log::Warn("Shape: unknown kind \"" + it->get<std::string>() + "\", drawn as a box");
  }
  uijson::ReadVec3(f, "size", params.size);
  uijson::ReadVec3(f, "center", center);
  uijson::ReadVec3(f, "rotation", rotation);
  uijson::ReadInt(f, "segments", params.segments);
  uijson::ReadFloat(f, "taper", params.taper);
  uijson::ReadFloat(f, "width", params.width);
  uijson::ReadFloat(f, "offset", params.offset);
  uijson::ReadFloat(f, "spacing", params.spacing);
  uijson::ReadFloat(f, "depth", params.depth);
  uijson::ReadBool(f, "closed", params.closed);
  // Points are relative to "center" like every other kind; a 2-D point lies at the centre's height.
  params.points = ReadPoints(f, 0);
  if (auto it = f.find("color"); it != f.end() && it->is_string()) {
    if (ParseHexColor(it->get<std::string>(), color))
      hasColor = true;
    else
      log::Warn("Shape: colour \"" + it->get<std::string>() + "\" is not #RRGGBB");
  }
  if (auto it = f.find("material"); it != f.end() && it->is_string()) {
    std::string name = it->get<std::string>();
    // 10 is the length of "Materials/", so "Race_1" and "Materials/Race_1" load the same material.
    if (name.rfind("Materials/", 0) == 0) name = name.substr(10);
    material = Material::Load(name);
    if (!material) log::Warn("Shape: material Materials/" + name + " not found");
  }
  uijson::ReadBool(f, "shadow", shadow);
  uijson::ReadVec3(f, "spin", spin);
  // Seeded with the current values, because ReadFloats leaves missing entries alone; "grow" below
  // works the same way.
  float bob[2] = {bobHeight, bobPeriod};
  ReadFloats(f, "bob", bob, 2);
  bobHeight = bob[0];
  bobPeriod = bob[1];
  float grow[3] = {growFrom, growTo, growSeconds};
  ReadFloats(f, "grow", grow, 3);
  growFrom = grow[0];
  growTo = grow[1];
  growSeconds = grow[2];
  uijson::ReadFloat(f, "fade", fadeSeconds);
  built_ = false;
}

// Restarts the age, so an object shown again plays its grow and fade from the beginning.
void Shape::OnEnable() { shownAt_ = Time::time; }

const MeshData& Shape::mesh() const {
  if (!built_) {
    mesh_ = BuildMesh(params);
    built_ = true;
  }
  return mesh_;
}

Color Shape::ResolveColor() const {
  if (hasColor) return color;
  if (material) return material->color;
  if (auto* r = GetComponent<MeshRenderer>(); r && r->sharedMaterial()) return r->sharedMaterial()->color;
  return Color::White();
}

bool Shape::animated() const {
  // Looks at the settings and not at the time: it stays true after a grow or fade has run out.
  return spin.SqrLength() > 0 || (bobHeight != 0 && bobPeriod > 0) || growSeconds > 0 || fadeSeconds > 0;
}

Quat Shape::Spin(double now) const {
  if (spin.SqrLength() <= 0) return {};
  const double t = age(now);
  // Wrapped in double before narrowing. At 90 degrees per second, ten hours give 3,240,000
  // degrees, where a float can only step by 0.25.
  return Quat::Euler({static_cast<float>(std::fmod(spin.x * t, 360.0)),
                      static_cast<float>(std::fmod(spin.y * t, 360.0)),
                      static_cast<float>(std::fmod(spin.z * t, 360.0))});
}

float Shape::LocalScale(double now) const {
  if (growSeconds <= 0) return growTo == 1 ? 1.0f : growTo;
  const float k = Clamp01(static_cast<float>(age(now) / growSeconds));
  // Eases out, fast at first: halfway through, k = 0.5 gives 0.75, so growing from 0 to 2 has
  // already reached 1.5.
  const float eased = 1 - (1 - k) * (1 - k);
  return Lerp(growFrom, growTo, eased);
}

Vec3 Shape::Bob(double now) const {
  if (bobHeight == 0 || bobPeriod <= 0) return {};
  // Starts at rest height, peaks at +bobHeight after a quarter period and reaches -bobHeight after
  // three quarters.
  const double phase = 2.0 * 3.14159265358979 * age(now) / bobPeriod;
  return {0, bobHeight * static_cast<float>(std::sin(phase)), 0};
}

float Shape::FadeAlpha(double now) const {
  if (fadeSeconds <= 0) return 1;
  // With a fade of 4 seconds, age 1 gives 0.75; the clamp holds it at 0 from 4 seconds on.
  return 1 - Clamp01(static_cast<float>(age(now) / fadeSeconds));
}

}  // namespace engine
