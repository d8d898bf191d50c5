// RenderMeshes of the drawn shapes: every kind builds, solids are closed with outward faces, flat pieces
// lie in the ground plane, bad parameters build nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/RenderMesh.h"

using engine::BuildMesh;
using engine::MeshData;
using engine::MeshParams;
using engine::ShapeKind;
using engine::Vec3;

namespace {

// Averages the corners of one face. A face is a run of count entries in corners starting at first,
// and each entry is an index into vertices. The count must not be zero, since it is the divisor.
Vec3 FaceCentre(const MeshData& m, const engine::MeshFace& f) {
  Vec3 c;
  for (uint32_t k = 0; k < f.count; ++k) c += m.vertices[m.corners[f.first + k]];
  return c / static_cast<float>(f.count);
}

// Twice the area of the mesh seen from above (flat pieces).
double TopArea(const MeshData& m) {
  // Cuts each face into a fan from its first corner and adds up the x-z cross products. Their
  // absolute value makes the winding irrelevant, but overlapping triangles add up instead of
  // cancelling. A 4 × 2 quad gives 8 + 8 = 16, which callers halve to 8.
  double a = 0;
  for (const auto& f : m.faces)
    for (uint32_t k = 1; k + 1 < f.count; ++k) {
      const Vec3 p = m.vertices[m.corners[f.first]], q = m.vertices[m.corners[f.first + k]],
                 r = m.vertices[m.corners[f.first + k + 1]];
      a += std::fabs((q.x - p.x) * (r.z - p.z) - (q.z - p.z) * (r.x - p.x));
    }
  return a;
}

// One name from the data with the kind and taper it must parse to. Taper matters for the cone,
// which is a Cylinder with taper 0.
struct KindCase {
  const char* name;
  ShapeKind kind;
  float taper;
};

class RenderShapeKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(RenderShapeKinds, ParsesItsName) {
  // The start values are also the right answer for "quad", so in that case it is the returned true
  // that shows the name was known.
  ShapeKind k = ShapeKind::Quad;
  float taper = 1;
  ASSERT_TRUE(engine::ParseShapeKind(GetParam().name, k, taper));
  EXPECT_EQ(k, GetParam().kind);
  EXPECT_FLOAT_EQ(taper, GetParam().taper);
}

INSTANTIATE_TEST_SUITE_P(
    All, RenderShapeKinds,
    ::testing::Values(KindCase{"box", ShapeKind::Box, 1}, KindCase{"cylinder", ShapeKind::Cylinder, 1},
                      KindCase{"cone", ShapeKind::Cylinder, 0}, KindCase{"sphere", ShapeKind::Sphere, 1},
                      KindCase{"blob", ShapeKind::Sphere, 1}, KindCase{"roof", ShapeKind::Roof, 1},
                      KindCase{"pyramid", ShapeKind::Pyramid, 1}, KindCase{"ring", ShapeKind::Ring, 1},
                      KindCase{"quad", ShapeKind::Quad, 1}, KindCase{"disc", ShapeKind::Disc, 1},
                      KindCase{"polygon", ShapeKind::Polygon, 1}, KindCase{"ribbon", ShapeKind::Ribbon, 1},
                      KindCase{"sleepers", ShapeKind::Sleepers, 1}));

TEST(RenderShapeKindNames, AnUnknownNameIsRefused) {
  ShapeKind k = ShapeKind::Quad;
  float taper = 1;
  EXPECT_FALSE(engine::ParseShapeKind("teapot", k, taper));
  EXPECT_FALSE(engine::ParseShapeKind("", k, taper));
  // A refused name leaves the output as it was, so a caller's preset default survives.
  EXPECT_EQ(k, ShapeKind::Quad);
}

// RenderSolids: closed, every face looking away from the middle, bounds equal to the size.
class RenderSolids : public ::testing::TestWithParam<KindCase> {};

TEST_P(RenderSolids, AreClosedWithOutwardFacesAndFitTheirSize) {
  MeshParams p;
  ASSERT_TRUE(engine::ParseShapeKind(GetParam().name, p.kind, p.taper));
  // Three different sizes, so that two swapped axes would show in the bounds.
  p.size = {2, 1, 3};
  const MeshData m = BuildMesh(p);
  ASSERT_FALSE(m.empty());
  EXPECT_FALSE(m.twoSided);
  EXPECT_TRUE(m.convex);
  for (const auto& f : m.faces) {
    EXPECT_GE(f.count, 3u);
    EXPECT_NEAR(f.normal.Length(), 1.0f, 1e-4f);
    // The solids are centred on the origin, so the vector to a face's centre points outwards and
    // its dot product with an outward normal is positive. The small negative limit leaves room for
    // rounding.
    EXPECT_GT(Vec3::Dot(f.normal, FaceCentre(m, f)), -1e-4f) << GetParam().name;
  }
  EXPECT_NEAR(m.boundsMax.x - m.boundsMin.x, 2.0f, 1e-4f);
  EXPECT_NEAR(m.boundsMax.y - m.boundsMin.y, 1.0f, 1e-4f);
  EXPECT_NEAR(m.boundsMax.z - m.boundsMin.z, 3.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    All, RenderSolids,
    ::testing::Values(KindCase{"box", ShapeKind::Box, 1}, KindCase{"cylinder", ShapeKind::Cylinder, 1},
                      KindCase{"cone", ShapeKind::Cylinder, 0}, KindCase{"sphere", ShapeKind::Sphere, 1},
                      KindCase{"roof", ShapeKind::Roof, 1}, KindCase{"pyramid", ShapeKind::Pyramid, 1}));

TEST(RenderMeshes, ABoxHasSixFaces) {
  // Default parameters give a box; its six faces have four corners each, and a fan cuts each into
  // two triangles, 12 in all.
  const MeshData m = BuildMesh({});
  EXPECT_EQ(m.faces.size(), 6u);
  EXPECT_EQ(m.TriangleCount(), 12u);
}

TEST(RenderMeshes, ARingIsDrawnFarToNearInsteadOfRelyingOnItsShape) {
  MeshParams p;
  p.kind = ShapeKind::Ring;
  p.size = {2, 0.2f, 2};
  p.width = 0.3f;
  const MeshData m = BuildMesh(p);
  ASSERT_FALSE(m.empty());
  EXPECT_FALSE(m.convex);
  // Inner walls look at the axis.
  bool inward = false;
  for (const auto& f : m.faces) {
    const Vec3 c = FaceCentre(m, f);
    // A normal with almost no y belongs to a wall. The dot product with the level vector from the
    // axis to the wall is negative when the wall looks inwards: a centre at x = 0.7 with normal
    // (-1, 0, 0) gives -0.7.
    if (std::fabs(f.normal.y) < 0.1f && Vec3::Dot(f.normal, {c.x, 0, c.z}) < 0) inward = true;
  }
  EXPECT_TRUE(inward);
}

TEST(RenderMeshes, FlatPiecesLieInTheGroundPlaneAndShowBothSides) {
  for (ShapeKind k : {ShapeKind::Quad, ShapeKind::Disc}) {
    MeshParams p;
    p.kind = k;
    p.size = {4, 0, 2};
    const MeshData m = BuildMesh(p);
    ASSERT_FALSE(m.empty());
    EXPECT_TRUE(m.twoSided);
    // The height must be exactly 0, because the y of the size is 0 and the piece has no thickness.
    for (const Vec3& v : m.vertices) EXPECT_FLOAT_EQ(v.y, 0);
    for (const auto& f : m.faces) EXPECT_EQ(f.normal, (Vec3{0, 1, 0}));
  }
  MeshParams quad;
  quad.kind = ShapeKind::Quad;
  quad.size = {4, 0, 2};
  EXPECT_NEAR(TopArea(BuildMesh(quad)) / 2, 8.0, 1e-4);
}

TEST(RenderMeshes, AConcavePolygonIsCutIntoTrianglesThatCoverItExactly) {
  // An L: 3 × 3 with the 2 × 2 top-right corner missing (area 5), wound clockwise.
  MeshParams p;
  p.kind = ShapeKind::Polygon;
  p.points = {{0, 0, 0}, {0, 0, 3}, {1, 0, 3}, {1, 0, 1}, {3, 0, 1}, {3, 0, 0}};
  const MeshData m = BuildMesh(p);
  // A simple polygon of n corners splits into n - 2 triangles, here 6 - 2 = 4, each its own face.
  // The area check below then catches a triangle that reaches into the missing corner, because
  // TopArea would exceed 5.
  ASSERT_EQ(m.faces.size(), 4u);
  EXPECT_NEAR(TopArea(m) / 2, 5.0, 1e-4);
}

TEST(RenderMeshes, PolygonTriangulationTable) {
  struct Case {
    const char* what;
    std::vector<Vec3> points;
    size_t triangles;
  };
  const Case cases[] = {
      {"triangle", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, 1},
      {"square with a repeated closing point", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}, {0, 0, 0}}, 2},
      {"two points", {{0, 0, 0}, {1, 0, 0}}, 0},
      {"all on one line", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 0},
  };
  // The result is a flat list with three entries per triangle. The repeated closing point adds no
  // triangle: four distinct corners give two. Input without an area gives an empty list.
  for (const Case& c : cases) EXPECT_EQ(engine::TriangulatePolygon(c.points).size() / 3, c.triangles) << c.what;
}

TEST(RenderMeshes, ARibbonIsAsWideAsAskedAndShiftedSideways) {
  MeshParams p;
  p.kind = ShapeKind::Ribbon;
  p.points = {{0, 0, 0}, {10, 0, 0}};
  p.width = 2;
  // The centre line moves from z = 0 to z = 1, and half the width on either side takes the ribbon
  // from z = 0 to z = 2. Its area is 10 × 2 = 20.
  p.offset = 1;  // to the left of travelling east: north
  const MeshData m = BuildMesh(p);
  ASSERT_EQ(m.faces.size(), 1u);
  EXPECT_NEAR(TopArea(m) / 2, 20.0, 1e-4);
  EXPECT_NEAR(m.boundsMin.z, 0.0f, 1e-5f);
  EXPECT_NEAR(m.boundsMax.z, 2.0f, 1e-5f);
}

TEST(RenderMeshes, AClosedRibbonJoinsItsEnds) {
  MeshParams p;
  p.kind = ShapeKind::Ribbon;
  p.points = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
  p.width = 0.5f;
  p.closed = true;
  // Four points make three stretches, one face each; closing the line adds the fourth, from the
  // last point back to the first.
  EXPECT_EQ(BuildMesh(p).faces.size(), 4u);
  p.closed = false;
  EXPECT_EQ(BuildMesh(p).faces.size(), 3u);
}

TEST(RenderMeshes, SleepersComeAtTheirSpacing) {
  MeshParams p;
  p.kind = ShapeKind::Sleepers;
  p.points = {{0, 0, 0}, {10, 0, 0}};
  p.spacing = 1;
  p.width = 1;
  p.depth = 0.2f;
  EXPECT_EQ(BuildMesh(p).faces.size(), 10u);  // at 0.5, 1.5, … 9.5
}

TEST(RenderMeshes, BadParametersBuildNothing) {
  MeshParams nan;
  // One NaN among the sizes is enough to refuse the whole mesh, even for the default box.
  nan.size = {std::nanf(""), 1, 1};
  EXPECT_TRUE(BuildMesh(nan).empty());
  MeshParams shortLine;
  shortLine.kind = ShapeKind::Ribbon;
  // A single point has no direction to lay a ribbon along.
  shortLine.points = {{1, 0, 1}};
  EXPECT_TRUE(BuildMesh(shortLine).empty());
  MeshParams noPolygon;
  noPolygon.kind = ShapeKind::Polygon;
  EXPECT_TRUE(BuildMesh(noPolygon).empty());
  MeshParams repeated;
  repeated.kind = ShapeKind::Sleepers;
  // Three points, but all at the same place: the line has no length, so there is nowhere to put a
  // sleeper.
  repeated.points = {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}};
  EXPECT_TRUE(BuildMesh(repeated).empty());
}

TEST(RenderMeshes, ANegativeSizeIsTakenAsItsMagnitude) {
  MeshParams p;
  // The minus sign must not turn the box inside out or swap its bounds: the width is still +2,
  // with boundsMax above boundsMin.
  p.size = {-2, 1, 1};
  const MeshData m = BuildMesh(p);
  EXPECT_NEAR(m.boundsMax.x - m.boundsMin.x, 2.0f, 1e-5f);
}

}  // namespace
