#pragma once
// Turns the 3-D part of the scene into flat-shaded, depth-sorted triangles in window pixels: every
// Shape of every active object, the drop shadows under shapes that ask for one, the trails, and the
// positions of the world-space texts (drawn later, over the city, by the text layer).
//
// Drawing order (painter's algorithm, far to near):
//   1. ground pieces: flat shapes lying low (grass, water, roads, rails), by height, then scene order;
//   2. shadows;
//   3. low solids (platforms, kerbs: nothing higher than 0.45), far to near by object;
//   4. trails;
//   5. everything else, far to near by object; the shapes of one object in the order listed.
// Solids hide their faces turned away from the camera; faces crossing the camera's near plane are
// clipped to it. Light comes from a fixed direction (high, from the south-west): a face that looks
// straight up keeps its colour exactly, walls facing south and east get darker.
//
// The projection is the camera's (Camera::WorldToScreenPoint), with screen y turned into window
// pixels (top-left origin).
#include <cstdint>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Camera;
class Component;
class Scene;
class GameObject;
struct MeshData;

// World points to window pixels for one camera, computed once per frame.
class Projector {
 public:
  Projector(const Camera& camera, int width, int height);
  // Camera space: x right, y up, z forward (the depth).
  Vec3 ToCamera(Vec3 world) const;
  // Window pixel of a camera-space point in front of the camera.
  Vec2 CameraToWindow(Vec3 cam) const;
  // Window pixel and depth of a world point; false when it lies behind the near plane.
  bool ToWindow(Vec3 world, Vec2& px, float& depth) const;
  // Window pixels per world unit at a depth (for sizes: text, trail widths).
  float PixelsPerUnit(float depth) const;
  Vec3 eye() const { return eye_; }
  Vec3 forward() const { return forward_; }
  bool orthographic() const { return ortho_; }
  float nearPlane() const { return near_; }
  int width() const { return w_; }
  int height() const { return h_; }

 private:
  Vec3 eye_, forward_;
  Quat toCamera_;
  bool ortho_ = false;
  float tanHalf_ = 1, orthoSize_ = 1, aspect_ = 1, near_ = 0.3f;
  int w_ = 1, h_ = 1;
};

// Laid out like SDL_Vertex, so that a list of them goes to SDL as it is.
struct DrawVertex {
  float x = 0, y = 0;  // window pixels
  uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0, v = 0;  // unused: the city is untextured
};

// One pixel row of a filled polygon, in window pixels.
struct DrawSpan {
  float x = 0, y = 0, w = 0, h = 1;
};

// A run of drawing: consecutive triangles with the same blending, or the rows of one large polygon.
// Large faces are filled row by row, because a triangle rasteriser that walks the triangle's
// bounding box spends most of its time outside a long, slanted triangle.
struct DrawBatch {
  bool spans = false;
  bool blend = false;
  uint32_t first = 0;  // into indices (triangles) or spans
  uint32_t count = 0;
  uint8_t r = 0, g = 0, b = 0, a = 255;  // colour of a span batch
};

struct WorldLabel {
  std::string text;
  Color color;
  float x = 0, y = 0;  // window pixels of the anchor (the text's centre)
  float pixelHeight = 0;
  float depth = 0;
};

struct SceneStats {
  int objects = 0;
  int shapes = 0;
  int triangles = 0;
  int spanPolygons = 0;
  int culledShapes = 0;
};

// Where the ground pass ends: the batches before it draw only the ground pieces, and use only the
// vertices, indices and spans before these counts. No batch runs across the boundary, so the ground
// can be drawn on its own (and kept while it stays the same).
struct GroundMark {
  uint32_t batches = 0, vertices = 0, indices = 0, spans = 0;
  // Left out: the ground is the one of the previous Build (see SceneRenderer::Build).
  bool reused = false;
};

struct SceneDrawList {
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
  std::vector<DrawSpan> spans;
  std::vector<DrawBatch> batches;
  std::vector<WorldLabel> labels;
  GroundMark ground;
  SceneStats stats;
  void Clear();
  // Ends the ground pass: what follows starts a batch of its own.
  void MarkGroundEnd();
  // A batch of triangles that the next polygon may extend, or nothing.
  DrawBatch* OpenTriangleBatch(bool blend);
};

// Brightness of a face with this world normal under the fixed light (1 for a face looking up).
float FaceBrightness(Vec3 worldNormal);
// World-space line height of a TextMesh: characterSize × fontSize ÷ 10 units.
float TextMeshWorldHeight(float characterSize, int fontSize);

class Shape;
class TrailRenderer;

class SceneRenderer {
 public:
  // Fills `out` (cleared first) for the camera at game time `now`. With `groundKept` (the caller
  // still shows the ground of the previous call), a ground pass that would come out the same as
  // the previous one is left out and `out.ground.reused` is set.
  void Build(const Scene& scene, const Camera& camera, int width, int height, double now, SceneDrawList& out,
             bool groundKept = false);

 private:
  struct Kept;
  // One Shape placed in the world this frame.
  struct Piece {
    const Shape* shape = nullptr;
    Vec3 position;  // of the object
    Quat rotation;  // of the object
    Vec3 scale{1, 1, 1};
    Quat localRotation;
    Vec3 localOffset;  // the shape's centre
    float localScale = 1;
    Quat spin;
    Vec3 bob;
    Color color;
    Vec3 centre;                // world centre of its bounds
    float radius = 0;           // world radius of its bounds
    Vec3 lo, hi;                // world bounds
    float top = 0, bottom = 0;  // world heights
    bool ground = false;
    Kept* kept = nullptr;  // what its shape drew last, in kept_
    Vec3 Apply(Vec3 v) const;  // shape space -> world
    Vec3 ApplyNormal(Vec3 n) const;
  };
  // The shapes of one object, sorted as a whole. A child object whose centre lies inside its
  // parent's bounds (a window on a car body) is drawn right after the parent instead of being
  // sorted on its own, so that near-equal depths cannot put it behind the parent.
  struct Unit {
    size_t first = 0, count = 0;  // into pieces_
    int bucket = 0;               // 0 ground, 1 low, 2 upright
    float key = 0;                // ground: height; others: depth of the centre
    int order = 0;                // scene order
    Vec3 lo, hi;
    bool merged = false;                   // drawn with the unit that lists it
    int nextMerged = -1, lastMerged = -1;  // chain of merged units (head in nextMerged)
  };
  // Where an object is in the world: its transform's position, rotation and lossy scale, worked
  // out from its parent's as the transform works them out, once per object.
  struct World {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  void Collect(const GameObject& go, const World* parent, const Projector& proj, double now, int& order,
               int parentUnit, SceneDrawList& out);
  enum class Role { None, Canvas, Shape, Trail, Text };
  Role RoleOf(const Component& c);
  std::vector<std::pair<const std::type_info*, Role>> roles_;
  void EmitUnit(const Unit& u, const Projector& proj, SceneDrawList& out);
  void EmitPiece(const Piece& p, const Projector& proj, SceneDrawList& out);
  void EmitPieceAnew(const Piece& p, const Projector& proj, SceneDrawList& out);
  void EmitShadow(const Piece& p, const Projector& proj, SceneDrawList& out);
  void EmitTrails(const Projector& proj, double now, SceneDrawList& out);
  void Polygon(SceneDrawList& out, const Projector& proj, std::vector<Vec3>& cam, Color c, bool blend);
  void Triangle(SceneDrawList& out, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, bool blend);
  // Joins the vertices from `first` to the end of the list into a fan of triangles.
  void Fan(SceneDrawList& out, size_t first, bool blend);

  // What a piece drew in the last frame it was drawn, with what it was drawn from: the mesh, every
  // value of its placement and colour, and the view (camera and window size). Drawn again from the
  // same, it draws the same, and the kept polygons are copied instead.
  struct PieceKey {
    const MeshData* mesh = nullptr;
    uint64_t fingerprint = 0;
    uint64_t view = 0;
    float values[30] = {};  // the last one stays 0: no padding, as keys are compared byte by byte
  };
  struct KeptPolygon {
    bool spans = false;
    bool blend = false;
    uint32_t count = 0;  // vertices of a fan, or rows
    DrawVertex colour;   // of a span batch
  };
  // What a piece's bounds were worked out from (its key without the view), and what they came to.
  struct Bounds {
    PieceKey placed;
    Vec3 lo, hi, centre;
    float radius = 0;
    bool ground = false;
  };
  struct Kept {
    PieceKey key;
    Bounds bounds;
    bool bounded = false;
    uint64_t lastUsed = 0;
    std::vector<DrawVertex> vertices;
    std::vector<DrawSpan> spans;
    std::vector<KeptPolygon> polygons;
    bool Holds(const PieceKey& k) const;
  };
  PieceKey KeyOf(const Piece& p) const;
  void Replay(const Kept& kept, SceneDrawList& out);
  std::unordered_map<const Shape*, Kept> kept_;
  Kept* recording_ = nullptr;
  float viewValues_[13] = {};
  uint64_t view_ = 0, builds_ = 0;
  void Spans(SceneDrawList& out, float y0, float y1, float width, const DrawVertex& colour, bool blend);

  std::vector<Piece> pieces_;
  std::vector<Unit> units_;
  std::vector<uint32_t> sorted_;
  // What the ground pass is drawn from (camera, size, and every ground piece in drawing order),
  // this call's and the previous one's, and what the previous ground pass added to the stats.
  void GroundKey(const Camera& camera, int width, int height);
  std::vector<float> groundValues_, lastGroundValues_;
  std::vector<uint64_t> groundIds_, lastGroundIds_;
  int groundTriangles_ = 0, groundSpanPolygons_ = 0;
  std::vector<const TrailRenderer*> trails_;
  std::vector<Vec3> cam_, poly_, clipped_;
  std::vector<Vec2> screen_;
  std::vector<std::pair<float, uint32_t>> faceOrder_;
};

}  // namespace engine
