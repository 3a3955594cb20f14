/*
 * Checks faces, objects, materials and lights, mainly how an object derives normals and bounds
 * from its lists and who owns those lists. Normals are made in steps that must run in order:
 * ClearNormals zeroes the sums, SetNormals adds the face normals to the corners, and NormNormals
 * scales the sums to unit length. Several tests stop before the last step, because the raw sums
 * show how the faces were weighted. Materials are declared in the tests themselves, since faces
 * refer to them by pointer.
 */
#include "SorvaneTestSupport.h"

#include <cmath>
#include <limits>

namespace {

// An object owning the given vertices, with the normals cleared.
pObject* MakeObject(std::initializer_list<pPoint3> points)
{
  // The caller owns the object; the tests hand it to a unique_ptr at once.
  pObject* o = new pObject("o", long(points.size()), 4, 4, 4);
  for (const pPoint3& p : points)
    o->vertices->AddItem(p);
  return o;
}

pVector3 NormalAfterAccumulating(pObject* o, int32 vertex)
{
  // SetNormals adds to what is there, so without the clearing a second call on the same object
  // would count its faces twice. The result is left unnormalised.
  o->ClearNormals();
  o->SetNormals();
  return (*o->normals)[vertex];
}

}  // namespace

TEST(Faces, ConstructionAndReverse)
{
  pMaterial m("m");
  pFace tri(&m, 0, 1, 2);
  EXPECT_TRUE(tri.IsTriangle());
  tri.Reverse();
  EXPECT_EQ(tri[0], 2);
  EXPECT_EQ(tri[2], 0);
  int32 five[] = {10, 11, 12, 13, 14};
  pFace poly(&m, 5, five);
  // The face must have its own copy of the indices, so changing the caller's array afterwards has
  // no effect on it.
  five[0] = 99;
  EXPECT_EQ(poly[0], 10);
  poly.Reverse();
  int32 reversed[] = {14, 13, 12, 11, 10};
  for (int i = 0; i < 5; i++)
    EXPECT_EQ(poly[i], reversed[i]);
  pFace copy(poly);
  // Giving poly four new corners must leave the earlier copy with its five.
  poly.SetTo(&m, 0, 1, 2, 3);
  EXPECT_TRUE(poly.IsQuad());
  EXPECT_EQ(copy.CountVertices(), 5);
  EXPECT_EQ(copy[0], 14);
  // Assigning a face to itself must not release the corner list before copying from it.
  copy = copy;
  EXPECT_EQ(copy[4], 10);
  pFace empty;
  EXPECT_EQ(empty.CountVertices(), 0);
  EXPECT_EQ(empty.material, nullptr);
}

// Corner lists of every size, with the lowest indices (which a face's
// storage reserves for its own use) in every place: each survives copying,
// moving, a list's growth and turning over.
TEST(Faces, AnyIndicesSurviveEveryForm)
{
  pMaterial m("m");
  const int32 low = std::numeric_limits<int32>::min();
  const std::vector<std::vector<int32>> cases = {
      {},
      {low},
      {low + 2, 7},
      {1, 2, low + 3},
      {low + 4, 1, 2},
      {0, 1, 2, 3},
      {0, 1, 2, low},
      {low, 1, 2, 3},
      {low + 4, 5, 6, low + 3},
      {3, low + 1, 4, 5, low + 4},
  };
  // Starts small so that adding the cases makes the list grow and relocate the faces it already
  // holds.
  pFacesArray list(1, 0);
  for (const std::vector<int32>& corners : cases) {
    int32 n = int32(corners.size());
    SCOPED_TRACE(::testing::PrintToString(corners));
    auto expect = [&](const pFace& f, bool reversed) {
      // ASSERT_EQ leaves just this lambda when the count is wrong, which keeps the loop below from
      // reading corners that do not exist.
      ASSERT_EQ(f.CountVertices(), n);
      EXPECT_EQ(f.IsTriangle(), n == 3);
      EXPECT_EQ(f.IsQuad(), n == 4);
      for (int32 i = 0; i < n; i++)
        EXPECT_EQ(f[i], corners[size_t(reversed ? n - 1 - i : i)]);
    };
    pFace face(&m, n, corners.data());
    expect(face, false);
    // Four corners can be given as a list or as separate arguments, and both ways must produce the
    // same face.
    if (n == 4) {
      pFace quad(&m, corners[0], corners[1], corners[2], corners[3]);
      expect(quad, false);
    }
    pFace copy(face);
    pFace moved(std::move(copy));
    expect(moved, false);
    // Moving takes the corners away: the source is left as an empty face that can still be asked
    // for its count.
    EXPECT_EQ(copy.CountVertices(), 0);
    moved.Reverse();
    expect(moved, true);
    moved.Reverse();
    expect(moved, false);
    list.AddItem(std::move(moved));
  }
  // Checked after the loop because an early face may be damaged by a later growth of the list.
  ASSERT_EQ(list.CountItems(), int32(cases.size()));
  for (size_t c = 0; c < cases.size(); c++)
    for (int32 i = 0; i < int32(cases[c].size()); i++)
      EXPECT_EQ((*list[long(c)])[i], cases[c][size_t(i)]);
}

TEST(Faces, ColourComesFromMaterialDiffuse)
{
  pMaterial m("m");
  m.diffuse.Set(1, 0.5f, 0);
  pFace f(&m, 0, 1, 2);
  // The fraction is cut off, not rounded: 0.5 * 255 = 127.5 becomes 127.
  EXPECT_EQ(f.GetColor(), pColor(255, 127, 0));
  EXPECT_EQ(f.GetSpectra(), pSpectra(1, 0.5f, 0));
}

TEST(Objects, QuadGivesOneNormalToAllCorners)
{
  // The fourth point lies outside the plane of the others. The expected (0, 0, 1) is the normal of
  // the first three corners, and the fourth corner receives it as well.
  std::unique_ptr<pObject> o(
      MakeObject({pPoint3(0, 0, 0), pPoint3(1, 0, 0), pPoint3(1, 1, 0), pPoint3(0, 5, 3)}));
  pMaterial m("m");
  o->faces.AddItem(new pFace(&m, 0, 1, 2, 3));
  for (int32 i = 0; i < 4; i++)
    EXPECT_EQ(NormalAfterAccumulating(o.get(), i), pVector3(0, 0, 1)) << i;
}

TEST(Objects, NormalsWeightedByArea)
{
  // Two triangles sharing vertex 0: areas 1 (in XY) and 3 (in XZ).
  std::unique_ptr<pObject> o(
      MakeObject({pPoint3(0, 0, 0), pPoint3(2, 0, 0), pPoint3(0, 1, 0), pPoint3(0, 0, 3)}));
  pMaterial m("m");
  // The cross product of two edges is twice the area long, so larger faces weigh more: this one
  // adds (0, 0, 2) to vertex 0 and the next adds (0, 6, 0). The sum (0, 6, 2) has length sqrt(40),
  // by which NormNormals divides.
  o->faces.AddItem(new pFace(&m, 0, 1, 2));
  o->faces.AddItem(new pFace(&m, 0, 3, 1));
  EXPECT_EQ(NormalAfterAccumulating(o.get(), 0), pVector3(0, 6, 2));
  o->NormNormals();
  ExpectNear((*o->normals)[0], 0, 6 / std::sqrt(40.0f), 2 / std::sqrt(40.0f));
}

TEST(Objects, UnusedVertexNormalStaysZero)
{
  std::unique_ptr<pObject> o(
      MakeObject({pPoint3(0, 0, 0), pPoint3(1, 0, 0), pPoint3(0, 1, 0), pPoint3(7, 7, 7)}));
  pMaterial m("m");
  o->faces.AddItem(new pFace(&m, 0, 1, 2));
  o->ClearNormals();
  o->SetNormals();
  o->NormNormals();
  // No face uses vertex 3, so its sum is the zero vector, which normalising leaves as it is
  // instead of producing NaN.
  EXPECT_EQ((*o->normals)[3], pVector3(0, 0, 0));
  EXPECT_EQ((*o->normals)[0], pVector3(0, 0, 1));
}

TEST(Objects, MalformedFacesAreSkippedByNormals)
{
  std::unique_ptr<pObject> o(MakeObject({pPoint3(0, 0, 0), pPoint3(1, 0, 0), pPoint3(0, 1, 0)}));
  pMaterial m("m");
  int32 two[] = {0, 1};
  // Two corners span no plane, and index 7 lies beyond the three vertices, so neither this face
  // nor the next contributes.
  o->faces.AddItem(new pFace(&m, 2, two));
  o->faces.AddItem(new pFace(&m, 0, 1, 7));
  // The first three corners are valid and give (0, 0, 1), which vertices 0 and 2 receive; the
  // negative fourth index is passed over.
  o->faces.AddItem(new pFace(&m, 0, 1, 2, -4));
  EXPECT_EQ(NormalAfterAccumulating(o.get(), 0), pVector3(0, 0, 1));
  EXPECT_EQ((*o->normals)[2], pVector3(0, 0, 1));
}

TEST(Objects, GivenNormalsAreKeptAndNormalised)
{
  std::unique_ptr<pObject> o(MakeObject({pPoint3(0, 0, 0), pPoint3(1, 0, 0), pPoint3(0, 1, 0)}));
  pMaterial m("m");
  o->faces.AddItem(new pFace(&m, 0, 1, 2));
  o->normals->Assign(3, pVector3(2, 0, 0));
  o->givenNormals = true;
  // With givenNormals set, and as many normals as vertices, neither clearing nor accumulating may
  // change them. Had the face been added, the first would be (2, 0, 1) before normalising.
  o->ClearNormals();
  o->SetNormals(true);
  o->NormNormals();
  EXPECT_EQ((*o->normals)[0], pVector3(1, 0, 0));
  // The faces are still walked when the normals are given, as the material's count shows.
  EXPECT_EQ(m.faceCount, 1);

  // One normal short of the vertices: computed from the faces after all.
  o->normals->Assign(2, pVector3(2, 0, 0));
  EXPECT_EQ(NormalAfterAccumulating(o.get(), 2), pVector3(0, 0, 1));
}

TEST(Objects, BoundsAreCentredOnTheBox)
{
  std::unique_ptr<pObject> o(MakeObject({pPoint3(0, 0, 0), pPoint3(4, 0, 0), pPoint3(1, 3, 0)}));
  o->SetBounds();
  EXPECT_EQ(o->box, pBox(pPoint3(0, 0, 0), pPoint3(4, 3, 0)));
  // The centre is the middle of the box, not the mean of the points. The radius is the distance to
  // the farthest vertex: from (2, 1.5, 0) to (0, 0, 0) it is sqrt(4 + 2.25) = 2.5.
  EXPECT_EQ(o->sphere.center, pPoint3(2, 1.5f, 0));
  EXPECT_FLOAT_EQ(o->sphere.radius, 2.5f);

  pObject empty("e");
  empty.box.Set(pPoint3(1, 1, 1), pPoint3(3, 3, 3));
  // Without vertices the box set beforehand is kept, and the sphere shrinks to a point at its
  // centre.
  empty.SetBounds();
  EXPECT_EQ(empty.box, pBox(pPoint3(1, 1, 1), pPoint3(3, 3, 3)));
  EXPECT_EQ(empty.sphere, pSphere(pPoint3(2, 2, 2), 0));
  EXPECT_FALSE(empty.HasVertices());
}

// Lists long enough to be cut into ranges over threads give what one walk
// gives: the extremes lie in the last range, a tie of -0 and +0 keeps the
// earlier, a NaN after the first point changes nothing, and a far point in
// a late range is still found and moved.
TEST(Objects, LongListsGiveTheBoundsOfOneWalk)
{
  // The 5 over a power of two keeps the length from dividing evenly into two or more ranges of a
  // power-of-two count.
  const int32 n = (1 << 22) + 5;
  pObject o("long", n, 0, 0, 0);
  for (int32 i = 0; i < n; i++)
    o.vertices->AddItem(pPoint3(float(i % 1000), 1, float(i % 7)));
  pPoint3* p = o.vertices->Items();
  p[0].y = 0.0f;
  p[n / 2].y = -0.0f;
  // Comparisons with NaN are false, so this z can neither replace a bound nor become the farthest
  // distance.
  p[n / 3].z = NAN;
  p[n - 2] = pPoint3(-5, 2, 3);
  p[n - 1] = pPoint3(2000, -3, 9);
  o.SetBounds();
  EXPECT_EQ(o.box, pBox(pPoint3(-5, -3, 0), pPoint3(2000, 2, 9)));
  // The first zero seen is the +0 of the first point, wherever the cuts fall.
  EXPECT_FALSE(std::signbit(o.box.min.y) && o.box.min.y == 0);
  // The middle of -5 and 2000 is 997.5, of -3 and 2 is -0.5, and of 0 and 9 is 4.5. The last two
  // points are equally far in x and y, but the last is farther in z, 4.5 against 1.5, so it sets
  // the radius.
  EXPECT_EQ(o.sphere.center, pPoint3(997.5f, -0.5f, 4.5f));
  float dx = 2000 - 997.5f, dy = -3 + 0.5f, dz = 9 - 4.5f;
  EXPECT_FLOAT_EQ(o.sphere.radius, std::sqrt(dx * dx + dy * dy + dz * dz));

  // Points are changed in place, so p stays usable. The last x goes from 2000 to 2001 and then to
  // 4002.
  o.MoveBy(pVector3(1, 0, 0));
  o.ScaleBy(2);
  EXPECT_EQ(p[n - 1], pPoint3(4002, -6, 18));
  EXPECT_EQ(p[1], pPoint3(4, 2, 2));
}

TEST(Objects, MoveScaleAndTransformOwnedVertices)
{
  std::unique_ptr<pObject> o(MakeObject({pPoint3(1, 2, 3)}));
  o->transform.Translate(1, 1, 1);
  o->ScaleBy(2);
  EXPECT_EQ((*o->vertices)[0], pPoint3(2, 4, 6));
  // Scaling doubles the translation held in the last column along with the vertices, while the
  // diagonal stays 1.
  EXPECT_EQ(o->transform.X, pVector4(1, 0, 0, 2));
  o->MoveBy(pVector3(-2, 0, 1));
  EXPECT_EQ((*o->vertices)[0], pPoint3(0, 4, 7));
  pMatrix3 id;
  id.Identity();
  // A quarter turn about Z and then a shift: (0, 4, 7) becomes (-4, 0, 7), then (6, 0, 7).
  pMatrix4 m(pMatrix3::RotateZ(1, 0), pVector3(10, 0, 0));
  o->Transform(m);
  EXPECT_EQ((*o->vertices)[0], pPoint3(6, 0, 7));
  pMatrix4 half(id);
  // This makes the resulting w 2, and the transformed point is divided by it: (6, 0, 7) becomes
  // (3, 0, 3.5).
  half.W.w = 2;
  o->Transform(half);
  EXPECT_EQ((*o->vertices)[0], pPoint3(3, 0, 3.5f));
  pMatrix4 flat(id);
  flat.W.w = 0;  // w of 0: no divide
  o->Transform(flat);
  EXPECT_EQ((*o->vertices)[0], pPoint3(3, 0, 3.5f));
}

TEST(Objects, GivenListsAreReadButNeverChangedOrFreed)
{
  pPointsArray vertices(3, 0);
  pVectorsArray normals(3, 0);
  vertices.AddItem(pPoint3(0, 0, 0));
  vertices.AddItem(pPoint3(1, 0, 0));
  vertices.AddItem(pPoint3(0, 1, 0));
  for (int i = 0; i < 3; i++)
    normals.AddItem(pVector3(0, 0, 0));
  pMaterial m("m");
  {
    // Built on lists that it does not own. The inner scope ends the object's life first, so the
    // counts read afterwards show that its destructor left the lists alone.
    pObject user("user", &vertices, &normals);
    EXPECT_FALSE(user.OwnVertices());
    user.faces.SetAlloc(1, 1);
    user.faces.AddItem(new pFace(&m, 0, 1, 2));
    user.ClearNormals();
    user.MoveBy(pVector3(5, 5, 5));
    user.ScaleBy(3);
    pMatrix4 shift(pMatrix3::RotateZ(1, 0), pVector3(1, 1, 1));
    user.Transform(shift);
    EXPECT_EQ(vertices[1], pPoint3(1, 0, 0));
    // Moving, scaling and transforming leave given vertices alone, but SetNormals does write the
    // computed sums into the given normals.
    user.SetNormals();
    EXPECT_EQ(normals[0], pVector3(0, 0, 1));
    // A length other than 1 makes it visible that NormNormals skips a list the object does not
    // own.
    normals[0].Set(0, 0, 4);
    user.NormNormals();
    EXPECT_EQ(normals[0], pVector3(0, 0, 4));
    user.SetBounds();
    EXPECT_EQ(user.box, pBox(pPoint3(0, 0, 0), pPoint3(1, 1, 0)));
  }
  EXPECT_EQ(vertices.CountItems(), 3);
  EXPECT_EQ(normals.CountItems(), 3);
}

TEST(Materials, Defaults)
{
  pMaterial m("glass");
  EXPECT_STREQ(m.name, "glass");
  EXPECT_EQ(m.faceCount, 0);
  EXPECT_EQ(m.opacity, 1.0f);
  EXPECT_EQ(m.ambient, pSpectra(0.1f, 0.1f, 0.1f));
  EXPECT_EQ(m.diffuse, pSpectra(0.6f, 0.6f, 0.6f));
  EXPECT_EQ(m.specular, pSpectra(0.4f, 0.4f, 0.4f));
  EXPECT_EQ(m.emission, pSpectra(0, 0, 0));
  EXPECT_EQ(m.shininess, 40.0f);
  // Values are moved off their defaults first, so that the reset below has something to undo.
  m.opacity = 0.5f;
  m.SetAmbientAndDiffuse(pSpectra(1, 0, 0));
  EXPECT_EQ(m.ambient, pSpectra(1, 0, 0));
  m.SetDefaultMaterial();
  EXPECT_EQ(m.opacity, 1.0f);
  EXPECT_EQ(m.diffuse, pSpectra(0.6f, 0.6f, 0.6f));
}

TEST(Materials, ShininessLimited)
{
  // Shininess is held within 0 to 128, the range OpenGL accepts, and NaN becomes 0 instead of
  // slipping through the comparisons.
  struct Case {
    float given, stored;
  } cases[] = {{200, 128}, {0, 0}, {-3, 0}, {NAN, 0}, {64, 64}, {128, 128}};
  for (const Case& c : cases) {
    pMaterial m("m", 0.5f, pSpectra(0.1f, 0.2f, 0.3f), c.given);
    EXPECT_EQ(m.shininess, c.stored) << c.given;
    EXPECT_EQ(m.opacity, 0.5f);
    EXPECT_EQ(m.emission, pSpectra(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(m.diffuse, pSpectra(0.6f, 0.6f, 0.6f));
  }
}

TEST(Lights, KindsAndDefaults)
{
  pDirectionalLight sun("sun", pVector3(0, -1, 0));
  pPositionalLight bulb("bulb", pPoint3(1, 2, 3));
  pSpotlight spot("spot", pPoint3(0, 0, 0), pVector3(0, 0, 1), 2, 45);
  // The common settings are read through base pointers, so the same expectations apply to the
  // three kinds.
  pLight* lights[] = {&sun, &bulb, &spot};
  for (pLight* l : lights) {
    EXPECT_TRUE(l->IsOn());
    EXPECT_EQ(l->ambient, pSpectra(0, 0, 0));
    EXPECT_EQ(l->diffuse, pSpectra(0, 0, 0));
    EXPECT_EQ(l->specular, pSpectra(0, 0, 0));
    EXPECT_EQ(l->constantAttenuation, 1.0f);
    EXPECT_EQ(l->linearAttenuation, 0.0f);
    EXPECT_EQ(l->quadraticAttenuation, 0.0f);
  }
  EXPECT_TRUE(sun.IsDirectional());
  EXPECT_FALSE(sun.IsPositional());
  EXPECT_FALSE(sun.IsSpotlight());
  EXPECT_TRUE(bulb.IsPositional());
  EXPECT_FALSE(bulb.IsSpotlight());
  EXPECT_TRUE(spot.IsPositional());
  EXPECT_FALSE(spot.IsDirectional());
  // A spotlight answers yes to both questions, so code that tells the kinds apart must ask for the
  // spotlight before the positional light.
  EXPECT_TRUE(spot.IsSpotlight());
}

TEST(Lights, SpotlightLimits)
{
  // A cutoff of 120 is cut to 90, and -10 fails both comparisons and gives 0, as does NaN. A
  // negative exponent is raised to 0, while 3 passes unchanged.
  struct Case {
    float exponent, cutoff, storedExponent, storedCutoff;
  } cases[] = {{-5, 120, 0, 90}, {3, -10, 3, 0}, {0, 45, 0, 45}, {1, NAN, 1, 0}};
  for (const Case& c : cases) {
    pSpotlight s("s", pPoint3(0, 0, 0), pVector3(0, 0, 1), c.exponent, c.cutoff);
    EXPECT_EQ(s.exponent, c.storedExponent);
    EXPECT_EQ(s.cutoff, c.storedCutoff);
  }
}

TEST(Lights, FlagsAndMoves)
{
  pSpotlight spot("spot", pPoint3(0, 0, 0), pVector3(0, 0, 1), 0, 30);
  // Switching off and on again must preserve the other flag bits, so 6 has to come back as 6.
  spot.flags = 6;
  spot.SetOff();
  EXPECT_FALSE(spot.IsOn());
  EXPECT_TRUE(spot.IsOff());
  spot.SetOn();
  EXPECT_TRUE(spot.IsOn());
  EXPECT_EQ(spot.flags, 6u);
  // Moving comes before scaling: (0, 0, 0) goes to (1, 0, 0) and then to (3, 0, 0). The direction
  // takes no part in either.
  spot.MoveBy(pVector3(1, 0, 0));
  spot.ScaleBy(3);
  EXPECT_EQ(spot.position, pPoint3(3, 0, 0));
  EXPECT_EQ(spot.direction, pVector3(0, 0, 1));
  pDirectionalLight sun("sun", pVector3(1, 1, 1));
  // A directional light has no position, so moving and scaling leave it unchanged.
  sun.MoveBy(pVector3(1, 0, 0));
  sun.ScaleBy(2);
  EXPECT_EQ(sun.direction, pVector3(1, 1, 1));
  sun.SetAmbientAndDiffuse(pSpectra(0.5f, 0.5f, 0.5f));
  sun.SetAttenuation(2, 3, 4);
  EXPECT_EQ(sun.diffuse, pSpectra(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(sun.quadraticAttenuation, 4.0f);
  sun.SetDefaultLight();
  EXPECT_EQ(sun.ambient, pSpectra(0, 0, 0));
  EXPECT_EQ(sun.constantAttenuation, 1.0f);
}
