/*
 * Turns cubic Bézier curves into evenly spaced vertices and answers position, direction and
 * closest-point queries on them by travelled distance. FromJson and FromAnchors lay out a flat
 * point list and hand it to FromPoints, which checks its count and finiteness. The VertexPath
 * constructor then walks the curve once and fills three parallel arrays: vertices, tangents and
 * cumulative lengths. A distance query folds its distance into the path with MapDistance, finds
 * the segment with Locate or LocateFrom, and blends its two ends. That relies on cumulative
 * lengths that never fall and on a found index that always has a successor. PathCreator holds a
 * curve unsampled until its vertices are asked for.
 */
#include "engine/Path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"

namespace engine {

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Strict [x, y, z] reader: three finite numbers or nothing.
std::optional<Vec3> ReadVec3(const nlohmann::json& j) {
  if (!j.is_array() || j.size() != 3) return std::nullopt;
  float c[3];
  for (size_t i = 0; i < 3; ++i) {
    if (!j[i].is_number()) return std::nullopt;
    const double d = j[i].get<double>();
    // The range test has to come before the cast: a JSON number such as 1e39 is a finite double
    // but does not fit a float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return std::nullopt;
    c[i] = static_cast<float>(d);
  }
  return Vec3{c[0], c[1], c[2]};
}

nlohmann::json WriteVec3(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// The straight-line length through the four points is never less than the curve's own, so the
// VertexPath constructor can size its steps and its vertex count from it before any point is
// sampled.
float ControlNetLength(const std::array<Vec3, 4>& s) {
  return Vec3::Distance(s[0], s[1]) + Vec3::Distance(s[1], s[2]) + Vec3::Distance(s[2], s[3]);
}

// Weights the four points by the cubic Bernstein polynomials, so t = 0.5 gives 1/8, 3/8, 3/8 and
// 1/8. EvaluateFour repeats these products and sums in the same left-to-right order; regrouping
// them here alone would make the two round differently.
Vec3 EvaluateSegment(const std::array<Vec3, 4>& s, float t) {
  const float u = 1 - t;
  return s[0] * (u * u * u) + s[1] * (3 * u * u * t) + s[2] * (3 * u * t * t) + s[3] * (t * t * t);
}

// The segment's points at t = k / steps for four consecutive k, and each one's distance from the
// point before it (`last` for the first): exactly what EvaluateSegment and Vec3::Distance give, as
// the four-lane version works out the same operations in the same order.
struct FourPoints {
  // _mm_store_ps needs a 16-byte aligned target, hence the alignas on all four arrays.
  alignas(16) float x[4], y[4], z[4], gap[4];
  Vec3 Point(int i) const { return {x[i], y[i], z[i]}; }
};

// Always fills four lanes, even where k + i passes `steps`. Those lanes hold points beyond the
// segment's end (t > 1), and the caller has to ignore them.
void EvaluateFour(const std::array<Vec3, 4>& s, int k, int steps, Vec3 last, FourPoints& out) {
#if defined(__SSE2__)
  // A true division, as in the scalar branch; multiplying by 1 / steps could round differently. At
  // k = steps it gives exactly 1, so the segment ends on its anchor.
  const __m128 t = _mm_div_ps(_mm_cvtepi32_ps(_mm_setr_epi32(k, k + 1, k + 2, k + 3)),
                              _mm_set1_ps(static_cast<float>(steps)));
  const __m128 three = _mm_set1_ps(3), u = _mm_sub_ps(_mm_set1_ps(1), t);
  const __m128 wa = _mm_mul_ps(_mm_mul_ps(u, u), u);
  const __m128 wb = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(three, u), u), t);
  const __m128 wc = _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(three, u), t), t);
  const __m128 wd = _mm_mul_ps(_mm_mul_ps(t, t), t);
  // Works out one coordinate of all four points, stores it, and returns the four differences to
  // the preceding points. The store has to come first, because the differences read to[0] to to[2]
  // back. They run from the new point to the old one, but squaring drops the sign.
  auto axis = [&](float Vec3::*c, float* to, float from) {
    __m128 r = _mm_add_ps(_mm_mul_ps(_mm_set1_ps(s[0].*c), wa), _mm_mul_ps(_mm_set1_ps(s[1].*c), wb));
    r = _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(s[2].*c), wc));
    r = _mm_add_ps(r, _mm_mul_ps(_mm_set1_ps(s[3].*c), wd));
    _mm_store_ps(to, r);
    return _mm_sub_ps(_mm_setr_ps(from, to[0], to[1], to[2]), r);  // the step from the point before
  };
  const __m128 dx = axis(&Vec3::x, out.x, last.x), dy = axis(&Vec3::y, out.y, last.y),
               dz = axis(&Vec3::z, out.z, last.z);
  _mm_store_ps(out.gap,
               _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz))));
#else
  for (int i = 0; i < 4; ++i) {
    const Vec3 p = EvaluateSegment(s, static_cast<float>(k + i) / static_cast<float>(steps));
    out.x[i] = p.x;
    out.y[i] = p.y;
    out.z[i] = p.z;
    // Point(i - 1) reads lanes written by the previous turn of this loop, so the lanes must be
    // filled in ascending order.
    out.gap[i] = Vec3::Distance(i == 0 ? last : out.Point(i - 1), p);
  }
#endif
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// BezierPath

std::optional<BezierPath> BezierPath::FromPoints(std::vector<Vec3> points, bool closed, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<BezierPath> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const size_t n = points.size();
  // Each segment adds three points and an open path needs one more anchor to finish. Open paths
  // thus have 4, 7, 10… points and closed ones 6, 9, 12…; 7 points pass as open and fail as
  // closed.
  if (closed ? (n % 3 != 0 || n < 6) : (n % 3 != 1 || n < 4))
    return fail(std::to_string(n) + " points do not make " + (closed ? "a closed" : "an open") +
                " path of at least two anchors");
  for (size_t i = 0; i < n; ++i)
    if (!Finite(points[i])) return fail("point " + std::to_string(i) + " is not finite");
  BezierPath b;
  b.points_ = std::move(points);
  // Controls get a flag too, so that anchor k sits at index 3k in both vectors.
  b.finalStation_.assign(n, false);
  b.closed_ = closed;
  return b;
}

// Gives each anchor one direction, parallel to the line between its neighbours, and sets both
// controls along it so the curve has no corner there. For anchors at x = 0, 2 and 4 with
// smoothness 0.5, the middle one gets controls at 2 ± 0.5 * 0.5 * 2, that is 1.5 and 2.5.
BezierPath BezierPath::FromAnchors(const std::vector<Vec3>& anchors, bool closed, float smoothness) {
  const size_t n = anchors.size();
  if (n < 2) return {};
  // NaN has to be replaced before the clamp, as its comparisons are all false and std::clamp would
  // hand it back.
  smoothness = std::clamp(std::isfinite(smoothness) ? smoothness : 0.5f, 0.0f, 1.0f);
  std::vector<Vec3> inCtrl(n), outCtrl(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec3 a = anchors[i];
    const bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
    // An end anchor of an open path stands in for its own missing neighbour. The direction then
    // comes from the one real neighbour, and the unused control falls on the anchor. Adding n
    // before the modulus keeps i = 0 from wrapping below zero.
    const Vec3 prev = hasPrev ? anchors[(i + n - 1) % n] : a;
    const Vec3 next = hasNext ? anchors[(i + 1) % n] : a;
    Vec3 dir = (next - prev).Normalized();
    // The neighbours can coincide, as they do in a closed path of two anchors, which leaves no
    // line between them; the direction to the next anchor is used instead.
    if (dir.SqrLength() == 0) dir = (hasNext ? next - a : a - prev).Normalized();
    inCtrl[i] = a - dir * (smoothness * 0.5f * Vec3::Distance(a, prev));
    outCtrl[i] = a + dir * (smoothness * 0.5f * Vec3::Distance(a, next));
  }
  std::vector<Vec3> pts;
  for (size_t i = 0; i < n; ++i) {
    pts.push_back(anchors[i]);
    // The last anchor of an open path starts no segment, so it gets no controls. That gives 3(n -
    // 1) + 1 points when open and 3n when closed, the counts FromPoints accepts.
    if (closed || i + 1 < n) {
      pts.push_back(outCtrl[i]);
      pts.push_back(inCtrl[(i + 1) % n]);
    }
  }
  auto b = FromPoints(std::move(pts), closed);
  // The count always fits here, so a refusal means a non-finite coordinate; the caller then gets
  // an empty path and no message.
  return b ? *b : BezierPath{};
}

int BezierPath::NumAnchors() const {
  // Without this check an empty open path would count one anchor: (0 - 1) / 3 truncates to 0, plus
  // 1.
  if (points_.empty()) return 0;
  return closed_ ? NumPoints() / 3 : (NumPoints() - 1) / 3 + 1;
}

int BezierPath::NumSegments() const {
  if (points_.empty()) return 0;
  return closed_ ? NumPoints() / 3 : (NumPoints() - 1) / 3;
}

std::array<Vec3, 4> BezierPath::GetPointsInSegment(int i) const {
  const size_t n = points_.size(), b = static_cast<size_t>(i) * 3;
  // The modulus matters only for the closing segment. With 6 closed points, segment 1 reads points
  // 3, 4, 5 and then 6 % 6 = 0, the first anchor.
  return {points_[b], points_[b + 1], points_[b + 2], points_[(b + 3) % n]};
}

Vec3 BezierPath::Evaluate(int segment, float t) const { return EvaluateSegment(GetPointsInSegment(segment), t); }

bool BezierPath::IsFinalStation(int anchorIndex) const {
  const size_t i = static_cast<size_t>(anchorIndex) * 3;
  // A negative index has already become a huge size_t above, so the sign is tested on the int. An
  // anchor outside the path reads as not final, and SetFinalStation ignores it.
  return anchorIndex >= 0 && i < finalStation_.size() && finalStation_[i];
}

void BezierPath::SetFinalStation(int anchorIndex, bool on) {
  const size_t i = static_cast<size_t>(anchorIndex) * 3;
  if (anchorIndex >= 0 && i < finalStation_.size()) finalStation_[i] = on;
}

nlohmann::json BezierPath::ToJson() const {
  nlohmann::json anchors = nlohmann::json::array();
  const int n = NumAnchors();
  const size_t count = points_.size();
  for (int k = 0; k < n; ++k) {
    const size_t p = static_cast<size_t>(k) * 3;
    nlohmann::json a = {{"p", WriteVec3(points_[p])}};
    // The control before an anchor is the point before it in the list; for anchor 0 of a closed
    // path that wraps to the last point. An open path's first anchor has no "in" and its last has
    // no "out".
    if (closed_ || k > 0) a["in"] = WriteVec3(points_[(p + count - 1) % count]);
    if (closed_ || k + 1 < n) a["out"] = WriteVec3(points_[p + 1]);
    // Written only when set, as FromJson takes a missing "final" for false.
    if (finalStation_[p]) a["final"] = true;
    anchors.push_back(std::move(a));
  }
  return {{"closed", closed_}, {"anchors", std::move(anchors)}};
}

// Reads all anchors first and lays out the points second, because a missing control is derived
// from the neighbouring anchor's position. Keys it does not know are ignored, which lets
// PathCreator pass its whole component entry.
std::optional<BezierPath> BezierPath::FromJson(const nlohmann::json& j, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<BezierPath> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (!j.is_object()) return fail("the entry is not a JSON object");
  bool closed = false;
  if (auto it = j.find("closed"); it != j.end()) {
    if (!it->is_boolean()) return fail("closed is not true or false");
    closed = it->get<bool>();
  }
  auto it = j.find("anchors");
  if (it == j.end() || !it->is_array()) return fail("anchors is missing or not a list");
  const auto& list = *it;
  const size_t n = list.size();
  if (n < 2) return fail("a path needs at least two anchors, found " + std::to_string(n));

  struct Anchor {
    Vec3 p;
    std::optional<Vec3> in, out;
    bool final = false;
  };
  std::vector<Anchor> anchors(n);
  for (size_t i = 0; i < n; ++i) {
    const auto& e = list[i];
    const std::string where = "anchor " + std::to_string(i);
    if (!e.is_object()) return fail(where + " is not a JSON object");
    auto p = e.find("p");
    auto pv = p != e.end() ? ReadVec3(*p) : std::nullopt;
    if (!pv) return fail(where + ": p is not [x, y, z]");
    anchors[i].p = *pv;
    for (const char* key : {"in", "out"}) {
      if (auto c = e.find(key); c != e.end()) {
        auto cv = ReadVec3(*c);
        if (!cv) return fail(where + ": " + key + " is not [x, y, z]");
        (key[0] == 'i' ? anchors[i].in : anchors[i].out) = cv;
      }
    }
    if (auto f = e.find("final"); f != e.end()) {
      if (!f->is_boolean()) return fail(where + ": final is not true or false");
      anchors[i].final = f->get<bool>();
    }
  }

  std::vector<Vec3> pts;
  pts.reserve(n * 3);
  for (size_t i = 0; i < n; ++i) {
    pts.push_back(anchors[i].p);
    // An open path ends on its last anchor. An "out" given there, or an "in" on the first anchor,
    // has been checked for form but is dropped.
    if (!closed && i + 1 == n) break;
    const Anchor& a = anchors[i];
    const Anchor& b = anchors[(i + 1) % n];
    // Thirds make t run evenly along the straight line: between anchors at 0 and 3 the controls
    // are 1 and 2, and the cubic reduces to 3t.
    pts.push_back(a.out.value_or(a.p + (b.p - a.p) / 3.0f));
    pts.push_back(b.in.value_or(b.p + (a.p - b.p) / 3.0f));
  }
  // This can still fail after every anchor was read as finite: the difference between positions
  // near opposite ends of the float range overflows to infinity.
  auto path = FromPoints(std::move(pts), closed, error);
  if (!path) return std::nullopt;
  // FromPoints clears all flags, so they can be set only once the path exists.
  for (size_t i = 0; i < n; ++i) path->SetFinalStation(static_cast<int>(i), anchors[i].final);
  return path;
}

// ---------------------------------------------------------------------------------------------
// VertexPath

VertexPath::VertexPath(BezierPath bezier, float spacing) : bezier_(std::move(bezier)) {
  // This must precede the std::max below, which would return a NaN spacing unchanged. A spacing of
  // -1 becomes 0.05 here, while 0.0001 is merely raised to 0.001.
  if (!std::isfinite(spacing) || spacing <= 0) spacing = kDefaultSpacing;
  spacing = std::max(spacing, kMinSpacing);
  const int segments = bezier_.NumSegments();
  if (segments == 0) {
    spacing_ = spacing;
    return;
  }
  double netLength = 0;
  for (int s = 0; s < segments; ++s) netLength += ControlNetLength(bezier_.GetPointsInSegment(s));
  // Widens the spacing so the vertex count stays within the limit: a net length of 100000 at 0.05
  // would need 2000000 vertices, so the spacing becomes 0.1.
  if (netLength / spacing > static_cast<double>(kMaxVertices))
    spacing = static_cast<float>(netLength / static_cast<double>(kMaxVertices));
  // Keeps the spacing really used, not the one asked for, since LocateFrom and SampleAtDistance
  // divide by it to jump ahead.
  spacing_ = spacing;

  // Walk each segment in small parameter steps and drop a vertex every `spacing` of travelled
  // distance; the control-net length bounds the arc length, so the steps are never coarser than
  // an eighth of the spacing.
  constexpr int kStepsPerSpacing = 8;
  const Vec3 start = bezier_.GetAnchor(0);
  vertices_.reserve(static_cast<size_t>(netLength / spacing) + 2);
  vertices_.push_back(start);
  Vec3 last = start;
  // Distance travelled since the last vertex. It carries over from one segment to the next, so the
  // spacing runs on across anchors and vertices need not fall on them.
  float since = 0;
  for (int s = 0; s < segments; ++s) {
    const std::array<Vec3, 4> segment = bezier_.GetPointsInSegment(s);
    const float net = ControlNetLength(segment);
    const double wanted = std::ceil(static_cast<double>(net) / spacing * kStepsPerSpacing);
    // The clamp is done in double so the cast to int cannot overflow, and a segment of no length
    // still gets one step. A net length of 1 at spacing 0.05 gives 160 steps.
    const int steps = static_cast<int>(std::clamp(wanted, 1.0, static_cast<double>(kMaxVertices) * kStepsPerSpacing));
    FourPoints four;
    // Starts at 1 because t = 0 is the point the walk already stands on: the path's start or the
    // end of the segment before.
    for (int k = 1; k <= steps; k += 4) {
      EvaluateFour(segment, k, steps, last, four);
      // The last batch may be partial. With 10 steps the batches start at 1, 5 and 9 and use 4, 4
      // and 2 lanes; the rest lie past the segment's end.
      const int n = std::min(4, steps - k + 1);
      for (int i = 0; i < n; ++i) {
        // Between vertices only the travelled distance counts; `last`, the point of the step
        // before, is taken up where a vertex is dropped.
        float d = four.gap[i];
        if (!(d > 0 && since + d >= spacing)) {
          since += d;
          continue;
        }
        const Vec3 p = four.Point(i);
        if (i > 0) last = four.Point(i - 1);
        // Places a vertex where the travelled distance reaches the spacing, then measures again
        // from it, as one step may hold several. With spacing 0.05, 0.046 travelled and a step of
        // 0.006, the vertex lies two thirds along the step and 0.002 carries over.
        while (d > 0 && since + d >= spacing) {
          const Vec3 v = last + (p - last) * ((spacing - since) / d);
          vertices_.push_back(v);
          last = v;
          d = Vec3::Distance(last, p);
          since = 0;
        }
        since += d;
        last = p;
      }
      last = four.Point(n - 1);
    }
  }
  const Vec3 end = bezier_.isClosed() ? start : bezier_.GetAnchor(bezier_.NumAnchors() - 1);
  // A leftover above a quarter of the spacing gets its own vertex; a smaller one moves the last
  // vertex to the end instead, avoiding a tiny final gap. On a straight path at spacing 0.05, 0.02
  // left over adds a vertex, while 0.01 stretches the last gap to 0.06. A path with any segment
  // therefore has at least two vertices.
  if (vertices_.size() < 2 || since > spacing * 0.25f)
    vertices_.push_back(end);
  else
    vertices_.back() = end;

  const size_t n = vertices_.size();
  cumulative_.resize(n);
  // Summed in double so that rounding does not build up over many vertices. The last entry and
  // length_ are cast from the same total and so are equal, and both measure the straight gaps
  // between vertices.
  double total = 0;
  cumulative_[0] = 0;
  for (size_t i = 1; i < n; ++i) {
    total += Vec3::Distance(vertices_[i - 1], vertices_[i]);
    cumulative_[i] = static_cast<float>(total);
  }
  length_ = static_cast<float>(total);

  // Tangents: the mean of the directions to both neighbours, which stays true where the gaps on
  // either side differ. A closed loop's ends are one point seen from both sides.
  tangents_.resize(n);
  // With only two vertices, the neighbour across the seam would be the vertex itself.
  const bool loop = bezier_.isClosed() && n > 2;
  Vec3 back;  // the direction from the vertex before, kept from that vertex's own step
  for (size_t i = 0; i < n; ++i) {
    const Vec3 v = vertices_[i];
    if (i > 0 && i + 1 < n) {
      const Vec3 ahead = (vertices_[i + 1] - v).Normalized();
      tangents_[i] = (ahead + back).Normalized();
      back = ahead;
      continue;
    }
    // On a loop the last vertex repeats the first, so the neighbours across the seam are n - 2 and
    // 1. Both ends then get the same tangent, and the direction does not jump there.
    const Vec3 before = i > 0 ? vertices_[i - 1] : (loop ? vertices_[n - 2] : v);
    const Vec3 after = i + 1 < n ? vertices_[i + 1] : (loop ? vertices_[1] : v);
    tangents_[i] = ((after - v).Normalized() + (v - before).Normalized()).Normalized();
    if (i + 1 < n) back = (vertices_[i + 1] - v).Normalized();
  }
  // Coincident vertices (a degenerate path) borrow the nearest known direction.
  for (size_t i = 1; i < n; ++i)
    if (tangents_[i].SqrLength() == 0) tangents_[i] = tangents_[i - 1];
  for (size_t i = n - 1; i-- > 0;)
    if (tangents_[i].SqrLength() == 0) tangents_[i] = tangents_[i + 1];
  for (auto& t : tangents_)
    if (t.SqrLength() == 0) t = Vec3::Forward();
}

// Folds any distance into 0 … length, which Locate requires. For length 10, Loop takes 23 to 3 and
// -3 to 7; Reverse takes 13 to 7 and -3 to 3. Stop sends an infinite distance to an end, but the
// other two give 0, as fmod of infinity is NaN. Loop also takes exactly 10 to 0, so even an open
// path jumps to its start there.
float VertexPath::MapDistance(float d, EndOfPathInstruction end) const {
  const float len = length_;
  if (len <= 0 || std::isnan(d)) return 0;
  switch (end) {
    case EndOfPathInstruction::Stop: return std::clamp(d, 0.0f, len);
    case EndOfPathInstruction::Loop: {
      if (!std::isfinite(d)) return 0;
      float m = std::fmod(d, len);
      if (m < 0) m += len;
      return std::clamp(m, 0.0f, len);
    }
    case EndOfPathInstruction::Reverse: {
      if (!std::isfinite(d)) return 0;
      float m = std::fmod(d, 2 * len);
      if (m < 0) m += 2 * len;
      if (m > len) m = 2 * len - m;
      return std::clamp(m, 0.0f, len);
    }
  }
  return 0;
}

VertexPath::Place VertexPath::Locate(float d) const {
  const size_t n = vertices_.size();
  if (n < 2 || length_ <= 0) return {0, 0};
  // The last vertex starts no segment, so the index stops at n - 2. The path's very end comes out
  // as that index with a fraction of 1.
  const size_t lastSeg = n - 2;
  // With 21 vertices over a length of 1, distance 0.33 guesses index 6, from 6.6.
  size_t i = std::min(lastSeg, static_cast<size_t>(d / length_ * static_cast<float>(n - 1)));
  // The vertices are evenly spaced, so the guess is off by a step or two at most.
  int steps = 0;
  while (i > 0 && cumulative_[i] > d && steps < 8) --i, ++steps;
  while (i < lastSeg && cumulative_[i + 1] < d && steps < 8) ++i, ++steps;
  // True only if the eight steps ran out first. upper_bound finds the first vertex beyond `d`, so
  // the one before it starts the segment.
  if (cumulative_[i] > d || (i < lastSeg && cumulative_[i + 1] < d)) {
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    i = it == cumulative_.begin() ? 0 : static_cast<size_t>(it - cumulative_.begin()) - 1;
    i = std::min(i, lastSeg);
  }
  const float seg = cumulative_[i + 1] - cumulative_[i];
  const float frac = seg > 0 ? std::clamp((d - cumulative_[i]) / seg, 0.0f, 1.0f) : 0.0f;
  return {i, frac};
}

// Locate's walk from its guess ends on the last vertex at or before the distance, except where
// the distance falls exactly on a vertex past the first: there the side the guess came from
// decides, so that case is left to Locate itself and every answer matches it.
VertexPath::Place VertexPath::LocateFrom(float d, size_t hint) const {
  constexpr int kMaxSteps = 16;
  const size_t n = vertices_.size();
  // The vertex count is tested first, because n - 2 would wrap on an empty path. A hint out of
  // range, or one already past `d` after a move backwards or a wrap, goes to the full search.
  if (n < 2 || length_ <= 0 || hint > n - 2 || cumulative_[hint] > d) return Locate(d);
  const size_t lastSeg = n - 2;
  size_t i = hint;
  int steps = 0;
  if (i < lastSeg && cumulative_[i + 1] <= d) {
    // Past the hint's segment: vertices lie about a spacing apart, so jump there and walk back the
    // odd step. The cumulative lengths never fall, so the walks end on the same vertex as one
    // from the hint would.
    i = std::min(lastSeg, hint + static_cast<size_t>((d - cumulative_[hint]) / spacing_));
    for (; i > hint && cumulative_[i] > d; --i)
      if (++steps > kMaxSteps) return Locate(d);
  }
  for (; i < lastSeg && cumulative_[i + 1] <= d; ++i)
    if (++steps > kMaxSteps) return Locate(d);
  if (i > 0 && cumulative_[i] == d) return Locate(d);
  if (i == lastSeg && cumulative_[i + 1] <= d) return Locate(d);
  const float seg = cumulative_[i + 1] - cumulative_[i];
  const float frac = seg > 0 ? std::clamp((d - cumulative_[i]) / seg, 0.0f, 1.0f) : 0.0f;
  return {i, frac};
}

Vec3 VertexPath::GetPointAtDistance(float distance, EndOfPathInstruction end) const {
  if (vertices_.empty()) return {};
  if (vertices_.size() == 1) return vertices_[0];
  const Place at = Locate(MapDistance(distance, end));
  return Vec3::Lerp(vertices_[at.index], vertices_[at.index + 1], at.frac);
}

Vec3 VertexPath::GetDirectionAtDistance(float distance, EndOfPathInstruction end) const {
  if (tangents_.empty()) return Vec3::Forward();
  if (tangents_.size() == 1) return tangents_[0];
  return DirectionAt(Locate(MapDistance(distance, end)));
}

// Takes the point and the direction from one Place, so they match the separate queries. The hint
// is updated even after a full search, so a bad one costs extra only once; a path without segments
// leaves it untouched.
VertexPath::Sample VertexPath::Search(float distance, EndOfPathInstruction end, bool withDirection,
                                      size_t* hint) const {
  Sample s;
  if (vertices_.empty()) return s;
  if (vertices_.size() == 1) {
    s.point = vertices_[0];
    if (withDirection) s.direction = tangents_[0];
    return s;
  }
  const float d = MapDistance(distance, end);
  const Place at = hint ? LocateFrom(d, *hint) : Locate(d);
  if (hint) *hint = at.index;
  s.point = Vec3::Lerp(vertices_[at.index], vertices_[at.index + 1], at.frac);
  if (withDirection) s.direction = DirectionAt(at);
  return s;
}

Quat VertexPath::GetRotationAtDistance(float distance, EndOfPathInstruction end) const {
  return Quat::LookRotation(GetDirectionAtDistance(distance, end), Vec3::Up());
}

// Time is scaled to distance before the end instruction applies, so values outside 0 … 1 are
// valid. On a path of length 8, t = 1.25 means 10, which gives 2 with Loop, 6 with Reverse and 8
// with Stop.
Vec3 VertexPath::GetPointAtTime(float t, EndOfPathInstruction end) const {
  return GetPointAtDistance(t * length_, end);
}

Vec3 VertexPath::GetDirectionAtTime(float t, EndOfPathInstruction end) const {
  return GetDirectionAtDistance(t * length_, end);
}

Quat VertexPath::GetRotationAtTime(float t, EndOfPathInstruction end) const {
  return GetRotationAtDistance(t * length_, end);
}

// Projects `p` onto every segment, clamps to the segment's ends and keeps the nearest, so the cost
// grows with the vertex count. A path without segments gives 0.
float VertexPath::GetClosestDistanceAlongPath(Vec3 p) const {
  const size_t n = vertices_.size();
  if (n < 2) return 0;
  float best = INFINITY, along = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vec3 a = vertices_[i], ab = vertices_[i + 1] - a;
    const float len2 = ab.SqrLength();
    const float t = len2 > 0 ? std::clamp(Vec3::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d2 = (p - (a + ab * t)).SqrLength();
    // The strict comparison makes the earliest of equally near places win.
    if (d2 < best) {
      best = d2;
      along = cumulative_[i] + (cumulative_[i + 1] - cumulative_[i]) * t;
    }
  }
  return along;
}

float VertexPath::GetClosestTimeOnPath(Vec3 p) const {
  return length_ > 0 ? std::clamp(GetClosestDistanceAlongPath(p) / length_, 0.0f, 1.0f) : 0.0f;
}

Vec3 VertexPath::GetClosestPointOnPath(Vec3 p) const {
  // Stop is needed here: Loop would turn a closest point at the full length into the start of the
  // path.
  return GetPointAtDistance(GetClosestDistanceAlongPath(p), EndOfPathInstruction::Stop);
}

// ---------------------------------------------------------------------------------------------
// PathCreator

PathCreator::PathCreator() : path_(std::make_shared<const VertexPath>()) { SkipFrameCallbacks(); }

void PathCreator::Deserialize(const nlohmann::json& fields) {
  id_.clear();
  if (fields.is_object())
    if (auto it = fields.find("id"); it != fields.end() && it->is_string()) id_ = it->get<std::string>();
  // Entries without an id are named by their component type in the warnings below.
  const std::string name = id_.empty() ? std::string(kTypeName) : id_;

  float spacing = VertexPath::kDefaultSpacing;
  if (fields.is_object())
    if (auto it = fields.find("spacing"); it != fields.end()) {
      // Anything that is not a number becomes -1, fails the range test and shares its warning.
      const double s = it->is_number() ? it->get<double>() : -1.0;
      if (std::isfinite(s) && s >= VertexPath::kMinSpacing && s <= 1e6)
        spacing = static_cast<float>(s);
      else
        log::Warn("path " + name + ": spacing " + it->dump() + " is not usable; using 0.05");
    }

  std::string error;
  auto bezier = BezierPath::FromJson(fields, &error);
  if (!bezier) {
    log::Warn("path " + name + ": " + error + "; the path is empty");
    // A path set earlier may still be waiting; left in place, it would replace the empty one at
    // the next query.
    pending_.reset();
    path_ = std::make_shared<const VertexPath>();
    return;
  }
  SetPath(std::move(*bezier), spacing);
}

nlohmann::json PathCreator::Serialize() const {
  nlohmann::json j = bezierPath().ToJson();
  j["type"] = kTypeName;
  // path() samples a waiting curve, so this writes the spacing in force, including any widening,
  // and leaves the default out.
  if (path().spacing() != VertexPath::kDefaultSpacing) j["spacing"] = path().spacing();
  if (!id_.empty()) j["id"] = id_;
  return j;
}

// Only stores the curve. Setting several paths before a query samples just the last, and followers
// holding the old shared path keep it.
void PathCreator::SetPath(BezierPath bezier, float spacing) {
  pending_ = std::move(bezier);
  pendingSpacing_ = spacing;
}

// Although const, the first call after SetPath replaces path_, so a reference obtained from path()
// before then may dangle; sharedPath() keeps its path alive.
const std::shared_ptr<const VertexPath>& PathCreator::Sampled() const {
  if (pending_) {
    path_ = std::make_shared<const VertexPath>(std::move(*pending_), pendingSpacing_);
    // Moving out of the optional leaves it engaged, so without the reset the next call would
    // sample a moved-from curve.
    pending_.reset();
  }
  return path_;
}

ZR_REGISTER_COMPONENT(PathCreator)

}  // namespace engine
