/*
 * Parses well-formed LWOB files built in memory and checks the scene that comes out: faces with
 * their corner order and materials, surface properties, and the rules for repeated, unknown and
 * odd-sized chunks. Most tests share the five points of SquarePoints, so indices 0 to 4 are valid.
 * Expected corners are the file's with the first kept and the rest reversed. The last test differs
 * in keeping one parser for two files, to see that a failed parse leaves nothing behind in the
 * trace.
 */
#include "addons/contract/testing/SceneChecks.h"
#include "addons/lwob/tests/LwobFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace lwobtest;

namespace {

using readertest::Corners;
using readertest::ExpectColorNear;

// Values read as bytes, fractions or scaled integers.
const float kNear = 1e-5f;

TEST(LwobScene, OneObjectMainWithSurfacesAndPolygonsUnsplit)
{
  Bytes polygons;
  Polygon(polygons, {0, 1, 2, 3}, 1);
  Polygon(polygons, {0, 1, 4}, 2);
  Polygon(polygons, {0, 1, 2, 3, 4}, 1);
  Polygon(polygons, {2, 3}, 1);  // two vertices: dropped, its bytes counted
  Polygon(polygons, {1, 2, 4}, 2);
  auto r = LwobReader().RunBytes(
      Lwob(SquarePoints() + Surfaces({"Red", "Blue"}) + Chunk("POLS", polygons)));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pScene& s = *r.scene;
  ASSERT_EQ(s.objects.CountItems(), 1);
  pObject& main = *s.objects[0];
  EXPECT_STREQ(main.name, "main");
  EXPECT_EQ(main.CountVertices(), 5);
  ASSERT_EQ(main.faces.CountItems(), 4);
  // Clockwise in the file, counter-clockwise in the scene.
  EXPECT_EQ(Corners(*main.faces[0]), (std::vector<int32>{0, 3, 2, 1}));
  EXPECT_EQ(Corners(*main.faces[2]), (std::vector<int32>{0, 4, 3, 2, 1}));
  // The fifth polygon is the fourth face, as the two-vertex one before it was dropped. Its corners
  // come out right only if the dropped polygon's bytes were read.
  EXPECT_EQ(Corners(*main.faces[3]), (std::vector<int32>{1, 4, 2}));
  ASSERT_EQ(s.materials.CountItems(), 2);
  EXPECT_EQ(main.faces[0]->material, s.materials[0]);
  EXPECT_EQ(main.faces[1]->material, s.materials[1]);
  EXPECT_STREQ(s.materials[1]->name, "Blue");
  // No SURF: library defaults.
  ExpectColorNear(s.materials[0]->diffuse, 0.6f, 0.6f, 0.6f, kNear);
  // A SURF chunk would have raised this to 0.2, even one that sets nothing else.
  ExpectColorNear(s.materials[0]->ambient, 0.1f, 0.1f, 0.1f, kNear);
  ExpectColorNear(s.ambientLight, 0.7f, 0.7f, 0.7f, kNear);
  // The file describes no light, yet the finished scene is expected to have one.
  ASSERT_EQ(s.lights.CountItems(), 1);
  EXPECT_STREQ(s.lights[0]->name, "directional light 1");
  EXPECT_NEAR(s.sphere.radius, 1.0f, 1e-5);
}

// The field bytes go into a SURF chunk right after its name and may hold several sub-chunks in a
// row; check then looks at the one material of the file.
struct SurfaceCase {
  const char* name;
  std::string field;
  std::function<void(const pMaterial&)> check;
};

class LwobSurfaceFields : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(LwobSurfaceFields, SetTheMaterialOfTheSurface)
{
  Bytes polygons;
  Polygon(polygons, {0, 1, 2}, 1);
  auto r = LwobReader().RunBytes(Lwob(SquarePoints() + Surfaces({"Skin"}) + Chunk("POLS", polygons)
                                      + Surface("Skin", GetParam().field)));
  ASSERT_TRUE(r.Ok()) << r.errors;
  const pMaterial& m = *r.scene->materials[0];
  // Holds for each case, since the reader sets the ambient before it walks the sub-chunks.
  ExpectColorNear(m.ambient, 0.2f, 0.2f, 0.2f, kNear);
  GetParam().check(m);
}

const pSpectra kDefaultDiffuse(0.6f, 0.6f, 0.6f);

// TRAN and VTRN reach the same opacity from two encodings: the level 64 is 64 / 256 = 0.25, the
// float is 0.25 as it stands, and both give 1 - 0.25 = 0.75. In UnknownSubChunkSkipped the body
// has 3 bytes and a pad, so TRAN is found only if the pad is stepped over as well.
INSTANTIATE_TEST_SUITE_P(
    Fields, LwobSurfaceFields,
    ::testing::Values(
        SurfaceCase{
            "ColourBytesUnsigned", SubChunk("COLR", Bytes().U8(255).U8(128).U8(0).U8(77)),
            [](const pMaterial& m) { ExpectColorNear(m.diffuse, 1.0f, 0.50196f, 0.0f, kNear); }},
        SurfaceCase{
            "SpecularLevel", SubChunk(lwob::kSpecularLevel, Bytes().S16(128)),
            [](const pMaterial& m) { ExpectColorNear(m.specular, 0.5f, 0.5f, 0.5f, kNear); }},
        SurfaceCase{"TranLevel", SubChunk("TRAN", Bytes().S16(64)),
                    [](const pMaterial& m) { EXPECT_FLOAT_EQ(m.opacity, 0.75f); }},
        SurfaceCase{"VtrnFloat", SubChunk("VTRN", Bytes().F32(0.25f)),
                    [](const pMaterial& m) { EXPECT_FLOAT_EQ(m.opacity, 0.75f); }},
        SurfaceCase{
            "VspcFloat", SubChunk("VSPC", Bytes().F32(0.3f)),
            [](const pMaterial& m) { ExpectColorNear(m.specular, 0.3f, 0.3f, 0.3f, kNear); }},
        SurfaceCase{"DiffAndLumiChangeNothing",
                    SubChunk("DIFF", Bytes().S16(200)) + SubChunk("LUMI", Bytes().S16(100)),
                    [](const pMaterial& m) {
                      // Diffuse, specular and opacity are what a sub-chunk's effect can change, so
                      // these three defaults show that neither one had an effect.
                      ExpectColorNear(m.diffuse, 0.6f, 0.6f, 0.6f, kNear);
                      ExpectColorNear(m.specular, 0.4f, 0.4f, 0.4f, kNear);
                      EXPECT_FLOAT_EQ(m.opacity, 1.0f);
                    }},
        SurfaceCase{
            "TextureColourIsTraceOnly", SubChunk("TCLR", Bytes().U8(0).U8(0).U8(255).U8(0)),
            [](const pMaterial& m) { ExpectColorNear(m.diffuse, 0.6f, 0.6f, 0.6f, kNear); }},
        // A sub-chunk longer than what its reader takes: the walk goes on
        // from its declared end, so the specular level after it is read.
        SurfaceCase{"LongSubChunkSkippedToItsEnd",
                    SubChunk("COLR", Bytes().U8(0).U8(255).U8(0).U8(0).U16(0xBEEF))
                        + SubChunk(lwob::kSpecularLevel, Bytes().S16(256)),
                    [](const pMaterial& m) {
                      ExpectColorNear(m.diffuse, 0.0f, 1.0f, 0.0f, kNear);
                      ExpectColorNear(m.specular, 1.0f, 1.0f, 1.0f, kNear);
                    }},
        SurfaceCase{
            "UnknownSubChunkSkipped",
            SubChunk("XYZW", Bytes().U8(1).U8(2).U8(3)) + SubChunk("TRAN", Bytes().S16(128)),
            [](const pMaterial& m) { EXPECT_FLOAT_EQ(m.opacity, 0.5f); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LwobScene, SurfChunksApplyToTheFirstMaterialOfTheirNameInFileOrder)
{
  // The materials are A, B and a second B, numbered 1 to 3, so the polygon's surface 2 is
  // materials[1]. Both SURF chunks named "B" go to that one and add up: the first sets the
  // specular to 64 / 256 = 0.25, the second the opacity to 1 - 128 / 256 = 0.5 without resetting
  // the specular.
  Bytes polygons;
  Polygon(polygons, {0, 1, 2}, 2);
  auto r = LwobReader().RunBytes(
      Lwob(SquarePoints() + Surfaces({"A", "B"}) + Surfaces({"B"}) + Chunk("POLS", polygons)
           + Surface("B", SubChunk(lwob::kSpecularLevel, Bytes().S16(64)))
           + Surface("B", SubChunk("TRAN", Bytes().S16(128)))
           + Surface("Nobody", SubChunk("COLR", Bytes().U32(0xFF000000)))));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pScene& s = *r.scene;
  // The second SRFS continues the numbering.
  ASSERT_EQ(s.materials.CountItems(), 3);
  EXPECT_STREQ(s.materials[2]->name, "B");
  EXPECT_EQ(s.objects[0]->faces[0]->material, s.materials[1]);
  ExpectColorNear(s.materials[1]->specular, 0.25f, 0.25f, 0.25f, kNear);
  EXPECT_FLOAT_EQ(s.materials[1]->opacity, 0.5f);
  // The other "B" and the surface no SRFS named are untouched.
  ExpectColorNear(s.materials[2]->ambient, 0.1f, 0.1f, 0.1f, kNear);
  // The SURF for "Nobody" carries pure red, which would show up here if it had reached one of the
  // materials.
  for (int32 i = 0; i < s.materials.CountItems(); i++)
    ExpectColorNear(s.materials[i]->diffuse, 0.6f, 0.6f, 0.6f, kNear);
}

TEST(LwobScene, OnlyTheLastPolygonChunkGivesFacesAndPchsReadsLikePols)
{
  Bytes pols, pchs;
  Polygon(pols, {0, 1, 2}, 1);
  Polygon(pols, {0, 2, 3}, 1);
  Polygon(pchs, {1, 2, 3, 4}, 1);
  auto r = LwobReader().RunBytes(
      Lwob(SquarePoints() + Surfaces({"S"}) + Chunk("POLS", pols) + Chunk("PCHS", pchs)));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pObject& main = *r.scene->objects[0];
  // Three faces would mean that PCHS had added to the two of POLS instead of replacing them.
  ASSERT_EQ(main.faces.CountItems(), 1);
  EXPECT_EQ(Corners(*main.faces[0]), (std::vector<int32>{1, 4, 3, 2}));
}

TEST(LwobScene, OddChunkIsFollowedByAPadByte)
{
  // The body "xyz" is 3 bytes long, so the next chunk starts 4 bytes after the start of this one's
  // body. Without the step over the pad, the id of SRFS would be read one byte early and the
  // surface lost. The reader has no entry for ODD1 and skips it.
  Bytes polygons;
  Polygon(polygons, {0, 1, 2}, 1);
  auto r = LwobReader().RunBytes(
      Lwob(SquarePoints() + Chunk("ODD1", "xyz") + Surfaces({"S"}) + Chunk("POLS", polygons)));
  ASSERT_TRUE(r.Ok()) << r.errors;
  EXPECT_EQ(r.scene->materials.CountItems(), 1);
  EXPECT_EQ(r.scene->objects[0]->faces.CountItems(), 1);
}

// Files LightWave writes follow a polygon of negative surface number with a
// count of detail polygons laid out like the others; they become faces and
// the polygons after them are read in step.
TEST(LwobScene, DetailPolygonsAreFacesAndKeepTheWalkInStep)
{
  // Surface -1 means surface 1 with details, here two of them. The first detail becomes face 0 and
  // the second is dropped; their parent follows as face 1, and the plain polygon after the details
  // as face 2. Had the dropped detail's bytes been left unread, that last face would have wrong
  // corners.
  Bytes polygons;
  Polygon(polygons, {0, 1, 2, 3}, -1);
  polygons.U16(2);
  Polygon(polygons, {0, 1, 4}, 2);
  Polygon(polygons, {1, 2}, 2);  // a detail of two vertices is dropped too
  Polygon(polygons, {2, 3, 4}, 1);
  auto r = LwobReader().RunBytes(
      Lwob(SquarePoints() + Surfaces({"Base", "Decal"}) + Chunk("POLS", polygons)));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pScene& s = *r.scene;
  pObject& main = *s.objects[0];
  ASSERT_EQ(main.faces.CountItems(), 3);
  // Details first, so that they win over the coplanar polygon they decorate.
  EXPECT_EQ(Corners(*main.faces[0]), (std::vector<int32>{0, 4, 1}));
  EXPECT_EQ(main.faces[0]->material, s.materials[1]);
  EXPECT_EQ(Corners(*main.faces[1]), (std::vector<int32>{0, 3, 2, 1}));
  EXPECT_EQ(main.faces[1]->material, s.materials[0]);
  EXPECT_EQ(Corners(*main.faces[2]), (std::vector<int32>{2, 4, 3}));
}

// Indices the file gets wrong never reach the scene: the polygon is dropped
// and the trace says so.
TEST(LwobScene, PolygonsNamingMissingPointsOrSurfacesAreDropped)
{
  Bytes polygons;
  // Dropped at another stage than the next two: its surface is fine, so a face is made and goes
  // only when the indices are checked after the last chunk. The next two never become faces, hence
  // two trace lines, one counting 2 polygons and the other 1.
  Polygon(polygons, {0, 1, 9}, 1);  // point 9 of 5
  Polygon(polygons, {0, 1, 2}, 0);  // surface 0
  Polygon(polygons, {0, 1, 2}, 3);  // surface 3 of 2
  Polygon(polygons, {0, 1, 2}, 2);
  auto t = RunTraced(Lwob(SquarePoints() + Surfaces({"A", "B"}) + Chunk("POLS", polygons)));
  ASSERT_TRUE(t.result.Ok()) << t.result.errors;
  pObject& main = *t.result.scene->objects[0];
  ASSERT_EQ(main.faces.CountItems(), 1);
  EXPECT_EQ(main.faces[0]->material, t.result.scene->materials[1]);
  EXPECT_NE(t.trace.find("2 polygons dropped, their surface number is not one of the 2 surfaces"),
            std::string::npos)
      << t.trace;
  EXPECT_NE(t.trace.find("object 'main': 1 faces dropped, a vertex index beyond its 5 vertices"),
            std::string::npos)
      << t.trace;
}

TEST(LwobScene, ALaterPointsChunkReplacesThePointsAndDropsFacesBeyondThem)
{
  // Index 4 is valid while POLS is read, with five points loaded. The second PNTS leaves three, so
  // the check at the end of the form drops the first polygon and keeps the one using 0 to 2.
  Bytes polygons;
  Polygon(polygons, {0, 1, 4}, 1);
  Polygon(polygons, {0, 1, 2}, 1);
  auto r = LwobReader().RunBytes(Lwob(SquarePoints() + Surfaces({"S"}) + Chunk("POLS", polygons)
                                      + PointsChunk({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}})));
  ASSERT_TRUE(r.Ok()) << r.errors;
  pObject& main = *r.scene->objects[0];
  EXPECT_EQ(main.CountVertices(), 3);
  ASSERT_EQ(main.faces.CountItems(), 1);
  EXPECT_EQ(Corners(*main.faces[0]), (std::vector<int32>{0, 2, 1}));
}

TEST(LwobScene, OneParserReadsFileAfterFileWithTheTraceAtTheSameLevel)
{
  std::unique_ptr<QEVparser> parser(LwobReader().NewParser());
  parser->GetTraceOutput()->SetOutputs(QEV_OUTPUT_KEEP);
  readertest::TempDir dir;
  // Fails inside the indented points chunk.
  std::string bad = Lwob(Chunk("PNTS", std::string(40, '\0')));
  std::string good = Lwob(SquarePoints());
  auto first = LwobReader().Run(*parser, dir.Write("bad.lwo", bad));
  // The file is accepted as input, and the failure comes only from the parse.
  EXPECT_EQ(first.setInput, 0);
  EXPECT_NE(first.parse, 0);
  // The detached text is the caller's to free. Taking it away leaves the second file's trace alone
  // in the String() read below.
  delete[] parser->GetTraceOutput()->Detach();
  auto second = LwobReader().Run(*parser, dir.Write("good.lwo", good));
  ASSERT_TRUE(second.Ok()) << second.errors;
  std::string trace = parser->GetTraceOutput()->String();
  // With a start position of 0, rfind matches only at the very beginning, so leftover indentation
  // before the first line would fail the test.
  EXPECT_EQ(trace.rfind("ReadMainChunk: ", 0), 0u) << trace;
}

}  // namespace
