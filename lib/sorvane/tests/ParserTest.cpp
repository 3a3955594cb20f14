#include "SorvaneTestSupport.h"
#include "lib/sorvane/SorvaneVertexIndex.h"

#include "qev/QEVexception.h"

#include <cmath>
#include <cstdlib>

namespace {

class ParserTest : public ::testing::Test {
protected:
  // The parser takes over the scene. Reset deletes it and sets the pointer to null, so a test that
  // resets must assign another scene before it makes items.
  void SetUp() override { parser.scene = new pScene("test", 2, 2, 16, 16, 16, 16); }

  pObject* NewMesh() { return parser.NewObject("mesh", 4, 4, 4, 4); }

  // Every corner of every face names a vertex of the object.
  static void ExpectFacesInRange(const pObject* o)
  {
    for (int32 f = 0; f < o->faces.CountItems(); f++)
      for (int32 i = 0; i < o->faces[f]->CountVertices(); i++) {
        // A failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_GE((*o->faces[f])[i], 0);
        ASSERT_LT((*o->faces[f])[i], o->CountVertices());
      }
  }

  TestParser parser;
};

}  // namespace

TEST_F(ParserTest, NewVertexSharesExactlyEqualPoints)
{
  pObject* o = NewMesh();
  pPoint3 p(1, 2, 3);
  EXPECT_EQ(parser.NewVertex(o, p), 0);
  EXPECT_EQ(parser.NewVertex(o, pPoint3(1, 2, 3)), 0);
  EXPECT_EQ(o->CountVertices(), 1);
  // The next float above 3 is already a different point: there is no tolerance in the sharing.
  pPoint3 q(1, 2, std::nextafter(3.0f, 4.0f));
  EXPECT_EQ(parser.NewVertex(o, q), 1);
  EXPECT_EQ(o->CountVertices(), 2);
  EXPECT_EQ(parser.NewVertex(o, pPoint3(0, 0, 0)), 2);
  // -0.0 == 0.0 holds although the bits differ, so a lookup that hashes raw bits would miss this
  // point.
  EXPECT_EQ(parser.NewVertex(o, pPoint3(-0.0f, 0, -0.0f)), 2);
  // NaN is not equal even to itself, so such a point is never found again and both calls append a
  // vertex.
  EXPECT_EQ(parser.NewVertex(o, pPoint3(NAN, 0, 0)), 3);
  EXPECT_EQ(parser.NewVertex(o, pPoint3(NAN, 0, 0)), 4);
  EXPECT_EQ(o->CountVertices(), 5);
}

// Room made in advance changes no answer: the points held before are still
// found, with their lowest index, and new ones are added after them.
TEST(VertexIndexTest, ReserveKeepsWhatTheIndexHolds)
{
  pPointsArray points(16, 16);
  SorvaneVertexIndex index;
  for (int32 i = 0; i < 100; i++)
    EXPECT_EQ(index.FindOrAdd(points, pPoint3(float(i), 0, 0)), i);
  points.AddItem(pPoint3(3, 0, 0));
  index.Reserve(points, 1 << 17);
  EXPECT_EQ(index.FindOrAdd(points, pPoint3(3, 0, 0)), 3);
  EXPECT_EQ(index.FindOrAdd(points, pPoint3(99, 0, 0)), 99);
  EXPECT_EQ(index.FindOrAdd(points, pPoint3(-0.0f, 0, 0)), 0);
  EXPECT_EQ(index.FindOrAdd(points, pPoint3(0, 1, 0)), 101);
  EXPECT_EQ(points.CountItems(), 102);
}

TEST_F(ParserTest, NewVertexFollowsTheListBehindItsBack)
{
  pObject* o = NewMesh();
  parser.NewVertex(o, pPoint3(1, 1, 1));
  // Appended directly, twice: the lower index wins.
  o->vertices->AddItem(pPoint3(2, 2, 2));
  o->vertices->AddItem(pPoint3(2, 2, 2));
  EXPECT_EQ(parser.NewVertex(o, pPoint3(2, 2, 2)), 1);
  EXPECT_EQ(o->CountVertices(), 3);

  // Replaced content.
  o->vertices->SetAlloc(2, 2);
  // SetAlloc has emptied the list, so these points take indices 0 to 2. Point (1, 1, 1), formerly
  // at 0, must now be found at 1.
  o->vertices->AddItem(pPoint3(5, 5, 5));
  o->vertices->AddItem(pPoint3(1, 1, 1));
  o->vertices->AddItem(pPoint3(2, 2, 2));
  EXPECT_EQ(parser.NewVertex(o, pPoint3(1, 1, 1)), 1);
  EXPECT_EQ(parser.NewVertex(o, pPoint3(2, 2, 2)), 2);
  EXPECT_EQ(parser.NewVertex(o, pPoint3(5, 5, 5)), 0);

  // Moved by the library.
  o->MoveBy(pVector3(1, 0, 0));
  // Vertex 1 has moved from (1, 1, 1) to (2, 1, 1). Nothing is left at the old place, so asking
  // for it appends vertex 3.
  EXPECT_EQ(parser.NewVertex(o, pPoint3(2, 1, 1)), 1);
  EXPECT_EQ(parser.NewVertex(o, pPoint3(1, 1, 1)), 3);

  // Edited in place and announced.
  (*o->vertices)[0].Set(9, 9, 9);
  // A write through the index operator has to be announced with Touch; otherwise a lookup may
  // still answer from the old points.
  o->vertices->Touch();
  EXPECT_EQ(parser.NewVertex(o, pPoint3(9, 9, 9)), 0);
}

TEST_F(ParserTest, NewVertexAgreesWithLinearSearch)
{
  // Few distinct coordinates, so most lookups hit; direct appends and
  // replacements are mixed in.
  pObject* o = NewMesh();
  // A fixed seed repeats the same sequence on each run, so a failure can be reproduced from the
  // printed step.
  unsigned seed = 12345;
  // Unsigned overflow wraps by definition. The shift drops the low bits, which repeat after short
  // periods in a generator of this kind.
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (int i = 0; i < 20000; i++) {
    // There are 17 * 13 = 221 distinct points at most, since the two signs of zero in z compare
    // equal.
    pPoint3 p(float(next() % 17) - 8, float(next() % 13) * 0.5f, (next() % 2) ? 0.0f : -0.0f);
    unsigned action = next() % 100;
    if (action < 5) {
      o->vertices->AddItem(p);
      continue;
    }
    // About one step in a hundred empties the list once it holds more than 100 points, so indices
    // remembered from before become wrong.
    if (action == 5 && o->CountVertices() > 100) {
      o->vertices->SetAlloc(8, 8);
      continue;
    }
    // The linear search supplies the expected answer. Both values are read before NewVertex, which
    // may append: on a miss the new index is the old count.
    int32 expected = o->vertices->Search(p);
    int32 count = o->CountVertices();
    ASSERT_EQ(parser.NewVertex(o, p), expected >= 0 ? expected : count) << i;
  }
}

// Large enough that lookups go through the cache of recent finds: an entry
// left there must not outlive an edit of the list.
TEST_F(ParserTest, NewVertexInALargeListAfterEdits)
{
  constexpr int n = 50000;
  pObject* o = NewMesh();
  // The x coordinate is i itself, so the points are all distinct and the first pass appends one
  // vertex per call.
  auto at = [](int i) { return pPoint3(float(i), float(i % 7), 0); };
  for (int i = 0; i < n; i++)
    ASSERT_EQ(parser.NewVertex(o, at(i)), i);
  // The second pass must find each point again, in reverse order, without appending.
  for (int i = n - 1; i >= 0; i--)
    ASSERT_EQ(parser.NewVertex(o, at(i)), i);

  // Point 20 now also at 10: the lower index wins, though 20 was found last.
  parser.NewVertex(o, at(20));
  (*o->vertices)[10] = at(20);
  o->vertices->Touch();
  EXPECT_EQ(parser.NewVertex(o, at(20)), 10);
  // Slot 10 was overwritten, so its old point is gone from the list and is appended at the end,
  // index n.
  EXPECT_EQ(parser.NewVertex(o, at(10)), n);

  // A duplicate appended behind the index's back keeps the old answer.
  o->vertices->AddItem(at(30));
  // The new copy sits behind index 30, and the lower index wins.
  EXPECT_EQ(parser.NewVertex(o, at(30)), 30);

  o->vertices->SetAlloc(8, 8);
  o->vertices->AddItem(at(30));
  // The list was emptied, so the remembered index 30 is void and the point is now at 0.
  EXPECT_EQ(parser.NewVertex(o, at(30)), 0);
  EXPECT_EQ(parser.NewVertex(o, at(20)), 1);
}

namespace {

// The faces and vertices of `faces` random faces over two objects, joined
// on `threads` (with a NewVertex call now and then unless `direct` is 0),
// against the same built corner by corner.
void ExpectJoinedAsBuilt(TestParser& parser, pObject* queued[2], int32 threads, int faces,
                         unsigned direct, unsigned side)
{
  TestParser built;
  built.scene = new pScene("direct", 2, 2, 16, 16, 16, 16);
  pMaterial* m = parser.NewMaterial("m");
  pObject* expected[2] = {built.NewObject("a", 4, 4, 4, 4), built.NewObject("b", 4, 4, 4, 4)};
  parser.JoinOnThreads(threads);
  unsigned seed = 7;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  // Long runs of one object, as files give them, and short ones.
  int which = 0;
  for (int f = 0; f < faces; f++) {
    if (next() % (f < faces / 2 ? 1000 : 3) == 0)
      which = 1 - which;
    pPoint3 corners[5];
    int32 n = 3 + int32(next() % 3);
    for (int32 i = 0; i < n; i++)
      corners[i] = pPoint3(float(next() % side), float(next() % side), next() % 2 ? 0.0f : -0.0f);
    if (direct != 0 && next() % direct == 0) {
      EXPECT_EQ(parser.NewVertex(queued[which], corners[0]),
                built.NewVertex(expected[which], corners[0]));
      continue;
    }
    parser.AddJoinedFace(queued[which], m, corners, n);
    int32 indices[5];
    for (int32 i = 0; i < n; i++)
      indices[i] = int32(built.NewVertex(expected[which], corners[i]));
    expected[which]->faces.AddItem(pFace(m, n, indices));
  }
  parser.JoinFaces();
  // Each object's vertices, then its faces' corner counts and indexes.
  auto lists = [](const pObject* o) {
    std::vector<float> points;
    for (int32 v = 0; v < o->CountVertices(); v++) {
      const pPoint3& p = (*o->vertices)[v];
      points.insert(points.end(), {p.x, p.y, std::signbit(p.z) ? -1.0f : 1.0f});
    }
    std::vector<int32> faces;
    for (int32 f = 0; f < o->faces.CountItems(); f++) {
      const pFace& face = *o->faces[f];
      faces.push_back(face.CountVertices());
      for (int32 i = 0; i < face.CountVertices(); i++)
        faces.push_back(face[i]);
    }
    return std::make_pair(points, faces);
  };
  for (int k = 0; k < 2; k++)
    EXPECT_TRUE(lists(queued[k]) == lists(expected[k])) << "object " << k;
}

}  // namespace

// Faces queued and joined a few at a time give the faces NewVertex would:
// same vertices in the same order, faces in order, across objects and with
// direct NewVertex calls in between; so do large batches joined on threads
// beside the queueing, a share of the vertex table per thread.
TEST_F(ParserTest, JoinedFacesMatchFacesBuiltCornerByCorner)
{
  struct Case {
    int32 threads;
    int faces;
    unsigned direct, side;
  };
  // clang-format off
  const Case cases[] = {
    {1, 3000, 50, 40},
    {3, 3000, 50, 40},     // every batch made whole by NewVertex
    {8, 30000, 0, 300},    // one batch, its lookups on threads
    {8, 280000, 0, 300},  // batches joined beside the queueing
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faces);
    TestParser parser;
    parser.scene = new pScene("joined", 2, 2, 16, 16, 16, 16);
    pObject* queued[2] = {parser.NewObject("a", 4, 4, 4, 4), parser.NewObject("b", 4, 4, 4, 4)};
    ExpectJoinedAsBuilt(parser, queued, c.threads, c.faces, c.direct, c.side);
  }
}

TEST_F(ParserTest, ResetDropsQueuedFaces)
{
  pObject* o = NewMesh();
  pPoint3 corners[3] = {pPoint3(0, 0, 0), pPoint3(1, 0, 0), pPoint3(0, 1, 0)};
  parser.AddJoinedFace(o, nullptr, corners, 3);
  // The queued face refers to an object that goes away with the scene, so Reset must empty the
  // queue as well.
  parser.Reset();
  parser.JoinFaces();  // nothing left to join into the deleted object
  parser.scene = new pScene("again", 2, 2, 2, 2, 2, 2);
  o = NewMesh();
  parser.AddJoinedFace(o, nullptr, corners, 3);
  parser.JoinFaces();
  // One face and three vertices show that the face queued before the reset did not come back.
  EXPECT_EQ(o->faces.CountItems(), 1);
  EXPECT_EQ(o->CountVertices(), 3);
}

TEST_F(ParserTest, NewVertexKeepsObjectsApart)
{
  pObject* a = NewMesh();
  pObject* b = NewMesh();
  for (int i = 0; i < 100; i++) {
    EXPECT_EQ(parser.NewVertex(a, pPoint3(float(i), 0, 0)), i);
    EXPECT_EQ(parser.NewVertex(b, pPoint3(float(i), 0, 0)), i);
    // Calls for the two objects alternate, so a result remembered for one must not answer for the
    // other. For i 5 the point is (2, 0, 0), stored at index 2.
    EXPECT_EQ(parser.NewVertex(a, pPoint3(float(i / 2), 0, 0)), i / 2);
  }
  EXPECT_EQ(a->CountVertices(), 100);
  EXPECT_EQ(b->CountVertices(), 100);
}

TEST_F(ParserTest, NewVertexAfterResetAndNewScene)
{
  for (int round = 0; round < 3; round++) {
    parser.Reset();
    EXPECT_EQ(parser.scene, nullptr);
    parser.scene = new pScene("again", 2, 2, 2, 2, 2, 2);
    pObject* o = NewMesh();
    // A new object may land at the address of a deleted one. Nothing remembered about the old
    // vertices may survive Reset, so numbering has to start at 0 in each round.
    EXPECT_EQ(parser.NewVertex(o, pPoint3(7, 7, 7)), 0);
    EXPECT_EQ(parser.NewVertex(o, pPoint3(8, 8, 8)), 1);
    EXPECT_EQ(parser.NewVertex(o, pPoint3(7, 7, 7)), 0);
  }
  parser.Reset();
  // A second Reset, with no scene left, must do no harm.
  parser.Reset();
  EXPECT_EQ(parser.scene, nullptr);
}

TEST_F(ParserTest, ItemsGoIntoTheScene)
{
  pMaterial* first = parser.NewMaterial("red", pSpectra(1, 0, 0));
  pMaterial* second = parser.NewMaterial("red");
  EXPECT_EQ(parser.scene->materials.CountItems(), 2);
  // Names need not be unique: both materials are kept, and Search returns the first.
  EXPECT_EQ(parser.scene->materials.Search("red"), 0);
  EXPECT_EQ(parser.scene->materials[0], first);
  EXPECT_EQ(first->diffuse, pSpectra(1, 0, 0));
  EXPECT_EQ(first->ambient, pSpectra(0.1f, 0.1f, 0.1f));
  EXPECT_EQ(second->diffuse, pSpectra(0.6f, 0.6f, 0.6f));
  pMaterial* glass = parser.NewMaterial("glass", 0.3f, pSpectra(0, 0, 1), 300);
  EXPECT_EQ(glass->shininess, 128.0f);

  char name[] = "light";
  pDirectionalLight* sun = parser.NewDirectionalLight(name, pVector3(0, 0, -1));
  // The light keeps its own copy of the name, so the caller may reuse the buffer.
  name[0] = 'n';
  EXPECT_STREQ(sun->name, "light");
  parser.NewPositionalLight("bulb", pPoint3(1, 1, 1));
  pSpotlight* spot = parser.NewSpotlight("spot", pPoint3(0, 0, 0), pVector3(0, 1, 0), -1, 100);
  EXPECT_EQ(spot->cutoff, 90.0f);
  EXPECT_EQ(parser.scene->lights.CountItems(), 3);

  pPointsArray shared(2, 2);
  pVectorsArray normals(2, 2);
  pObject* user = parser.NewObject("user", &shared, &normals);
  EXPECT_FALSE(user->OwnVertices());
  pObject* plain = parser.NewObject("plain");
  EXPECT_TRUE(plain->OwnVertices());
  // The object owns its vertex list, but the list has no storage yet.
  EXPECT_FALSE(plain->vertices->IsAllocated());
  EXPECT_EQ(parser.scene->objects.CountItems(), 2);
  // The user object refers to two arrays local to this test, while the parser lives on in the
  // fixture. Resetting here deletes the object while the arrays still exist.
  parser.Reset();
}

TEST_F(ParserTest, SphereLathe)
{
  pMaterial* m = parser.NewMaterial("m");
  pObject* o = parser.BuildSphere(pSphere(pPoint3(0, 0, 0), 1), m, 2, 4);
  EXPECT_STREQ(o->name, "spin 0");
  EXPECT_TRUE(o->OwnVertices());
  // Two bands have one profile point between the poles, repeated for 4 segments, plus 2 shared
  // poles: 4 * 1 + 2 = 6 vertices. The faces number 4 * 2 = 8.
  ASSERT_EQ(o->CountVertices(), 6);
  ASSERT_EQ(o->CountFaces(), 8);
  ExpectNear((*o->vertices)[0], 0, 1, 0);
  ExpectNear((*o->vertices)[1], 0, -1, 0);
  for (int32 i = 2; i < 6; i++) {
    EXPECT_NEAR((*o->vertices)[i].y, 0, 1e-6f);
    EXPECT_NEAR(pVector3((*o->vertices)[i].x, 0, (*o->vertices)[i].z).Length(), 1, 1e-6f);
  }
  for (int32 f = 0; f < 8; f++) {
    EXPECT_TRUE(o->faces[f]->IsTriangle());
    EXPECT_EQ(o->faces[f]->material, m);
  }
  // Ring 0: fan to pole 0, then fan to pole 1.
  EXPECT_EQ((*o->faces[0])[0], 0);
  EXPECT_EQ((*o->faces[0])[1], 2);
  EXPECT_EQ((*o->faces[0])[2], 3);
  EXPECT_EQ((*o->faces[1])[0], 1);
  EXPECT_EQ((*o->faces[1])[1], 3);
  EXPECT_EQ((*o->faces[1])[2], 2);
  // The last ring closes on the first.
  EXPECT_EQ((*o->faces[6])[2], 2);

  pObject* second = parser.BuildSphere(pSphere(pPoint3(5, 0, 0), 2), m, 4, 6);
  EXPECT_STREQ(second->name, "spin 1");
  // Four bands leave 3 profile points off the axis, so 6 segments give 18 vertices and the 2 poles
  // make 20.
  EXPECT_EQ(second->CountVertices(), 6 * 3 + 2);
  EXPECT_EQ(second->CountFaces(), 6 * 4);
  ExpectNear((*second->vertices)[0], 5, 2, 0);
  ExpectFacesInRange(second);
}

TEST_F(ParserTest, ConeLathe)
{
  pMaterial* m = parser.NewMaterial("m");
  pObject* cone = parser.BuildCone(pCone(pPoint3(0, 0, 0), 1, pPoint3(0, 2, 0), 0), m, 8);
  // The rim has 8 vertices; the apex and the base centre are stored once each. Each segment has
  // one triangle up to the apex and one in the base.
  ASSERT_EQ(cone->CountVertices(), 10);
  EXPECT_EQ(cone->CountFaces(), 16);
  ExpectNear((*cone->vertices)[0], 0, 2, 0);
  ExpectNear((*cone->vertices)[1], 0, 0, 0);
  for (int32 i = 2; i < 10; i++)
    EXPECT_NEAR((*cone->vertices)[i].y, 0, 1e-6f);
  ExpectFacesInRange(cone);

  pObject* cylinder = parser.BuildCone(pCone(pPoint3(0, 0, 0), 1, pPoint3(0, 3, 0), 1), m, 5);
  // Each of the 5 segments has a top and a bottom rim vertex, and the two cap centres are shared.
  // A segment makes two cap triangles and one side quad.
  EXPECT_EQ(cylinder->CountVertices(), 2 * 5 + 2);
  EXPECT_EQ(cylinder->CountFaces(), 3 * 5);
  int quads = 0;
  for (int32 f = 0; f < cylinder->CountFaces(); f++)
    quads += cylinder->faces[f]->IsQuad();
  EXPECT_EQ(quads, 5);
  ExpectFacesInRange(cylinder);
}

TEST_F(ParserTest, LatheFollowsTheAxis)
{
  pMaterial* m = parser.NewMaterial("m");
  pObject* o = parser.BuildCone(pCone(pPoint3(1, 1, 1), 1, pPoint3(4, 1, 1), 0), m, 6);
  // The profile's Y axis is turned onto the cone's axis, here along X: vertex 0 is the apex and
  // vertex 1 the base centre. The rim lies in the plane x 1, at distance 1 from the axis.
  ExpectNear((*o->vertices)[0], 4, 1, 1);
  ExpectNear((*o->vertices)[1], 1, 1, 1);
  for (int32 i = 2; i < o->CountVertices(); i++) {
    const pPoint3& p = (*o->vertices)[i];
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(pVector3(0, p.y - 1, p.z - 1).Length(), 1, 1e-5f);
  }
}

TEST_F(ParserTest, TorusLathe)
{
  pMaterial* m = parser.NewMaterial("m");
  pTorus torus(pPoint3(0, 0, 0), pVector3(0, 1, 0), 3, 1, 1);
  pObject* o = parser.BuildTorus(torus, m, 8, 12);
  // No profile point lies on the axis, so there are no poles. Eight steps give 9 points, the last
  // repeating the first, and each segment stores all 9.
  EXPECT_EQ(o->CountVertices(), 12 * 9);
  ASSERT_EQ(o->CountFaces(), 12 * 8);
  for (int32 f = 0; f < o->CountFaces(); f++)
    ASSERT_TRUE(o->faces[f]->IsQuad());
  ExpectFacesInRange(o);
  // The seam is not welded.
  const pPoint3& last = (*o->vertices)[8];
  ExpectNear((*o->vertices)[0], last.x, last.y, last.z);
  // The last segment joins back to the first, whose vertices are 0 to 8, so this corner is 7 and
  // not an index past the end.
  EXPECT_EQ((*o->faces[12 * 8 - 1])[1], 7);
}

TEST_F(ParserTest, DegenerateLathesBuildEmptyObjects)
{
  pMaterial* m = parser.NewMaterial("m");
  pPointsArray two(2, 0);
  two.AddItem(pPoint3(0, 1, 0));
  two.AddItem(pPoint3(0, 0, 0));
  // A profile of just two points is too short to build from, so the object stays empty.
  pObject* open = parser.BuildSpinObject(&two, m, pPoint3(0, 0, 0), pVector3(0, 1, 0), 4);
  EXPECT_EQ(open->CountVertices(), 0);
  EXPECT_EQ(open->CountFaces(), 0);
  pObject* none = parser.BuildSphere(pSphere(pPoint3(0, 0, 0), 1), m, 4, 0);
  EXPECT_EQ(none->CountFaces(), 0);
  // Base and top coincide, so the axis has length 0 and gives no direction. The coordinates must
  // still come out finite.
  pObject* flat = parser.BuildCone(pCone(pPoint3(0, 0, 0), 1, pPoint3(0, 0, 0), 0.5f), m, 4);
  for (int32 i = 0; i < flat->CountVertices(); i++)
    EXPECT_TRUE(std::isfinite((*flat->vertices)[i].x));
  // Even the degenerate shapes are added to the scene, so callers always get an object back.
  EXPECT_EQ(parser.scene->objects.CountItems(), 3);
}

// Tessellated primitives and multiplied inserts are charged against the
// load's limit before they are built: a few bytes of file cannot allocate
// far past it, and the refusal is the framework's out-of-memory error.
TEST_F(ParserTest, GeometryIsChargedAgainstTheLoadLimitBeforeItIsBuilt)
{
  if (std::getenv("VELURN_LOAD_LIMIT_MB") != nullptr)
    GTEST_SKIP() << "VELURN_LOAD_LIMIT_MB sets the limit";
  const uint64 limit = uint64(1) << 20;
  SorvaneParser::SetDefaultLoadLimit(limit);
  EXPECT_EQ(SorvaneParser::LoadLimit(), limit);
  pMaterial* m = parser.NewMaterial("m");
  long spheres = 0;
  try {
    for (; spheres < 1000; spheres++)
      parser.BuildSphere(pSphere(pPoint3(0, 0, 0), 1), m, 32, 32);
    ADD_FAILURE() << "a thousand spheres of 1,000 faces fit in 1 MB";
  } catch (const QEVexception& e) {
    EXPECT_EQ(e.GetCode(), QEV_ERR_NO_MEMORY);
  }
  EXPECT_GT(spheres, 5);
  EXPECT_LT(spheres, 30);
  // Charges that land in the scene only later count too.
  parser.Reset();
  parser.scene = new pScene("test", 2, 2, 16, 16, 16, 16);
  EXPECT_THROW(for (int i = 0; i < 100; i++) parser.ChargeGeometry(1000, 1000), QEVexception);
  SorvaneParser::SetDefaultLoadLimit(0);
  EXPECT_GT(SorvaneParser::LoadLimit(), limit);
}
