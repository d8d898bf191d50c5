#pragma once
// Paths that points follow by distance: cubic Bézier paths (the authored shape) and vertex paths
// (the same shape sampled at a fixed spacing, for fast queries by distance or time).
//
// Path points are world coordinates; the transform of the object that holds a path does not move it.
//
// JSON shape of a Bézier path (also the fields of a "PathCreator" component entry):
//   { "closed": true,
//     "spacing": 0.05,                       // optional, vertex spacing of the sampled path
//     "id": "Scene_1/Track_1/Loop_A",        // optional, names the path in log lines
//     "anchors": [ { "p": [x, y, z], "in": [x, y, z], "out": [x, y, z], "final": true }, ... ] }
// "in" is the control point before the anchor, "out" the one after it. A missing control lies a
// third of the way towards the neighbouring anchor (a straight segment). "final" (default false)
// flags the anchor as a final station.
#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

// What a query beyond the ends of a path gives.
enum class EndOfPathInstruction {
  Loop,     // wraps round to the start
  Reverse,  // runs back and forth (ping-pong)
  Stop,     // stays at the end points
};

// Points in the order anchor, control, control, anchor, … A closed path has one more segment,
// whose two controls are the last two points and whose end is the first anchor.
class BezierPath {
 public:
  BezierPath() = default;

  // Nothing (and `error` says why) unless the count fits: open paths 3k + 1 points, closed paths 3k
  // points, at least two anchors, all coordinates finite.
  static std::optional<BezierPath> FromPoints(std::vector<Vec3> points, bool closed, std::string* error = nullptr);
  // A smooth path through the anchors: each anchor's controls lie along the line through its
  // neighbours, `smoothness` (0..1) times half the distance to them. Fewer than two anchors give
  // an empty path.
  static BezierPath FromAnchors(const std::vector<Vec3>& anchors, bool closed, float smoothness = 0.5f);

  bool empty() const { return points_.empty(); }
  bool isClosed() const { return closed_; }
  const std::vector<Vec3>& points() const { return points_; }
  int NumPoints() const { return static_cast<int>(points_.size()); }
  Vec3 operator[](int i) const { return points_[static_cast<size_t>(i)]; }
  int NumAnchors() const;
  int NumSegments() const;
  Vec3 GetAnchor(int anchorIndex) const { return points_[static_cast<size_t>(anchorIndex) * 3]; }
  // Anchor, control, control, anchor of segment `i` (0 <= i < NumSegments()).
  std::array<Vec3, 4> GetPointsInSegment(int i) const;
  Vec3 Evaluate(int segment, float t) const;

  // One flag per Bézier point; the entries of the anchors (indices 0, 3, 6, …) carry the meaning.
  const std::vector<bool>& finalStation() const { return finalStation_; }
  bool IsFinalStation(int anchorIndex) const;
  void SetFinalStation(int anchorIndex, bool on);

  // The JSON shape above (without "spacing" and "id").
  nlohmann::json ToJson() const;
  // Nothing (and `error` says why) when the document does not describe a usable path.
  static std::optional<BezierPath> FromJson(const nlohmann::json& j, std::string* error = nullptr);

  bool operator==(const BezierPath&) const = default;

 private:
  std::vector<Vec3> points_;
  std::vector<bool> finalStation_;
  bool closed_ = false;
};

// A Bézier path sampled into vertices about `spacing` apart, with cumulative lengths. Queries by
// distance cost O(1) on average (an index guess from the even spacing, corrected locally, with a
// binary search as the fallback); closest-point queries scan the vertices.
class VertexPath {
 public:
  static constexpr float kDefaultSpacing = 0.05f;
  static constexpr float kMinSpacing = 0.001f;
  static constexpr size_t kMaxVertices = 1'000'000;

  VertexPath() = default;  // empty: length 0, every query gives the origin
  // An empty Bézier path gives an empty vertex path. A spacing that is not positive and finite
  // uses the default; a spacing that would exceed kMaxVertices is widened.
  explicit VertexPath(BezierPath bezier, float spacing = kDefaultSpacing);

  const BezierPath& bezierPath() const { return bezier_; }
  // The Bézier points and final-station flags, indexable.
  const std::vector<Vec3>& bezierPoints() const { return bezier_.points(); }
  const std::vector<bool>& finalStation() const { return bezier_.finalStation(); }
  bool isClosedLoop() const { return bezier_.isClosed(); }
  bool empty() const { return vertices_.size() < 2; }
  float length() const { return length_; }
  float spacing() const { return spacing_; }

  int NumPoints() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vec3>& vertices() const { return vertices_; }
  Vec3 GetPoint(int i) const { return vertices_[static_cast<size_t>(i)]; }
  Vec3 GetTangent(int i) const { return tangents_[static_cast<size_t>(i)]; }
  float GetCumulativeLength(int i) const { return cumulative_[static_cast<size_t>(i)]; }

  // By distance along the path (0 … length).
  Vec3 GetPointAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Stop) const;
  Vec3 GetDirectionAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Stop) const;
  // Looks along the direction, Y up.
  Quat GetRotationAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Stop) const;

  // Position and direction at one distance from a single search, each exactly what
  // GetPointAtDistance and GetDirectionAtDistance give there. Without `withDirection` only the
  // point is worked out and `direction` is left forward.
  //
  // `hint`, when given, is the follower's memory of where on the path it was: the search starts
  // there and leaves the new place in it, so a follower that moves on a little per query finds its
  // place in a step or two. Any value is safe (a stale or foreign one only costs the full search).
  struct Sample {
    Vec3 point;
    Vec3 direction = Vec3::Forward();
  };
  Sample SampleAtDistance(float distance, EndOfPathInstruction end = EndOfPathInstruction::Stop,
                          bool withDirection = true, size_t* hint = nullptr) const {
    // A follower that stops at the ends and has moved on from its hint, strictly between two
    // vertices before the end: only one segment holds that distance (the one from the last vertex
    // before it), and the clamp to the ends has nothing to add. A slow follower has mostly stayed
    // in its segment or gone on to the next; otherwise, vertices lying about a spacing apart, a
    // jump by the distance lands on it or next to it. Any other case is the full search's.
    const size_t n = cumulative_.size();
    if (hint && end == EndOfPathInstruction::Stop && n > 1 && *hint < n - 1 && cumulative_[*hint] < distance &&
        distance < cumulative_[n - 1]) {
      const size_t from = *hint;
      size_t i = from;
      if (cumulative_[i + 1] < distance) {
        if (i + 2 < n && !(cumulative_[i + 2] < distance)) {
          ++i;
        } else {
          i = std::min(n - 2, from + static_cast<size_t>((distance - cumulative_[from]) / spacing_));
          while (i > from && cumulative_[i] >= distance) --i;
          while (i + 2 < n && cumulative_[i + 1] < distance) ++i;
        }
      }
      if (distance < cumulative_[i + 1]) {
        *hint = i;
        return SampleIn(i, distance, withDirection);
      }
    }
    return Search(distance, end, withDirection, hint);
  }

  // By normalised time (0 … 1, proportional to distance).
  Vec3 GetPointAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Stop) const;
  Vec3 GetDirectionAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Stop) const;
  Quat GetRotationAtTime(float t, EndOfPathInstruction end = EndOfPathInstruction::Stop) const;

  // The point of the path closest to `p`: its normalised time, distance along the path and position.
  // Of equally close points the one nearest the start wins (so a closed loop's start gives 0).
  float GetClosestTimeOnPath(Vec3 p) const;
  float GetClosestDistanceAlongPath(Vec3 p) const;
  Vec3 GetClosestPointOnPath(Vec3 p) const;

 private:
  struct Place {
    size_t index;  // vertex before the place
    float frac;    // 0..1 towards the next vertex
  };
  float MapDistance(float distance, EndOfPathInstruction end) const;
  Place Locate(float distance) const;                   // distance already within 0 … length
  Place LocateFrom(float distance, size_t hint) const;  // the same place, searched from `hint`
  // The blend of the two tangents, normalised; the first tangent where that leaves nothing.
  Vec3 DirectionAt(Place at) const {
    const Vec3 v = Vec3::Lerp(tangents_[at.index], tangents_[at.index + 1], at.frac);
    // A finite length above Normalized's threshold leaves a vector whose longest part is at least
    // 1/√3 of it, never nothing, so the check below has nothing to add there.
    if (const float l = v.Length(); l > 1e-6f && l <= std::numeric_limits<float>::max()) return v / l;
    const Vec3 dir = v.Normalized();
    return dir.SqrLength() > 0 ? dir : tangents_[at.index];
  }
  // SampleAtDistance at `d`, strictly inside segment `i`: there 0 < d − c(i) ≤ c(i+1) − c(i)
  // (subtraction rounds monotonically and distinct numbers never differ by 0), so the fraction
  // lies in (0, 1] and needs neither the clamp nor the guard against an empty segment.
  Sample SampleIn(size_t i, float d, bool withDirection) const {
    const float from = cumulative_[i];
    const Place at{i, (d - from) / (cumulative_[i + 1] - from)};
    Sample s;
    s.point = Vec3::Lerp(vertices_[at.index], vertices_[at.index + 1], at.frac);
    if (withDirection) s.direction = DirectionAt(at);
    return s;
  }
  Sample Search(float distance, EndOfPathInstruction end, bool withDirection, size_t* hint) const;

  BezierPath bezier_;
  float spacing_ = kDefaultSpacing;
  float length_ = 0;
  std::vector<Vec3> vertices_;
  std::vector<Vec3> tangents_;
  std::vector<float> cumulative_;
};

// Holds a path in a template. Its entry has the Bézier JSON shape above. The path is sampled into
// vertices the first time it is asked for, so the paths of levels a city has not reached cost
// nothing when the scene is built.
class PathCreator : public Component {
  ZR_COMPONENT(PathCreator)

 public:
  PathCreator();
  // A malformed entry logs "path <id>: <reason>" and leaves the path empty.
  void Deserialize(const nlohmann::json& fields) override;
  // The component entry that rebuilds this path: { "type": "PathCreator", ... }.
  nlohmann::json Serialize() const;

  void SetPath(BezierPath bezier, float spacing = VertexPath::kDefaultSpacing);

  // Never null; an empty path when the data was unusable. Shared so that a follower may keep the
  // path it is on after the component is gone.
  const VertexPath& path() const { return *Sampled(); }
  std::shared_ptr<const VertexPath> sharedPath() const { return Sampled(); }
  const BezierPath& bezierPath() const { return pending_ ? *pending_ : path_->bezierPath(); }
  const std::string& id() const { return id_; }

 private:
  const std::shared_ptr<const VertexPath>& Sampled() const;
  mutable std::shared_ptr<const VertexPath> path_;
  mutable std::optional<BezierPath> pending_;  // set, not yet sampled
  float pendingSpacing_ = VertexPath::kDefaultSpacing;
  std::string id_;
};

}  // namespace engine
