/*
 * Checks the scene the reader makes of an LWO2 file: layers become objects, polygons become faces,
 * and surfaces and tags become materials. The tests join fixture chunks, load them through Load
 * and look at the resulting objects. The order of the chunks matters, since points and polygons go
 * to the layer before them, and indices and tags refer to the latest PNTS and POLS chunk. Expected
 * corner lists are written backwards, because the reader reverses each polygon when it turns z
 * round.
 */
#include "addons/contract/testing/FailureChecks.h"
#include "addons/contract/testing/SceneChecks.h"
#include "addons/lwo2/tests/Lwo2Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lwo2test;
using readertest::Corners;
using readertest::MaterialNamed;
using readertest::ObjectNamed;

namespace {

using Ints = std::vector<int32>;

// A failed load is reported with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The test goes on after it, so callers assert the pointer before they use it.
std::unique_ptr<pScene> Load(const std::string& chunks)
{
  readertest::Result r = Lwo2Reader().RunBytes(Lwo2(chunks), "test.lwo");
  EXPECT_TRUE(r.Ok()) << r.errors;
  return std::move(r.scene);
}

TEST(Lwo2Scene, EachLayerIsAnObjectAtItsPivotWithItsOwnPointsAndReversedCorners)
{
  auto scene = Load(Tags({"Default"}) + Layer(0, "Base", {1, 2, 3}) + SquarePoints()
                    + Polygons("FACE", {{0, 1, 2, 3}}) + Layer(5, "", {0, 0, 0}, 0)
                    + Points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}) + Polygons("FACE", {{0, 1, 2}}));
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->objects.CountItems(), 2);
  pObject* base = ObjectNamed(*scene, "Base");
  // The second layer has an empty name and takes one from its number, 5.
  pObject* second = ObjectNamed(*scene, "layer 5");
  ASSERT_TRUE(base && second);
  EXPECT_EQ(base->CountVertices(), 5);
  EXPECT_EQ(second->CountVertices(), 3);
  ASSERT_EQ(base->faces.CountItems(), 1);
  EXPECT_EQ(Corners(*base->faces[0]), (Ints{3, 2, 1, 0}));
  ASSERT_EQ(second->faces.CountItems(), 1);
  // Indices start again at 0 with each layer's points: 2, 1, 0 here are the second layer's own
  // three, not numbers 5 to 7 of the file.
  EXPECT_EQ(Corners(*second->faces[0]), (Ints{2, 1, 0}));
  // The pivot went through the fit into the unit sphere with the points,
  // its z turned round with theirs into the right-handed frame.
  float scale = base->transform.X.w;
  EXPECT_GT(scale, 0.0f);
  EXPECT_FLOAT_EQ(base->transform.Y.w, 2 * scale);
  EXPECT_FLOAT_EQ(base->transform.Z.w, -3 * scale);
  // Layer 5 names layer 0 as its parent, yet the parent's pivot is not added to its own zero
  // pivot.
  EXPECT_EQ(second->transform.X.w, 0.0f);
}

TEST(Lwo2Scene, AFileWithoutLayersHasLayerZero)
{
  auto scene = Load(SquarePoints() + Polygons("FACE", {{0, 1, 2}}));
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->objects.CountItems(), 1);
  EXPECT_STREQ(scene->objects[0]->name, "layer 0");
  EXPECT_EQ(scene->objects[0]->faces.CountItems(), 1);
}

// The CURV polygon has three good corners and would make a valid face, so it is the kind that
// excludes it, not the corner count.
TEST(Lwo2Scene, PatchesAndSubdivisionCagesAreFacesOtherKindsAreSkipped)
{
  auto scene = Load(Layer(0, "L") + SquarePoints() + Polygons("PTCH", {{0, 1, 2, 3}})
                    + Polygons("SUBD", {{0, 1, 4}}) + Polygons("CURV", {{0, 1, 2}})
                    + Polygons("BONE", {{0, 4}}));
  ASSERT_TRUE(scene);
  pObject& layer = *scene->objects[0];
  ASSERT_EQ(layer.faces.CountItems(), 2);
  EXPECT_EQ(Corners(*layer.faces[1]), (Ints{4, 1, 0}));
}

TEST(Lwo2Scene, FourByteIndicesReachPointsFromFF00On)
{
  // 65283 points, so the highest valid index is 0xFF02. The first polygon mixes both sizes, FF 00
  // FF 02, 00 07 and FE FF; a wrong size for one of them would shift the corners after it and the
  // whole second polygon.
  const uint32_t n = 0xFF00 + 3;
  Bytes points;
  for (uint32_t i = 0; i < n; i++)
    points.F32(float(i % 7)).F32(float(i % 5)).F32(float(i / 4096));
  auto scene = Load(Layer(0, "L") + Chunk("PNTS", points)
                    + Polygons("FACE", {{0xFF02, 7, 0xFEFF}, {0, 1, 0xFF00}}) + Tags({"Far"})
                    + PolygonTags("SURF", {{1, 0}}));
  ASSERT_TRUE(scene);
  pObject& layer = *scene->objects[0];
  ASSERT_EQ(layer.faces.CountItems(), 2);
  EXPECT_EQ(Corners(*layer.faces[0]), (Ints{0xFEFF, 7, 0xFF02}));
  EXPECT_EQ(Corners(*layer.faces[1]), (Ints{0xFF00, 1, 0}));
  EXPECT_STREQ(layer.faces[1]->material->name, "Far");
}

TEST(Lwo2Scene, PolygonTagsGiveSurfacesUntaggedPolygonsTakeTheDefault)
{
  // Polygon 1 is a line: no face, but it keeps its place in the tag
  // numbering; the CURV chunk's tags name no face of the file.
  auto scene = Load(Tags({"Wood", "Steel", "Default"}) + Layer(0, "L") + SquarePoints()
                    + Polygons("FACE", {{0, 1, 2}, {0, 1}, {0, 2, 3}, {1, 2, 4}})
                    + PolygonTags("SURF", {{0, 1}, {1, 0}, {2, 1}}) + PolygonTags("PART", {{3, 0}})
                    + Polygons("CURV", {{0, 1, 2}}) + PolygonTags("SURF", {{0, 0}}));
  ASSERT_TRUE(scene);
  pObject& layer = *scene->objects[0];
  ASSERT_EQ(layer.faces.CountItems(), 3);
  EXPECT_STREQ(layer.faces[0]->material->name, "Steel");
  EXPECT_STREQ(layer.faces[1]->material->name, "Steel");
  // This face is polygon 3 of the file, one further on because the line made no face. The PART
  // pair offers it tag 0, Wood, but only SURF tags choose a surface.
  EXPECT_STREQ(layer.faces[2]->material->name, "Default");
  // Only named surfaces: a tag no polygon uses makes no material.
  EXPECT_EQ(scene->materials.CountItems(), 2);
  EXPECT_EQ(MaterialNamed(*scene, "Wood"), nullptr);
}

// DIFF comes before COLR here, so the product can only be formed once the whole surface is read:
// 0.5 times (1, 0.5, 0.25) gives the diffuse colour, and LUMI 0.2 times the same colour the
// emission. The three bytes of BLOK are followed by a pad byte, which must be skipped for SMAN to
// be found. No surface named Base exists, and the load succeeds all the same.
TEST(Lwo2Scene, SurfaceLevelsMakeTheMaterialWhateverTheirOrder)
{
  auto scene =
      Load(Tags({"Glass"}) + SquarePoints() + Polygons("FACE", {{0, 1, 2}})
           + PolygonTags("SURF", {{0, 0}})
           + Surface("Glass",
                     Level("DIFF", 0.5f) + Color(1.0f, 0.5f, 0.25f) + Level(kSpecularLevel, 0.75f)
                         + Level("GLOS", 0.4f) + Level("TRAN", 0.3f) + Level("LUMI", 0.2f)
                         + SubChunk("SIDE", Bytes().U16(3)) + SubChunk("BLOK", "xyz")
                         + Level("SMAN", 1.5f),
                     "Base")
           + Surface("Unused", Color(0, 1, 0)));
  ASSERT_TRUE(scene);
  pMaterial* glass = MaterialNamed(*scene, "Glass");
  ASSERT_NE(glass, nullptr);
  readertest::ExpectColor(glass->diffuse, 0.5f, 0.25f, 0.125f);
  readertest::ExpectColor(glass->emission, 0.2f, 0.1f, 0.05f);
  readertest::ExpectColor(glass->specular, 0.75f, 0.75f, 0.75f);
  readertest::ExpectColor(glass->ambient, 0.2f, 0.2f, 0.2f);
  // Glossiness is not a plain share of the 128 ceiling: 0.4 of that would be 51.2.
  EXPECT_FLOAT_EQ(glass->shininess, 64.0f);
  // Opacity is what transparency leaves: 1 - 0.3.
  EXPECT_FLOAT_EQ(glass->opacity, 0.7f);
  EXPECT_EQ(scene->objects[0]->faces[0]->material, glass);
  // Every SURF chunk is a material, used or not.
  pMaterial* unused = MaterialNamed(*scene, "Unused");
  ASSERT_NE(unused, nullptr);
  // Without a DIFF level the colour is taken at full strength.
  readertest::ExpectColor(unused->diffuse, 0, 1, 0);
}

TEST(Lwo2Scene, OutOfRangeLevelsStayInTheMaterialsRange)
{
  // Unclamped, TRAN -1 would give an opacity of 2 and TRAN 2 one of -1. NaN needs care of its own,
  // as comparisons with it are false; it must end as 0. The file has no points at all, only
  // surfaces.
  auto scene = Load(Surface("S", Level("GLOS", 3.0f) + Level("TRAN", -1.0f))
                    + Surface("T", Level("GLOS", NAN) + Level("TRAN", 2.0f)));
  ASSERT_TRUE(scene);
  EXPECT_FLOAT_EQ(MaterialNamed(*scene, "S")->shininess, 128.0f);
  EXPECT_FLOAT_EQ(MaterialNamed(*scene, "S")->opacity, 1.0f);
  EXPECT_FLOAT_EQ(MaterialNamed(*scene, "T")->shininess, 0.0f);
  EXPECT_FLOAT_EQ(MaterialNamed(*scene, "T")->opacity, 0.0f);
}

TEST(Lwo2Scene, IndicesNameTheLatestPointsAndPolygonsOfTheLayer)
{
  auto scene = Load(Tags({"A"}) + Layer(0, "L") + SquarePoints() + Polygons("FACE", {{0, 1, 2}})
                    + Points({{5, 5, 5}, {6, 5, 5}, {6, 6, 5}})
                    + Polygons("FACE", {{0, 1, 2}, {2, 1, 0}}) + PolygonTags("SURF", {{1, 0}}));
  ASSERT_TRUE(scene);
  pObject& layer = *scene->objects[0];
  EXPECT_EQ(layer.CountVertices(), 8);
  ASSERT_EQ(layer.faces.CountItems(), 3);
  // The second PNTS chunk starts at vertex 5 of the object, so its indices 0, 1, 2 become 5, 6, 7
  // and are then reversed.
  EXPECT_EQ(Corners(*layer.faces[1]), (Ints{7, 6, 5}));
  EXPECT_STREQ(layer.faces[0]->material->name, "Default");
  EXPECT_STREQ(layer.faces[1]->material->name, "Default");
  // Tag pair {1, 0} counts from the start of the second POLS chunk: its polygon 1 is the layer's
  // third face.
  EXPECT_STREQ(layer.faces[2]->material->name, "A");
}

TEST(Lwo2Scene, FacesNamingMissingPointsAndTagsNamingMissingPolygonsAreDropped)
{
  // With five points the last good index is 4, so polygons 1 and 2 go. Dropped polygons keep their
  // numbers: the pair {1, 0} names one and is not counted as ignored. The two that are counted are
  // {3, 0}, beyond the three polygons, and {0, 1}, beyond the single tag, which leaves face 0 with
  // the A it already had.
  auto t = RunTraced(Lwo2(Tags({"A"}) + Layer(0, "L") + SquarePoints()
                          + Polygons("FACE", {{0, 1, 2}, {0, 1, 5}, {0xFFFFFF, 1, 2}})
                          + PolygonTags("SURF", {{0, 0}, {1, 0}, {3, 0}, {0, 1}})));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  pObject& layer = *t.result.scene->objects[0];
  ASSERT_EQ(layer.faces.CountItems(), 1);
  EXPECT_STREQ(layer.faces[0]->material->name, "A");
  EXPECT_NE(t.trace.find("    2 polygons dropped, a point index beyond the 5 points\n"),
            std::string::npos)
      << t.trace;
  EXPECT_NE(t.trace.find("    2 tags ignored, a polygon beyond the 3 polygons or a tag beyond "
                         "the 1 tags\n"),
            std::string::npos)
      << t.trace;
}

TEST(Lwo2Scene, AConcavePolygonStaysOneFace)
{
  Bytes points;
  Polygon ring;
  // A star of 33 points: even corners lie at radius 0.5 and odd ones at 1, so the ring turns
  // inwards at each even corner.
  for (uint32_t i = 0; i < 66; i++) {
    float r = i % 2 ? 1.0f : 0.5f;
    float a = float(i) * 6.2831853f / 66.0f;
    points.F32(r * std::cos(a)).F32(r * std::sin(a)).F32(0);
    ring.push_back(i);
  }
  auto scene = Load(Chunk("PNTS", points) + Polygons("FACE", {ring}));
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->objects[0]->faces.CountItems(), 1);
  EXPECT_EQ(scene->objects[0]->faces[0]->CountVertices(), 66);
  EXPECT_EQ((*scene->objects[0]->faces[0])[0], 65);
}

TEST(Lwo2Scene, TheLightwaveObjectReadersTakeOnlyTheirOwnForm)
{
  std::string lwo2 = Lwo2(SquarePoints() + Polygons("FACE", {{0, 1, 2}}));
  readertest::ExpectRefused(readertest::Reader("lwob").RunBytes(lwo2, "new.lwo"));
  // Both files open with the same PNTS chunk, so the form type has to tell them apart.
  std::string lwob = ifftest::Form("LWOB", SquarePoints());
  readertest::ExpectRefused(Lwo2Reader().RunBytes(lwob, "old.lwo"));
}

}  // namespace
