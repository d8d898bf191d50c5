/*
 * Turns a scene and a camera into a flat draw list in window pixels. Collect walks the object
 * tree, drops what is off the screen and groups the remaining pieces into units; Build sorts these
 * and emits the ground, shadows, low solids, trails and upright solids in that order. Polygon
 * clips and projects a face and writes it as a triangle fan or, if large, as pixel rows. What a
 * piece emitted is recorded under a key of its placement, colour, mesh and view, and replayed
 * while the key stays equal. The scratch vectors are shared between methods, so their contents
 * last only until the next use.
 */
#include "engine/RenderScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Shape.h"
#include "engine/Visuals.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// High, from the south-west and a little from the front: south walls (towards the camera) stay
// bright, east walls are a shade darker, roofs and the ground keep their colour.
const Vec3 kLight = Vec3{-0.3f, 1.0f, -0.6f}.Normalized();
// Brightness of a face that gets no direct light.
constexpr float kAmbient = 0.5f;
constexpr float kGroundTop = 0.3f;  // flat pieces below this height are ground
constexpr float kLowTop = 0.45f;    // solids below this height are drawn before the upright ones
constexpr float kShadowAlpha = 0.18f;
constexpr float kSpanArea = 2500;  // faces whose on-screen bounds exceed this many pixels are filled by rows

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

DrawVertex MakeVertex(Vec2 px, Color c) {
  DrawVertex v;
  v.x = px.x;
  v.y = px.y;
  v.r = ToByte(c.r);
  v.g = ToByte(c.g);
  v.b = ToByte(c.b);
  v.a = ToByte(c.a);
  return v;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Projection

Projector::Projector(const Camera& camera, int width, int height)
    : eye_(camera.transform().position()),
      forward_(camera.transform().rotation().Rotate({0, 0, 1})),
      toCamera_(camera.transform().rotation().Inverse()),
      ortho_(camera.orthographic),
      tanHalf_(std::tan(camera.fieldOfView * kDeg2Rad * 0.5f)),
      orthoSize_(camera.orthographicSize),
      near_(std::max(camera.nearClipPlane, 0.01f)),
      w_(std::max(width, 1)),
      h_(std::max(height, 1)) {
  // Both sizes were raised to at least 1 above, so a window of height 0 does not divide by zero.
  aspect_ = static_cast<float>(w_) / static_cast<float>(h_);
}

// Moves the eye to the origin and then undoes the camera's rotation, so z is the distance straight
// ahead.
Vec3 Projector::ToCamera(Vec3 world) const { return toCamera_.Rotate(world - eye_); }

Vec2 Projector::CameraToWindow(Vec3 c) const {
  // Half the height visible at this depth: constant for an orthographic camera, growing with
  // distance otherwise. The lower bound avoids a division by zero; points in front of the near
  // plane do not reach it.
  const float halfH = ortho_ ? orthoSize_ : std::max(c.z, 1e-6f) * tanHalf_;
  const float halfW = halfH * aspect_;
  const float sx = (c.x / halfW + 1.0f) * 0.5f * static_cast<float>(w_);
  const float sy = (c.y / halfH + 1.0f) * 0.5f * static_cast<float>(h_);
  // Camera y grows upwards and window y downwards, hence the flip. In a window 800 wide, x = 0
  // lands on 400 and x = halfW on 800.
  return {sx, static_cast<float>(h_) - sy};
}

bool Projector::ToWindow(Vec3 world, Vec2& px, float& depth) const {
  const Vec3 c = ToCamera(world);
  // The depth is set even when the point is rejected; px is left untouched then.
  depth = c.z;
  if (c.z < near_) return false;
  px = CameraToWindow(c);
  return true;
}

// In a window 600 high with an orthographic size of 5, one unit covers 300 / 5 = 60 pixels.
float Projector::PixelsPerUnit(float depth) const {
  const float halfH = ortho_ ? orthoSize_ : std::max(depth, near_) * tanHalf_;
  return static_cast<float>(h_) * 0.5f / halfH;
}

float FaceBrightness(Vec3 n) {
  // Returned without arithmetic, so that level ground keeps its exact colour free of rounding.
  if (n.y > 0.9999f) return 1.0f;
  const float up = kLight.y;
  // Chosen so that a face looking straight up gets exactly 1.
  const float diffuse = (1.0f - kAmbient) / up;
  // A wall facing -z gets 0.5 + 0.5 * 0.6 = 0.8, and one facing +x, turned away from the light,
  // stays at 0.5. A face tilted towards the light would pass 1 and is capped.
  return std::min(1.0f, kAmbient + diffuse * std::max(0.0f, Vec3::Dot(n, kLight)));
}

float TextMeshWorldHeight(float characterSize, int fontSize) {
  // A character size of 1 with font size 20 gives a height of 2 units; a negative size gives 0.
  return std::max(0.0f, characterSize) * static_cast<float>(std::max(fontSize, 1)) / 10.0f;
}

void SceneDrawList::Clear() {
  vertices.clear();
  indices.clear();
  spans.clear();
  batches.clear();
  labels.clear();
  // OpenTriangleBatch compares against this mark, so an old one would keep new batches from being
  // continued.
  ground = {};
  stats = {};
}

// Must be called after the last ground batch and before the first shadow: the counts taken here
// are the part of the list that GroundLayer compares and keeps.
void SceneDrawList::MarkGroundEnd() {
  ground.batches = static_cast<uint32_t>(batches.size());
  ground.vertices = static_cast<uint32_t>(vertices.size());
  ground.indices = static_cast<uint32_t>(indices.size());
  ground.spans = static_cast<uint32_t>(spans.size());
}

DrawBatch* SceneDrawList::OpenTriangleBatch(bool blend) {
  // A batch that belongs to the ground must not grow after the mark, or shadows would end up in
  // the ground part. With 3 ground batches the next triangle opens a fourth, even if the blending
  // is the same. While the ground itself is being emitted the mark is 0.
  if (batches.size() <= ground.batches) return nullptr;
  DrawBatch& last = batches.back();
  // Row batches index another vector and carry their own colour, so triangles cannot continue one.
  return last.spans || last.blend != blend ? nullptr : &last;
}

// ------------------------------------------------------------------------------------------------
// Placing the shapes

SceneRenderer::Role SceneRenderer::RoleOf(const Component& c) {
  // What a component is for depends on its class alone: the casts are tried once per class.
  const std::type_info* type = &typeid(c);
  for (const auto& [known, role] : roles_)
    if (known == type) return role;
  Role role = Role::None;
  if (dynamic_cast<const Canvas*>(&c))
    role = Role::Canvas;
  else if (dynamic_cast<const Shape*>(&c))
    role = Role::Shape;
  else if (dynamic_cast<const TrailRenderer*>(&c))
    role = Role::Trail;
  else if (dynamic_cast<const TextMesh*>(&c))
    role = Role::Text;
  // Role::None is remembered too, so classes without a part in the drawing are not cast again.
  roles_.emplace_back(type, role);
  return role;
}

Vec3 SceneRenderer::Piece::Apply(Vec3 v) const {
  // The order matters: the offset is applied before the spin, so a piece off the centre circles
  // the object's origin, while the bob comes after it and is not turned. The object's own scale,
  // rotation and position follow last.
  const Vec3 local = spin.Rotate(localOffset + localRotation.Rotate(v * localScale)) + bob;
  return position + rotation.Rotate(local.Scaled(scale));
}

Vec3 SceneRenderer::Piece::ApplyNormal(Vec3 n) const {
  // Inverse-transpose of the scale keeps normals of stretched boxes right.
  const Vec3 inv{scale.x != 0 ? 1 / scale.x : 0, scale.y != 0 ? 1 / scale.y : 0, scale.z != 0 ? 1 / scale.z : 0};
  // The inverse scale sits where Apply has the scale. For scale (2, 1, 1) a normal along (1, 1, 0)
  // becomes (0.5, 1, 0). localScale is a single factor that tilts nothing, and a zero axis was
  // replaced by 0 to avoid a division.
  return rotation.Rotate(spin.Rotate(localRotation.Rotate(n)).Scaled(inv)).Normalized();
}

void SceneRenderer::Collect(const GameObject& go, const World* parent, const Projector& proj, double now, int& order,
                            int parentUnit, SceneDrawList& out) {
  // Leaving here skips the children as well, so an inactive object hides its whole subtree.
  if (!go.activeSelf() || go.pendingDestroy()) return;
  const size_t firstPiece = pieces_.size();
  const Transform& t = go.transform();
  World world;
  if (parent) {
    // The local position is stretched by the parent's scale and then turned by its rotation: x = 3
    // under a scale of 2 is 6 units away. Scales multiply axis by axis.
    world.position = parent->position + parent->rotation.Rotate(t.localPosition.Scaled(parent->scale));
    world.rotation = parent->rotation * t.localRotation();
    world.scale = parent->scale.Scaled(t.localScale);
  } else {
    world = {t.localPosition, t.localRotation(), t.localScale};
  }
  const Vec3 pos = world.position, scale = world.scale;
  const Quat rot = world.rotation;
  for (const auto& c : go.components()) {
    Component* comp = c.get();
    if (!comp->enabled() || comp->pendingDestroy()) continue;
    const Role role = RoleOf(*comp);
    // Returning instead of continuing leaves out the remaining components and the children.
    if (role == Role::Canvas) return;  // the UI layer draws canvases
    if (role == Role::Shape) {
      const auto* shape = static_cast<const Shape*>(comp);
      const MeshData& mesh = shape->mesh();
      ++out.stats.shapes;
      if (mesh.empty()) continue;
      Piece p;
      p.shape = shape;
      p.position = pos;
      p.rotation = rot;
      p.scale = scale;
      p.localRotation = shape->LocalRotation();
      p.localOffset = shape->center;
      p.localScale = shape->LocalScale(now);
      p.spin = shape->Spin(now);
      p.bob = shape->Bob(now);
      p.color = shape->ResolveColor();
      p.color.a *= shape->FadeAlpha(now);
      // About one step of an 8-bit alpha channel, so the piece would hardly be visible.
      if (p.color.a <= 0.004f) continue;
      // Placed as when its bounds were last worked out, a piece has the same bounds.
      Kept& kept = kept_[shape];
      // Marked as used before the screen test, so a shape that is active but out of view keeps its
      // entry when Build prunes kept_.
      kept.lastUsed = builds_;
      p.kept = &kept;
      PieceKey placedKey = KeyOf(p);
      // Bounds are in world space and do not depend on the camera. With the view number zeroed, a
      // camera move leaves them valid.
      placedKey.view = 0;
      Bounds& b = kept.bounds;
      if (!kept.bounded || std::memcmp(&b.placed, &placedKey, sizeof placedKey) != 0) {
        b.placed = placedKey;
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        // All eight corners are needed, because after a rotation a different one may be the
        // extreme on each axis.
        for (int i = 0; i < 8; ++i) {
          const Vec3 corner{(i & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                            (i & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                            (i & 4) ? mesh.boundsMax.z : mesh.boundsMin.z};
          const Vec3 w = p.Apply(corner);
          lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
          hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
        }
        b.lo = lo;
        b.hi = hi;
        b.centre = p.Apply((mesh.boundsMin + mesh.boundsMax) * 0.5f);
        // The radius must cover the piece in whatever direction it is stretched, so the largest
        // factor applies to the whole half diagonal. A unit cube scaled (2, 1, 1) gets 0.87 * 2 =
        // 1.73.
        const float maxScale = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)}) *
                               std::fabs(p.localScale);
        b.radius = (mesh.boundsMax - mesh.boundsMin).Length() * 0.5f * maxScale;
        // Ground is a flat kind facing up within about 26 degrees whose highest point stays below
        // kGroundTop. A raised or steep flat piece is sorted with the solids.
        b.ground = IsFlatKind(shape->params.kind) && p.ApplyNormal({0, 1, 0}).y > 0.9f && hi.y < kGroundTop;
        kept.bounded = true;
      }
      p.lo = b.lo;
      p.hi = b.hi;
      p.top = b.hi.y;
      p.bottom = b.lo.y;
      p.centre = b.centre;
      p.radius = b.radius;
      p.ground = b.ground;
      // Off the screen: skip (only when the whole piece lies in front of the camera).
      const Vec3 cc = proj.ToCamera(p.centre);
      // Even the nearest-possible end of the sphere's far side is behind the near plane, so
      // nothing of the piece can show.
      if (cc.z + p.radius < proj.nearPlane()) {
        ++out.stats.culledShapes;
        continue;
      }
      // The projected circle has a meaning only if the whole sphere is beyond the near plane. A
      // piece that crosses the plane is kept, and Polygon clips it.
      if (cc.z - p.radius > proj.nearPlane()) {
        const Vec2 sc = proj.CameraToWindow(cc);
        // Taken at the sphere's nearest depth, where a unit covers the most pixels, so that the
        // estimate is not too small.
        const float pr = p.radius * proj.PixelsPerUnit(cc.z - p.radius);
        if (sc.x + pr < 0 || sc.x - pr > static_cast<float>(proj.width()) || sc.y + pr < 0 ||
            sc.y - pr > static_cast<float>(proj.height())) {
          ++out.stats.culledShapes;
          continue;
        }
      }
      pieces_.push_back(p);
    } else if (role == Role::Trail) {
      trails_.push_back(static_cast<const TrailRenderer*>(comp));
    } else if (role == Role::Text) {
      const auto* tm = static_cast<const TextMesh*>(comp);
      if (tm->text.empty()) continue;
      Vec2 px;
      float depth;
      // A label has one anchor point and cannot be clipped, so it disappears when that point is
      // nearer than the near plane.
      if (!proj.ToWindow(pos, px, depth)) continue;
      WorldLabel l;
      l.text = tm->text;
      l.color = tm->color;
      l.x = px.x;
      l.y = px.y;
      l.depth = depth;
      l.pixelHeight = TextMeshWorldHeight(tm->characterSize, tm->fontSize) * std::fabs(scale.y) *
                      proj.PixelsPerUnit(depth);
      out.labels.push_back(std::move(l));
    }
  }
  int myUnit = parentUnit;
  if (pieces_.size() > firstPiece) {
    ++out.stats.objects;
    // Ground pieces are drawn in their own pass, each on its own; the rest of the object is one unit.
    std::stable_partition(pieces_.begin() + static_cast<std::ptrdiff_t>(firstPiece), pieces_.end(),
                          [](const Piece& p) { return p.ground; });
    // Becomes the index of the first piece that is not ground; it stays at firstPiece if the
    // object has no ground pieces.
    size_t solids = firstPiece;
    for (size_t i = firstPiece; i < pieces_.size() && pieces_[i].ground; ++i) {
      Unit g;
      g.first = i;
      g.count = 1;
      g.bucket = 0;
      // Ground units sort by height, the lowest first, so a road slightly above the grass is
      // painted over it.
      g.key = pieces_[i].bottom;
      g.order = order++;
      units_.push_back(g);
      solids = i + 1;
    }
    if (solids < pieces_.size()) {
      Unit u;
      u.first = solids;
      u.count = pieces_.size() - solids;
      Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
      for (size_t i = solids; i < pieces_.size(); ++i) {
        const Piece& p = pieces_[i];
        lo = {std::min(lo.x, p.lo.x), std::min(lo.y, p.lo.y), std::min(lo.z, p.lo.z)};
        hi = {std::max(hi.x, p.hi.x), std::max(hi.y, p.hi.y), std::max(hi.z, p.hi.z)};
      }
      u.lo = lo;
      u.hi = hi;
      // The top of the whole unit decides: a kerb 0.2 high goes to bucket 1, a house of height 6
      // to bucket 2.
      u.bucket = hi.y <= kLowTop ? 1 : 2;
      const Vec3 centre = (lo + hi) * 0.5f;
      // Depth of the box centre, by which Build paints far units before near ones.
      u.key = proj.ToCamera(centre).z;
      u.order = order++;
      const int index = static_cast<int>(units_.size());
      if (parentUnit >= 0) {
        Unit& parent = units_[static_cast<size_t>(parentUnit)];
        constexpr float kSlack = 0.05f;
        // A child whose centre lies in the parent's box, give or take kSlack, is drawn straight
        // after the parent. Sorted by its own depth, a window set in a wall could be painted
        // before the wall and vanish.
        if (centre.x >= parent.lo.x - kSlack && centre.x <= parent.hi.x + kSlack && centre.y >= parent.lo.y - kSlack &&
            centre.y <= parent.hi.y + kSlack && centre.z >= parent.lo.z - kSlack && centre.z <= parent.hi.z + kSlack) {
          u.merged = true;
          // The merged units form a chain of indices in the order they were found: the parent
          // points to the first, each one to the next, and lastMerged lets a new one be appended
          // without walking the chain. The index is the place u gets in the push below.
          if (parent.lastMerged < 0)
            parent.nextMerged = index;
          else
            units_[static_cast<size_t>(parent.lastMerged)].nextMerged = index;
          parent.lastMerged = index;
        }
      }
      units_.push_back(u);
      // A merged unit does not become a parent: its children are tested against the unit it was
      // merged into. Chains therefore stay one level deep, which EmitUnit relies on.
      if (!u.merged) myUnit = index;
    }
  }
  // An object without solids of its own passes on its parent's unit, so an empty grouping object
  // does not break the merging.
  for (const auto& ch : go.children()) Collect(*ch, &world, proj, now, order, myUnit, out);
}

// ------------------------------------------------------------------------------------------------
// Emitting triangles

void SceneRenderer::Polygon(SceneDrawList& out, const Projector& proj, std::vector<Vec3>& cam, Color c, bool blend) {
  const float nearZ = proj.nearPlane();
  bool allIn = true;
  for (const Vec3& v : cam)
    if (v.z < nearZ) {
      allIn = false;
      break;
    }
  const std::vector<Vec3>* poly = &cam;
  if (!allIn) {
    clipped_.clear();
    // Walks the edges, keeps the points beyond the near plane and adds a point where an edge
    // crosses it. A triangle with one corner behind the plane becomes a polygon of four corners.
    for (size_t i = 0; i < cam.size(); ++i) {
      const Vec3 a = cam[i], b = cam[(i + 1) % cam.size()];
      const bool ain = a.z >= nearZ, bin = b.z >= nearZ;
      if (ain) clipped_.push_back(a);
      // The two ends lie on different sides here, so their depths differ and the division is
      // defined.
      if (ain != bin) clipped_.push_back(Vec3::Lerp(a, b, (nearZ - a.z) / (b.z - a.z)));
    }
    if (clipped_.size() < 3) return;
    poly = &clipped_;
  }
  screen_.clear();
  float x0 = 1e30f, x1 = -1e30f, y0 = 1e30f, y1 = -1e30f;
  for (const Vec3& v : *poly) {
    const Vec2 px = proj.CameraToWindow(v);
    screen_.push_back(px);
    x0 = std::min(x0, px.x);
    x1 = std::max(x1, px.x);
    y0 = std::min(y0, px.y);
    y1 = std::max(y1, px.y);
  }
  const float W = static_cast<float>(proj.width()), H = static_cast<float>(proj.height());
  if (x1 < 0 || y1 < 0 || x0 > W || y0 > H) return;
  // Only the part inside the window counts: 50×50 pixels still go out as triangles, 60×50 as rows.
  if ((std::min(x1, W) - std::max(x0, 0.0f)) * (std::min(y1, H) - std::max(y0, 0.0f)) > kSpanArea) {
    // The vertex carries only the colour; its position is not used.
    Spans(out, std::max(y0, 0.0f), std::min(y1, H), W, MakeVertex({0, 0}, c), blend);
    return;
  }
  const DrawVertex colour = MakeVertex({0, 0}, c);
  const size_t first = out.vertices.size();
  for (const Vec2& px : screen_) {
    DrawVertex v = colour;
    v.x = px.x;
    v.y = px.y;
    out.vertices.push_back(v);
  }
  Fan(out, first, blend);
  if (recording_) {
    // Copied from the list after writing, so a replay gives exactly these vertices.
    recording_->vertices.insert(recording_->vertices.end(), out.vertices.begin() + static_cast<std::ptrdiff_t>(first),
                                out.vertices.end());
    recording_->polygons.push_back({false, blend, static_cast<uint32_t>(screen_.size()), colour});
  }
}

// The polygon's vertices must be the last ones in the list, from `first` to the end, since its
// corner count is worked out from that.
void SceneRenderer::Fan(SceneDrawList& out, size_t first, bool blend) {
  DrawBatch* batch = out.OpenTriangleBatch(blend);
  if (!batch) {
    DrawBatch b;
    b.blend = blend;
    b.first = static_cast<uint32_t>(out.indices.size());
    out.batches.push_back(b);
    batch = &out.batches.back();
  }
  const int base = static_cast<int>(first);
  const size_t n = out.vertices.size() - first;
  // Five corners give the triangles 0-1-2, 0-2-3 and 0-3-4; this covers the shape correctly
  // because it is convex.
  for (size_t i = 1; i + 1 < n; ++i) {
    out.indices.push_back(base);
    out.indices.push_back(base + static_cast<int>(i));
    out.indices.push_back(base + static_cast<int>(i) + 1);
    ++out.stats.triangles;
  }
  // Only the last batch is ever continued, so its indices run without a gap from its first to the
  // end of the list.
  batch->count = static_cast<uint32_t>(out.indices.size()) - batch->first;
}

void SceneRenderer::Spans(SceneDrawList& out, float y0, float y1, float width, const DrawVertex& colour, bool blend) {
  DrawBatch b;
  b.spans = true;
  b.blend = blend;
  b.first = static_cast<uint32_t>(out.spans.size());
  b.r = colour.r;
  b.g = colour.g;
  b.b = colour.b;
  b.a = colour.a;
  const size_t n = screen_.size();
  // Rows whose centres lie inside the polygon; the polygon is convex, so each row is one span.
  for (int row = static_cast<int>(std::ceil(y0 - 0.5f)); static_cast<float>(row) + 0.5f <= y1; ++row) {
    // A row is judged at its pixel centre. With y0 = 10.2 the first row is 10, whose centre is
    // 10.5.
    const float y = static_cast<float>(row) + 0.5f;
    float lo = 1e30f, hi = -1e30f;
    for (size_t i = 0; i < n; ++i) {
      const Vec2 a = screen_[i], c = screen_[(i + 1) % n];
      // Counts an edge when its ends lie on different sides of the row, with a point exactly on
      // the row put on one fixed side. A corner is thus not counted unevenly, and level edges drop
      // out before the division below.
      if ((a.y <= y) == (c.y <= y)) continue;
      const float x = a.x + (y - a.y) * (c.x - a.x) / (c.y - a.y);
      lo = std::min(lo, x);
      hi = std::max(hi, x);
    }
    // Rounding selects the pixels whose centres lie between the ends: 10.4 to 20.6 gives columns
    // 10 to 20. A row without crossings keeps lo above hi and is skipped by the next line.
    const float xl = std::max(0.0f, std::round(lo)), xr = std::min(width, std::round(hi));
    if (xr <= xl) continue;
    // Rows with the same ends (the straight sides of a face that fills the screen) become one rectangle.
    if (out.spans.size() > b.first) {
      // The size check before this keeps a row from being joined to a rectangle of an earlier
      // polygon.
      DrawSpan& last = out.spans.back();
      if (last.x == xl && last.w == xr - xl && last.y + last.h == static_cast<float>(row)) {
        last.h += 1;
        continue;
      }
    }
    out.spans.push_back({xl, static_cast<float>(row), xr - xl, 1});
  }
  b.count = static_cast<uint32_t>(out.spans.size()) - b.first;
  // A thin polygon may miss all pixel centres; it leaves no empty batch behind.
  if (b.count == 0) return;
  out.batches.push_back(b);
  ++out.stats.spanPolygons;
  if (recording_) {
    recording_->spans.insert(recording_->spans.end(), out.spans.begin() + b.first, out.spans.end());
    recording_->polygons.push_back({true, blend, b.count, colour});
  }
}

// Unlike Fan, this takes finished vertices, each with its own colour, so the alpha can change
// along a trail.
void SceneRenderer::Triangle(SceneDrawList& out, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c,
                             bool blend) {
  if (!out.OpenTriangleBatch(blend)) {
    DrawBatch batch;
    batch.blend = blend;
    batch.first = static_cast<uint32_t>(out.indices.size());
    out.batches.push_back(batch);
  }
  const int base = static_cast<int>(out.vertices.size());
  out.vertices.push_back(a);
  out.vertices.push_back(b);
  out.vertices.push_back(c);
  out.indices.insert(out.indices.end(), {base, base + 1, base + 2});
  // Either the open batch or the one just added is the last, so back() is the right one in both
  // cases.
  out.batches.back().count += 3;
  ++out.stats.triangles;
}

bool SceneRenderer::Kept::Holds(const PieceKey& k) const { return std::memcmp(&key, &k, sizeof k) == 0; }

SceneRenderer::PieceKey SceneRenderer::KeyOf(const Piece& p) const {
  // Holds compares raw bytes, so the struct must have no padding: three 8-byte fields and 30
  // floats make 144 bytes.
  static_assert(sizeof(PieceKey) == 3 * 8 + 30 * 4);
  PieceKey k;
  k.mesh = &p.shape->mesh();
  // The fingerprint stands beside the pointer because a mesh may change its contents and keep its
  // address.
  k.fingerprint = k.mesh->fingerprint;
  k.view = view_;
  const float v[] = {p.position.x,      p.position.y,      p.position.z,      p.rotation.x,      p.rotation.y,
                     p.rotation.z,      p.rotation.w,      p.scale.x,         p.scale.y,         p.scale.z,
                     p.localRotation.x, p.localRotation.y, p.localRotation.z, p.localRotation.w, p.localOffset.x,
                     p.localOffset.y,   p.localOffset.z,   p.localScale,      p.spin.x,          p.spin.y,
                     p.spin.z,          p.spin.w,          p.bob.x,           p.bob.y,           p.bob.z,
                     p.color.r,         p.color.g,         p.color.b,         p.color.a};
  // 29 floats are copied. The thirtieth slot brings the struct to a multiple of eight bytes, which
  // leaves no padding at its end.
  static_assert(sizeof v + sizeof(float) == sizeof k.values);
  std::memcpy(k.values, v, sizeof v);
  return k;
}

void SceneRenderer::Replay(const Kept& kept, SceneDrawList& out) {
  // Two cursors, because vertices and rows are kept in separate vectors while the polygons list
  // both kinds in the order they were emitted.
  size_t vertex = 0, span = 0;
  for (const KeptPolygon& poly : kept.polygons) {
    if (poly.spans) {
      DrawBatch b;
      b.spans = true;
      b.blend = poly.blend;
      b.first = static_cast<uint32_t>(out.spans.size());
      b.count = poly.count;
      b.r = poly.colour.r;
      b.g = poly.colour.g;
      b.b = poly.colour.b;
      b.a = poly.colour.a;
      out.spans.insert(out.spans.end(), kept.spans.begin() + static_cast<std::ptrdiff_t>(span),
                       kept.spans.begin() + static_cast<std::ptrdiff_t>(span + poly.count));
      span += poly.count;
      out.batches.push_back(b);
      ++out.stats.spanPolygons;
    } else {
      const size_t first = out.vertices.size();
      out.vertices.insert(out.vertices.end(), kept.vertices.begin() + static_cast<std::ptrdiff_t>(vertex),
                          kept.vertices.begin() + static_cast<std::ptrdiff_t>(vertex + poly.count));
      vertex += poly.count;
      // Indices and batches are made afresh, since they depend on what is already in this list;
      // only positions and colours are reused.
      Fan(out, first, poly.blend);
    }
  }
}

void SceneRenderer::EmitPiece(const Piece& p, const Projector& proj, SceneDrawList& out) {
  // A piece placed, coloured and seen as in the previous frame draws what it drew then.
  const PieceKey key = KeyOf(p);
  Kept& kept = p.kept ? *p.kept : kept_[p.shape];
  kept.lastUsed = builds_;
  if (kept.Holds(key)) {
    Replay(kept, out);
    return;
  }
  // The old recording is cleared along with the key change, or the replay would draw both.
  kept.key = key;
  kept.vertices.clear();
  kept.spans.clear();
  kept.polygons.clear();
  // Set only while this piece is emitted, so shadows, which also go through Polygon, are not
  // recorded with it.
  recording_ = &kept;
  EmitPieceAnew(p, proj, out);
  recording_ = nullptr;
}

void SceneRenderer::EmitPieceAnew(const Piece& p, const Projector& proj, SceneDrawList& out) {
  const MeshData& mesh = p.shape->mesh();
  cam_.resize(mesh.vertices.size());
  // Each vertex is transformed once and then shared by the faces that refer to it.
  for (size_t i = 0; i < mesh.vertices.size(); ++i) cam_[i] = proj.ToCamera(p.Apply(mesh.vertices[i]));
  const bool blend = p.color.a < 0.999f;
  faceOrder_.clear();
  for (uint32_t f = 0; f < mesh.faces.size(); ++f) {
    float depth = 0;
    if (!mesh.convex) {
      const MeshFace& face = mesh.faces[f];
      // The average depth of the corners stands for the face. A convex mesh needs no sorting, as
      // its front faces do not cover one another, so its depths stay 0.
      for (uint32_t k = 0; k < face.count; ++k) depth += cam_[mesh.corners[face.first + k]].z;
      depth /= static_cast<float>(face.count);
    }
    faceOrder_.push_back({depth, f});
  }
  if (!mesh.convex)
    std::stable_sort(faceOrder_.begin(), faceOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [depth, f] : faceOrder_) {
    const MeshFace& face = mesh.faces[f];
    Vec3 n = p.ApplyNormal(face.normal);
    // ToCamera subtracts the eye again, which leaves the normal merely rotated.
    const Vec3 nc = proj.ToCamera(proj.eye() + n);  // the normal in camera space
    const Vec3 c0 = cam_[mesh.corners[face.first]];
    // Orthographic rays all run along +z, so the sign of z decides. With perspective the ray to a
    // corner of the face has to be used, because it differs across the screen.
    const bool facing = proj.orthographic() ? nc.z < 0 : Vec3::Dot(nc, c0) < 0;
    if (!facing) {
      if (!mesh.twoSided) continue;
      // A flat piece seen from behind is lit by the side that is visible.
      n = -n;
    }
    const float light = FaceBrightness(n);
    // Light scales the colour but not the alpha, so shading does not alter how transparent a piece
    // is.
    const Color c{p.color.r * light, p.color.g * light, p.color.b * light, p.color.a};
    poly_.clear();
    for (uint32_t k = 0; k < face.count; ++k) poly_.push_back(cam_[mesh.corners[face.first + k]]);
    Polygon(out, proj, poly_, c, blend);
  }
}

void SceneRenderer::EmitShadow(const Piece& p, const Projector& proj, SceneDrawList& out) {
  const MeshData& mesh = p.shape->mesh();
  const Vec3 ext = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
  // Half the mesh's width after scaling, at least 0.05, and then 10 percent more so that the
  // shadow shows round the foot. A box 2 wide gets a radius of 1.1.
  const float rx = std::max(0.05f, std::fabs(ext.x * p.scale.x * p.localScale)) * 1.1f;
  const float rz = std::max(0.05f, std::fabs(ext.z * p.scale.z * p.localScale)) * 1.1f;
  // The direction of the turned x axis gives the heading. Only the object's rotation enters, not
  // the shape's own rotation or spin.
  const float yaw = std::atan2(p.rotation.Rotate({1, 0, 0}).z, p.rotation.Rotate({1, 0, 0}).x);
  const float cy = std::cos(yaw), sy = std::sin(yaw);
  constexpr int kSides = 12;
  poly_.clear();
  for (int i = 0; i < kSides; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / kSides;
    const float lx = std::cos(a) * rx, lz = std::sin(a) * rz;
    // The shadow follows the piece's centre sideways but lies at the fixed height 0.02, whatever
    // height the piece has.
    poly_.push_back(proj.ToCamera({p.centre.x + lx * cy - lz * sy, 0.02f, p.centre.z + lx * sy + lz * cy}));
  }
  // Fades with the piece: at half alpha the shadow has 0.09.
  Polygon(out, proj, poly_, {0, 0, 0, kShadowAlpha * p.color.a}, true);
}

void SceneRenderer::EmitTrails(const Projector& proj, double now, SceneDrawList& out) {
  for (const TrailRenderer* t : trails_) {
    const auto& pts = t->points();
    if (pts.size() < 2 || t->time <= 0) continue;
    struct P {
      Vec2 px;
      float half;
      float alpha;
    };
    std::vector<P> strip;
    strip.reserve(pts.size());
    for (const auto& tp : pts) {
      const float age = static_cast<float>(now - tp.born);
      // Points past their lifetime are skipped. The others fade evenly: at age 1 of 4 the alpha is
      // three quarters.
      if (age > t->time) continue;
      Vec2 px;
      float depth;
      // A point nearer than the near plane is dropped, and its neighbours in the strip are joined
      // directly.
      if (!proj.ToWindow(tp.position, px, depth)) continue;
      strip.push_back({px, t->width * 0.5f * proj.PixelsPerUnit(depth), t->color.a * (1 - Clamp01(age / t->time))});
    }
    for (size_t i = 0; i + 1 < strip.size(); ++i) {
      const P& a = strip[i];
      const P& b = strip[i + 1];
      Vec2 d = b.px - a.px;
      const float len = d.Length();
      // Points that fall on almost the same pixel give no direction, and dividing by their
      // distance would blow up.
      if (len < 0.01f) continue;
      d = d * (1.0f / len);
      const Vec2 nrm{-d.y, d.x};
      const Color ca{t->color.r, t->color.g, t->color.b, a.alpha}, cb{t->color.r, t->color.g, t->color.b, b.alpha};
      const DrawVertex a0 = MakeVertex(a.px + nrm * a.half, ca), a1 = MakeVertex(a.px - nrm * a.half, ca);
      const DrawVertex b0 = MakeVertex(b.px + nrm * b.half, cb), b1 = MakeVertex(b.px - nrm * b.half, cb);
      // Two triangles fill the piece of strip between a and b. Width and alpha come from each
      // end's own point, so both change smoothly along it.
      Triangle(out, a0, a1, b1, true);
      Triangle(out, a0, b1, b0, true);
    }
  }
}

void SceneRenderer::EmitUnit(const Unit& u, const Projector& proj, SceneDrawList& out) {
  // The unit's own pieces come first, then the merged units in the order Collect found them, so
  // details are painted over the body they belong to.
  for (size_t i = u.first; i < u.first + u.count; ++i) EmitPiece(pieces_[i], proj, out);
  for (int m = u.nextMerged; m >= 0; m = units_[static_cast<size_t>(m)].nextMerged) {
    const Unit& c = units_[static_cast<size_t>(m)];
    for (size_t i = c.first; i < c.first + c.count; ++i) EmitPiece(pieces_[i], proj, out);
  }
}

// Gathers what the ground picture depends on: the camera, the window size, the background and the
// ground pieces in drawing order. It has to run after the sort.
void SceneRenderer::GroundKey(const Camera& camera, int width, int height) {
  groundValues_.clear();
  groundIds_.clear();
  auto put = [this](std::initializer_list<float> v) { groundValues_.insert(groundValues_.end(), v); };
  const Vec3 eye = camera.transform().position();
  const Quat look = camera.transform().rotation();
  put({eye.x, eye.y, eye.z, look.x, look.y, look.z, look.w, camera.fieldOfView, camera.orthographicSize,
       camera.nearClipPlane, camera.orthographic ? 1.0f : 0.0f, static_cast<float>(width), static_cast<float>(height),
       camera.background.r, camera.background.g, camera.background.b});
  for (uint32_t ui : sorted_) {
    const Unit& u = units_[ui];
    // Bucket 0 comes first in sorted_, so the first other unit ends the ground.
    if (u.bucket != 0) break;
    for (size_t i = u.first; i < u.first + u.count; ++i) {
      const Piece& p = pieces_[i];
      // The fingerprints are 64 bits wide and would lose digits as floats, so they have a list of
      // their own.
      groundIds_.push_back(p.shape->mesh().fingerprint);
      put({p.position.x,      p.position.y,      p.position.z,    p.rotation.x,    p.rotation.y,      p.rotation.z,
           p.rotation.w,      p.scale.x,         p.scale.y,       p.scale.z,       p.localRotation.x, p.localRotation.y,
           p.localRotation.z, p.localRotation.w, p.localOffset.x, p.localOffset.y, p.localOffset.z,   p.localScale,
           p.spin.x,          p.spin.y,          p.spin.z,        p.spin.w,        p.bob.x,           p.bob.y,
           p.bob.z,           p.color.r,         p.color.g,       p.color.b,       p.color.a});
    }
  }
}

void SceneRenderer::Build(const Scene& scene, const Camera& camera, int width, int height, double now,
                          SceneDrawList& out, bool groundKept) {
  out.Clear();
  pieces_.clear();
  units_.clear();
  trails_.clear();
  const Projector proj(camera, width, height);
  ++builds_;
  {
    const Vec3 eye = camera.transform().position();
    const Quat look = camera.transform().rotation();
    const float v[] = {eye.x,
                       eye.y,
                       eye.z,
                       look.x,
                       look.y,
                       look.z,
                       look.w,
                       camera.fieldOfView,
                       camera.orthographicSize,
                       camera.nearClipPlane,
                       camera.orthographic ? 1.0f : 0.0f,
                       static_cast<float>(width),
                       static_cast<float>(height)};
    static_assert(sizeof v == sizeof viewValues_);
    if (std::memcmp(v, viewValues_, sizeof v) != 0) {
      std::memcpy(viewValues_, v, sizeof v);
      // The view number is part of each piece's key, so one step makes all recordings made for the
      // old view fail their comparison without touching them.
      ++view_;  // everything kept was projected for another view
    }
  }
  // Every 60 builds, entries unused for more than 60 builds go. This must stay before Collect,
  // which stores pointers into kept_ in the pieces.
  if (builds_ % 60 == 0)
    std::erase_if(kept_, [this](const auto& kv) { return builds_ - kv.second.lastUsed > 60; });
  int order = 0;
  for (const auto& root : const_cast<Scene&>(scene).roots()) Collect(*root, nullptr, proj, now, order, -1, out);

  sorted_.clear();
  // Merged units are left out because EmitUnit draws them with their parent.
  for (uint32_t i = 0; i < units_.size(); ++i)
    if (!units_[i].merged) sorted_.push_back(i);
  std::stable_sort(sorted_.begin(), sorted_.end(), [this](uint32_t ia, uint32_t ib) {
    const Unit& a = units_[ia];
    const Unit& b = units_[ib];
    if (a.bucket != b.bucket) return a.bucket < b.bucket;
    // Equal heights fall back to the order of the walk, so pieces on one level do not swap places
    // between frames.
    if (a.bucket == 0) return a.key != b.key ? a.key < b.key : a.order < b.order;
    // Solids go from far to near, so that nearer ones are painted over those behind them.
    return a.key > b.key;
  });
  GroundKey(camera, width, height);
  const bool sameGround = groundIds_ == lastGroundIds_ && groundValues_ == lastGroundValues_;
  // After the swaps the last... vectors hold this frame's key, and the older ones become storage
  // for the next.
  std::swap(groundIds_, lastGroundIds_);
  std::swap(groundValues_, lastGroundValues_);
  // The caller's word that it still has the picture is not enough: the ground must also equal that
  // of the previous build.
  const bool skipGround = groundKept && sameGround;
  if (skipGround) {
    out.ground.reused = true;
    // The ground left out still counts in the statistics, with the numbers from when it was last
    // emitted.
    out.stats.triangles += groundTriangles_;
    out.stats.spanPolygons += groundSpanPolygons_;
  }
  auto endGround = [&] {
    out.MarkGroundEnd();
    if (skipGround) return;
    groundTriangles_ = out.stats.triangles;
    groundSpanPolygons_ = out.stats.spanPolygons;
  };
  bool shadowsDone = false, trailsDone = false;
  for (uint32_t ui : sorted_) {
    const Unit& u = units_[ui];
    if (u.bucket == 0 && skipGround) continue;
    if (u.bucket >= 1 && !shadowsDone) {
      // The first unit that is not ground closes the ground part, and the shadows then fall on the
      // ground but beneath the solids.
      endGround();
      for (const Piece& p : pieces_)
        if (p.shape->shadow) EmitShadow(p, proj, out);
      shadowsDone = true;
    }
    // Trails are painted over low solids and may be covered by upright ones.
    if (u.bucket >= 2 && !trailsDone) {
      EmitTrails(proj, now, out);
      trailsDone = true;
    }
    EmitUnit(u, proj, out);
  }
  // Without a low or upright unit the loop did not close the ground. The mark must still be set,
  // for example in a scene of nothing but grass and roads.
  if (!shadowsDone) {
    endGround();
    for (const Piece& p : pieces_)
      if (p.shape->shadow) EmitShadow(p, proj, out);
  }
  if (!trailsDone) EmitTrails(proj, now, out);
  // Far labels come first, so that nearer text is drawn on top.
  std::stable_sort(out.labels.begin(), out.labels.end(),
                   [](const WorldLabel& a, const WorldLabel& b) { return a.depth > b.depth; });
}

}  // namespace engine
