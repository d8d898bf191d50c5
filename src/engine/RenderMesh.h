#pragma once
// Low-poly meshes for the drawn shapes of the city: boxes, cylinders and cones, spheres, roofs,
// pyramids, rings, and flat pieces (quads, discs, polygons, ribbons along a line, sleepers across
// one). Meshes are built once in the shape's own space and drawn flat-shaded, one colour per face.
//
// A mesh is a list of convex faces, each with its outward normal. Most solids are convex, so hiding
// the faces turned away from the camera is enough to draw one correctly; a ring is not, and its
// faces are drawn far to near. Flat pieces are seen from both sides.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class ShapeKind {
  Box,       // size = edge lengths, centred
  Cylinder,  // size = diameter x, height y, diameter z; `taper` scales the top (0: a cone)
  Sphere,    // size = diameters (an ellipsoid)
  Roof,      // gable prism: base size.x × size.z at the bottom, ridge along x at the top
  Pyramid,   // base size.x × size.z, apex at the top
  Ring,      // flat annulus of outer diameters size.x/size.z, band `width`, extruded size.y
  Quad,      // flat rectangle size.x × size.z in the XZ plane
  Disc,      // flat ellipse of diameters size.x × size.z
  Polygon,   // flat polygon through `points` (x, z), any simple outline
  Ribbon,    // flat strip `width` wide along the polyline `points`, shifted sideways by `offset`
  Sleepers,  // flat bars `width` long across the polyline, `depth` thick, every `spacing`
};

// Parses a kind name ("box", "cylinder", "cone", "sphere", "blob", "roof", "pyramid", "ring",
// "quad", "disc", "polygon", "ribbon", "sleepers"); false for anything else.
bool ParseShapeKind(std::string_view name, ShapeKind& kind, float& taper);
// Flat kinds lie in the XZ plane and have no back side.
bool IsFlatKind(ShapeKind kind);

struct MeshFace {
  uint32_t first = 0;  // into MeshData::corners
  uint32_t count = 0;  // corners (3 or more, convex)
  Vec3 normal{0, 1, 0};
};

struct MeshData {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> corners;  // vertex indices, face after face
  std::vector<MeshFace> faces;
  bool twoSided = false;
  bool convex = true;
  Vec3 boundsMin{0, 0, 0};
  Vec3 boundsMax{0, 0, 0};
  // Set by BuildMesh from everything above: meshes with the same one draw the same.
  uint64_t fingerprint = 0;

  bool empty() const { return faces.empty(); }
  size_t TriangleCount() const;
};

struct MeshParams {
  ShapeKind kind = ShapeKind::Box;
  Vec3 size{1, 1, 1};
  int segments = 12;         // round kinds
  float taper = 1;           // Cylinder: top radius ÷ bottom radius
  float width = 0.3f;        // Ribbon, Sleepers, Ring
  float offset = 0;          // Ribbon: sideways shift (left of the direction of travel)
  float spacing = 0.6f;      // Sleepers
  float depth = 0.2f;        // Sleepers
  bool closed = false;       // Ribbon, Sleepers: the line returns to its start
  std::vector<Vec3> points;  // Polygon (x, z used), Ribbon, Sleepers
};

// Builds the mesh; bad parameters (too few points, sizes that are not finite) give an empty mesh.
MeshData BuildMesh(const MeshParams& p);

// Splits a simple polygon (x, z of the points, either winding) into triangles; indices into the
// points. Fewer than three usable points give nothing.
std::vector<uint32_t> TriangulatePolygon(const std::vector<Vec3>& points);

}  // namespace engine
