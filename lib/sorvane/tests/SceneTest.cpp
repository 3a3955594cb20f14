#include "SorvaneTestSupport.h"

#include <algorithm>
#include <cmath>

namespace {

pScene* NewScene()
{
  return new pScene("scene", 2, 2, 4, 4, 4, 4);
}

// An owned triangle object with its corners offset by `at`, appended to s.
pObject* AddTriangle(pScene* s, pMaterial* m, const pPoint3& at, float size = 1)
{
  pObject* o = new pObject("tri", 3, 0, 1, 1);
  o->vertices->AddItem(at);
  o->vertices->AddItem(at + pVector3(size, 0, 0));
  // With the corners taken as 0, 1, 2 the face normal points along +z, whatever the offset or a
  // positive size.
  o->vertices->AddItem(at + pVector3(0, size, 0));
  o->faces.AddItem(new pFace(m, 0, 1, 2));
  // The scene takes the object over; the caller may read and extend it through the returned
  // pointer but must not delete it.
  s->objects.AddItem(o);
  return o;
}

pMaterial* AddMaterial(pScene* s, const char* name, float opacity = 1)
{
  pMaterial* m = new pMaterial(name);
  m->opacity = opacity;
  s->materials.AddItem(m);
  return m;
}

// Reads a normal at each vertex index, so it suits scenes whose normals are already set, as after
// Preprocess.
bool AllFinite(const pScene& s)
{
  for (int32 i = 0; i < s.objects.CountItems(); i++) {
    const pObject* o = s.objects[i];
    for (int32 v = 0; v < o->CountVertices(); v++) {
      const pPoint3& p = (*o->vertices)[v];
      const pVector3& n = (*o->normals)[v];
      // One test covers six numbers because a NaN or an infinity in any of them carries into the
      // sum; opposite infinities add up to NaN.
      if (!std::isfinite(p.x + p.y + p.z + n.x + n.y + n.z))
        return false;
    }
  }
  return std::isfinite(s.sphere.radius + s.sphere.center.x + s.view.distance);
}

}  // namespace

TEST(Scene, ConstructionDefaults)
{
  // Six different numbers, so that a mix-up in the order of the arguments shows: 1 and 2 go to the
  // lights, 3 starts the materials and 6 ends the objects.
  std::unique_ptr<pScene> s(new pScene("name", 1, 2, 3, 4, 5, 6));
  EXPECT_STREQ(s->name, "name");
  EXPECT_EQ(s->ambientLight, pSpectra(0.2f, 0.2f, 0.2f));
  EXPECT_EQ(s->background, pSpectra(0, 0, 0));
  EXPECT_EQ(s->sphere, pSphere(pPoint3(0, 0, 0), 0));
  EXPECT_EQ(s->lights.Capacity(), 1);
  EXPECT_EQ(s->lights.GrowStep(), 2);
  EXPECT_EQ(s->materials.Capacity(), 3);
  EXPECT_EQ(s->objects.GrowStep(), 6);
  EXPECT_FLOAT_EQ(s->view.distance, 1.5f);
  // The lock must nest within one thread: the second Lock succeeds while the first is held, and
  // each has its own Unlock.
  EXPECT_TRUE(s->Lock());
  EXPECT_TRUE(s->Lock());
  s->Unlock();
  s->Unlock();
}

TEST(Scene, SharedVertexListIsSmoothedAcrossObjects)
{
  // A folded strip: two triangles in two objects sharing the edge 1-2.
  std::unique_ptr<pScene> s(NewScene());
  pMaterial* m = AddMaterial(s.get(), "m");
  pObject* owner = new pObject("owner", 4, 0, 1, 0);
  owner->vertices->AddItem(pPoint3(0, 0, 0));
  owner->vertices->AddItem(pPoint3(1, 0, 0));
  owner->vertices->AddItem(pPoint3(0, 1, 0));
  owner->vertices->AddItem(pPoint3(0, 0, 1));
  owner->faces.AddItem(new pFace(m, 0, 1, 2));
  // Both objects work on the same vertex and normal lists, so normals must be summed over all
  // objects before they are scaled to length 1. Object by object, vertices 0 and 1 would end with
  // the second face's normal alone.
  pObject* user = new pObject("user", owner->vertices, owner->normals);
  // This constructor is given no room for faces, so it is set before the first AddItem.
  user->faces.SetAlloc(1, 0);
  user->faces.AddItem(new pFace(m, 0, 3, 1));
  s->objects.AddItem(owner);
  s->objects.AddItem(user);
  s->SetNormals(nullptr, 0, 1);
  const pVectorsArray& n = *owner->normals;
  // Face 0 1 2 has the normal (0, 0, 1) and face 0 3 1 has (0, 1, 0). Vertices 0 and 1 lie on
  // both: the sum (0, 1, 1) has length sqrt(2), which leaves sqrt(0.5) in y and z. Vertices 2 and
  // 3 keep the normal of their one face.
  ExpectNear(n[0], 0, std::sqrt(0.5f), std::sqrt(0.5f));
  ExpectNear(n[1], 0, std::sqrt(0.5f), std::sqrt(0.5f));
  ExpectNear(n[2], 0, 0, 1);
  ExpectNear(n[3], 0, 1, 0);
}

TEST(Scene, PreprocessReportsFiveSlices)
{
  std::unique_ptr<pScene> s(NewScene());
  pMaterial* m = AddMaterial(s.get(), "m");
  AddTriangle(s.get(), m, pPoint3(0, 0, 0));
  AddTriangle(s.get(), m, pPoint3(5, 0, 0));
  ProgressRecorder progress;
  pSphere unit(pPoint3(0, 0, 0), 1);
  s->Preprocess(&unit, &progress, 0, 1);
  float expected[] = {0,    0.05f, 0.1f, 0.15f, 0.2f,   // normals
                      0.2f, 0.25f, 0.3f, 0.35f, 0.4f,   // bounds
                      0.4f, 0.5f,  0.6f,                // move
                      0.6f, 0.7f,  0.8f,                // scale
                      0.8f, 0.85f, 0.9f, 0.95f, 1.0f};  // bounds again
  ASSERT_EQ(progress.reports.size(), std::size(expected));
  for (size_t i = 0; i < progress.reports.size(); i++)
    EXPECT_NEAR(progress.reports[i], expected[i], 1e-6f) << i;
}

// Many objects: the reports climb to the end and never past it (added up
// in float, they passed 1 by a ten-thousandth at 30,000 objects).
TEST(Scene, PreprocessOfManyObjectsReportsNoMoreThanTheEnd)
{
  std::unique_ptr<pScene> s(NewScene());
  pMaterial* m = AddMaterial(s.get(), "m");
  for (int i = 0; i < 30000; i++)
    AddTriangle(s.get(), m, pPoint3(float(i % 100), float(i / 100), 0));
  ProgressRecorder progress;
  pSphere unit(pPoint3(0, 0, 0), 1);
  s->Preprocess(&unit, &progress, 0, 1);
  ASSERT_FALSE(progress.reports.empty());
  EXPECT_TRUE(std::is_sorted(progress.reports.begin(), progress.reports.end()));
  EXPECT_LE(*std::max_element(progress.reports.begin(), progress.reports.end()), 1.0f);
  EXPECT_FLOAT_EQ(progress.reports.back(), 1.0f);
}

TEST(Scene, PreprocessWithoutTargetStopsAtTwoFifths)
{
  std::unique_ptr<pScene> s(NewScene());
  pMaterial* m = AddMaterial(s.get(), "m");
  pObject* o = AddTriangle(s.get(), m, pPoint3(3, 4, 5));
  ProgressRecorder progress;
  s->Preprocess(nullptr, &progress, 0.5f, 1.0f);
  EXPECT_EQ((*o->vertices)[0], pPoint3(3, 4, 5));
  ASSERT_FALSE(progress.reports.empty());
  EXPECT_FLOAT_EQ(progress.reports.front(), 0.5f);
  EXPECT_NEAR(progress.reports.back(), 0.7f, 1e-6f);
  EXPECT_EQ(m->faceCount, 1);
  EXPECT_EQ(s->unnormalizedSphere, s->sphere);
  EXPECT_FALSE(s->IsNormalized());
}

// Points far out of a tiny bulk: the fit that brings the bulk to the unit
// sphere takes them past what a float holds. Their faces go, the points
// move into the bulk, and every bound and point stays a finite number.
TEST(Scene, PointsTheFitCarriesPastAFloatAreDroppedWithTheirFaces)
{
  std::unique_ptr<pScene> s(NewScene());
  pMaterial* m = AddMaterial(s.get(), "m");
  pObject* o = new pObject("bulk", 64, 16, 4, 4);
  for (int i = 0; i < 50; i++)
    o->vertices->AddItem(
        pPoint3(1e-6f * float(i % 5), 1e-6f * float(i / 5 % 5), 1e-6f * float(i / 25)));
  o->vertices->AddItem(pPoint3(3e37f, 0, 0));
  o->faces.AddItem(new pFace(m, 0, 1, 5));
  o->faces.AddItem(new pFace(m, 0, 1, 50));
  s->objects.AddItem(o);
  pSphere unit(pPoint3(0, 0, 0), 1);
  s->Preprocess(&unit, nullptr, 0, 1);
  EXPECT_EQ(o->CountFaces(), 1);
  EXPECT_TRUE(AllFinite(*s));
  for (int32 v = 0; v < o->CountVertices(); v++)
    EXPECT_LE(std::fabs((*o->vertices)[v].x), 1e15f) << v;
  EXPECT_TRUE(std::isfinite(s->sphere.radius) && std::isfinite(s->box.max.x));
}

TEST(Scene, PreprocessFitsTheUnitSphere)
{
  std::unique_ptr<pScene> s(NewScene());
  pMaterial* m = AddMaterial(s.get(), "m");
  AddTriangle(s.get(), m, pPoint3(100, 200, 300), 50);
  AddTriangle(s.get(), m, pPoint3(-40, 10, 0), 20);
  // The bulb sits exactly on the first corner of the first triangle, so it has to land on that
  // corner again after the move and the scaling, and once more after Unnormalize.
  pPositionalLight* bulb = new pPositionalLight("bulb", pPoint3(100, 200, 300));
  s->lights.AddItem(bulb);
  pSphere unit(pPoint3(0, 0, 0), 1);
  s->Preprocess(&unit, nullptr, 0, 1);
  ExpectNear(s->sphere.center, 0, 0, 0, 1e-4f);
  EXPECT_NEAR(s->sphere.radius, 1, 1e-4f);
  EXPECT_TRUE(s->IsNormalized());
  const pPoint3& corner = (*s->objects[0]->vertices)[0];
  ExpectNear(bulb->position, corner.x, corner.y, corner.z);
  // Scaling shrank the view along with the scene; this brings the eye back to 1.5 from its target.
  s->SetDefaultView();
  EXPECT_NEAR(pVector3(s->view.from, s->view.to).Length(), 1.5f, 1e-4f);

  s->Unnormalize();
  const pObject* first = s->objects[0];
  // The tolerance is wider here because rounding errors made at unit size grow by the same factor
  // as the scene on the way back.
  ExpectNear((*first->vertices)[0], 100, 200, 300, 1e-2f);
  ExpectNear(bulb->position, 100, 200, 300, 1e-2f);
  EXPECT_FALSE(s->IsNormalized());
}

TEST(Scene, ResultsDoNotDependOnProgressReporting)
{
  std::unique_ptr<pScene> a(NewScene()), b(NewScene());
  for (pScene* s : {a.get(), b.get()}) {
    pMaterial* m = AddMaterial(s, "m");
    AddTriangle(s, m, pPoint3(1, 2, 3), 4);
    AddTriangle(s, m, pPoint3(-1, 0, 2), 1);
  }
  ProgressRecorder progress;
  pSphere target(pPoint3(0, 0, 0), 2);
  a->Preprocess(&target, &progress, 0, 1);
  b->Preprocess(&target, nullptr, 0, 1);
  EXPECT_EQ(a->sphere, b->sphere);
  for (int32 i = 0; i < 2; i++)
    for (int32 v = 0; v < 3; v++)
      EXPECT_EQ((*a->objects[i]->vertices)[v], (*b->objects[i]->vertices)[v]);
}

TEST(Scene, ScenesWithoutExtentAreMovedNotScaled)
{
  std::unique_ptr<pScene> empty(NewScene());
  std::unique_ptr<pScene> dot(NewScene());
  // A single point has radius 0, so a scale factor of 1 / 0 would turn the coordinates into
  // infinities or NaN. The point is still moved to the target's centre.
  pObject* o = new pObject("dot", 1, 0, 0, 0);
  o->vertices->AddItem(pPoint3(4, 5, 6));
  dot->objects.AddItem(o);
  pSphere unit(pPoint3(0, 0, 0), 1);
  empty->Preprocess(&unit, nullptr, 0, 1);
  dot->Preprocess(&unit, nullptr, 0, 1);
  EXPECT_TRUE(AllFinite(*empty));
  EXPECT_TRUE(AllFinite(*dot));
  EXPECT_EQ((*o->vertices)[0], pPoint3(0, 0, 0));
  EXPECT_EQ(dot->sphere.radius, 0);
  // The default view must find a usable direction even when the radius is 0.
  dot->SetDefaultView();
  EXPECT_TRUE(std::isfinite(dot->view.n.x + dot->view.n.y + dot->view.n.z));
}

TEST(Scene, BoundsLeaveOutEmptyObjectsAndKeepLinePoints)
{
  std::unique_ptr<pScene> s(NewScene());
  pMaterial* m = AddMaterial(s.get(), "m");
  AddTriangle(s.get(), m, pPoint3(10, 10, 10), 2);
  s->objects.AddItem(new pObject("empty"));
  s->SetBounds(nullptr, 0, 1);
  // Had the empty object counted as a point at the origin, the box would start at (0, 0, 0) and
  // its centre would be (6, 6, 5).
  EXPECT_EQ(s->box, pBox(pPoint3(10, 10, 10), pPoint3(12, 12, 10)));
  EXPECT_EQ(s->sphere.center, pPoint3(11, 11, 10));
  EXPECT_FLOAT_EQ(s->sphere.radius, s->objects[0]->sphere.radius);

  // A drawing of lines only is fitted like faces are.
  std::unique_ptr<pScene> lines(NewScene());
  pObject* o = new pObject("lines");
  o->linePoints.SetAlloc(2, 0);
  o->linePoints.AddItem(pPoint3(1, 0, 0));
  o->linePoints.AddItem(pPoint3(3, 0, 0));
  lines->objects.AddItem(o);
  pSphere unit(pPoint3(0, 0, 0), 1);
  lines->Preprocess(&unit, nullptr, 0, 1);
  // The points at x = 1 and x = 3 give centre 2 and radius 1, so they shift by -2 and the factor
  // is 1.
  EXPECT_EQ(o->linePoints[0], pPoint3(-1, 0, 0));
  EXPECT_EQ(o->linePoints[1], pPoint3(1, 0, 0));
  EXPECT_FLOAT_EQ(lines->sphere.radius, 1);
}

TEST(Scene, MergeHandsOverMaterialsAndObjects)
{
  std::unique_ptr<pScene> target(NewScene());
  pMaterial* mine = AddMaterial(target.get(), "mine");
  AddTriangle(target.get(), mine, pPoint3(0, 0, 0));
  target->lights.AddItem(new pLight("keep"));

  pScene* other = NewScene();
  pMaterial* a = AddMaterial(other, "a");
  pMaterial* b = AddMaterial(other, "b");
  pObject* o1 = AddTriangle(other, a, pPoint3(1, 0, 0));
  pObject* o2 = AddTriangle(other, b, pPoint3(2, 0, 0));
  pObject* o3 = AddTriangle(other, a, pPoint3(3, 0, 0));
  other->lights.AddItem(new pLight("theirs"));
  // Materials and objects are appended behind the target's own in their old order, while the
  // lights of the other scene stay with it.
  target->Merge(other);
  // Deleted before the checks: what was handed over must have left this scene's lists, or it would
  // be freed here and again with the target.
  delete other;

  ASSERT_EQ(target->materials.CountItems(), 3);
  EXPECT_EQ(target->materials[0], mine);
  EXPECT_EQ(target->materials[1], a);
  EXPECT_EQ(target->materials[2], b);
  ASSERT_EQ(target->objects.CountItems(), 4);
  EXPECT_EQ(target->objects[1], o1);
  EXPECT_EQ(target->objects[2], o2);
  EXPECT_EQ(target->objects[3], o3);
  EXPECT_EQ(target->lights.CountItems(), 1);
  // Merging a scene with itself must change nothing, neither doubling the lists nor emptying them.
  target->Merge(target.get());
  EXPECT_EQ(target->objects.CountItems(), 4);
}

// Preprocess takes the counts in its walk for the normals: faces that give
// no normal (too few corners, a corner outside, an object without vertices)
// still count, and the counts agree with SetMaterialCounts.
TEST(Scene, PreprocessCountsEveryFace)
{
  std::unique_ptr<pScene> s(NewScene());
  pMaterial* a = AddMaterial(s.get(), "a");
  pMaterial* b = AddMaterial(s.get(), "b");
  pObject* o = AddTriangle(s.get(), a, pPoint3(0, 0, 0));
  // A face with two corners spans no area and so has no normal.
  const int32 two[] = {0, 1};
  o->faces.AddItem(pFace(b, 2, two));
  // Corner 9 lies outside the triangle's three vertices.
  o->faces.AddItem(pFace(a, 0, 1, 9));
  // Given room for vertices but none added, so the corners of its face point at nothing.
  pObject* empty = new pObject("empty", 1, 1, 2, 2);
  empty->faces.AddItem(pFace(b, 0, 1, 2));
  s->objects.AddItem(empty);
  // Stale counts, to show that the pass starts from zero instead of adding to what it finds.
  a->faceCount = b->faceCount = 7;
  pSphere unit(pPoint3(0, 0, 0), 1);
  s->Preprocess(&unit, nullptr, 0, 1);
  // a has the triangle and the face with corner 9; b has the two-corner face and the one in the
  // empty object.
  EXPECT_EQ(a->faceCount, 2);
  EXPECT_EQ(b->faceCount, 2);
  s->SetMaterialCounts();
  EXPECT_EQ(a->faceCount, 2);
  EXPECT_EQ(b->faceCount, 2);
}

TEST(Scene, FaceQueries)
{
  std::unique_ptr<pScene> s(NewScene());
  pMaterial* solid = AddMaterial(s.get(), "solid");
  pMaterial* glass = AddMaterial(s.get(), "glass", 0.5f);
  // A transparent material alone is not enough; some face has to use it.
  EXPECT_FALSE(s->HasTransparentFaces());
  pObject* o = AddTriangle(s.get(), solid, pPoint3(0, 0, 0));
  EXPECT_FALSE(s->HasTransparentFaces());
  o->faces.AddItem(new pFace(glass, 2, 1, 0));
  o->faces.AddItem(new pFace(glass, 0, 2, 1));
  EXPECT_TRUE(s->HasTransparentFaces());
  s->SetMaterialCounts();
  EXPECT_EQ(solid->faceCount, 1);
  EXPECT_EQ(glass->faceCount, 2);
  // Runs of one material across faces and objects, counted afresh each time.
  o->faces.AddItem(pFace(solid, 0, 1, 2));
  AddTriangle(s.get(), solid, pPoint3(1, 0, 0))->faces.AddItem(pFace(glass, 0, 1, 2));
  s->SetMaterialCounts();
  s->SetMaterialCounts();
  // The first object now runs solid, glass, glass, solid and the second solid, glass, which makes
  // three of each. The second call must not add to the first.
  EXPECT_EQ(solid->faceCount, 3);
  EXPECT_EQ(glass->faceCount, 3);
  s->ReverseFaces();
  // Face 0 was 0 1 2 and now starts with 2; face 1 was 2 1 0 and now starts with 0.
  EXPECT_EQ((*o->faces[0])[0], 2);
  EXPECT_EQ((*o->faces[1])[0], 0);
}

TEST(Scene, MoveAndScaleCarryLightsAndView)
{
  std::unique_ptr<pScene> s(NewScene());
  pMaterial* m = AddMaterial(s.get(), "m");
  AddTriangle(s.get(), m, pPoint3(2, 0, 0), 2);
  pSpotlight* spot = new pSpotlight("s", pPoint3(1, 1, 1), pVector3(0, 0, 1), 0, 10);
  pDirectionalLight* sun = new pDirectionalLight("d", pVector3(0, 1, 0));
  s->lights.AddItem(spot);
  s->lights.AddItem(sun);
  s->SetBounds(nullptr, 0, 1);
  // Taken before MoveTo, which changes the sphere's centre.
  pVector3 shift(s->sphere.center, pPoint3(0, 0, 0));
  s->MoveTo(pPoint3(0, 0, 0), nullptr, 0, 1);
  EXPECT_EQ(spot->position, pPoint3(1, 1, 1) + shift);
  EXPECT_EQ(s->view.to, pPoint3(0, 0, 0) + shift);
  EXPECT_EQ(s->view.from, pPoint3(0, 0, -1.5f) + shift);
  // A directional light has no place in the scene, so moving leaves it alone.
  EXPECT_EQ(sun->direction, pVector3(0, 1, 0));
  // Read before ScaleTo replaces the radius.
  float f = 3 / s->sphere.radius;
  s->ScaleTo(3, nullptr, 0, 1);
  EXPECT_FLOAT_EQ(s->view.distance, 1.5f * f);
  EXPECT_EQ(spot->direction, pVector3(0, 0, 1));
  // The centre is at the origin by now, so scaling about it is a plain multiplication of the moved
  // position.
  EXPECT_FLOAT_EQ(spot->position.x, (1 + shift.x) * f);
}

namespace {

// A unit cube's eight corners and its six faces as quads.
pObject* AddCube(pScene* s, pMaterial* m, float size)
{
  pObject* o = new pObject("cube", 8, 8, 6, 6);
  for (int32 i = 0; i < 8; i++)
    o->vertices->AddItem(pPoint3(i & 1 ? size : 0, i & 2 ? size : 0, i & 4 ? size : 0));
  const int32 quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : quads)
    o->faces.AddItem(new pFace(m, q[0], q[1], q[2], q[3]));
  s->objects.AddItem(o);
  return o;
}

}  // namespace

// Cubes far beyond float's squares (1e20) and far below them (1e-25) fit the
// unit sphere like any other, with finite unit normals.
TEST(Scene, PreprocessFitsAnyFiniteScale)
{
  for (float size : {1e-30f, 1e-25f, 1.0f, 1e20f, 1e30f}) {
    SCOPED_TRACE(size);
    std::unique_ptr<pScene> s(NewScene());
    AddCube(s.get(), AddMaterial(s.get(), "m"), size);
    pSphere unit(pPoint3(0, 0, 0), 1);
    s->Preprocess(&unit, nullptr, 0, 1);
    ASSERT_TRUE(AllFinite(*s));
    EXPECT_NEAR(s->sphere.radius, 1, 1e-4f);
    const pObject& cube = *s->objects[0];
    EXPECT_NEAR(pVector3((*cube.vertices)[0], (*cube.vertices)[7]).Length(), 2, 1e-4f);
    for (int32 v = 0; v < 8; v++)
      EXPECT_NEAR((*cube.normals)[v].Length(), 1, 1e-4f);
  }
}

// One stray vertex a million times farther out does not shrink the model to
// a dot: the bounds are those of the bulk.
TEST(Scene, BoundsAreThoseOfTheBulkWhenAFewPointsLieFarOut)
{
  std::unique_ptr<pScene> s(NewScene());
  pMaterial* m = AddMaterial(s.get(), "m");
  pObject* cube = AddCube(s.get(), m, 2);
  cube->vertices->AddItem(pPoint3(2e6f, 0, 0));
  cube->faces.AddItem(new pFace(m, 0, 1, 8));
  pSphere unit(pPoint3(0, 0, 0), 1);
  s->Preprocess(&unit, nullptr, 0, 1);
  EXPECT_NEAR(s->sphere.radius, 1, 1e-4f);
  EXPECT_NEAR(pVector3((*cube->vertices)[0], (*cube->vertices)[7]).Length(), 2, 1e-3f);
  ExpectNear(s->sphere.center, 0, 0, 0, 1e-4f);

  // A model whose parts merely differ in size keeps its whole bounds.
  std::unique_ptr<pScene> t(NewScene());
  AddCube(t.get(), m, 1);
  AddTriangle(t.get(), m, pPoint3(50, 0, 0), 10);
  t->SetBounds(nullptr, 0, 1);
  EXPECT_NEAR(t->box.max.x, 60, 1e-4f);

  // The widest axis alone has no spread (all but one point share its
  // value); the far point on it is still found through the other axes.
  std::unique_ptr<pScene> u(NewScene());
  pObject* line = new pObject("line", 12, 0, 0, 0);
  u->objects.AddItem(line);
  for (int i = 0; i < 11; i++)
    line->vertices->AddItem(pPoint3(0, float(i), 0));
  line->vertices->AddItem(pPoint3(1e6f, 0, 0));
  u->SetBounds(nullptr, 0, 1);
  EXPECT_EQ(u->box, pBox(pPoint3(0, 0, 0), pPoint3(0, 10, 0)));
}

// A large model is measured on every so many of its points, taken across
// all its objects as if they were one list: a stray point in the last
// object still goes out of the bounds, and a part of its own stays in.
TEST(Scene, BoundsOfALargeModelAreThoseOfItsBulkAcrossObjects)
{
  std::unique_ptr<pScene> s(NewScene());
  pMaterial* m = AddMaterial(s.get(), "m");
  const int32 kPerObject = 50001;  // odd, so that each list starts at another offset
  for (int32 o = 0; o < 4; o++) {
    pObject* grid = new pObject("grid", kPerObject + 1, 0, 1, 1);
    for (int32 k = 0; k < kPerObject; k++)
      grid->vertices->AddItem(pPoint3(float(k % 100) / 50 - 1, float(k / 100 % 100) / 50 - 1, 0));
    grid->faces.AddItem(new pFace(m, 0, 1, 100));
    s->objects.AddItem(grid);
  }
  pObject* last = s->objects[3];
  last->vertices->AddItem(pPoint3(0, 0, 5e6f));
  last->faces.AddItem(new pFace(m, 0, 1, kPerObject));
  s->SetBounds(nullptr, 0, 1);
  EXPECT_NEAR(s->box.max.z, 0, 1e-4f);
  EXPECT_NEAR(s->box.min.x, -1, 1e-4f);
  EXPECT_NEAR(s->box.max.x, 0.98f, 1e-4f);
}

// A NaN or infinite vertex loses only the faces, dots and lines that use it.
TEST(Scene, NonFiniteVerticesLoseOnlyWhatUsesThem)
{
  std::unique_ptr<pScene> s(NewScene());
  pMaterial* m = AddMaterial(s.get(), "m");
  pObject* cube = AddCube(s.get(), m, 1);
  (*cube->vertices)[7] = pPoint3(NAN, 0, 0);
  cube->linePoints.SetAlloc(3, 0);
  cube->linePoints.AddItem(pPoint3(0, 0, 0));
  cube->linePoints.AddItem(pPoint3(INFINITY, 0, 0));
  cube->linePoints.AddItem(pPoint3(1, 1, 1));
  cube->lines.SetAlloc(2, 0);
  cube->lines.AddItem(pSegment{0, 1});
  cube->lines.AddItem(pSegment{0, 2});
  cube->dots.SetAlloc(2, 0);
  cube->dots.AddItem(1);
  cube->dots.AddItem(2);
  EXPECT_EQ(s->DropNonFiniteVertices(), 3 + 1 + 1);
  EXPECT_EQ(cube->CountFaces(), 3);
  EXPECT_EQ(cube->CountVertices(), 8);
  ASSERT_EQ(cube->lines.CountItems(), 1);
  EXPECT_EQ(cube->lines[0].second, 2);
  ASSERT_EQ(cube->dots.CountItems(), 1);
  EXPECT_EQ(cube->dots[0], 2);
  pSphere unit(pPoint3(0, 0, 0), 1);
  s->Preprocess(&unit, nullptr, 0, 1);
  EXPECT_TRUE(AllFinite(*s));
  EXPECT_NEAR(s->sphere.radius, 1, 1e-4f);

  // In a list cut into ranges, the one point out of reach lies in the last.
  const int32 n = (1 << 22) + 3;
  pObject* longObject = new pObject("long", n, 0, n - 2, 0);
  s->objects.AddItem(longObject);
  for (int32 i = 0; i < n; i++)
    longObject->vertices->AddItem(pPoint3(float(i % 100), 0, 0));
  (*longObject->vertices)[n - 1].x = 1e30f;
  for (int32 i = 0; i + 2 < n; i++)
    longObject->faces.AddItem(pFace(m, i, i + 1, i + 2));
  EXPECT_EQ(s->DropNonFiniteVertices(1e20f), 1);
  EXPECT_EQ(longObject->CountFaces(), n - 3);
  EXPECT_EQ((*longObject->vertices)[n - 1], pPoint3(0, 0, 0));
}
