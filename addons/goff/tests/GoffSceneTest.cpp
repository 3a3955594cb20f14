/*
 * Reads small Geomview OFF objects, written out in the tests as text or built as binary, and
 * compares the resulting scene with values worked out by hand. The tests go through one of two
 * helpers: one returns just the scene, the other also keeps the trace, where dropped faces and
 * short files are reported. Both record a failed read and carry on, so a test has to assert that
 * it has a scene before using it. Most inputs have their points at radius 1 about the origin, so
 * that the coordinates can be compared directly with those in the input.
 */
#include "addons/contract/testing/FailureChecks.h"
#include "addons/contract/testing/SceneChecks.h"
#include "addons/goff/tests/GoffTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using gofftest::BinaryOff;
using gofftest::Goff;
using readertest::Corners;
using readertest::ExpectColor;
using readertest::ExpectColorNear;
using readertest::ExpectPoint;
using readertest::MaterialNamed;

namespace {

// Four vertices about the origin at radius 1, which the fit into the unit
// sphere leaves where they are, and two triangles facing +z.
const std::string kDiamond = "1 0 0\n0 1 0\n-1 0 0\n0 -1 0\n";
const std::string kDiamondFaces = "3 0 1 2\n3 0 2 3\n";

// Uses EXPECT because ASSERT can't be used in a function that returns a value. After a failed read
// the result may be null, hence the ASSERT_TRUE(scene) in the callers.
std::unique_ptr<pScene> Read(const std::string& text)
{
  readertest::Result r = Goff().RunBytes(text);
  EXPECT_TRUE(r.Ok()) << r.errors;
  return std::move(r.scene);
}

// For tests that also check the trace. The scene stays inside the result, so the returned value
// has to be kept as long as the scene is used.
readertest::Traced ReadTraced(const std::string& text)
{
  readertest::Traced t = Goff().RunBytesTraced(text);
  EXPECT_TRUE(t.result.Ok()) << t.result.errors;
  return t;
}

// The reference points into the scene and lasts no longer than it does. More than one object is
// recorded as a failure, and the first is returned.
pObject& Only(const pScene& scene)
{
  EXPECT_EQ(scene.objects.CountItems(), 1);
  return *scene.objects[0];
}

const pFace& FaceOf(const pScene& scene, int32 i)
{
  return *Only(scene).faces[i];
}

}  // namespace

TEST(GoffScene, VerticesAsNumberedAndFacesOfAnySize)
{
  // The fifth vertex lies at the origin, inside the unit sphere. The last face lists its corners
  // backwards, so a reader that sorted or turned them would be caught.
  std::unique_ptr<pScene> scene = Read("OFF\n5 3 0\n" + kDiamond
                                       + "0 0 0\n"
                                         "3 0 1 2\n4 0 1 2 3\n5 4 3 2 1 0\n");
  ASSERT_TRUE(scene);
  pObject& o = Only(*scene);
  // The object is named after the input, which is called "input" unless a test gives another name.
  EXPECT_STREQ(o.name, "input");
  ASSERT_EQ(o.CountVertices(), 5);
  ExpectPoint((*o.vertices)[1], 0, 1, 0);
  ASSERT_EQ(o.CountFaces(), 3);
  EXPECT_EQ(Corners(*o.faces[0]), (std::vector<int32>{0, 1, 2}));
  EXPECT_EQ(Corners(*o.faces[1]), (std::vector<int32>{0, 1, 2, 3}));
  EXPECT_EQ(Corners(*o.faces[2]), (std::vector<int32>{4, 3, 2, 1, 0}));
  // No colour is given anywhere, so the default material is the only one, and the faces use it.
  ASSERT_EQ(scene->materials.CountItems(), 1);
  EXPECT_EQ(o.faces[2]->material, MaterialNamed(*scene, "default material"));
  EXPECT_EQ(o.texPoints.CountItems(), 0);
  EXPECT_FALSE(o.givenNormals);
  ASSERT_EQ(scene->lights.CountItems(), 1);
  // The text holds no light, so the light and the ambient level checked here are supplied by the
  // reading side.
  EXPECT_STREQ(scene->lights[0]->name, "directional light 1");
  ExpectColor(scene->ambientLight, 0.6f, 0.6f, 0.6f);
}

// Comments anywhere, the edge count left out, the counts on the keyword's
// line or written against it: the same two triangles each time.
TEST(GoffScene, HeaderAndCommentLayouts)
{
  // The edge count differs between the layouts (5, 0 or none) while the expected result doesn't,
  // so it must have no effect.
  const std::string rest = kDiamond + kDiamondFaces;
  for (const std::string& text : std::vector<std::string>{
           "OFF\n4 2 5\n" + rest,
           "# made by hand\n\n  # indented\nOFF # keyword\n# counts next\n4 2 5 # v f e\n"
           "1 0 0 # vertex 0\n0 1 0\n# between\n-1 0 0\n0 -1 0\n3 0 1 2 # face\n\n3 0 2 3\n",
           "OFF\n4 2\n" + rest,
           "OFF 4 2 5\n" + rest,
           "OFF4 2 0\n" + rest,
           "\r\nOFF\r\n4 2 5\r\n1 0 0\r\n0 1 0\r\n-1 0 0\r\n0 -1 0\r\n3 0 1 2\r\n3 0 2 3\r\n",
           "nOFF\n3\n4 2 5\n" + rest,
           "OFF\n4 2 5\n" + kDiamond + "3 0 1 2\n3 0 2 3\nanything after the faces\n",
       }) {
    SCOPED_TRACE(text);
    std::unique_ptr<pScene> scene = Read(text);
    ASSERT_TRUE(scene);
    EXPECT_EQ(Only(*scene).CountVertices(), 4);
    ASSERT_EQ(Only(*scene).CountFaces(), 2);
    // The second face is the one to check: a header or comment read out of step would shift the
    // numbers, and its corners would no longer be 0 2 3.
    EXPECT_EQ(Corners(FaceOf(*scene, 1)), (std::vector<int32>{0, 2, 3}));
  }
}

// Geomview reads a file named *.off that leaves the keyword out as OFF.
TEST(GoffScene, KeywordLeftOutOfAnOffFile)
{
  const std::string text = "# counts first\n4 2 5\n" + kDiamond + kDiamondFaces;
  // The capitals in the extension are deliberate: it has to match whatever its case.
  readertest::Traced t = Goff().RunBytesTraced(text, "plain.OFF");
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  EXPECT_EQ(Only(*t.result.scene).CountFaces(), 2);
  // Searching backwards from position 0 can only match at the very start, so the trace has to
  // begin with this line.
  EXPECT_EQ(t.trace.rfind("OFF (no keyword): 4 vertices, 2 faces\n", 0), 0u) << t.trace;
  // The same text under names without the extension, "off" being a bare name without a dot. With
  // neither keyword nor extension the input has to be refused.
  for (const char* name : {"plain.geom", "off"})
    readertest::ExpectRefused(Goff().RunBytes(text, name));
  // First lines that are not two or three whole counts: four numbers, one number, a fraction, a
  // letter stuck to a number, a negative. With no keyword to vouch for the file, they lead to a
  // refusal and not to a parse error.
  for (const char* other : {"4 2 5 1\n", "4\n2 5\n", "4 2.5\n", "4 2x\n", "-4 2\n"})
    readertest::ExpectRefused(Goff().RunBytes(other + kDiamond, "plain.off"));
}

// Counts of zero are valid: the scene still gets its one object, with nothing in it.
TEST(GoffScene, EmptyObject)
{
  std::unique_ptr<pScene> scene = Read("OFF\n0 0 0\n");
  ASSERT_TRUE(scene);
  EXPECT_EQ(Only(*scene).CountVertices(), 0);
  EXPECT_EQ(Only(*scene).CountFaces(), 0);
}

// A normal of 0 0 -2 becomes 0 0 -1, while 0.6 0 -0.8 already has length 1 (0.36 + 0.64) and
// stays.
TEST(GoffScene, NormalsAreKeptAtUnitLength)
{
  // Given pointing -z, against the faces' winding: kept as given.
  std::unique_ptr<pScene> scene =
      Read("NOFF\n4 2 0\n1 0 0  0 0 -2\n0 1 0  0 0 -1\n-1 0 0  0.6 0 -0.8\n0 -1 0  0 0 -3\n"
           + kDiamondFaces);
  ASSERT_TRUE(scene);
  pObject& o = Only(*scene);
  EXPECT_TRUE(o.givenNormals);
  ASSERT_EQ(o.normals->CountItems(), 4);
  ExpectPoint(pPoint3((*o.normals)[0].x, (*o.normals)[0].y, (*o.normals)[0].z), 0, 0, -1);
  ExpectPoint(pPoint3((*o.normals)[2].x, (*o.normals)[2].y, (*o.normals)[2].z), 0.6f, 0, -0.8f);
  // Positions and normals share a line, so this shows that the normal's numbers did not end up in
  // the position.
  ExpectPoint((*o.vertices)[2], -1, 0, 0);
}

// ST adds two numbers after the position: vertex 1 is "0 1 0" and then s = 0.5, t = 1. The points
// are stored in vertex order, so the same index serves both lists.
TEST(GoffScene, TextureCoordinatesRunBesideTheVertices)
{
  std::unique_ptr<pScene> scene =
      Read("STOFF\n4 2 0\n1 0 0 1 0.5\n0 1 0 0.5 1\n-1 0 0 0 0.5\n0 -1 0 0.5 0\n" + kDiamondFaces);
  ASSERT_TRUE(scene);
  pObject& o = Only(*scene);
  ASSERT_EQ(o.texPoints.CountItems(), 4);
  EXPECT_FLOAT_EQ(o.texPoints[1].s, 0.5f);
  EXPECT_FLOAT_EQ(o.texPoints[1].t, 1.0f);
  // The input has no q; 1 is the value that leaves s and t as they are.
  EXPECT_FLOAT_EQ(o.texPoints[3].q, 1.0f);
  ExpectPoint((*o.vertices)[3], 0, -1, 0);
}

// Every prefix at once, in their order: position and w, normal, colour,
// texture coordinates.
TEST(GoffScene, AllPrefixesTogether)
{
  // The dimension line says 3 although the positions have four numbers, so w isn't counted in it.
  // Vertex 0 is 2 0 0 over 2, which gives 1 0 0, and vertex 3 is 0 -4 0 over 4, which gives 0 -1
  // 0.
  std::unique_ptr<pScene> scene = Read(
      "STCN4nOFF\n3\n4 1 0\n"
      "2 0 0 2   0 0 1   1 0 0 1   0 0\n"
      "0 3 0 3   0 0 1   1 0 0 1   1 0\n"
      "-1 0 0 1  0 0 1   1 0 0 1   1 1\n"
      "0 -4 0 4  0 0 1   1 0 0 1   0 1\n"
      "4 0 1 2 3\n");
  ASSERT_TRUE(scene);
  pObject& o = Only(*scene);
  ExpectPoint((*o.vertices)[0], 1, 0, 0);
  ExpectPoint((*o.vertices)[3], 0, -1, 0);
  EXPECT_TRUE(o.givenNormals);
  EXPECT_FLOAT_EQ(o.texPoints[2].t, 1.0f);
  ExpectColor(FaceOf(*scene, 0).material->diffuse, 1, 0, 0);
}

// Homogeneous coordinates are divided by w; a vertex with w = 0 lies at
// infinity, and the faces that use it go.
TEST(GoffScene, HomogeneousVertices)
{
  readertest::Traced t = ReadTraced(
      "4OFF\n5 3 0\n2 0 0 2\n0 0.5 0 0.5\n-3 0 0 3\n1 1 1 0\n0 -1 0 1\n"
      "3 0 1 2\n3 0 3 1\n3 0 2 4\n");
  ASSERT_TRUE(t.result.scene);
  pObject& o = Only(*t.result.scene);
  ASSERT_EQ(o.CountVertices(), 4);
  ExpectPoint((*o.vertices)[0], 1, 0, 0);
  ExpectPoint((*o.vertices)[1], 0, 1, 0);
  ExpectPoint((*o.vertices)[3], 0, -1, 0);
  ASSERT_EQ(o.CountFaces(), 2);
  EXPECT_EQ(Corners(*o.faces[1]), (std::vector<int32>{0, 2, 3}));
  EXPECT_NE(
      t.trace.find("1 face dropped, a vertex at infinity (w = 0) (the first: face 1, line 9)"),
      std::string::npos)
      << t.trace;
}

// The face uses only the first three vertices. The fourth has a different colour in each case, so
// a reader that mixed it in would miss the expected value.
struct VertexColourCase {
  const char* name;
  std::string vertices;  // four COFF vertex lines
  float r, g, b, opacity;
};

class GoffVertexColours : public testing::TestWithParam<VertexColourCase> {};

// Faces without a colour of their own take their corners' colour; the forms
// writers use for it.
TEST_P(GoffVertexColours, GiveTheFaceItsCornersColour)
{
  // The tolerance is one step of a byte, which allows for colours that pass through 8 bits on the
  // way, such as 0.5 against 128 / 255.
  const VertexColourCase& c = GetParam();
  std::unique_ptr<pScene> scene = Read("COFF\n4 1 0\n" + c.vertices + "3 0 1 2\n");
  ASSERT_TRUE(scene);
  const pMaterial& m = *FaceOf(*scene, 0).material;
  ExpectColorNear(m.diffuse, c.r, c.g, c.b, 1.0f / 255);
  EXPECT_NEAR(m.opacity, c.opacity, 1.0f / 255);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Forms, GoffVertexColours, testing::Values(
    VertexColourCase{"FloatsWithAlpha",
                     "1 0 0 1 0.5 0 0.25\n0 1 0 1 0.5 0 0.25\n-1 0 0 1 0.5 0 0.25\n0 -1 0 0 0 0 1\n",
                     1, 0.5f, 0, 0.25f},
    VertexColourCase{"FloatsWithoutAlpha",
                     "1 0 0 0 0 1\n0 1 0 0 0 1\n-1 0 0 0 0 1\n0 -1 0 0 0 0\n", 0, 0, 1, 1},
    VertexColourCase{"Bytes",
                     "1 0 0 255 128 0 255\n0 1 0 255 128 0 255\n-1 0 0 255 128 0 255\n"
                     "0 -1 0 0 0 0 255\n", 1, 128.0f / 255, 0, 1},
    VertexColourCase{"BytesWithoutAlpha",
                     "1 0 0 0 255 0\n0 1 0 0 255 0\n-1 0 0 0 255 0\n0 -1 0 1 2 3\n", 0, 1, 0, 1},
    VertexColourCase{"OneAndZeroAsFloats",
                     "1 0 0 1 0 0 1\n0 1 0 1 0 0 1\n-1 0 0 1 0 0 1\n0 -1 0 0 0 0 1\n", 1, 0, 0, 1},
    VertexColourCase{"OnTheNextLine",
                     "1 0 0\n 0 1 0 1\n0 1 0\n 0 1 0 1\n-1 0 0\n 0 1 0 1\n0 -1 0\n 0 0 0 1\n",
                     0, 1, 0, 1}),
    [](const testing::TestParamInfo<VertexColourCase>& info) { return info.param.name; });
// clang-format on

// Corners of different colours: their mean, in 32 levels a channel, shared
// by faces whose means fall on the same levels.
TEST(GoffScene, VertexColourMeans)
{
  // The corners alternate red and blue, so the four-cornered faces have the mean 0.5 0 0.5; the
  // second starts one corner later and has to share the first one's material. The last face
  // touches only the red vertices 0 and 2 and stays pure red.
  std::unique_ptr<pScene> scene = Read(
      "COFF\n4 3 0\n1 0 0 1 0 0 1\n0 1 0 0 0 1 1\n-1 0 0 1 0 0 1\n0 -1 0 0 0 1 1\n"
      "4 0 1 2 3\n4 1 2 3 0\n3 0 2 0\n");
  ASSERT_TRUE(scene);
  const pMaterial& mean = *FaceOf(*scene, 0).material;
  // With 32 levels a channel, half a step is about 0.016, so 0.02 covers the rounding of 0.5 to
  // the nearest level.
  ExpectColorNear(mean.diffuse, 0.5f, 0, 0.5f, 0.02f);
  EXPECT_EQ(FaceOf(*scene, 1).material, &mean);
  ExpectColor(FaceOf(*scene, 2).material->diffuse, 1, 0, 0);
  // The default material, the mean and the red. The default is there though no face uses it.
  EXPECT_EQ(scene->materials.CountItems(), 3);
}

// Polygons of many corners: up to 256 their mean, beyond their first
// corner's colour.
TEST(GoffScene, VertexColourMeansOfLargePolygons)
{
  // The 301 points go once round the circle: the last angle is 300 * 0.0209 = 6.27, just short of
  // a full turn, so the ring doesn't close on itself. Vertex 0 is white with alpha 254, those up
  // to 254 are white with alpha 255, and the remaining 46 are black and almost transparent.
  std::string text = "COFF\n301 2 0\n";
  for (int i = 0; i < 301; i++)
    text += std::to_string(std::cos(i * 0.0209f)) + " " + std::to_string(std::sin(i * 0.0209f))
            + (i == 0    ? " 0 255 255 255 254\n"
               : i < 255 ? " 0 255 255 255 255\n"
                         : " 0 0 0 0 1\n");
  // The face of 255 corners uses only white vertices, so its mean is white. The one of 301 takes
  // in the black ones too, which a mean would show.
  for (int n : {255, 301}) {
    text += std::to_string(n);
    for (int i = 0; i < n; i++)
      text += " " + std::to_string(i);
    text += "\n";
  }
  std::unique_ptr<pScene> scene = Read(text);
  ASSERT_TRUE(scene);
  ExpectColor(FaceOf(*scene, 0).material->diffuse, 1, 1, 1);
  // Only vertex 0 has alpha 254, so this value shows that the first corner alone was used. The
  // narrow tolerance tells it from 255 and from a value rounded to coarser levels.
  EXPECT_NEAR(FaceOf(*scene, 1).material->opacity, 254.0f / 255, 1e-6f);
}

// The material is the name expected on the face, which tells a colour of its own from a colour map
// entry and from the default.
struct FaceColourCase {
  const char* name;
  const char* colour;  // what follows the face's corners on its line
  const char* material;
  float r, g, b, opacity;
};

class GoffFaceColours : public testing::TestWithParam<FaceColourCase> {};

// The number of values after the corners decides: none or two leave the default material, one is a
// colour map index, three or four are a colour, and of more than four the first four count. A
// value above 1 doesn't by itself mean bytes: 255 128 0 is read as bytes, but 2.5 -1 0.5 as floats
// clamped to 1 0 0.5.
TEST_P(GoffFaceColours, GiveTheFaceItsMaterial)
{
  const FaceColourCase& c = GetParam();
  std::unique_ptr<pScene> scene =
      Read("OFF\n4 1 0\n" + kDiamond + "3 0 1 2 " + std::string(c.colour) + "\n");
  ASSERT_TRUE(scene);
  const pMaterial& m = *FaceOf(*scene, 0).material;
  EXPECT_STREQ(m.name, c.material);
  ExpectColorNear(m.diffuse, c.r, c.g, c.b, 1.0f / 255);
  EXPECT_NEAR(m.opacity, c.opacity, 1.0f / 255);
}

// The colour map's entries are hues a golden angle apart: index 0 is red.
// clang-format off
INSTANTIATE_TEST_SUITE_P(Forms, GoffFaceColours, testing::Values(
    FaceColourCase{"None", "", "default material", 0.6f, 0.6f, 0.6f, 1},
    FaceColourCase{"Comment", "# 1 0 0", "default material", 0.6f, 0.6f, 0.6f, 1},
    FaceColourCase{"Floats", "0.25 0.5 1", "material 1", 0.25f, 0.5f, 1, 1},
    FaceColourCase{"FloatsWithAlpha", "1 0.5 0 0.5", "material 1", 1, 0.5f, 0, 0.5f},
    FaceColourCase{"Bytes", "255 128 0", "material 1", 1, 128.0f / 255, 0, 1},
    FaceColourCase{"BytesWithAlpha", "0 0 255 64", "material 1", 0, 0, 1, 64.0f / 255},
    FaceColourCase{"OnesAsFloats", "0 0 1", "material 1", 0, 0, 1, 1},
    FaceColourCase{"BeyondRangeClamped", "2.5 -1 0.5", "material 1", 1, 0, 0.5f, 1},
    FaceColourCase{"MoreThanFourNumbers", "1 0 0 1 7 7", "material 1", 1, 0, 0, 1},
    FaceColourCase{"ColourMapIndex", "0", "colour map 0", 0.9f, 0.36f, 0.36f, 1},
    FaceColourCase{"TwoNumbers", "1 1", "default material", 0.6f, 0.6f, 0.6f, 1},
    FaceColourCase{"NegativeIndex", "-2", "default material", 0.6f, 0.6f, 0.6f, 1}),
    [](const testing::TestParamInfo<FaceColourCase>& info) { return info.param.name; });
// clang-format on

TEST(GoffScene, FacesOfOneColourShareOneMaterial)
{
  // The first two faces give the same red, once as bytes and once as floats, and have to end up
  // with one material. The two with index 5 share an entry in the same way, and the last has no
  // colour.
  std::unique_ptr<pScene> scene =
      Read("OFF\n4 6 0\n" + kDiamond
           + "3 0 1 2 255 0 0\n3 0 2 3 1.0 0 0\n3 0 1 3 0 1 0\n3 1 2 3 5\n3 0 1 2 5\n"
             "3 0 2 3\n");
  ASSERT_TRUE(scene);
  EXPECT_EQ(FaceOf(*scene, 0).material, FaceOf(*scene, 1).material);
  EXPECT_NE(FaceOf(*scene, 0).material, FaceOf(*scene, 2).material);
  EXPECT_EQ(FaceOf(*scene, 3).material, FaceOf(*scene, 4).material);
  EXPECT_STREQ(FaceOf(*scene, 3).material->name, "colour map 5");
  EXPECT_EQ(FaceOf(*scene, 5).material, MaterialNamed(*scene, "default material"));
  // The default, the red, the green and colour map entry 5.
  EXPECT_EQ(scene->materials.CountItems(), 4);
  // Index 0 is the default material, so index 1 is the first colour met, the red of faces 0 and 1.
  EXPECT_EQ(scene->materials[1]->faceCount, 2);
}

// A face's own colour comes before its corners'.
TEST(GoffScene, FaceColourBeforeVertexColours)
{
  // The corners are all red and the face is blue, so the result shows which of the two was taken.
  std::unique_ptr<pScene> scene =
      Read("COFF\n3 1 0\n0 0 0 1 0 0 1\n1 0 0 1 0 0 1\n0 1 0 1 0 0 1\n3 0 1 2 0 0 1\n");
  ASSERT_TRUE(scene);
  ExpectColor(FaceOf(*scene, 0).material->diffuse, 0, 0, 1);
}

// Faces of one vertex are dots and of two lines, as Geomview draws them,
// over a point list of their own; faces of none are dropped.
TEST(GoffScene, DotsAndLines)
{
  readertest::Traced t =
      ReadTraced("OFF\n4 6 0\n" + kDiamond + "1 3\n2 0 1\n3 0 1 2\n2 1 3 1 0 0\n0\n1 0\n");
  ASSERT_TRUE(t.result.scene);
  pObject& o = Only(*t.result.scene);
  EXPECT_EQ(o.CountFaces(), 1);
  ASSERT_EQ(o.linePoints.CountItems(), 3);
  ExpectPoint(o.linePoints[0], 0, -1, 0);
  ASSERT_EQ(o.dots.CountItems(), 2);
  EXPECT_EQ(o.dots[0], 0);
  EXPECT_EQ(o.dots[1], 1);
  ASSERT_EQ(o.lines.CountItems(), 2);
  EXPECT_EQ(o.lines[0].first, 1);
  EXPECT_EQ(o.lines[0].second, 2);
  EXPECT_EQ(o.lines[1].first, 2);
  EXPECT_EQ(o.lines[1].second, 0);
  EXPECT_NE(t.trace.find("1 face dropped, no vertices (the first: face 4, line 11)"),
            std::string::npos)
      << t.trace;
}

TEST(GoffScene, FacesNamingNoVertexAreDropped)
{
  // With 4 vertices the valid indices are 0 to 3. 4294967296 is 2 to the power 32: cut to 32 bits
  // it would become 0 and pass as valid, so the range has to be checked on the full number. The
  // last entry is a line, and a bad index drops it as well.
  readertest::Traced t = ReadTraced("OFF\n4 5 0\n" + kDiamond
                                    + "3 0 1 4\n3 0 1 2\n3 -1 0 1\n3 0 1 4294967296\n2 0 9\n");
  ASSERT_TRUE(t.result.scene);
  EXPECT_EQ(Only(*t.result.scene).CountFaces(), 1);
  EXPECT_EQ(Only(*t.result.scene).lines.CountItems(), 0);
  EXPECT_NE(t.trace.find("4 faces dropped, a vertex index outside the vertices (the first: face "
                         "0, line 7)"),
            std::string::npos)
      << t.trace;
  // The summary gives the counts of the header, so it still says 5 faces after four of them were
  // dropped.
  EXPECT_NE(t.trace.find("OFF: 4 vertices, 5 faces\n"), std::string::npos) << t.trace;
}

// A header that counts more faces than the file holds, as some writers do:
// the file ending where a face would start keeps those read.
TEST(GoffScene, FacesMissingAtTheEnd)
{
  // The one binary face takes 32 bytes with its colour, as much as four faces of the smallest
  // size, 8 bytes for the two counts. So a face count of 4 is not beyond what the input could
  // hold, and it is the end of the file that gets tested.
  BinaryOff binary;
  binary.Counts(3, 4).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}).Face({0, 1, 2}, {1, 0, 0});
  // In the text a comment and blank lines follow the last face and have to count as the end. A
  // file that stops inside a face is another matter: that is an error.
  for (const std::string& text :
       {"OFF\n3 4 0\n" + gofftest::kTriangle + "3 0 1 2 1 0 0\n# no more\n\n", binary.str()}) {
    readertest::Traced t = ReadTraced(text);
    ASSERT_TRUE(t.result.scene);
    EXPECT_EQ(Only(*t.result.scene).CountFaces(), 1);
    EXPECT_NE(t.trace.find("the file ends after 1 of its 4 faces\n"), std::string::npos) << t.trace;
  }
}

// The binary form gives what the same text gives.
TEST(GoffScene, BinaryAsText)
{
  // One object with normals, vertex colours and three kinds of faces: one coloured by its corners,
  // one with its own colour and alpha, and a line with a colour map index. The binary below has to
  // repeat these numbers in the same order.
  std::string text =
      "CNOFF\n4 3 5\n1 0 0 0 0 1 1 0 0 1\n0 1 0 0 0 1 1 0 0 1\n-1 0 0 0 0 1 0 0 1 1\n"
      "0 -1 0 0 0 1 0 0 1 1\n3 0 1 2\n4 0 1 2 3 0 1 0 0.5\n2 1 3 2\n";
  BinaryOff binary("CNOFF");
  binary.Counts(4, 3, 5)
      .Floats({1, 0, 0, 0, 0, 1, 1, 0, 0, 1})
      .Floats({0, 1, 0, 0, 0, 1, 1, 0, 0, 1})
      .Floats({-1, 0, 0, 0, 0, 1, 0, 0, 1, 1})
      .Floats({0, -1, 0, 0, 0, 1, 0, 0, 1, 1})
      .Face({0, 1, 2})
      .Face({0, 1, 2, 3}, {0, 1, 0, 0.5f})
      .Face({1, 3}, {2});
  std::unique_ptr<pScene> a = Read(text);
  std::unique_ptr<pScene> b = Read(binary.str());
  ASSERT_TRUE(a && b);
  pObject& ta = Only(*a);
  pObject& tb = Only(*b);
  ASSERT_EQ(tb.CountVertices(), 4);
  // Two and not three, as the entry with two corners becomes a line.
  ASSERT_EQ(tb.CountFaces(), 2);
  for (int32 i = 0; i < 4; i++) {
    // Compared exactly: the numbers are whole, so text and binary give the same floats and the
    // same steps follow.
    EXPECT_EQ((*tb.vertices)[i], (*ta.vertices)[i]);
    EXPECT_EQ((*tb.normals)[i], (*ta.normals)[i]);
  }
  for (int32 f = 0; f < 2; f++) {
    EXPECT_EQ(Corners(*tb.faces[f]), Corners(*ta.faces[f]));
    // The two scenes own separate materials, so names and colours are compared, not pointers.
    EXPECT_STREQ(tb.faces[f]->material->name, ta.faces[f]->material->name);
    EXPECT_EQ(tb.faces[f]->material->diffuse, ta.faces[f]->material->diffuse);
  }
  EXPECT_NEAR(tb.faces[1]->material->opacity, 0.5f, 1.0f / 255);
  EXPECT_EQ(tb.lines.CountItems(), 1);
  EXPECT_EQ(b->materials.CountItems(), a->materials.CountItems());
}

// The dimension word comes before the counts. A vertex is then six floats: x y z w s t.
TEST(GoffScene, BinaryWithDimensionAndTextures)
{
  BinaryOff binary("ST4nOFF");
  binary.Word(3).Counts(3, 1).Floats({0, 0, 0, 1, 0.5f, 0.25f});
  binary.Floats({2, 0, 0, 2, 1, 0}).Floats({0, 3, 0, 3, 0, 1}).Face({0, 1, 2});
  readertest::Traced t = ReadTraced(binary.str());
  ASSERT_TRUE(t.result.scene);
  pObject& o = Only(*t.result.scene);
  ASSERT_EQ(o.texPoints.CountItems(), 3);
  // The last float of vertex 0; if w were taken for s, this would be 0.5.
  EXPECT_FLOAT_EQ(o.texPoints[0].t, 0.25f);
  EXPECT_EQ(t.trace.rfind("ST4nOFF BINARY: 3 vertices, 1 faces\n", 0), 0u) << t.trace;
}

// Binary colours may be any float: NaN is no colour value, infinity the
// brightest.
TEST(GoffScene, BinaryColoursOfNoNumber)
{
  // Text can't easily give these values, but four bytes of a binary float can hold them.
  float nan = std::nanf(""), infinity = HUGE_VALF;
  BinaryOff binary("COFF");
  binary.Counts(3, 2).Floats({0, 0, 0, nan, 0, 0, 1}).Floats({1, 0, 0, nan, 0, 0, 1});
  binary.Floats({0, 1, 0, 0, 0, nan, 1}).Face({0, 1, 2}).Face({0, 1, 2}, {infinity, nan, 255, 1});
  std::unique_ptr<pScene> scene = Read(binary.str());
  ASSERT_TRUE(scene);
  ASSERT_EQ(Only(*scene).CountFaces(), 2);
  // In the corners' colours the NaN values count as 0 and the other channels are 0 anyway, so the
  // mean is black and not NaN.
  ExpectColor(FaceOf(*scene, 0).material->diffuse, 0, 0, 0);
  // Infinity becomes 1, NaN 0, and 255 is 1 whether read as a byte or clamped.
  ExpectColor(FaceOf(*scene, 1).material->diffuse, 1, 0, 1);
}

// The second face names vertex 3 where only 0 to 2 exist. Binary input has no lines, so the place
// reported is the offset at which the dropped face starts.
TEST(GoffScene, BinaryDropsNameTheirOffset)
{
  BinaryOff binary;
  binary.Counts(3, 2).Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}).Face({0, 1, 2}).Face({0, 1, 3});
  readertest::Traced t = ReadTraced(binary.str());
  ASSERT_TRUE(t.result.scene);
  EXPECT_EQ(Only(*t.result.scene).CountFaces(), 1);
  // Header line 11 bytes, counts 12, vertices 36, first face 20.
  EXPECT_NE(t.trace.find("(the first: face 1, offset 79)"), std::string::npos) << t.trace;
}
