// The simplified copy of a world, made without GL.
#include "viewer/render/SimplifiedMesh.h"

#include "lib/sorvane/Sorvane.h"
#include "viewer/render/tests/SphereScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace {

SimplifyResult simplify(pScene* scene, const SimplifySettings& settings, SimplifiedMesh* out)
{
  std::atomic<bool> cancel{false};
  return SimplifyScene(scene, settings, cancel, out);
}

using Corner = std::tuple<int32, int32, int32>;

// A vertex by where it is, so that the doubled seam and the poles of the
// sphere count as one.
Corner place(const pObject& o, uint32 index)
{
  const pPoint3& p = (*o.vertices)[int32(index)];
  auto q = [](float v) { return int32(std::lround(v * 1e5f)); };
  return {q(p.x), q(p.y), q(p.z)};
}

// Edges of the triangles with area, by place, and how many triangles have
// each: on a closed surface none has one only.
std::map<std::pair<Corner, Corner>, int32> edges(const pObject& o,
                                                 const std::vector<uint32>& indices)
{
  std::map<std::pair<Corner, Corner>, int32> count;
  for (size_t t = 0; t + 2 < indices.size(); t += 3) {
    Corner c[3] = {place(o, indices[t]), place(o, indices[t + 1]), place(o, indices[t + 2])};
    if (c[0] == c[1] || c[1] == c[2] || c[0] == c[2])
      continue;
    for (int k = 0; k < 3; k++)
      count[std::minmax(c[k], c[(k + 1) % 3])]++;
  }
  return count;
}

// Vertices a material's triangles use.
std::map<const pMaterial*, std::set<uint32>> used(const SimplifiedMesh::Object& o)
{
  std::map<const pMaterial*, std::set<uint32>> by;
  size_t at = 0;
  for (const SimplifiedMesh::Run& run : o.runs) {
    by[run.material].insert(o.indices.begin() + at, o.indices.begin() + at + run.count);
    at += size_t(run.count);
  }
  return by;
}

}  // namespace

// 200 x 400 cells in 4 bands of material: 160,000 triangles.
class SimplifiedSphere : public testing::Test {
protected:
  void SetUp() override { scene.reset(sphere_scene(200, 400, 50)); }

  std::unique_ptr<pScene> scene;
};

// Small pieces, so that the edges kept between them are tested too.
TEST_F(SimplifiedSphere, ShrinksToTheTargetAndKeepsEveryMaterialItsBoundsAndAClosedSurface)
{
  SimplifySettings settings;
  settings.targetTriangles = 8000;
  settings.pieceTriangles = 10000;
  SimplifiedMesh mesh;
  ASSERT_EQ(simplify(scene.get(), settings, &mesh), SimplifyResult::kDone);
  const pObject& sphere = *scene->objects[0];
  EXPECT_EQ(mesh.sourceTriangles, 160000);
  // The edges between pieces are not kept in the end.
  EXPECT_LE(mesh.triangles, settings.targetTriangles * 11 / 10);
  EXPECT_GE(mesh.triangles, settings.targetTriangles / 2);
  ASSERT_EQ(mesh.objects.size(), 1u);
  const SimplifiedMesh::Object& o = mesh.objects[0];
  EXPECT_EQ(int64(o.indices.size()), 3 * mesh.triangles);
  EXPECT_EQ(mesh.Bytes() >= o.indices.size() * sizeof(uint32), true);
  EXPECT_TRUE(mesh.Matches(*scene));

  // One run a material, in the order of the faces.
  ASSERT_EQ(o.runs.size(), 4u);
  for (int32 i = 0; i < 4; i++)
    EXPECT_EQ(o.runs[size_t(i)].material, scene->materials[i]);

  pBox box;
  bool first = true;
  for (uint32 i : o.indices) {
    ASSERT_LT(i, uint32(sphere.CountVertices()));
    const pPoint3& p = (*sphere.vertices)[int32(i)];
    if (first)
      box.Set(p, p);
    first = false;
    box.min.Set(std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z));
    box.max.Set(std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z));
  }
  const float tolerance = 0.02f * (scene->box.max.x - scene->box.min.x);
  EXPECT_NEAR(box.min.x, scene->box.min.x, tolerance);
  EXPECT_NEAR(box.max.x, scene->box.max.x, tolerance);
  EXPECT_NEAR(box.min.y, scene->box.min.y, 1e-6);  // the poles stay
  EXPECT_NEAR(box.max.y, scene->box.max.y, 1e-6);
  EXPECT_NEAR(box.min.z, scene->box.min.z, tolerance);
  EXPECT_NEAR(box.max.z, scene->box.max.z, tolerance);

  int32 open = 0;
  for (const auto& [edge, count] : edges(sphere, o.indices))
    open += count == 1 ? 1 : 0;
  EXPECT_EQ(open, 0) << "no crack between materials or pieces";
}

// Whatever the pieces, the copy comes near its target.
TEST_F(SimplifiedSphere, ShrinksToTheTargetWhateverThePieces)
{
  struct Case {
    int64 target;
    int32 piece;
  };
  const Case cases[] = {{8000, 10000}, {50000, 10000}, {30000, 20000}, {4000, 262144}};
  for (const Case& c : cases) {
    SimplifySettings settings;
    settings.targetTriangles = c.target;
    settings.pieceTriangles = c.piece;
    SimplifiedMesh mesh;
    ASSERT_EQ(simplify(scene.get(), settings, &mesh), SimplifyResult::kDone) << c.target;
    EXPECT_LE(mesh.triangles, c.target * 11 / 10) << c.target << " in pieces of " << c.piece;
    EXPECT_GE(mesh.triangles, c.target * 9 / 10) << c.target << " in pieces of " << c.piece;
  }
}

// The rings where two bands meet are kept whole, in both bands.
TEST_F(SimplifiedSphere, MaterialBoundariesKeepEveryVertex)
{
  SimplifySettings settings;
  settings.targetTriangles = 4000;
  SimplifiedMesh mesh;
  ASSERT_EQ(simplify(scene.get(), settings, &mesh), SimplifyResult::kDone);
  auto by = used(mesh.objects[0]);
  for (int32 band = 1; band < 4; band++) {
    const pMaterial* above = scene->materials[band - 1];
    const pMaterial* below = scene->materials[band];
    int32 ring = band * 50;
    for (int32 j = 0; j < 400; j++) {
      uint32 v = uint32(ring * 401 + j);
      EXPECT_TRUE(by[above].count(v) == 1 && by[below].count(v) == 1)
          << "ring " << ring << " vertex " << j;
    }
  }
}

// Convex and concave polygons count as the triangles they are drawn as; a
// face naming a vertex that does not exist is not drawn, and not copied.
TEST(SimplifiedMesh, PolygonsAreCutAndFacesOutOfRangeLeftOut)
{
  std::unique_ptr<pScene> scene(new pScene("shapes", 4, 4, 4, 4, 4, 4));
  pObject* o = new pObject("shapes", 16, 16, 16, 16);
  // An L of six corners (concave) and a convex pentagon beside it.
  const float corners[][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2},
                              {3, 0}, {4, 0}, {5, 1}, {4, 2}, {3, 2}};
  for (const auto& c : corners)
    o->vertices->AddItem(pPoint3(c[0], c[1], 0));
  const int32 l[] = {0, 1, 2, 3, 4, 5};
  const int32 pentagon[] = {6, 7, 8, 9, 10};
  o->faces.AddItem(new pFace(nullptr, 6, l));
  o->faces.AddItem(new pFace(nullptr, 5, pentagon));
  o->faces.AddItem(new pFace(nullptr, 0, 1, 99));
  scene->objects.AddItem(o);
  scene->Preprocess(nullptr, nullptr, 0, 1);
  SimplifySettings settings;
  settings.mostShare = 1;
  SimplifiedMesh mesh;
  ASSERT_EQ(simplify(scene.get(), settings, &mesh), SimplifyResult::kDone);
  EXPECT_EQ(mesh.sourceTriangles, 4 + 3);
  // Nothing to take away: every corner is on the border.
  EXPECT_EQ(mesh.triangles, 7);
  for (uint32 i : mesh.objects[0].indices)
    EXPECT_LT(i, 11u);
}

// Cases where no copy is made.
TEST_F(SimplifiedSphere, NoCopyWhenCancelledTooLargeOrNotWorthIt)
{
  struct Case {
    const char* what;
    int64 target;
    size_t byteCap;
    bool cancelled;
    SimplifyResult result;
  };
  // clang-format off
  const Case cases[] = {
      {"cancelled before it starts", 4000,   size_t(64) << 20, true,  SimplifyResult::kCancelled},
      {"over the memory cap",        20000,  1000,             false, SimplifyResult::kTooLarge},
      {"more than half the faces",   100000, size_t(64) << 20, false, SimplifyResult::kTooLarge},
  };
  // clang-format on
  for (const Case& c : cases) {
    SimplifySettings settings;
    settings.targetTriangles = c.target;
    settings.byteCap = c.byteCap;
    std::atomic<bool> cancel{c.cancelled};
    SimplifiedMesh mesh;
    EXPECT_EQ(SimplifyScene(scene.get(), settings, cancel, &mesh), c.result) << c.what;
    EXPECT_TRUE(mesh.objects.empty()) << c.what;
  }
}

// A merge adds an object: a copy made before no longer matches.
TEST_F(SimplifiedSphere, ACopyOfTheSceneBeforeAMergeNoLongerMatches)
{
  SimplifySettings settings;
  settings.targetTriangles = 4000;
  SimplifiedMesh mesh;
  ASSERT_EQ(simplify(scene.get(), settings, &mesh), SimplifyResult::kDone);
  ASSERT_TRUE(mesh.Matches(*scene));
  pObject* added = new pObject("added", 4, 4, 4, 4);
  added->vertices->AddItem(pPoint3(0, 0, 0));
  scene->objects.AddItem(added);
  EXPECT_FALSE(mesh.Matches(*scene));
}
