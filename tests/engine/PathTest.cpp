/*
 * Tests Bézier paths, the evenly spaced vertex paths sampled from them, the component that holds
 * them and the path data shipped with the game. Expected values come either from geometry worked
 * out by hand or from slow reference code that the results are compared with, in several places
 * bit for bit. The component tests send paths through JSON, templates and object copies, and check
 * that late sampling and replacement behave. The last group loads the scene files through the same
 * component and checks rules between them: stations lie within reach of the loops, come before the
 * terminus and keep their numbering from level to level. Those tests read from the source tree, so
 * they need its assets in place.
 */
#include "engine/Path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "support/GameFixture.h"

namespace {

using engine::BezierPath;
using engine::EndOfPathInstruction;
using engine::LogCapture;
using engine::PathCreator;
using engine::Quat;
using engine::Vec3;
using engine::VertexPath;

// Handle length that makes four cubic segments follow a circle closely.
constexpr float kCircleHandle = 0.5522847f;

// A circle of radius r round the origin in the ground plane, counter-clockwise seen from above,
// starting at (r, 0, 0).
BezierPath Circle(float r, float y = 0) {
  // A closed path stores three points per anchor: the anchor, its outgoing control and the
  // incoming control of the next anchor. The twelve points below are therefore four anchors at
  // indices 0, 3, 6 and 9, and the last segment runs back to index 0. For r = 5 the handles are
  // about 2.76 long.
  const float h = r * kCircleHandle;
  std::vector<Vec3> pts = {
      {r, y, 0},  {r, y, h},   {h, y, r},   {0, y, r},  {-h, y, r}, {-r, y, h},
      {-r, y, 0}, {-r, y, -h}, {-h, y, -r}, {0, y, -r}, {h, y, -r}, {r, y, -h},
  };
  // The optional is dereferenced unchecked, which holds because twelve points always form a closed
  // path of four anchors.
  return *BezierPath::FromPoints(pts, true);
}

BezierPath Line(Vec3 a, Vec3 b) { return BezierPath::FromAnchors({a, b}, false); }

void ExpectNear(Vec3 a, Vec3 b, float eps, const std::string& what = {}) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// The length is a sum of chords, so it depends on both the radius and the spacing. The tolerance
// is a thousandth of the circumference, for example 0.031 for radius 5, and has to hold at the
// coarse spacing of 0.5 too.
TEST(PathTest, CircleLengthIsCloseToTwoPiR) {
  struct Case {
    float radius, spacing;
  };
  for (Case c : {Case{1, 0.05f}, Case{5, 0.05f}, Case{20, 0.1f}, Case{5, 0.5f}}) {
    VertexPath path(Circle(c.radius), c.spacing);
    const float expected = 2 * engine::kPi * c.radius;
    EXPECT_NEAR(path.length(), expected, expected * 1e-3f) << "r=" << c.radius << " spacing=" << c.spacing;
    EXPECT_TRUE(path.isClosedLoop());
    // Every vertex lies on the circle (a four-segment Bézier circle strays by under 0.03 %).
    for (const Vec3& v : path.vertices()) EXPECT_NEAR(std::hypot(v.x, v.z), c.radius, c.radius * 5e-4f);
  }
}

TEST(PathTest, VerticesAreEvenlySpaced) {
  VertexPath path(Circle(5), 0.05f);
  // The circumference is 2π · 5 = 31.4, which at a spacing of 0.05 makes about 628 vertices.
  ASSERT_GT(path.NumPoints(), 600);
  // The loop stops before the last gap, because that one takes up whatever length is left over and
  // may be shorter or longer than the spacing.
  for (int i = 1; i + 1 < path.NumPoints(); ++i) {
    const float gap = path.GetCumulativeLength(i) - path.GetCumulativeLength(i - 1);
    EXPECT_NEAR(gap, 0.05f, 1e-3f) << "vertex " << i;
  }
  // The loop closes on its first point.
  ExpectNear(path.GetPoint(path.NumPoints() - 1), path.GetPoint(0), 1e-6f);
}

// The sampling one parameter step at a time with BezierPath::Evaluate: the vertex path works out
// several steps at once and must drop its vertices at exactly these places, bit for bit, or the
// cars and passengers of a city would run differently.
std::vector<Vec3> StepByStepVertices(const BezierPath& b, float spacing) {
  // The first anchor is always the first vertex. From here on, last is the place the walk has
  // reached and since is the length walked after the latest vertex.
  std::vector<Vec3> out{b.GetAnchor(0)};
  Vec3 last = out[0];
  float since = 0;
  for (int s = 0; s < b.NumSegments(); ++s) {
    const auto seg = b.GetPointsInSegment(s);
    // The control polygon is never shorter than the curve, so its length is a cheap upper bound
    // for choosing the number of steps.
    const float net = Vec3::Distance(seg[0], seg[1]) + Vec3::Distance(seg[1], seg[2]) + Vec3::Distance(seg[2], seg[3]);
    // There are at least eight steps to a spacing: a net length of 1 at spacing 0.5 gives 1 / 0.5
    // * 8 = 16 steps. A segment of no length still gets one step. The number of steps decides
    // where the curve is evaluated, so any change to this formula or its rounding moves the
    // vertices.
    const int steps = static_cast<int>(std::max(1.0, std::ceil(static_cast<double>(net) / spacing * 8)));
    for (int k = 1; k <= steps; ++k) {
      const Vec3 p = b.Evaluate(s, static_cast<float>(k) / static_cast<float>(steps));
      float d = Vec3::Distance(last, p);
      // One step may hold several vertices, hence a loop. With spacing 0.05, since 0.04 and d
      // 0.03, a vertex falls a third of the way along, then 0.02 is left, which is too short for
      // another and is carried over in since. The test for d > 0 keeps coincident points from
      // dividing by zero.
      while (d > 0 && since + d >= spacing) {
        last = last + (p - last) * ((spacing - since) / d);
        out.push_back(last);
        d = Vec3::Distance(last, p);
        since = 0;
      }
      since += d;
      last = p;
    }
  }
  const Vec3 end = b.isClosed() ? b.GetAnchor(0) : b.GetAnchor(b.NumAnchors() - 1);
  // A remainder above a quarter of the spacing gets its own end vertex; a smaller one is absorbed
  // by moving the last vertex onto the end. At spacing 0.05 the limit is 0.0125. The size check
  // keeps the start from being moved when it is the only vertex, so the result has at least two.
  if (out.size() < 2 || since > spacing * 0.25f)
    out.push_back(end);
  else
    out.back() = end;
  return out;
}

TEST(PathTest, VerticesFallExactlyWhereAStepByStepWalkDropsThem) {
  struct Case {
    std::string what;
    BezierPath path;
    float spacing;
  };
  // Besides ordinary curves, these cover paths shorter than one spacing, where only the two ends
  // remain, and coincident anchors, where the walk never advances and the end repeats the start.
  const std::vector<Case> cases = {
      {"circle", Circle(5), 0.05f},
      {"coarse circle", Circle(3), 0.7f},  // steps per segment that are no multiple of four
      {"short line", Line({0, 0, 0}, {0.01f, 0, 0.02f}), 0.05f},
      {"one step", Line({0, 0, 0}, {0.001f, 0, 0}), 0.5f},
      {"coincident anchors", Line({1, 2, 3}, {1, 2, 3}), 0.05f},
      {"curve", BezierPath::FromAnchors({{0, 0, 0}, {3, 1, 2}, {-4, 0.5f, 7}, {2, -1, 9}}, false, 0.8f), 0.05f},
  };
  for (const auto& c : cases) {
    const VertexPath path(c.path, c.spacing);
    const auto want = StepByStepVertices(c.path, c.spacing);
    ASSERT_EQ(path.vertices().size(), want.size()) << c.what;
    // The comparison is by bytes, so even 0 and -0 count as different. The sizes are asserted
    // equal first, which keeps the index valid in both lists.
    for (size_t i = 0; i < want.size(); ++i)
      ASSERT_EQ(std::memcmp(&path.vertices()[i], &want[i], sizeof(Vec3)), 0) << c.what << " vertex " << i;
    // Tangents: the mean of the directions to both neighbours (a closed loop's ends see each other).
    const size_t n = want.size();
    // A loop's last vertex repeats its first, so the neighbour before vertex 0 is n - 2 and the
    // one after the last vertex is 1. With only two vertices there is no such neighbour.
    const bool loop = c.path.isClosed() && n > 2;
    for (size_t i = 0; i < n && !path.empty(); ++i) {
      // At an open end the missing neighbour is the vertex itself. That difference is zero and
      // adds nothing, so the tangent is simply the direction of the one gap that exists.
      const Vec3 v = want[i], before = i > 0 ? want[i - 1] : (loop ? want[n - 2] : v),
                 after = i + 1 < n ? want[i + 1] : (loop ? want[1] : v);
      Vec3 t = ((after - v).Normalized() + (v - before).Normalized()).Normalized();
      if (t.SqrLength() == 0) continue;  // degenerate: borrowed from a neighbour
      const Vec3 got = path.GetTangent(static_cast<int>(i));
      ASSERT_EQ(std::memcmp(&got, &t, sizeof(Vec3)), 0) << c.what << " tangent " << i;
    }
  }
}

TEST(PathTest, EndOfPathRulesOnAnOpenLine) {
  VertexPath path(Line({0, 0, 0}, {10, 0, 0}));
  ASSERT_NEAR(path.length(), 10, 1e-3f);
  struct Case {
    float distance;
    EndOfPathInstruction end;
    float x;
  };
  // On a line of length 10, Loop takes the distance modulo 10, so 27 gives 7 and -1 gives 9.
  // Reverse repeats every 20 and runs backwards in the second half, so 13 gives 7, 21 gives 1 and
  // -2 gives 2. NaN goes to the start, and infinity goes to the end under Stop but to the start
  // where there is no meaningful remainder.
  const Case cases[] = {
      {2.5f, EndOfPathInstruction::Stop, 2.5f},  {-3, EndOfPathInstruction::Stop, 0},
      {13, EndOfPathInstruction::Stop, 10},      {10, EndOfPathInstruction::Stop, 10},
      {13, EndOfPathInstruction::Loop, 3},       {-1, EndOfPathInstruction::Loop, 9},
      {27, EndOfPathInstruction::Loop, 7},       {13, EndOfPathInstruction::Reverse, 7},
      {21, EndOfPathInstruction::Reverse, 1},    {-2, EndOfPathInstruction::Reverse, 2},
      {NAN, EndOfPathInstruction::Stop, 0},      {INFINITY, EndOfPathInstruction::Stop, 10},
      {INFINITY, EndOfPathInstruction::Loop, 0}, {-INFINITY, EndOfPathInstruction::Reverse, 0},
  };
  for (const Case& c : cases) {
    const std::string what = "d=" + std::to_string(c.distance) + " rule=" + std::to_string(static_cast<int>(c.end));
    ExpectNear(path.GetPointAtDistance(c.distance, c.end), {c.x, 0, 0}, 2e-3f, what);
  }
}

// On a closed loop the clamped end and the clamped start are the same place, so Stop gives (3, 0,
// 0) on either side. Only an explicit Loop carries on round the circle.
TEST(PathTest, StopIsTheDefaultAndClampsAClosedLoopToItsStart) {
  VertexPath path(Circle(3));
  const float len = path.length();
  ExpectNear(path.GetPointAtDistance(len + 1), {3, 0, 0}, 1e-3f);
  ExpectNear(path.GetPointAtDistance(-5), {3, 0, 0}, 1e-3f);
  ExpectNear(path.GetPointAtTime(1), {3, 0, 0}, 1e-3f);
  // Loop wraps round: one unit past the end is one unit past the start.
  ExpectNear(path.GetPointAtDistance(len + 1, EndOfPathInstruction::Loop), path.GetPointAtDistance(1), 1e-3f);
  ExpectNear(path.GetPointAtDistance(-1, EndOfPathInstruction::Loop), path.GetPointAtDistance(len - 1), 1e-3f);
}

TEST(PathTest, PointAtDistanceMatchesABruteForceWalk) {
  // An uneven path: tight curve, then a long straight, so the index guess has to correct itself.
  BezierPath b = *BezierPath::FromPoints(
      {{0, 0, 0}, {1, 0, 2}, {2, 0, 2}, {3, 0, 0}, {10, 0, -1}, {20, 0, -1}, {40, 0, 0}}, false);
  // The segments are of very different length and curvature, which gives the cumulative lengths
  // something to go wrong on, above all where one segment meets the next.
  VertexPath path(b, 0.05f);
  for (int k = 0; k <= 997; ++k) {
    const float d = path.length() * static_cast<float>(k) / 997.0f;
    // The walk stops at the first gap whose far end reaches d. The bound of i + 2 leaves vertex i
    // + 1 valid even when rounding puts d beyond the last cumulative length.
    size_t i = 0;
    while (i + 2 < path.vertices().size() && path.GetCumulativeLength(static_cast<int>(i + 1)) < d) ++i;
    const float a = path.GetCumulativeLength(static_cast<int>(i));
    const float c = path.GetCumulativeLength(static_cast<int>(i + 1));
    // The point is blended by the share of the gap that d covers. A gap of no length uses 0 and so
    // gives its first vertex, without a division by zero.
    const Vec3 expected = Vec3::Lerp(path.GetPoint(static_cast<int>(i)), path.GetPoint(static_cast<int>(i + 1)),
                                     c > a ? (d - a) / (c - a) : 0);
    ExpectNear(path.GetPointAtDistance(d), expected, 1e-4f, "d=" + std::to_string(d));
  }
}

TEST(PathTest, ClosestTimeOnPath) {
  VertexPath line(Line({0, 0, 0}, {10, 0, 0}));
  // The time is a fraction of the length: (4, 0, 3) projects onto x = 4 of 10, which is 0.4.
  // Points beyond either end, as in the next two checks, clamp to 0 and 1.
  EXPECT_NEAR(line.GetClosestTimeOnPath({4, 0, 3}), 0.4f, 1e-3f);
  EXPECT_NEAR(line.GetClosestTimeOnPath({-5, 2, 0}), 0.0f, 1e-6f);
  EXPECT_NEAR(line.GetClosestTimeOnPath({15, 0, -1}), 1.0f, 1e-6f);
  EXPECT_NEAR(line.GetClosestDistanceAlongPath({7.25f, 0, 1}), 7.25f, 2e-3f);
  ExpectNear(line.GetClosestPointOnPath({7.25f, 5, 1}), {7.25f, 0, 0}, 2e-3f);

  VertexPath circle(Circle(5));
  // Points inside and outside the circle must project along the radius: (3, 0, 3) lies at 45
  // degrees, an eighth of the round, so 0.125. The 0.01 in the first case puts the point just
  // after the start, where the time is about 0.0002; just before the start it would be close to 1.
  struct Case {
    Vec3 p;
    float t;
  };
  // Counter-clockwise from (5, 0, 0): a quarter at +z, half at -x, three quarters at -z.
  for (Case c : {Case{{9, 0, 0.01f}, 0.0f}, Case{{0, 0, 2}, 0.25f}, Case{{-7, 0, 0}, 0.5f}, Case{{0, 0, -5}, 0.75f},
                 Case{{3, 0, 3}, 0.125f}}) {
    EXPECT_NEAR(circle.GetClosestTimeOnPath(c.p), c.t, 2e-3f) << c.p.x << "," << c.p.z;
  }
  // The start of a closed loop is also its end; the start wins.
  EXPECT_NEAR(circle.GetClosestTimeOnPath({5, 0, 0}), 0.0f, 1e-4f);
}

TEST(PathTest, RotationLooksAlongTheDirection) {
  VertexPath path(Circle(5));
  // The rotation has to agree with the direction when it turns the forward axis, and must leave up
  // pointing up, so that a follower on flat ground does not roll.
  for (float t : {0.0f, 0.1f, 0.25f, 0.6f, 0.9f}) {
    const float d = t * path.length();
    const Vec3 dir = path.GetDirectionAtDistance(d);
    EXPECT_NEAR(dir.Length(), 1.0f, 1e-4f);
    // Counter-clockwise seen from above: the direction is the radius turned a quarter.
    const Vec3 p = path.GetPointAtDistance(d);
    ExpectNear(dir, Vec3{-p.z, 0, p.x}.Normalized(), 2e-3f, "t=" + std::to_string(t));
    const Quat q = path.GetRotationAtDistance(d);
    ExpectNear(q.Rotate(Vec3::Forward()), dir, 2e-3f, "rotation t=" + std::to_string(t));
    ExpectNear(q.Rotate(Vec3::Up()), Vec3::Up(), 2e-3f, "up t=" + std::to_string(t));
  }
  // Heading east is a yaw of 90 degrees.
  VertexPath east(Line({0, 0, 0}, {10, 0, 0}));
  EXPECT_NEAR(east.GetRotationAtDistance(5).ToEuler().y, 90.0f, 0.05f);
  ExpectNear(east.GetDirectionAtTime(0.5f), {1, 0, 0}, 1e-4f);
}

TEST(PathTest, FinalStationFlagsBelongToAnchors) {
  const auto doc = nlohmann::json::parse(R"({
    "closed": true,
    "anchors": [ { "p": [0, 0, 0] }, { "p": [10, 0, 0] }, { "p": [10, 0, 10], "final": true }, { "p": [0, 0, 10] } ]
  })");
  std::string error;
  auto b = BezierPath::FromJson(doc, &error);
  ASSERT_TRUE(b) << error;
  // Four anchors on a closed path make 4 * 3 = 12 points, and the flags run parallel to the
  // points. Anchor 2 is therefore flagged at index 6, while IsFinalStation takes the anchor's own
  // number.
  ASSERT_EQ(b->NumPoints(), 12);
  ASSERT_EQ(b->finalStation().size(), 12u);
  std::vector<int> flagged;
  for (size_t i = 0; i < b->finalStation().size(); ++i)
    if (b->finalStation()[i]) flagged.push_back(static_cast<int>(i));
  EXPECT_EQ(flagged, std::vector<int>{6});
  EXPECT_TRUE(b->IsFinalStation(2));
  EXPECT_FALSE(b->IsFinalStation(1));
  EXPECT_FALSE(b->IsFinalStation(7));  // out of range

  // The way the train finds its station: the last flagged anchor, then its time on the loop.
  VertexPath path(*b);
  Vec3 station;
  // Anchors sit at every third point, so a step of 3 skips the controls. A later flag overwrites
  // an earlier one.
  for (size_t i = 0; i < path.finalStation().size(); i += 3)
    if (path.finalStation()[i]) station = path.bezierPoints()[i];
  ExpectNear(station, {10, 0, 10}, 0);
  // The controls are left out, so the sides are straight and the loop is a square of side 10 with
  // a length of 40. The station is two sides from the start, at 20.
  EXPECT_NEAR(path.length(), 40, 1e-2f);
  EXPECT_NEAR(path.GetClosestTimeOnPath(station) * path.length(), 20, 1e-2f);
}

TEST(PathTest, JsonRoundTrip) {
  BezierPath b = Circle(4, 0.5f);
  b.SetFinalStation(2, true);
  const nlohmann::json j = b.ToJson();
  // The points come back grouped by anchor, with "final" written only where it is set. Reading
  // defaults it to false, which is why leaving it out loses nothing.
  EXPECT_EQ(j["anchors"].size(), 4u);
  EXPECT_EQ(j["anchors"][2]["final"], true);
  EXPECT_FALSE(j["anchors"][1].contains("final"));
  std::string error;
  // Going through dump and parse, not just the JSON object, also proves that the floats survive
  // being written as text, as the comparison below is exact.
  auto back = BezierPath::FromJson(nlohmann::json::parse(j.dump()), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, b);

  // An open path has no control before its first anchor or after its last.
  BezierPath open = Line({0, 0, 0}, {3, 0, 4});
  const nlohmann::json jo = open.ToJson();
  EXPECT_FALSE(jo["anchors"][0].contains("in"));
  EXPECT_FALSE(jo["anchors"][1].contains("out"));
  auto openBack = BezierPath::FromJson(jo);
  ASSERT_TRUE(openBack);
  EXPECT_EQ(*openBack, open);
}

TEST(PathTest, MissingControlsMakeStraightSegments) {
  auto b = BezierPath::FromJson(nlohmann::json::parse(R"({"anchors": [{"p": [0,0,0]}, {"p": [6,0,0]}]})"));
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->isClosed());
  // Missing controls are put at a third and two thirds of the way to the neighbouring anchor: 6 /
  // 3 = 2 and 4.
  ExpectNear((*b)[1], {2, 0, 0}, 1e-6f);
  ExpectNear((*b)[2], {4, 0, 0}, 1e-6f);
  EXPECT_NEAR(VertexPath(*b).length(), 6, 1e-3f);
}

TEST(PathTest, MalformedJsonIsRejectedWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  // The exact texts matter, since they name the anchor and the field at fault. A control given as
  // null is an error, unlike one left out. The number 1e39 parses as a double but is too large for
  // a float. In the last row both fields are wrong, which fixes that "closed" is checked before
  // the number of anchors.
  const Case cases[] = {
      {R"([1, 2])", "the entry is not a JSON object"},
      {R"({"closed": true})", "anchors is missing or not a list"},
      {R"({"anchors": {"p": [0,0,0]}})", "anchors is missing or not a list"},
      {R"({"anchors": [{"p": [0,0,0]}]})", "a path needs at least two anchors, found 1"},
      {R"({"anchors": [{"p": [0,0,0]}, 5]})", "anchor 1 is not a JSON object"},
      {R"({"anchors": [{"p": [0,0]}, {"p": [1,0,0]}]})", "anchor 0: p is not [x, y, z]"},
      {R"({"anchors": [{"p": [0,"a",0]}, {"p": [1,0,0]}]})", "anchor 0: p is not [x, y, z]"},
      {R"({"anchors": [{"p": [0,0,0]}, {"p": [1e39,0,0]}]})", "anchor 1: p is not [x, y, z]"},
      {R"({"anchors": [{"p": [0,0,0], "out": null}, {"p": [1,0,0]}]})", "anchor 0: out is not [x, y, z]"},
      {R"({"anchors": [{"p": [0,0,0]}, {"p": [1,0,0], "in": [1]}]})", "anchor 1: in is not [x, y, z]"},
      {R"({"anchors": [{"p": [0,0,0], "final": 1}, {"p": [1,0,0]}]})", "anchor 0: final is not true or false"},
      {R"({"closed": "yes", "anchors": []})", "closed is not true or false"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(BezierPath::FromJson(nlohmann::json::parse(c.json), &error)) << c.json;
    EXPECT_EQ(error, c.reason) << c.json;
  }
  std::string error;
  // An open path of n anchors has 3n - 2 points, so 4 is the smallest count and 3 never fits. A
  // closed one has 3n, so 3 points make a single anchor, one too few.
  EXPECT_FALSE(BezierPath::FromPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false, &error));
  EXPECT_EQ(error, "3 points do not make an open path of at least two anchors");
  EXPECT_FALSE(BezierPath::FromPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, true, &error));
  EXPECT_EQ(error, "3 points do not make a closed path of at least two anchors");
}

// Queries on an empty path return the origin, the forward direction and time 0, so callers may ask
// without checking first.
TEST(PathTest, EmptyAndDegeneratePathsAnswerWithoutFailing) {
  VertexPath empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.length(), 0);
  ExpectNear(empty.GetPointAtDistance(3), {}, 0);
  ExpectNear(empty.GetDirectionAtDistance(3), Vec3::Forward(), 0);
  EXPECT_EQ(empty.GetClosestTimeOnPath({1, 2, 3}), 0);

  // Every point in one place: length 0, the point itself everywhere.
  VertexPath dot(*BezierPath::FromPoints({{2, 0, 2}, {2, 0, 2}, {2, 0, 2}, {2, 0, 2}}, false));
  // With a length of zero the Loop rule has nothing to divide by, and no gap gives a direction;
  // the answers must still be the point and a direction of unit length.
  EXPECT_EQ(dot.length(), 0);
  ExpectNear(dot.GetPointAtDistance(5, EndOfPathInstruction::Loop), {2, 0, 2}, 0);
  EXPECT_NEAR(dot.GetDirectionAtDistance(1).Length(), 1, 1e-6f);
  EXPECT_EQ(dot.GetClosestTimeOnPath({0, 0, 0}), 0);
  EXPECT_TRUE(BezierPath::FromAnchors({{1, 1, 1}}, true).empty());
}

TEST(PathTest, HugePathsWidenTheirSpacing) {
  // A length of 200,000 at spacing 0.001 would ask for 200 million vertices. The path must widen
  // the spacing to stay near its limit and report the value it really used, while the length stays
  // right to within 0.01 %.
  VertexPath path(Line({-1e5f, 0, 0}, {1e5f, 0, 0}), 0.001f);
  EXPECT_LE(path.vertices().size(), VertexPath::kMaxVertices + 2);
  EXPECT_GT(path.spacing(), 0.001f);
  EXPECT_NEAR(path.length(), 2e5f, 20.0f);
  // Spacing that is not positive and finite falls back to the default.
  EXPECT_EQ(VertexPath(Line({0, 0, 0}, {1, 0, 0}), -1).spacing(), VertexPath::kDefaultSpacing);
  EXPECT_EQ(VertexPath(Line({0, 0, 0}, {1, 0, 0}), NAN).spacing(), VertexPath::kDefaultSpacing);
}

// Bitwise, so that a sample that only comes close (a rounding or the sign of a zero) still fails.
bool Same(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof(Vec3)) == 0; }

TEST(PathTest, OneSampleGivesExactlyThePointAndDirectionQueries) {
  const VertexPath circle(Circle(5), 0.05f);
  const VertexPath line(Line({0, 0, 0}, {3, 0, 4}), 0.1f);
  // Zero-length first and last segments round a straight one.
  const VertexPath kinked(*BezierPath::FromPoints(
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}},
      false));
  const VertexPath empty;
  struct Case {
    const char* name;
    const VertexPath* path;
    EndOfPathInstruction end;
  };
  for (const Case& c :
       {Case{"circle", &circle, EndOfPathInstruction::Stop}, Case{"circle loop", &circle, EndOfPathInstruction::Loop},
        Case{"line reverse", &line, EndOfPathInstruction::Reverse}, Case{"kinked", &kinked, EndOfPathInstruction::Stop},
        Case{"empty", &empty, EndOfPathInstruction::Stop}}) {
    const VertexPath& p = *c.path;
    // These go to both ends, past them and through values that are not finite. The walks added
    // below run on to two and a half lengths, so that the end rule is applied more than once.
    std::vector<float> distances = {-1, 0, p.length(), p.length() + 2, NAN, INFINITY};
    for (int i = 0; i < p.NumPoints(); ++i) distances.push_back(p.GetCumulativeLength(i));  // on a vertex
    for (float d = -0.5f; d < p.length() * 2.5f; d += 0.0137f) distances.push_back(d);      // a follower's walk
    for (float d = -0.5f; d < p.length() * 2.5f; d += 0.37f) distances.push_back(d);  // several vertices a sample
    // One hint is carried through all the distances, so it is often wrong: it meets jumps to the
    // end, back to the start and over several vertices. The result must be the same as without a
    // hint each time.
    size_t hint = 0;
    for (float d : distances) {
      const auto plain = p.SampleAtDistance(d, c.end);
      const auto hinted = p.SampleAtDistance(d, c.end, true, &hint);
      const std::string what = std::string(c.name) + " at " + std::to_string(d);
      EXPECT_TRUE(Same(plain.point, p.GetPointAtDistance(d, c.end))) << what;
      EXPECT_TRUE(Same(plain.direction, p.GetDirectionAtDistance(d, c.end))) << what;
      EXPECT_TRUE(Same(hinted.point, plain.point)) << what;
      EXPECT_TRUE(Same(hinted.direction, plain.direction)) << what;
      // Asking for the point alone must not change it.
      EXPECT_TRUE(Same(p.SampleAtDistance(d, c.end, false).point, plain.point)) << what;
    }
  }
}

// Inside a segment the direction is the blend of its two tangents, normalised, or the first tangent
// where the blend has no length; the point is the blend of its two vertices.
TEST(PathTest, InsideASegmentTheSampleIsTheBlendOfItsEnds) {
  const VertexPath circle(Circle(5), 0.05f);
  const VertexPath hill(BezierPath::FromAnchors({{0, 0, 0}, {4, 3, 1}, {9, -2, 6}, {2, 0, 9}}, false), 0.1f);
  // Out and straight back: the tangents on either side of the turn point nearly opposite ways.
  const VertexPath back(*BezierPath::FromPoints({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 1e-6f}}, false), 0.02f);
  for (const VertexPath* p : {&circle, &hill, &back}) {
    // The hint moves on with the walk, as it would for a follower, and a new path starts again
    // from 0.
    size_t hint = 0;
    for (int i = 0; i + 1 < p->NumPoints(); ++i) {
      const float c0 = p->GetCumulativeLength(i), c1 = p->GetCumulativeLength(i + 1);
      for (const float f : {0.001f, 0.25f, 0.5f, 0.999f}) {
        const float d = c0 + (c1 - c0) * f;
        // In a very short gap rounding can put d exactly on a vertex, and a gap of no length has
        // no inside at all. Both are skipped, which also keeps the division below from meeting
        // zero.
        if (!(c0 < d && d < c1)) continue;
        // The fraction is worked out again from d instead of reusing f, because d has been rounded
        // and the comparison below is bitwise.
        const float frac = std::clamp((d - c0) / (c1 - c0), 0.0f, 1.0f);
        Vec3 dir = Vec3::Lerp(p->GetTangent(i), p->GetTangent(i + 1), frac).Normalized();
        // Written as a negation so that a length that is not a number takes the fallback as well
        // as zero does.
        if (!(dir.SqrLength() > 0)) dir = p->GetTangent(i);
        const Vec3 point = Vec3::Lerp(p->GetPoint(i), p->GetPoint(i + 1), frac);
        const std::string what = std::to_string(i) + " at " + std::to_string(f);
        EXPECT_TRUE(Same(p->GetDirectionAtDistance(d), dir)) << what;
        const auto s = p->SampleAtDistance(d, EndOfPathInstruction::Stop, true, &hint);
        EXPECT_TRUE(Same(s.direction, dir)) << what;
        EXPECT_TRUE(Same(s.point, point)) << what;
      }
    }
  }
}

TEST(PathTest, AStaleOrForeignHintOnlyCostsTheFullSearch) {
  const VertexPath path(Circle(5), 0.05f);
  // The starting hints lie at the front, within the path, far past its end and at the largest
  // size_t, where adding 1 would wrap to 0. Each must give the right point.
  for (size_t start : {size_t{0}, size_t{3}, size_t{400}, size_t{1'000'000}, SIZE_MAX}) {
    for (float d : {0.0f, 1.0f, 12.5f, path.length() * 0.5f, path.length()}) {
      size_t hint = start;
      const auto s = path.SampleAtDistance(d, EndOfPathInstruction::Stop, true, &hint);
      EXPECT_TRUE(Same(s.point, path.GetPointAtDistance(d))) << start << " " << d;
      // The hint returned is the index of a segment, so it must stay below the last vertex for
      // hint + 1 to be a valid one.
      EXPECT_LT(hint, static_cast<size_t>(path.NumPoints() - 1));
    }
  }
  size_t hint = 7;
  // With the direction switched off the field holds the default, forward, and not a tangent of the
  // path.
  EXPECT_TRUE(Same(path.SampleAtDistance(3, EndOfPathInstruction::Stop, false, &hint).direction, Vec3::Forward()));
}

class PathCreatorTest : public zrtest::EngineTest {};

TEST_F(PathCreatorTest, ComponentEntryRoundTripsThroughATemplate) {
  PathCreator source;
  BezierPath b = Circle(6);
  b.SetFinalStation(3, true);
  source.SetPath(b, 0.1f);
  nlohmann::json entry = source.Serialize();
  EXPECT_EQ(entry["type"], "PathCreator");
  // The spacing goes from float to double in the JSON and back, hence a comparison that allows for
  // rounding.
  EXPECT_FLOAT_EQ(entry["spacing"].get<float>(), 0.1f);

  // In this brace syntax a list of pairs that start with a string becomes an object and other
  // lists become arrays. The extra braces therefore make "children" an array holding one object.
  const nlohmann::json doc = {{"name", "Track_1"}, {"children", {{{"name", "Loop_A"}, {"components", {entry}}}}}};
  auto tmpl = engine::Template::FromText(doc.dump(), "test/paths");
  ASSERT_TRUE(tmpl);
  engine::GameObject* root = tmpl->Instantiate();
  ASSERT_NE(root, nullptr);
  auto* creator = root->Find("Loop_A")->GetComponent<PathCreator>();
  ASSERT_NE(creator, nullptr);
  EXPECT_EQ(creator->bezierPath(), b);
  EXPECT_NEAR(creator->path().length(), source.path().length(), 1e-4f);
  EXPECT_EQ(creator->path().spacing(), 0.1f);

  // A copy of the object rebuilds the same path from the template entry.
  engine::GameObject* copy = engine::GameObject::Instantiate(root);
  auto* copied = copy->Find("Loop_A")->GetComponent<PathCreator>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->bezierPath(), b);
  EXPECT_TRUE(copied->bezierPath().IsFinalStation(3));
}

// The path is sampled when first asked for; whatever was set last before that is what is sampled.
TEST_F(PathCreatorTest, APathSampledLateIsThePathLastSet) {
  const nlohmann::json good = nlohmann::json::parse(R"({"spacing": 0.1, "anchors": [{"p": [0,0,0]}, {"p": [0,0,4]}]})");
  const nlohmann::json bad = nlohmann::json::parse(R"({"anchors": 3})");
  // The bad entry logs a warning whenever it is read; the capture takes those lines here, and this
  // test does not count them.
  LogCapture cap;
  struct Case {
    std::string what;
    std::vector<const nlohmann::json*> entries;
    float length;
  };
  for (const Case& c :
       {Case{"good", {&good}, 4}, Case{"good then bad", {&good, &bad}, 0}, Case{"bad then good", {&bad, &good}, 4}}) {
    // Both creators get the same entries, but early samples after each one and late only at the
    // end. They must not differ, which shows that a pending or finished sampling leaves nothing
    // behind. A bad entry after a good one clears the path, so its expected length is 0.
    PathCreator late, early;
    for (const nlohmann::json* e : c.entries) {
      late.Deserialize(*e);
      early.Deserialize(*e);
      (void)early.path();  // sampled at once
    }
    EXPECT_EQ(late.bezierPath(), early.bezierPath()) << c.what;  // readable before sampling
    EXPECT_EQ(late.Serialize(), early.Serialize()) << c.what;
    EXPECT_NEAR(late.path().length(), c.length, 1e-3f) << c.what;
    EXPECT_EQ(late.path().vertices(), early.path().vertices()) << c.what;
  }
  PathCreator twice;
  // The first circle is never sampled. A length near 31.4 shows that the second was used; the
  // first would give about 12.6.
  twice.SetPath(Circle(2));
  twice.SetPath(Circle(5));
  EXPECT_NEAR(twice.path().length(), 2 * engine::kPi * 5, 0.1f);
}

TEST_F(PathCreatorTest, MalformedEntryLogsAndLeavesAnEmptyPath) {
  LogCapture cap;
  PathCreator c;
  c.Deserialize(nlohmann::json::parse(R"({"type": "PathCreator", "id": "Scene_1/Track_2/Loop_A", "anchors": 3})"));
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn,
                      "path Scene_1/Track_2/Loop_A: anchors is missing or not a list; the path is empty"),
            1);
  EXPECT_TRUE(c.path().empty());
  EXPECT_EQ(c.path().length(), 0);

  // The same component is read again from an entry without an id. The old id must be dropped, so
  // the warning falls back to the type name. A bad spacing costs only the spacing: the default
  // takes its place and the anchors are still used.
  c.Deserialize(nlohmann::json::parse(R"({"spacing": "fine", "anchors": [{"p": [0,0,0]}, {"p": [0,0,4]}]})"));
  EXPECT_EQ(cap.Count(engine::LogLevel::Warn, "path PathCreator: spacing \"fine\" is not usable; using 0.05"), 1);
  EXPECT_NEAR(c.path().length(), 4, 1e-3f);
  EXPECT_EQ(c.id(), "");
}

TEST_F(PathCreatorTest, AFollowerKeepsItsPathAfterTheComponentIsReplaced) {
  PathCreator c;
  c.SetPath(Line({0, 0, 0}, {5, 0, 0}));
  // Setting a path puts a new vertex path in place and does not alter the old one, so whoever
  // holds the shared pointer keeps a valid, unchanged path of length 5.
  std::shared_ptr<const VertexPath> held = c.sharedPath();
  c.SetPath(Line({0, 0, 0}, {9, 0, 0}));
  EXPECT_NEAR(held->length(), 5, 1e-3f);
  EXPECT_NEAR(c.path().length(), 9, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// The committed scene path data (tools/tracks), read the way the city simulation reads it.

namespace fs = std::filesystem;

const fs::path kPathData = fs::path(ZR_SOURCE_DIR) / "assets" / "Prefab" / "Paths";
constexpr int kCities = 8;
constexpr int kRoadLevels = 5;
constexpr float kBoardingReach = 1.5f;

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  // The last argument turns exceptions off, so a missing or malformed file gives a discarded
  // value. That is not an object, which is what the tests check before they look inside.
  return nlohmann::json::parse(in, nullptr, false);
}

// Returns the first child of that name as a pointer into node, so node must outlive the result.
// Null means that there is no such child or no list of children.
const nlohmann::json* Child(const nlohmann::json& node, const std::string& name) {
  if (!node.contains("children")) return nullptr;
  for (const auto& c : node["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

std::shared_ptr<const VertexPath> PathOf(const nlohmann::json& node) {
  PathCreator c;
  // Only the first component is read, and the node must have one. The creator is gone on return,
  // but the shared pointer keeps the sampled path alive.
  c.Deserialize(node["components"][0]);
  return c.sharedPath();
}

float GroundDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The final station as the train finds it: the last flagged anchor.
std::optional<Vec3> FinalStation(const VertexPath& p, int* flagged) {
  // Looks at anchors only, in steps of three points. The count goes out separately so that a test
  // can tell one flag from several, where the last would win.
  std::optional<Vec3> at;
  *flagged = 0;
  for (size_t i = 0; i < p.finalStation().size(); i += 3)
    if (p.finalStation()[i]) {
      at = p.bezierPoints()[i];
      ++*flagged;
    }
  return at;
}

// Both containers of ids are sorted, and the tests rely on it: begin() of walks is the station
// with the lowest id and rbegin() the one with the highest.
struct Level {
  std::vector<std::shared_ptr<const VertexPath>> loops;
  std::map<int, std::shared_ptr<const VertexPath>> walks;  // station id -> walking path
  std::set<int> bridges;
};

std::map<int, Level> LoadCity(int city) {
  const std::string scene = "Scene_" + std::to_string(city);
  const auto tracks = ReadJson(kPathData / "Track" / (scene + ".json"));
  const auto people = ReadJson(kPathData / "People" / (scene + ".json"));
  std::map<int, Level> levels;
  for (int lv = 1; lv <= kRoadLevels; ++lv) {
    const std::string name = "Track_" + std::to_string(lv);
    // The entry is made before anything is found, so a level missing from the files shows up as an
    // empty one and fails the tests instead of being passed over.
    Level& level = levels[lv];
    if (const auto* t = Child(tracks, name))
      for (const auto& loop : (*t)["children"]) level.loops.push_back(PathOf(loop));
    if (const auto* w = Child(people, name))
      for (const auto& walk : (*w)["children"]) {
        // Each walk is named after its station's number; a name that does not start with a number
        // makes stoi throw and fails the test.
        const int id = std::stoi(walk["name"].get<std::string>());
        level.walks[id] = PathOf(walk);
        if (walk.value("tag", "") == "Bridge") level.bridges.insert(id);
      }
  }
  return levels;
}

class ScenePathStoreTest : public zrtest::EngineTest {};

// The start-up scene holds the stores as nested templates; building them gives every city's
// "Scene_" object with its "Track_" children and their path components.
TEST_F(ScenePathStoreTest, StoreNodesBuildFromTheirTemplates) {
  auto nodes = ReadJson(kPathData / "Layout" / "Shared.json")["sceneNodes"];
  ASSERT_EQ(nodes.size(), 3u);
  for (auto& node : nodes) node.erase("components");  // the store components belong to the city code
  LogCapture cap;
  auto tmpl = engine::Template::FromText(nlohmann::json{{"roots", nodes}}.dump(), "test/stores");
  ASSERT_TRUE(tmpl);
  ASSERT_EQ(tmpl->InstantiateRoots(), 3);
  // The message is built only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(cap.Lines().empty()) << cap.Lines().front().text;

  engine::GameObject* tracks = nullptr;
  engine::GameObject* leave = nullptr;
  for (const auto& root : engine::Engine::Get().scene().roots()) {
    if (root->name == "PathCtrl") tracks = root.get();
    if (root->name == "LeaveCtrl") leave = root.get();
  }
  ASSERT_NE(tracks, nullptr);
  ASSERT_NE(leave, nullptr);
  ASSERT_GE(tracks->children().size(), static_cast<size_t>(kCities));
  EXPECT_EQ(tracks->children()[0]->name, "Scene_1");
  engine::GameObject* level = tracks->Find("Scene_2/Track_3");
  ASSERT_NE(level, nullptr);
  std::vector<PathCreator*> loops;
  level->GetComponentsInChildren(loops, true);
  ASSERT_FALSE(loops.empty());
  EXPECT_GT(loops[0]->path().length(), 40.0f);
  std::vector<PathCreator*> exits;
  leave->GetComponentsInChildren(exits, true);
  ASSERT_EQ(exits.size(), 3u);
  EXPECT_EQ(exits[0]->gameObject()->name, "Leave");
}

TEST(ScenePathDataTest, EveryCityHasFiveLevelsOfClosedLoopsWithOneFinalStation) {
  LogCapture cap;
  for (int city = 1; city <= kCities; ++city) {
    const auto tracks = ReadJson(kPathData / "Track" / ("Scene_" + std::to_string(city) + ".json"));
    ASSERT_TRUE(tracks.is_object()) << "city " << city;
    EXPECT_EQ(tracks.value("name", ""), "Scene_" + std::to_string(city));
    for (const auto& [lv, level] : LoadCity(city)) {
      const std::string where = "city " + std::to_string(city) + " level " + std::to_string(lv);
      ASSERT_FALSE(level.loops.empty()) << where;
      for (const auto& loop : level.loops) {
        EXPECT_TRUE(loop->isClosedLoop()) << where;
        EXPECT_GT(loop->length(), 40.0f) << where;
        int flagged = 0;
        // The count is checked along with the result, since a second flag would otherwise go
        // unnoticed.
        auto station = FinalStation(*loop, &flagged);
        EXPECT_EQ(flagged, 1) << where;
        ASSERT_TRUE(station) << where;
        // Every city unloads at the same terminus, near the end of the round.
        ExpectNear(*station, {0, 0, -10}, 1e-4f, where);
        // The time has to be unambiguous: the terminus comes in the last tenth of the round but
        // before the closing point, where the start and the end coincide.
        const float t = loop->GetClosestTimeOnPath(*station);
        EXPECT_GT(t, 0.9f) << where;
        EXPECT_LT(t, 1.0f) << where;
        for (const Vec3& v : loop->vertices()) {
          EXPECT_LE(std::max(std::fabs(v.x), std::fabs(v.z)), 20.0f) << where;
          EXPECT_EQ(v.y, 0.0f) << where;
        }
      }
    }
  }
  EXPECT_TRUE(cap.Lines().empty()) << cap.Lines().front().text;
}

TEST(ScenePathDataTest, EveryLoopPassesEveryStationOfItsLevelBeforeTheTerminus) {
  for (int city = 1; city <= kCities; ++city) {
    // The levels come out of the map in ascending order, so this holds the station count of the
    // level before. It starts again at 0 for each city.
    size_t previous = 0;
    for (const auto& [lv, level] : LoadCity(city)) {
      const std::string where = "city " + std::to_string(city) + " level " + std::to_string(lv);
      // Stations are named 1, 2, … with none missing; level 1 has three and each level adds more.
      ASSERT_FALSE(level.walks.empty()) << where;
      // The ids in a map are distinct, so with none below 1 a highest id equal to the count leaves
      // no gap: 1, 2 and 4 would give 4 against 3.
      EXPECT_EQ(level.walks.rbegin()->first, static_cast<int>(level.walks.size())) << where;
      if (lv == 1) {
        EXPECT_EQ(level.walks.size(), 3u) << where;
      }
      EXPECT_GT(level.walks.size(), previous) << where;
      previous = level.walks.size();
      for (const auto& [id, walk] : level.walks) {
        // A walk ends at its platform. The nearest point on the loop is then where a car would
        // stop, and it has to be within boarding reach, measured on the ground with height left
        // out.
        const Vec3 platform = walk->GetPointAtTime(1);
        for (const auto& loop : level.loops) {
          const float along = loop->GetClosestDistanceAlongPath(platform);
          const Vec3 car = loop->GetPointAtDistance(along);
          EXPECT_LE(GroundDistance(car, platform), kBoardingReach) << where << " station " << id;
          int flagged = 0;
          const float unload = loop->GetClosestDistanceAlongPath(*FinalStation(*loop, &flagged));
          // Distances grow from the start of the loop, so a car reaches the platform before it
          // unloads. A station beyond the terminus would fill cars that never unload on that
          // round. The check relies on the loop having a flagged anchor.
          EXPECT_LT(along, unload) << where << " station " << id;
          EXPECT_GT(along, 2.0f) << where << " station " << id;
        }
        // Passengers leave the bus at one kerb and walk at ground level.
        ExpectNear(walk->GetPointAtTime(0), level.walks.begin()->second->GetPointAtTime(0), 1e-4f, where);
      }
    }
  }
}

TEST(ScenePathDataTest, EachCityHasOneBridgeStationThatKeepsItsId) {
  for (int city = 1; city <= kCities; ++city) {
    std::set<int> ids;
    // Early levels may have no bridge. Once one has appeared, each later level must have exactly
    // one: if it opens at level 3, levels 4 and 5 need it too. The ids gathered over all levels
    // must come to a single value, so the bridge cannot move to another station.
    bool seen = false;
    for (const auto& [lv, level] : LoadCity(city)) {
      EXPECT_LE(level.bridges.size(), 1u) << "city " << city << " level " << lv;
      if (seen) {
        EXPECT_EQ(level.bridges.size(), 1u) << "city " << city << " level " << lv;
      }
      seen = seen || !level.bridges.empty();
      ids.insert(level.bridges.begin(), level.bridges.end());
    }
    EXPECT_EQ(ids.size(), 1u) << "city " << city;
    EXPECT_TRUE(seen) << "city " << city;
  }
}

TEST(ScenePathDataTest, ExitPathsStartOnTheTerminusPlatform) {
  const auto leave = ReadJson(kPathData / "Leave.json");
  ASSERT_TRUE(leave.is_object());
  for (const char* name : {"Leave", "FastFood", "Donut"}) {
    const auto* node = Child(leave, name);
    ASSERT_NE(node, nullptr) << name;
    auto path = PathOf(*node);
    EXPECT_FALSE(path->isClosedLoop()) << name;
    EXPECT_GT(path->length(), 5.0f) << name;
    // This is 1.5 units beyond the terminus at (0, 0, -10), the same distance as the boarding
    // reach.
    ExpectNear(path->GetPointAtTime(0), {0, 0, -11.5f}, 1e-4f, name);
  }
}

TEST(ScenePathDataTest, EveryBusStopsOnceOnItsWay) {
  for (int city = 1; city <= kCities; ++city) {
    const auto bus = ReadJson(kPathData / "Bus" / ("Scene_" + std::to_string(city) + ".json"));
    ASSERT_TRUE(bus.is_object()) << "city " << city;
    EXPECT_EQ(bus.value("name", ""), "path");
    auto path = PathOf(bus);
    EXPECT_FALSE(path->isClosedLoop());
    int flagged = 0;
    auto stop = FinalStation(*path, &flagged);
    EXPECT_EQ(flagged, 1) << "city " << city;
    ASSERT_TRUE(stop);
    // Keeping the stop out of the first and last tenth leaves the bus a stretch to arrive on and
    // another to leave by.
    const float t = path->GetClosestTimeOnPath(*stop);
    EXPECT_GT(t, 0.1f) << "city " << city;
    EXPECT_LT(t, 0.9f) << "city " << city;
  }
}

// The committed files are what the generator makes of the city descriptions today.
TEST(ScenePathDataTest, CommittedFilesMatchTheGenerator) {
  // The shell's status is 0 only if the interpreter is found; otherwise the test is skipped, not
  // failed, as the data itself may be fine.
  if (std::system("command -v python3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  const std::string cmd = "python3 '" + std::string(ZR_SOURCE_DIR) + "/tools/tracks/generate.py' --check";
  // A status other than 0 fails the test, and the message gives the command to run. The quotes in
  // cmd let the source path contain spaces.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "run: python3 tools/tracks/generate.py";
}

}  // namespace
