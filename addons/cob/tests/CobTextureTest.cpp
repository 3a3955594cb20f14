/*
 * Checks how texture images and texture coordinates get from COB files into the scene. Strip
 * builds a binary file of two adjoining quads, with or without a seam on their shared edge, and
 * the tests vary its material and corners. They compare vertex counts, corner order, coordinates
 * and messages in the trace. The last test gives the texture in a text file's shader chunk
 * instead.
 */
#include "addons/cob/tests/BytesCob.h"
#include "addons/contract/testing/ReaderHarness.h"
#include "addons/contract/testing/SceneChecks.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace bytescob;

namespace {

using readertest::Corners;
using readertest::CornerTextures;
using ST = std::vector<std::pair<float, float>>;
using Ints = std::vector<int32>;

readertest::Traced RunTraced(const std::string& bytes)
{
  return readertest::Reader("cob").RunBytesTraced(bytes, "input.cob");
}

const Writer le;

// Two quads side by side sharing the edge of vertices 1 and 4; the second
// quad's corners there name texture vertices of their own (4 and 5, a seam)
// or the same ones as the first quad's.
std::string Strip(bool seam, const std::string& material, int32_t badTexture = -1)
{
  std::vector<std::vector<float>> points = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},
                                            {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};
  // Entries 4 to 7 repeat the four coordinate pairs of the first half, so the second quad can have
  // its own mapping from (0, 0) to (1, 1).
  ST map = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 0}, {0, 1}, {1, 0}, {1, 1}};
  // With a seam, vertex 1 has (1, 0) in the first quad and (0, 0) in the second, and vertex 4 has
  // (1, 1) and (0, 1). Without one, both quads name map vertices 1 and 3.
  int32_t right = seam ? 4 : 1, rightTop = seam ? 5 : 3;
  std::vector<TexturedFace> faces = {
      {0, {{0, 0}, {3, 2}, {4, 3}, {1, 1}}},
      {0, {{1, right}, {4, rightTop}, {5, 7}, {2, badTexture < 0 ? 6 : badTexture}}},
  };
  return le.Header()
         + le.Chunk("PolH", 2, 7, 0, le.TexturedPolygonsData("Strip", points, map, faces))
         + le.Chunk("Mat1", 5, 8, 7, le.MaterialData(0, 1, 1, 1) + material) + le.End();
}

TEST(CobTextures, TheMaterialsTextureAndTheCornersCoordinates)
{
  readertest::Traced run = RunTraced(Strip(false, le.Texture("brick.tga", 0.5f, 0.25f, 2, 3)));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  const pScene& scene = *run.result.scene;
  pMaterial* brick = scene.materials[1];
  ASSERT_NE(brick->texture.name, nullptr);
  EXPECT_STREQ(brick->texture.name, "brick.tga");
  EXPECT_FLOAT_EQ(brick->texture.offset[0], 0.5f);
  EXPECT_FLOAT_EQ(brick->texture.offset[1], 0.25f);
  EXPECT_FLOAT_EQ(brick->texture.scale[0], 2);
  EXPECT_FLOAT_EQ(brick->texture.scale[1], 3);
  const pObject& strip = *scene.objects[0];
  ASSERT_EQ(strip.CountVertices(), 6);
  // First corner kept, the others reversed, their coordinates with them.
  EXPECT_EQ(Corners(*strip.faces[0]), (Ints{0, 1, 4, 3}));
  EXPECT_EQ(CornerTextures(strip, *strip.faces[0]), (ST{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  // The file's corners 1, 4, 5, 2 become 1, 2, 5, 4, so the map vertices are taken in the order 1,
  // 6, 7, 3.
  EXPECT_EQ(CornerTextures(strip, *strip.faces[1]), (ST{{1, 0}, {1, 0}, {1, 1}, {1, 1}}));
}

TEST(CobTextures, ASeamSplitsTheVerticesOnIt)
{
  readertest::Traced run = RunTraced(Strip(true, le.Texture("brick.tga")));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  const pObject& strip = *run.result.scene->objects[0];
  // Six vertices plus a copy each of 1 and 4, the two on the seam.
  ASSERT_EQ(strip.CountVertices(), 8);
  EXPECT_EQ(Corners(*strip.faces[0]), (Ints{0, 1, 4, 3}));
  // The second quad uses the copies, 6 for vertex 1 and 7 for vertex 4, while the first quad keeps
  // the originals. The copies must have the same positions.
  EXPECT_EQ(Corners(*strip.faces[1]), (Ints{6, 2, 5, 7}));
  EXPECT_EQ(CornerTextures(strip, *strip.faces[1]), (ST{{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
  EXPECT_EQ((*strip.vertices)[6], (*strip.vertices)[1]);
  EXPECT_EQ((*strip.vertices)[7], (*strip.vertices)[4]);
  EXPECT_NE(run.trace.find("'Strip,0': texture coordinates on 2 faces, 2 vertices added"),
            std::string::npos)
      << run.trace;
}

// Coordinates serve only a texture: without one nothing is split.
TEST(CobTextures, AnUntexturedObjectKeepsItsVertices)
{
  // The seam is present in the corners, but the material has no texture extension, so the count
  // must stay at six.
  readertest::Traced run = RunTraced(Strip(true, ""));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  const pObject& strip = *run.result.scene->objects[0];
  EXPECT_EQ(strip.CountVertices(), 6);
  EXPECT_EQ(strip.texPoints.CountItems(), 0);
}

TEST(CobTextures, CornersNamingNoTextureVertexAreReported)
{
  // Map vertex 40 does not exist among the 8. The file must still load, with the bad corner
  // reported in the trace and one coordinate for each of the six vertices.
  readertest::Traced run = RunTraced(Strip(false, le.Texture("brick.tga"), 40));
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  EXPECT_NE(run.trace.find("*** 'Strip,0': 1 corners name no map vertex of the 8"),
            std::string::npos)
      << run.trace;
  const pObject& strip = *run.result.scene->objects[0];
  EXPECT_EQ(strip.texPoints.CountItems(), 6);
}

std::string TextChunk(const char* type, const char* version, int id, int parent,
                      const std::string& data)
{
  char line[96];
  std::snprintf(line, sizeof line, "%s %s Id %d Parent %d Size %08zu\n", type, version, id, parent,
                data.size() + 1);
  return line + data;
}

// A later release's text file: the material's texture in a shader chunk
// that is the material's child.
TEST(CobTextures, ATextFilesTextureShaderTexturesItsMaterial)
{
  const std::string polygons =
      "Name Quad\ncenter 0 0 0\nx axis 1 0 0\ny axis 0 1 0\nz axis 0 0 1\n"
      "Transform\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n"
      "World Vertices 4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
      "Texture Vertices 4\n0 0\n1 0\n1 1\n0 1\n"
      "Faces 1\nFace verts 4 flags 0 mat 0\n<0,0> <1,1> <2,2> <3,3> \n";
  const std::string material =
      "mat# 0\nshader: phong  facet: auto40\nrgb 1,1,1\nalpha 1  ka 0.1  ks 0  exp 0  ior 1\n";
  // The repeats and the T offset come after the file name, so they must still reach the texture.
  // The transparency section has a file name of its own, which must not replace "dwarf.jpg".
  const std::string shader =
      "Shader class: color\nShader name: \"texture map\" (caligari texture)\n"
      "Number of parameters: 7\nfile name: string \"dwarf.jpg\"\nS repeat: float 2\n"
      "T repeat: float 1\nS offset: float 0\nT offset: float 0.5\nanimate: bool 0\n"
      "Flags: 3\nShader class: transparency\nShader name: \"none\" (none)\n"
      "file name: string \"not this one.jpg\"\n";
  // The shader names parent 8 and follows that material, as the reader looks only among materials
  // already read.
  std::string file = le.Header('A') + TextChunk("PolH", "V0.08", 7, 0, polygons)
                     + TextChunk("Mat1", "V0.08", 8, 7, material)
                     + TextChunk("ShBx", "V0.04", 9, 8, shader)
                     + "END  V1.00 Id 0 Parent 0 Size        0\n";
  readertest::Traced run = RunTraced(file);
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  const pScene& scene = *run.result.scene;
  pMaterial* m = scene.materials[1];
  ASSERT_NE(m->texture.name, nullptr);
  EXPECT_STREQ(m->texture.name, "dwarf.jpg");
  EXPECT_FLOAT_EQ(m->texture.scale[0], 2);
  EXPECT_FLOAT_EQ(m->texture.offset[1], 0.5f);
  const pObject& quad = *scene.objects[0];
  // Corners 0, 1, 2, 3 are turned to 0, 3, 2, 1, and each coordinate must move with its corner.
  EXPECT_EQ(CornerTextures(quad, *quad.faces[0]), (ST{{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
}

}  // namespace
