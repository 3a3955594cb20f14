#include "addons/dxf/DxfColorTable.h"
#include "addons/dxf/DxfFormat.h"
#include "addons/dxf/DxfMesh.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

namespace {

struct ColorCase {
  int index;
  float r, g, b;
};

TEST(DxfColorTable, NamedHuesShadesAndGreys)
{
  const ColorCase cases[] = {
      {0, 0, 0, 0},
      {1, 1, 0, 0},
      {7, 1, 1, 1},
      {8, 0.5f, 0.5f, 0.5f},
      {9, 0.75f, 0.75f, 0.75f},
      {10, 1, 0, 0},
      {11, 1, 0.5f, 0.5f},
      {20, 1, 0.25f, 0},
      {40, 1, 0.75f, 0},
      {90, 0, 1, 0},
      {130, 0, 1, 1},
      {170, 0, 0, 1},
      {210, 1, 0, 1},
      {240, 1, 0, 0.25f},
      {12, 0.65f, 0, 0},
      {18, 0.15f, 0, 0},
      // Shades whose exact values end in 5 at the fifth decimal round up.
      {23, 0.65f, 0.4063f, 0.325f},
      {29, 0.15f, 0.0938f, 0.075f},
      {250, 0.33f, 0.33f, 0.33f},
      {253, 0.732f, 0.732f, 0.732f},
      {255, 1, 1, 1},
  };
  DxfColorTable table;
  for (const ColorCase& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(table[uint8(c.index)].r, c.r);
    EXPECT_EQ(table[uint8(c.index)].g, c.g);
    EXPECT_EQ(table[uint8(c.index)].b, c.b);
  }
}

struct MeshCase {
  long m, n, flags, given;
  size_t faces;
  bool isShort;
};

TEST(DxfMesh, FaceCountsFollowTheClosingFlags)
{
  const MeshCase cases[] = {
      {2, 3, 16, 6, 2, false},
      {2, 3, 48, 6, 3, false},
      {2, 3, 17, 6, 4, false},
      // Closed both ways: the corner face between last and first row and column.
      {2, 3, 49, 6, 6, false},
      {4, 3, 49, 12, 12, false},
      // Rows cut short: only faces whose corners all exist.
      {3, 3, 16, 8, 3, true},
      {3, 3, 17, 8, 4, true},
      {3, 3, 16, 0, 0, true},
      // Counts the vertices cannot back must not drive the loops.
      {1L << 40, 1L << 40, 49, 4, 0, true},
      {2, 1L << 62, 33, 5, 0, true},
      {0, 3, 49, 6, 0, false},
      {-2, 3, 49, 6, 0, false},
      {1, 3, 16, 3, 0, false},
  };
  for (const MeshCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.m << " x " << c.n << " flags " << c.flags);
    DxfMesh mesh(c.m, c.n, c.flags, c.given);
    std::vector<DxfMesh::Quad> faces = mesh.Faces();
    EXPECT_EQ(faces.size(), c.faces);
    EXPECT_EQ(mesh.IsShort(), c.isShort);
    for (const DxfMesh::Quad& q : faces) {
      for (long i : {q.a, q.b, q.c, q.d}) {
        EXPECT_GE(i, 0);
        EXPECT_LT(i, c.given);
      }
    }
  }
}

TEST(DxfMesh, ClosedMeshIsOneConsistentlyWoundSurface)
{
  // On a closed, consistently wound surface every directed edge is used once
  // and its reverse once: no hole at the corner, no face turned over.
  const long m = 4, n = 3;
  DxfMesh mesh(m, n, DXF_POLY_MESH | DXF_POLY_CLOSED_M | DXF_POLY_CLOSED_N, m * n);
  std::map<std::pair<long, long>, int> edges;
  for (const DxfMesh::Quad& q : mesh.Faces()) {
    long corners[4] = {q.a, q.b, q.c, q.d};
    for (int i = 0; i < 4; i++)
      edges[{corners[i], corners[(i + 1) % 4]}]++;
  }
  EXPECT_EQ(edges.size(), size_t(4 * m * n));
  for (const auto& [edge, uses] : edges) {
    EXPECT_EQ(uses, 1);
    EXPECT_EQ(edges.count({edge.second, edge.first}), 1u);
  }
}

TEST(DxfMesh, ClosingFacesOfASmallMesh)
{
  DxfMesh mesh(2, 3, DXF_POLY_MESH | DXF_POLY_CLOSED_M | DXF_POLY_CLOSED_N, 6);
  std::vector<DxfMesh::Quad> faces = mesh.Faces();
  ASSERT_EQ(faces.size(), 6u);
  auto same = [](const DxfMesh::Quad& q, long a, long b, long c, long d) {
    return q.a == a && q.b == b && q.c == c && q.d == d;
  };
  // v(m, n) is m * 3 + n.
  EXPECT_TRUE(same(faces[0], 1, 0, 3, 4));
  EXPECT_TRUE(same(faces[1], 2, 1, 4, 5));
  EXPECT_TRUE(same(faces[2], 0, 2, 5, 3));  // closed in N
  EXPECT_TRUE(same(faces[3], 4, 3, 0, 1));  // closed in M, wound like the rest
  EXPECT_TRUE(same(faces[4], 5, 4, 1, 2));
  EXPECT_TRUE(same(faces[5], 3, 5, 2, 0));  // the corner
}

}  // namespace
