#include "viewer/render/FaceTriangles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Corners in the plane z = 0, numbered in order.
struct Outline {
  std::vector<pPoint3> points;
  std::vector<int32> corners;

  Outline& Add(float x, float y)
  {
    corners.push_back(int32(points.size()));
    points.emplace_back(x, y, 0.0f);
    return *this;
  }
  // A corner met again, as a keyhole's bridge does.
  Outline& Again(int32 corner)
  {
    corners.push_back(corner);
    return *this;
  }
  std::vector<uint32> Cut() const
  {
    std::vector<uint32> out;
    face_triangles::Cut(points.data(), corners.data(), int32(corners.size()), &out);
    return out;
  }
};

// Signed area of the outline (shoelace).
double area_of(const Outline& o)
{
  double twice = 0;
  for (size_t i = 0; i < o.corners.size(); i++) {
    const pPoint3& a = o.points[o.corners[i]];
    const pPoint3& b = o.points[o.corners[(i + 1) % o.corners.size()]];
    twice += double(a.x) * b.y - double(b.x) * a.y;
  }
  return twice / 2;
}

// Signed area of the triangles: a cut that covers the face exactly, turned
// its way, sums to its area, and no triangle turns the other way.
double area_of(const Outline& o, const std::vector<uint32>& triangles, bool* allForward)
{
  double sum = 0;
  *allForward = true;
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const pPoint3& a = o.points[triangles[i]];
    const pPoint3& b = o.points[triangles[i + 1]];
    const pPoint3& c = o.points[triangles[i + 2]];
    double twice = double(b.x - a.x) * (c.y - a.y) - double(b.y - a.y) * (c.x - a.x);
    if (twice < -1e-9)
      *allForward = false;
    sum += twice / 2;
  }
  return sum;
}

TEST(FaceTriangles, ConcaveFacesAndKeyholesAreCoveredExactly)
{
  // An L, a comb with four teeth, and a 4 x 4 square with a 2 x 2 hole
  // joined to it by a bridge from (0, 0) to (1, 1) (the hole runs the other
  // way, as exporters write them).
  Outline ell;
  ell.Add(0, 0).Add(2, 0).Add(2, 1).Add(1, 1).Add(1, 2).Add(0, 2);
  Outline comb;
  comb.Add(0, 0).Add(7, 0);
  for (int tooth = 3; tooth >= 0; tooth--)
    comb.Add(2 * tooth + 1, 3).Add(2 * tooth + 0.5f, 1).Add(2 * tooth, 3);
  Outline keyhole;
  keyhole.Add(0, 0).Add(4, 0).Add(4, 4).Add(0, 4).Again(0);
  keyhole.Add(1, 1).Add(1, 3).Add(3, 3).Add(3, 1).Again(4);
  const struct {
    const char* name;
    const Outline& outline;
  } cases[] = {{"L", ell}, {"comb", comb}, {"keyhole", keyhole}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint32> triangles = c.outline.Cut();
    EXPECT_EQ(triangles.size(), 3 * (c.outline.corners.size() - 2));
    bool forward;
    double area = area_of(c.outline, triangles, &forward);
    EXPECT_TRUE(forward);
    EXPECT_NEAR(area, area_of(c.outline), 1e-6);
  }
}

// A self-crossing outline has no clean cut: it still ends, with every
// corner used, in corners - 2 triangles.
TEST(FaceTriangles, SelfCrossingOutlinesEndInAFan)
{
  Outline star;
  const int kCorners = 4096;
  for (int i = 0; i < kCorners; i++) {
    double angle = 2 * M_PI * double(i) * 0.4999;
    double r = i % 2 ? 1.0 : 0.3;
    star.Add(float(r * std::cos(angle)), float(r * std::sin(angle)));
  }
  std::vector<uint32> triangles = star.Cut();
  ASSERT_EQ(triangles.size(), 3u * (kCorners - 2));
  for (uint32 corner : triangles)
    EXPECT_LT(corner, uint32(kCorners));
}

}  // namespace

// Counter-clockwise seen from +z points at +z, whatever the corner count,
// a bend out of the plane or a place far from the origin; no area, no
// direction.
TEST(FaceTriangles, TheFaceNormalFollowsTheCornerOrder)
{
  struct Case {
    const char* name;
    std::vector<pPoint3> points;
    pVector3 normal;
  };
  const Case cases[] = {
      {"triangle", {pPoint3(0, 0, 0), pPoint3(1, 0, 0), pPoint3(0, 1, 0)}, pVector3(0, 0, 1)},
      {"clockwise", {pPoint3(0, 0, 0), pPoint3(0, 1, 0), pPoint3(1, 0, 0)}, pVector3(0, 0, -1)},
      {"bent quad",
       {pPoint3(0, 0, 0.1f), pPoint3(1, 0, -0.1f), pPoint3(1, 1, 0.1f), pPoint3(0, 1, -0.1f)},
       pVector3(0, 0, 1)},
      {"far away",
       {pPoint3(1e4f, 1e4f, 0), pPoint3(1e4f + 1, 1e4f, 0), pPoint3(1e4f + 1, 1e4f, 1),
        pPoint3(1e4f, 1e4f, 1)},
       pVector3(0, -1, 0)},
      {"collinear", {pPoint3(0, 0, 0), pPoint3(1, 1, 1), pPoint3(2, 2, 2)}, pVector3(0, 0, 0)},
  };
  for (const Case& c : cases) {
    std::vector<int32> corners;
    for (size_t i = 0; i < c.points.size(); i++)
      corners.push_back(int32(i));
    pVector3 n = face_triangles::Normal(c.points.data(), corners.data(), int32(corners.size()));
    EXPECT_TRUE(n.Eq(c.normal, 1e-5f)) << c.name << ": " << n.x << " " << n.y << " " << n.z;
  }
}
