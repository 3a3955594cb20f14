/*
 * Checks how the LWO2 reader turns a surface's image layer into a material texture and texture
 * coordinates on the object. Square builds the geometry with its UV map and takes further maps,
 * clips and surfaces as text to put behind it; Load wraps the chunks in a file and runs the
 * reader. The tests compare the resulting scene, and in several cases the trace, with values
 * worked out from the square. The last test feeds damaged copies of a good file straight to the
 * reader instead.
 */
#include "addons/contract/testing/FailureChecks.h"
#include "addons/contract/testing/SceneChecks.h"
#include "addons/lwo2/tests/Lwo2Fixtures.h"

#include <gtest/gtest.h>

using namespace lwo2test;
using readertest::CornerTextures;
using readertest::MaterialNamed;

namespace {

using ST = std::vector<std::pair<float, float>>;

// Two triangles of the unit square sharing the diagonal from point 0 to
// point 2, tagged Wood; the points' UV map "uv" lays the square on the image.
std::string Square(const std::string& after)
{
  // The maps and tags refer to points and polygons by their place here, counted from 0.
  // SquarePoints gives five points although the two faces use four, so point 4 has no value in the
  // map and an unsplit object has 5 vertices.
  return Tags({"Wood"}) + Layer(0, "Board") + SquarePoints()
         + VertexMap("uv", {{0, 0, 0}, {1, 1, 0}, {2, 1, 1}, {3, 0, 1}})
         + Polygons("FACE", {{0, 1, 2}, {0, 2, 3}}) + PolygonTags("SURF", {{0, 0}, {1, 0}}) + after;
}

// The surface name must equal the tag in Square, since that tag is what ties both polygons to this
// material.
std::string WoodImage(const std::string& fields)
{
  return Surface("Wood", Color(1, 1, 1) + ImageBlock("COLR", fields));
}

// Image(1) refers to the clip numbered 1, so a test using this layer must also add Clip(1, ...) to
// get a texture.
const std::string kUvImage = Projection(5) + Image(1) + UvMapOf("uv");

readertest::Traced Load(const std::string& chunks)
{
  return RunTraced(Lwo2(chunks));
}

TEST(Lwo2Textures, AColourImageOnAUvMapTexturesItsSurfaceAndItsPoints)
{
  readertest::Traced run = Load(Square(Clip(1, "Images/wood.png") + WoodImage(kUvImage)));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  const pScene& scene = *run.result.scene;
  pMaterial* wood = MaterialNamed(scene, "Wood");
  ASSERT_TRUE(wood && wood->texture.name);
  EXPECT_STREQ(wood->texture.name, "Images/wood.png");
  EXPECT_TRUE(wood->texture.repeatS && wood->texture.repeatT);
  const pObject& board = *scene.objects[0];
  // No corner disagrees with its point: nothing is split.
  ASSERT_EQ(board.CountVertices(), 5);
  // The corners turned round into the scene's winding, their points' values with them.
  EXPECT_EQ(CornerTextures(board, *board.faces[0]), (ST{{1, 1}, {1, 0}, {0, 0}}));
  // Polygon {0, 2, 3} is stored as corners 3, 2, 0, so its map values read (0, 1), (1, 1), (0, 0).
  EXPECT_EQ(CornerTextures(board, *board.faces[1]), (ST{{0, 1}, {1, 1}, {0, 0}}));
  EXPECT_NE(run.trace.find("  surface 'Wood': texture 'Images/wood.png', uv map 'uv'\n"),
            std::string::npos)
      << run.trace;
}

// A VMAD value differing from its point's VMAP value splits the point for
// that polygon; one that agrees leaves the corner on its point.
TEST(Lwo2Textures, CornerValuesSplitTheirPointsWhereTheyDiffer)
{
  // An entry is point, polygon, u, v. Point 0 has (0, 0) in the point map, so (0.5, 0.5) on
  // polygon 1 differs and splits it; point 2 has (1, 1) in both maps and stays whole.
  readertest::Traced run = Load(Square(CornerMap("uv", {{0, 1, 0.5f, 0.5f}, {2, 1, 1, 1}})
                                       + Clip(1, "wood.png") + WoodImage(kUvImage)));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  const pObject& board = *run.result.scene->objects[0];
  ASSERT_EQ(board.CountVertices(), 6);
  // Coordinates run parallel to the vertices, so the added vertex needs an entry of its own.
  EXPECT_EQ(board.texPoints.CountItems(), 6);
  EXPECT_EQ(readertest::Corners(*board.faces[0]), (std::vector<int32>{2, 1, 0}));
  // The copy goes behind points 0 to 4 as vertex 5 and replaces point 0 in this face, while the
  // first face keeps the original.
  EXPECT_EQ(readertest::Corners(*board.faces[1]), (std::vector<int32>{3, 2, 5}));
  EXPECT_EQ(CornerTextures(board, *board.faces[1]), (ST{{0, 1}, {1, 1}, {0.5f, 0.5f}}));
  // The copy is the point itself.
  EXPECT_EQ((*board.vertices)[5], (*board.vertices)[0]);
  EXPECT_NE(run.trace.find("'Board': texture coordinates on 2 faces, 1 vertices added"),
            std::string::npos);
}

TEST(Lwo2Textures, TheSurfacesUvMapIsTakenAmongSeveral)
{
  // Point 3 is left out on purpose of the comparison below: "uv" gives it (0, 1), so reading (0,
  // 0) there shows that a gap is not filled from the other map.
  std::string second = VertexMap("other", {{0, 0.5f, 0.5f}, {1, 0.5f, 0.5f}, {2, 0.5f, 0.5f}});
  readertest::Traced run = Load(Square(second + Clip(1, "wood.png")
                                       + WoodImage(Projection(5) + Image(1) + UvMapOf("other"))));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  const pObject& board = *run.result.scene->objects[0];
  EXPECT_EQ(CornerTextures(board, *board.faces[0]), (ST{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}}));
  // Point 3 has no value in that map.
  EXPECT_EQ(CornerTextures(board, *board.faces[1]), (ST{{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}}));
}

TEST(Lwo2Textures, WrapModesRepeatOrClamp)
{
  // Reset, repeat, mirror, edge.
  const bool repeats[] = {false, true, true, false};
  // Each run pairs a mode with 3 - mode: 1 goes with 2 and both directions repeat, 0 goes with 3
  // and neither does.
  for (unsigned mode = 0; mode < 4; mode++) {
    readertest::Traced run =
        Load(Square(Clip(1, "wood.png") + WoodImage(kUvImage + Wrap(mode, 3 - mode))));
    ASSERT_TRUE(run.result.Ok()) << run.result.errors;
    pMaterial* wood = MaterialNamed(*run.result.scene, "Wood");
    EXPECT_EQ(wood->texture.repeatS, repeats[mode]) << mode;
    EXPECT_EQ(wood->texture.repeatT, repeats[3 - mode]) << mode;
  }
}

// Layers that cannot be laid on by a UV map leave the surface untextured
// and its points without coordinates, with a line on the trace.
TEST(Lwo2Textures, ImagesThatAreNotDrawnLeaveTheSurfaceAsItWas)
{
  struct Case {
    const char* name;
    std::string chunks;
    const char* line;
  };
  // In the second case the file has clip 2 while the layer asks for 1. In the last, the 8 skipped
  // bytes are PROC's id (4), its 16-bit length (2) and a one-character name with its NUL (2).
  const Case cases[] = {
      {"planar projection", Square(Clip(1, "w.png") + WoodImage(Projection(0) + Image(1))),
       "surface 'Wood': image of projection 0 not drawn"},
      {"no such clip", Square(Clip(2, "w.png") + WoodImage(kUvImage)),
       "*** surface 'Wood': its image names no clip with a still"},
      {"a clip without a still", Square(Chunk("CLIP", Bytes().U32(1)) + WoodImage(kUvImage)),
       "clip 1: no still image"},
      {"the bump channel", Square(Clip(1, "w.png") + Surface("Wood", ImageBlock("BUMP", kUvImage))),
       "channel: BUMP"},
      {"a disabled layer",
       Square(Clip(1, "w.png")
              + Surface("Wood", ImageBlock("COLR", kUvImage, SubChunk("ENAB", Bytes().U16(0))))),
       "enabled: 0"},
      {"a procedural layer",
       Square(Surface("Wood", SubChunk("BLOK", SubChunk("PROC", Bytes().Name("\x80"))))),
       "skip chunk BLOK 8 bytes"},
  };
  // None of these is a parse error: the file must still load, and the trace line tells which
  // reason applied. A failed ASSERT ends the whole test, so the cases after it do not run.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    readertest::Traced run = Load(c.chunks);
    ASSERT_TRUE(run.result.Ok()) << run.result.errors;
    EXPECT_EQ(MaterialNamed(*run.result.scene, "Wood")->texture.name, nullptr);
    EXPECT_EQ(run.result.scene->objects[0]->texPoints.CountItems(), 0);
    EXPECT_NE(run.trace.find(c.line), std::string::npos) << run.trace;
  }
}

TEST(Lwo2Textures, ValuesBeyondThePointsOrPolygonsAreIgnored)
{
  // Valid points are 0 to 4 and valid polygons 0 and 1. Point 9 is the one bad value of the point
  // map; the corner map has two, polygon 7 in its first entry and point 8 in its second.
  readertest::Traced run =
      Load(Square(VertexMap("uv", {{9, 0.5f, 0.5f}}) + CornerMap("uv", {{0, 7, 1, 1}, {8, 0, 1, 1}})
                  + Clip(1, "w.png") + WoodImage(kUvImage)));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  EXPECT_NE(run.trace.find("1 values ignored, a point beyond the 5 points\n"), std::string::npos)
      << run.trace;
  EXPECT_NE(run.trace.find("2 values ignored, a point beyond the 5 points or a polygon beyond "
                           "the 2 polygons"),
            std::string::npos);
  // An ignored corner value must not split its point either, so the count stays at 5.
  EXPECT_EQ(run.result.scene->objects[0]->CountVertices(), 5);
}

// Maps of other kinds are skipped as they were before textures were read.
TEST(Lwo2Textures, WeightMapsAreSkipped)
{
  // The 18 bytes are the map type (4), the dimension (2), the name "w" with its NUL (2), the point
  // index (2) and two floats (8).
  readertest::Traced run = Load(Square(VertexMap("w", {{0, 1, 0}}, "WGHT")));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  EXPECT_NE(run.trace.find("  skip chunk VMAP 18 bytes\n"), std::string::npos) << run.trace;
}

TEST(Lwo2Textures, EveryTruncationAndCorruptedByteOfATexturedFileEndsCleanly)
{
  std::string good = Lwo2(Square(CornerMap("uv", {{0, 1, 0.5f, 0.5f}}) + Clip(1, "wood.png")
                                 + WoodImage(kUvImage + Wrap(1, 1))));
  // The undamaged file has to load first, or the damaged copies would stop at some unrelated error
  // and exercise little of the texture reading.
  ASSERT_TRUE(Lwo2Reader().RunBytes(good).Ok());
  for (const std::string& input : readertest::CutsAndCorruptions(good, 0, 3))
    readertest::ExpectParsedOrCleanEnd(Lwo2Reader().RunBytes(input, "cut.lwo"));
}

}  // namespace
