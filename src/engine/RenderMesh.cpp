/*
 * Builds indexed meshes from shape parameters. BuildMesh halves the size, hands a Builder to the
 * function for the kind, and then sets the two-sided flag, the bounds and the fingerprint from the
 * finished result. Solids add their faces through Face, which works out an outward normal from a
 * reference point; flat kinds use FlatFace with a fixed upward normal. Lines are cleaned of
 * repeated points first, and polygon outlines are cut into triangles, because the code that draws
 * a face expects it to be convex.
 */
#include "engine/RenderMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Collects one mesh. Corners of successive faces lie back to back in m.corners, so a face is
// described by where its run starts and how long it is.
struct Builder {
  MeshData m;

  // Returns the index of the new vertex. Equal positions are not merged: shared corners are shared
  // because the shape functions reuse the index.
  uint32_t Vertex(Vec3 v) {
    m.vertices.push_back(v);
    return static_cast<uint32_t>(m.vertices.size() - 1);
  }

  // Adds a face through existing vertices; the normal comes from the outline (Newell's method) and
  // is turned to point away from `inside` when given. Faces without area are dropped.
  void Face(std::initializer_list<uint32_t> ids, const Vec3* inside = nullptr) {
    Face(std::vector<uint32_t>(ids), inside);
  }
  // The ids must come from earlier Vertex calls, since the positions are read here. A rejected
  // face returns before any corner is stored, so nothing half-added stays behind.
  void Face(std::vector<uint32_t> ids, const Vec3* inside = nullptr) {
    if (ids.size() < 3) return;
    Vec3 n{0, 0, 0}, c{0, 0, 0};
    for (size_t i = 0; i < ids.size(); ++i) {
      // The modulo closes the outline: the last corner is paired with the first.
      const Vec3 a = m.vertices[ids[i]], b = m.vertices[ids[(i + 1) % ids.size()]];
      n.x += (a.y - b.y) * (a.z + b.z);
      n.y += (a.z - b.z) * (a.x + b.x);
      n.z += (a.x - b.x) * (a.y + b.y);
      c += a;
    }
    // The length of this sum is twice the face's area. Collapsed quads end here, such as the inner
    // walls of a ring whose inner radius is 0.
    if (n.Length() < 1e-7f) return;
    n = n.Normalized();
    c = c / static_cast<float>(ids.size());
    // A negative dot product means the normal points back towards the reference point. Normal and
    // corner order are turned together, so that they still agree.
    if (inside && Vec3::Dot(n, c - *inside) < 0) {
      n = -n;
      std::reverse(ids.begin(), ids.end());
    }
    MeshFace f;
    f.first = static_cast<uint32_t>(m.corners.size());
    f.count = static_cast<uint32_t>(ids.size());
    f.normal = n;
    m.corners.insert(m.corners.end(), ids.begin(), ids.end());
    m.faces.push_back(f);
  }

  void FlatFace(std::initializer_list<uint32_t> ids) { FlatFace(std::vector<uint32_t>(ids)); }
  // Takes the corners as they are, without an area check. The normal is straight up even if the
  // points differ in height; seen from below, a two-sided face has its normal turned by the
  // renderer.
  void FlatFace(const std::vector<uint32_t>& ids) {
    MeshFace f;
    f.first = static_cast<uint32_t>(m.corners.size());
    f.count = static_cast<uint32_t>(ids.size());
    f.normal = {0, 1, 0};
    m.corners.insert(m.corners.end(), ids.begin(), ids.end());
    m.faces.push_back(f);
  }
};

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Three is the fewest sides that enclose an area; 1 becomes 3 and 200 becomes 64.
int Segments(int s) { return std::clamp(s, 3, 64); }

void Box(Builder& b, Vec3 h) {
  const Vec3 o{0, 0, 0};
  // The bits of the index choose the signs: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 (binary
  // 101) is therefore (+x, -y, +z).
  std::array<uint32_t, 8> v{};
  for (int i = 0; i < 8; ++i)
    v[static_cast<size_t>(i)] = b.Vertex({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
  // The order 0, 1, 3, 2 walks round the square; 0, 1, 2, 3 would cross itself.
  b.Face({v[0], v[1], v[3], v[2]}, &o);  // -z
  b.Face({v[4], v[5], v[7], v[6]}, &o);  // +z
  b.Face({v[0], v[2], v[6], v[4]}, &o);  // -x
  b.Face({v[1], v[3], v[7], v[5]}, &o);  // +x
  b.Face({v[0], v[1], v[5], v[4]}, &o);  // -y
  b.Face({v[2], v[3], v[7], v[6]}, &o);  // +y
}

void Cylinder(Builder& b, Vec3 h, int n, float taper) {
  const Vec3 o{0, 0, 0};
  std::vector<uint32_t> bottom, top;
  // A negative taper counts as 0. With 0.5 the top radius is half the bottom one.
  const float t = std::max(0.0f, taper);
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    const float cx = std::cos(a), sz = std::sin(a);
    bottom.push_back(b.Vertex({cx * h.x, -h.y, sz * h.z}));
    top.push_back(b.Vertex({cx * h.x * t, h.y, sz * h.z * t}));
  }
  for (int i = 0; i < n; ++i) {
    // The last side joins back to the start: with 12 sides, i = 11 gives j = 0.
    const size_t k = static_cast<size_t>(i), j = static_cast<size_t>((i + 1) % n);
    // When the top has shrunk to a point its vertices coincide, so the sides become triangles and
    // the top cap is left out below.
    if (t > 1e-4f)
      b.Face({bottom[k], bottom[j], top[j], top[k]}, &o);
    else
      b.Face({bottom[k], bottom[j], top[k]}, &o);
  }
  b.Face(bottom, &o);
  if (t > 1e-4f) b.Face(top, &o);
}

void Sphere(Builder& b, Vec3 h, int n) {
  const Vec3 o{0, 0, 0};
  // With n = 12 there are 6 bands and so 5 rings of vertices, at latitudes -60, -30, 0, 30 and 60
  // degrees. The minimum of 3 leaves two rings even for n = 3.
  const int rings = std::max(3, n / 2);
  const uint32_t south = b.Vertex({0, -h.y, 0}), north = b.Vertex({0, h.y, 0});
  std::vector<std::vector<uint32_t>> ring;
  // Starts at 1 and stops before rings because the poles are single vertices, joined to the
  // nearest ring by triangles.
  for (int r = 1; r < rings; ++r) {
    const float lat = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
    std::vector<uint32_t> row;
    for (int i = 0; i < n; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
      row.push_back(
          b.Vertex({std::cos(lat) * std::cos(a) * h.x, std::sin(lat) * h.y, std::cos(lat) * std::sin(a) * h.z}));
    }
    ring.push_back(std::move(row));
  }
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i), j = static_cast<size_t>((i + 1) % n);
    b.Face({south, ring.front()[j], ring.front()[k]}, &o);
    b.Face({north, ring.back()[k], ring.back()[j]}, &o);
    for (size_t r = 0; r + 1 < ring.size(); ++r) b.Face({ring[r][k], ring[r][j], ring[r + 1][j], ring[r + 1][k]}, &o);
  }
}

void Roof(Builder& b, Vec3 h) {
  // The reference point has to lie inside the solid; below mid-height the prism is wider than at
  // its ridge.
  const Vec3 o{0, -h.y * 0.3f, 0};
  const uint32_t sw = b.Vertex({-h.x, -h.y, -h.z}), se = b.Vertex({h.x, -h.y, -h.z});
  const uint32_t nw = b.Vertex({-h.x, -h.y, h.z}), ne = b.Vertex({h.x, -h.y, h.z});
  const uint32_t rw = b.Vertex({-h.x, h.y, 0}), re = b.Vertex({h.x, h.y, 0});
  b.Face({sw, se, re, rw}, &o);
  b.Face({nw, ne, re, rw}, &o);
  b.Face({sw, rw, nw}, &o);
  b.Face({se, re, ne}, &o);
  b.Face({sw, se, ne, nw}, &o);
}

void Pyramid(Builder& b, Vec3 h) {
  // This is the centroid, a quarter of the height above the base: the base is at -h.y and the
  // height is 2 * h.y, which gives -0.5 * h.y.
  const Vec3 o{0, -h.y * 0.5f, 0};
  const uint32_t sw = b.Vertex({-h.x, -h.y, -h.z}), se = b.Vertex({h.x, -h.y, -h.z});
  const uint32_t nw = b.Vertex({-h.x, -h.y, h.z}), ne = b.Vertex({h.x, -h.y, h.z});
  const uint32_t top = b.Vertex({0, h.y, 0});
  b.Face({sw, se, top}, &o);
  b.Face({se, ne, top}, &o);
  b.Face({ne, nw, top}, &o);
  b.Face({nw, sw, top}, &o);
  b.Face({sw, se, ne, nw}, &o);
}

void Ring(Builder& b, Vec3 h, int n, float width) {
  // Front faces of a ring can cover one another, so this flag makes the renderer sort them by
  // depth.
  b.m.convex = false;
  // The band cannot be wider than the smaller outer radius. With radii of 1 a width of 0.3 leaves
  // an inner radius of 0.7, and a width of 5 is cut to 1.
  const float band = std::clamp(width, 0.01f, std::min(h.x, h.z));
  std::vector<uint32_t> ob, ot, ib, it;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    const float c = std::cos(a), s = std::sin(a);
    const float ix = std::max(0.0f, h.x - band), iz = std::max(0.0f, h.z - band);
    ob.push_back(b.Vertex({c * h.x, -h.y, s * h.z}));
    ot.push_back(b.Vertex({c * h.x, h.y, s * h.z}));
    ib.push_back(b.Vertex({c * ix, -h.y, s * iz}));
    it.push_back(b.Vertex({c * ix, h.y, s * iz}));
  }
  for (int i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i), j = static_cast<size_t>((i + 1) % n);
    const float a = 2 * kPi * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
    // Halfway through the band at the middle of this segment: the outer wall, the top and the
    // bottom all have to face away from here.
    const Vec3 mid{std::cos(a) * (h.x - band * 0.5f), 0, std::sin(a) * (h.z - band * 0.5f)};
    const Vec3 axisIn{std::cos(a) * (h.x + 1), 0,
                      std::sin(a) * (h.z + 1)};  // outside the band: turns inner walls inward
    b.Face({ob[k], ob[j], ot[j], ot[k]}, &mid);
    b.Face({ib[k], ib[j], it[j], it[k]}, &axisIn);
    b.Face({ot[k], ot[j], it[j], it[k]}, &mid);
    b.Face({ob[k], ob[j], ib[j], ib[k]}, &mid);
  }
}

void Quad(Builder& b, Vec3 h) {
  // The height h.y is not used, so size.y has no effect on a quad.
  const uint32_t a = b.Vertex({-h.x, 0, -h.z}), c = b.Vertex({h.x, 0, -h.z});
  const uint32_t d = b.Vertex({h.x, 0, h.z}), e = b.Vertex({-h.x, 0, h.z});
  b.FlatFace({a, c, d, e});
}

void Disc(Builder& b, Vec3 h, int n) {
  std::vector<uint32_t> rim;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    rim.push_back(b.Vertex({std::cos(a) * h.x, 0, std::sin(a) * h.z}));
  }
  // One face with n corners and no centre vertex; it is convex, so the renderer can fan it from
  // its first corner.
  b.FlatFace(rim);
}

// The polyline without repeated points; a closed line loses a last point equal to the first.
std::vector<Vec3> CleanLine(const std::vector<Vec3>& pts, bool closed) {
  std::vector<Vec3> out;
  // Points are compared with the last one kept, and must be more than 0.00001 away from it (the
  // limit is squared). Points that are not finite are skipped and their neighbours joined. Ribbon
  // and Sleepers need this because they take a direction from each pair of neighbours.
  for (const Vec3& p : pts)
    if (Finite(p) && (out.empty() || (p - out.back()).SqrLength() > 1e-10f)) out.push_back(p);
  if (closed && out.size() > 2 && (out.front() - out.back()).SqrLength() <= 1e-10f) out.pop_back();
  return out;
}

// Unit vector to the left of the way from a to b, seen from above, with heights ignored. Going
// towards +z it is (-1, 0, 0), going towards +x it is (0, 0, 1).
Vec3 LeftOf(Vec3 a, Vec3 b) {
  const Vec3 d = Vec3{b.x - a.x, 0, b.z - a.z}.Normalized();
  return {-d.z, 0, d.x};
}

void Ribbon(Builder& b, const MeshParams& p) {
  const std::vector<Vec3> pts = CleanLine(p.points, p.closed);
  const size_t n = pts.size();
  if (n < 2) return;
  // Two points cannot enclose anything, so a closed line of two is drawn as an open one.
  const bool closed = p.closed && n > 2;
  std::vector<uint32_t> left, right;
  for (size_t i = 0; i < n; ++i) {
    Vec3 side;
    if (!closed && i == 0)
      side = LeftOf(pts[0], pts[1]);
    else if (!closed && i == n - 1)
      side = LeftOf(pts[n - 2], pts[n - 1]);
    else {
      // The modulo reaches across the join of a closed line; the ends of an open line were dealt
      // with above.
      const Vec3 l1 = LeftOf(pts[(i + n - 1) % n], pts[i]), l2 = LeftOf(pts[i], pts[(i + 1) % n]);
      Vec3 mid = (l1 + l2).Normalized();
      // Where the line turns straight back, the two left vectors cancel and give no usable middle,
      // so the outgoing segment decides.
      if (mid.SqrLength() < 0.5f) mid = l2;
      // Cosine of half the turn. At a right angle it is about 0.707, so the side vector grows to
      // 1.41 and both arms keep their width; the limit of 0.35 stops the growth at about 2.86.
      const float cosHalf = Vec3::Dot(mid, l2);
      side = mid * (1.0f / std::max(cosHalf, 0.35f));  // mitre, limited at sharp turns
    }
    // The offset uses the lengthened side vector too, so the shifted line stays parallel to the
    // original round a corner.
    const Vec3 centre = pts[i] + side * p.offset;
    left.push_back(b.Vertex(centre + side * (p.width * 0.5f)));
    right.push_back(b.Vertex(centre - side * (p.width * 0.5f)));
  }
  // A closed line has one segment more, from the last point back to the first.
  const size_t segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    const size_t j = (i + 1) % n;
    b.FlatFace({right[i], right[j], left[j], left[i]});
  }
}

void Sleepers(Builder& b, const MeshParams& p) {
  std::vector<Vec3> pts = CleanLine(p.points, p.closed);
  if (pts.size() < 2) return;
  // Repeating the start turns the closing stretch into an ordinary segment. CleanLine has already
  // removed a last point equal to the first.
  if (p.closed && pts.size() > 2) pts.push_back(pts.front());
  const float spacing = std::max(p.spacing, 0.05f);
  // Both distances run along the whole line and not per segment, so the spacing carries on round
  // corners. With spacing 0.6 and segments of length 1, bars stand at 0.3 and 0.9, then at 1.5,
  // which is 0.5 into the second segment.
  float next = spacing * 0.5f, walked = 0;
  const float hw = p.width * 0.5f, hd = p.depth * 0.5f;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const Vec3 a = pts[i], c = pts[i + 1];
    const float len = (c - a).Length();
    const Vec3 dir = (c - a) / len;
    const Vec3 side = LeftOf(a, c);
    while (next <= walked + len) {
      const Vec3 q = a + dir * (next - walked);
      const uint32_t v0 = b.Vertex(q - dir * hd - side * hw), v1 = b.Vertex(q + dir * hd - side * hw);
      const uint32_t v2 = b.Vertex(q + dir * hd + side * hw), v3 = b.Vertex(q - dir * hd + side * hw);
      b.FlatFace({v0, v1, v2, v3});
      next += spacing;
      // Bounds the work for a very long line; the rest of it gets no bars.
      if (b.m.faces.size() > 100000) return;
    }
    walked += len;
  }
}

void Polygon(Builder& b, const std::vector<Vec3>& points) {
  // The triangle indices refer to this filtered copy, so ids below must have one entry for each
  // point of it.
  std::vector<Vec3> flat;
  for (const Vec3& p : points)
    if (Finite(p)) flat.push_back({p.x, p.y, p.z});
  const std::vector<uint32_t> tris = TriangulatePolygon(flat);
  // No vertices have been added yet, so BuildMesh returns an empty mesh for an outline without
  // area.
  if (tris.empty()) return;
  std::vector<uint32_t> ids;
  for (const Vec3& p : flat) ids.push_back(b.Vertex(p));
  for (size_t i = 0; i + 2 < tris.size(); i += 3) b.FlatFace({ids[tris[i]], ids[tris[i + 1]], ids[tris[i + 2]]});
}

// FNV-1a over the bytes of the mesh.
struct Fingerprint {
  uint64_t h = 1469598103934665603ull;
  void Add(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void AddAll(const std::vector<T>& v) {
    // The length goes in first, so that moving values from the end of one list to the start of the
    // next still changes the result.
    const uint64_t n = v.size();
    Add(&n, sizeof n);
    if (!v.empty()) Add(v.data(), v.size() * sizeof(T));
  }
};

uint64_t MeshFingerprint(const MeshData& m) {
  Fingerprint f;
  f.AddAll(m.vertices);
  f.AddAll(m.corners);
  // Faces are added field by field, so that padding in the struct, if there is some, cannot
  // influence the value. The bounds are left out because they follow from the vertices.
  for (const MeshFace& face : m.faces) {
    f.Add(&face.first, sizeof face.first);
    f.Add(&face.count, sizeof face.count);
    f.Add(&face.normal, sizeof face.normal);
  }
  // A box gives 2, a ring 0 and a flat kind 3.
  const unsigned char flags = static_cast<unsigned char>((m.twoSided ? 1 : 0) | (m.convex ? 2 : 0));
  f.Add(&flags, 1);
  return f.h;
}

// Twice the signed area of the triangle o, a, b in the XZ plane, positive when it turns
// counter-clockwise with x to the right and z up. For (0,0), (1,0), (0,1) it is 1.
float Cross2(Vec3 o, Vec3 a, Vec3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }

}  // namespace

bool ParseShapeKind(std::string_view name, ShapeKind& kind, float& taper) {
  struct Named {
    std::string_view name;
    ShapeKind kind;
  };
  static constexpr std::array<Named, 13> kNames{{{"box", ShapeKind::Box},
                                                 {"cylinder", ShapeKind::Cylinder},
                                                 {"cone", ShapeKind::Cylinder},
                                                 {"sphere", ShapeKind::Sphere},
                                                 {"blob", ShapeKind::Sphere},
                                                 {"roof", ShapeKind::Roof},
                                                 {"pyramid", ShapeKind::Pyramid},
                                                 {"ring", ShapeKind::Ring},
                                                 {"quad", ShapeKind::Quad},
                                                 {"disc", ShapeKind::Disc},
                                                 {"polygon", ShapeKind::Polygon},
                                                 {"ribbon", ShapeKind::Ribbon},
                                                 {"sleepers", ShapeKind::Sleepers}}};
  for (const Named& n : kNames)
    if (n.name == name) {
      kind = n.kind;
      // A cone is a cylinder whose top radius is 0. For the other names taper is left as the
      // caller set it, and an unknown name changes neither output.
      if (name == "cone") taper = 0;
      return true;
    }
  return false;
}

bool IsFlatKind(ShapeKind kind) {
  return kind == ShapeKind::Quad || kind == ShapeKind::Disc || kind == ShapeKind::Polygon ||
         kind == ShapeKind::Ribbon || kind == ShapeKind::Sleepers;
}

size_t MeshData::TriangleCount() const {
  size_t n = 0;
  // A convex face with n corners fans into n - 2 triangles, so a 12-sided cap counts 10.
  for (const MeshFace& f : faces) n += f.count >= 3 ? f.count - 2 : 0;
  return n;
}

std::vector<uint32_t> TriangulatePolygon(const std::vector<Vec3>& points) {
  std::vector<uint32_t> idx;
  // idx holds positions in the caller's list, so the result still refers to the original points
  // after repeated ones are skipped.
  for (uint32_t i = 0; i < points.size(); ++i)
    if (idx.empty() || (points[i] - points[idx.back()]).SqrLength() > 1e-12f) idx.push_back(i);
  if (idx.size() > 2 && (points[idx.front()] - points[idx.back()]).SqrLength() <= 1e-12f) idx.pop_back();
  std::vector<uint32_t> out;
  if (idx.size() < 3) return out;
  double area = 0;
  for (size_t i = 0; i < idx.size(); ++i) {
    const Vec3 a = points[idx[i]], b = points[idx[(i + 1) % idx.size()]];
    // The shoelace sum gives twice the signed area; its sign tells the winding.
    area += static_cast<double>(a.x) * b.z - static_cast<double>(b.x) * a.z;
  }
  if (std::fabs(area) < 1e-12) return out;
  // The ear test below takes a positive turn as a convex corner, which holds only for this
  // winding.
  if (area < 0) std::reverse(idx.begin(), idx.end());  // counter-clockwise in (x, z)
  // Ear clipping: O(n²), plenty for outlines of a few hundred points.
  size_t guard = idx.size() * idx.size() + 8;
  while (idx.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      const size_t ip = (i + idx.size() - 1) % idx.size(), in = (i + 1) % idx.size();
      const Vec3 a = points[idx[ip]], b = points[idx[i]], c = points[idx[in]];
      if (Cross2(a, b, c) <= 1e-9f) continue;  // reflex or flat corner
      bool inside = false;
      for (size_t k = 0; k < idx.size() && !inside; ++k) {
        if (k == ip || k == i || k == in) continue;
        const Vec3 q = points[idx[k]];
        // A point on the border counts as inside too, so an ear that touches another corner is not
        // cut here.
        inside = Cross2(a, b, q) >= 0 && Cross2(b, c, q) >= 0 && Cross2(c, a, q) >= 0;
      }
      if (inside) continue;
      out.insert(out.end(), {idx[ip], idx[i], idx[in]});
      // Removing the ear's tip leaves a smaller outline in the same winding, and the search starts
      // again from its first corner.
      idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) {
      // A self-touching outline: drop the flattest corner and go on rather than give up.
      out.insert(out.end(), {idx[idx.size() - 1], idx[0], idx[1]});
      // One corner goes in this case as well, so the outline shrinks in each round and the loop
      // ends.
      idx.erase(idx.begin());
    }
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

MeshData BuildMesh(const MeshParams& p) {
  Builder b;
  const Vec3 h = p.size * 0.5f;
  if (!Finite(p.size) || !std::isfinite(p.width) || !std::isfinite(p.offset) || !std::isfinite(p.taper)) return {};
  // Negative sizes build the same shape as positive ones; nothing is mirrored.
  const Vec3 ah{std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)};
  const int n = Segments(p.segments);
  switch (p.kind) {
    case ShapeKind::Box: Box(b, ah); break;
    case ShapeKind::Cylinder: Cylinder(b, ah, n, p.taper); break;
    case ShapeKind::Sphere: Sphere(b, ah, n); break;
    case ShapeKind::Roof: Roof(b, ah); break;
    case ShapeKind::Pyramid: Pyramid(b, ah); break;
    case ShapeKind::Ring: Ring(b, ah, n, p.width); break;
    case ShapeKind::Quad: Quad(b, ah); break;
    case ShapeKind::Disc: Disc(b, ah, n); break;
    case ShapeKind::Polygon: Polygon(b, p.points); break;
    case ShapeKind::Ribbon: Ribbon(b, p); break;
    case ShapeKind::Sleepers: Sleepers(b, p); break;
  }
  b.m.twoSided = IsFlatKind(p.kind);
  // The default mesh has no faces, so empty() is true and the scene renderer skips the shape.
  if (b.m.vertices.empty()) return {};
  Vec3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec3 hi = -lo;
  for (const Vec3& v : b.m.vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  b.m.boundsMin = lo;
  b.m.boundsMax = hi;
  // Computed last, since it covers the two-sided and convex flags as well as the geometry.
  b.m.fingerprint = MeshFingerprint(b.m);
  return std::move(b.m);
}

}  // namespace engine
