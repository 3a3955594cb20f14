/*
 * Each test builds a small 3DS file in memory from nested chunk builders, runs it through the
 * "3ds" reader and looks at what came out. RunTraced returns the scene and the trace text
 * together, so a test can check both the values stored in a material or object and the line logged
 * for something dropped. The tests cover a map's placement and tiling, the coordinates at face
 * corners, and input that has to be ignored without failing the read.
 */
#include "addons/3ds/tests/Bytes3ds.h"
#include "addons/contract/testing/ReaderHarness.h"
#include "addons/contract/testing/SceneChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace bytes3ds;

namespace {

using readertest::CornerTextures;
using readertest::MaterialNamed;
using ST = std::vector<std::pair<float, float>>;

readertest::Traced RunTraced(const std::string& bytes)
{
  return readertest::Reader("3ds").RunBytesTraced(bytes, "input.3ds");
}

// Vertex order matters here: coordinate lists are paired with these four corners by position.
const std::string kQuad = Vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});

TEST(Textures3ds, MappingCoordinatesGoToTheirVerticesAndTheMapToItsMaterial)
{
  // The four scale and offset values all differ, so two parameters stored in each other's place
  // would fail a check below.
  std::string wood = Material(
      "Wood", {Chunk(0xA020, {RgbByte(200, 150, 100)}),
               TextureMap("WOOD.JPG", {Chunk(0xA351, {U16(0x10)}), Chunk(0xA354, {F32(2)}),
                                       Chunk(0xA356, {F32(3)}), Chunk(0xA358, {F32(0.25f)}),
                                       Chunk(0xA35A, {F32(0.5f)}), Chunk(0xA35C, {F32(90)})})});
  std::string mesh =
      Object("Board", {TriMesh({kQuad, MapCoords({{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
                                Faces({{0, 1, 2}, {0, 2, 3}}, {FaceMaterial("Wood", {0, 1})})})});
  readertest::Traced run = RunTraced(Edit({wood, mesh}));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  const pScene& scene = *run.result.scene;
  pMaterial* material = MaterialNamed(scene, "Wood");
  ASSERT_TRUE(material && material->texture.name);
  EXPECT_STREQ(material->texture.name, "WOOD.JPG");
  EXPECT_FALSE(material->texture.repeatS);
  EXPECT_FALSE(material->texture.repeatT);
  EXPECT_FLOAT_EQ(material->texture.scale[0], 2);
  EXPECT_FLOAT_EQ(material->texture.scale[1], 3);
  EXPECT_FLOAT_EQ(material->texture.offset[0], 0.25f);
  EXPECT_FLOAT_EQ(material->texture.offset[1], 0.5f);
  // The file gives the angle in degrees and the material holds radians: 90 becomes pi / 2.
  EXPECT_FLOAT_EQ(material->texture.rotation, float(std::numbers::pi / 2));
  const pObject& board = *scene.objects[0];
  ASSERT_EQ(board.texPoints.CountItems(), 4);
  // Face 1 is {0, 2, 3}, so its corners must take the first, third and fourth pairs. Coordinates
  // handed out in running corner order would give a different list.
  EXPECT_EQ(CornerTextures(board, *board.faces[1]), (ST{{0, 0}, {1, 1}, {0, 1}}));
  EXPECT_NE(run.trace.find("      map file 'WOOD.JPG'\n"), std::string::npos) << run.trace;
  EXPECT_NE(run.trace.find("texture = 'WOOD.JPG'"), std::string::npos);
}

TEST(Textures3ds, AMapTilesUnlessItIsADecalOrDoesNotTile)
{
  // The first two values must tile and the last three must not; 0x0002 shows that an unrelated bit
  // does not switch tiling off.
  for (uint16_t flags : {0x0000, 0x0002, 0x0001, 0x0010, 0x0011}) {
    std::string file =
        Edit({Material("M", {TextureMap("m.png", {Chunk(0xA351, {U16(flags)})})}), Triangle("T")});
    readertest::Traced run = RunTraced(file);
    ASSERT_TRUE(run.result.Ok()) << run.result.errors;
    pMaterial* m = MaterialNamed(*run.result.scene, "M");
    // The mask joins 0x01 and 0x10, so either bit alone stops tiling in both directions.
    bool tiles = (flags & 0x11) == 0;
    EXPECT_EQ(m->texture.repeatS, tiles) << flags;
    EXPECT_EQ(m->texture.repeatT, tiles) << flags;
  }
}

// What cannot be laid on is dropped with a line, the rest of the file read.
TEST(Textures3ds, MapsAndCoordinatesThatCannotBeUsedAreDropped)
{
  struct Case {
    const char* name;
    std::string bytes;
    const char* line;
  };
  // In the last case 41812 is 0xA354 in decimal, and the 8 bytes are the 6-byte chunk header plus
  // the two bytes of the U16, too few for a float.
  const Case cases[] = {
      {"coordinates for fewer vertices",
       Edit({Object("O", {TriMesh({kQuad, MapCoords({{0, 0}, {1, 0}}), Faces({{0, 1, 2}})})})}),
       "*** 2 mapping coordinates for 4 vertices ignored"},
      {"a map before the material's name",
       Edit({Chunk(0xAFFF, {TextureMap("early.png"), Chunk(0xA000, {Name("M")})}), Triangle("T")}),
       "*** MAT_TEXTUREMAP before MAT_NAME ignored"},
      {"a parameter too short for its value",
       Edit({Material("M", {TextureMap("m.png", {Chunk(0xA354, {U16(1)})})}), Triangle("T")}),
       "skip chunk 41812 8 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    readertest::Traced run = RunTraced(c.bytes);
    ASSERT_TRUE(run.result.Ok()) << run.result.errors;
    EXPECT_NE(run.trace.find(c.line), std::string::npos) << run.trace;
    EXPECT_EQ(run.result.scene->objects[0]->texPoints.CountItems(), 0);
  }
  // A map chunk holding a percentage but no file name must leave the texture name null and still
  // read without error.
  readertest::Traced nameless =
      RunTraced(Edit({Material("M", {Chunk(0xA200, {IntPercent(100)})}), Triangle("T")}));
  ASSERT_TRUE(nameless.result.Ok());
  EXPECT_EQ(MaterialNamed(*nameless.result.scene, "M")->texture.name, nullptr);
}

TEST(Textures3ds, ALaterCoordinateListReplacesAnEarlierOne)
{
  // The first list holds values that the second does not, so keeping it or appending to it would
  // show up as 9s at the corners.
  readertest::Traced run = RunTraced(Edit({Object(
      "O",
      {TriMesh({Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), MapCoords({{9, 9}, {9, 9}, {9, 9}}),
                MapCoords({{0, 0}, {1, 0}, {0, 1}}), Faces({{0, 1, 2}})})})}));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  const pObject& o = *run.result.scene->objects[0];
  EXPECT_EQ(CornerTextures(o, *o.faces[0]), (ST{{0, 0}, {1, 0}, {0, 1}}));
}

}  // namespace
