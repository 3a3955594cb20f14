/*
 * Checks the COB reader on files built in memory: binary polygon chunks of several minor versions,
 * text files, and malformed text. BinaryQuad and TextQuad describe the same one-quad scene in the
 * two encodings, and ExpectQuad holds the expectations they share. The remaining text cases edit
 * the valid text in one place, so a failure points at that edit.
 */
#include "addons/cob/tests/BytesCob.h"
#include "addons/contract/testing/FailureChecks.h"
#include "addons/contract/testing/SceneChecks.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace bytescob;

namespace {

using readertest::ExpectColor;
using readertest::ExpectPoint;

readertest::Result ParseCob(const std::string& bytes)
{
  return readertest::Reader("cob").RunBytes(bytes, "input.cob");
}

const Writer le;

// A quad moved by (1, 0, 0), its material index 0 bound to the material
// chunk that is its child (parent id 7).
std::vector<Face> Quad()
{
  return {{0, 0, {0, 1, 2, 3}}};
}

// The ids form a chain: group 3 holds polygons 7, which hold material 8. The afterFaces bytes
// count in the polygon chunk's length, and the material carries four further bytes after its
// fields.
std::string BinaryQuad(int16_t polygonsMinor, const std::string& afterFaces)
{
  std::string polygons = le.PolygonsData("Quad", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                         Quad(), le.Position(1, 0, 0))
                         + afterFaces;
  return le.Header() + le.Chunk("Grou", 2, 3, 0, le.Name("G") + le.Axes() + le.Position())
         + le.Chunk("PolH", polygonsMinor, 7, 3, polygons)
         + le.Chunk("Mat1", 8, 8, 7, le.MaterialData(0, 1, 0.5f, 0) + le.I32(0x01020304))
         + le.End();
}

// A text chunk: its header line, then its data; the size counts the header
// line's line feed.
std::string TextChunk(const char* type, const char* version, int id, int parent,
                      const std::string& data)
{
  // A longer line would be cut by snprintf and lose its line feed; the lines used here take about
  // 40 bytes.
  char line[96];
  // "Name G\n" is 7 bytes, so its header says 00000008 and the reader takes the one off again.
  std::snprintf(line, sizeof line, "%s %s Id %d Parent %d Size %08zu\n", type, version, id, parent,
                data.size() + 1);
  return line + data;
}

// Vertices mix "1.000000", "1e+000" and plain integers to cover the number forms, and the
// DrawFlags line stands for text after the last face.
const std::string kTextQuadData =
    "Name Quad\ncenter 0 0 0\nx axis 1 0 0\ny axis 0 1 0\nz axis 0 0 1\n"
    "Transform\n1 0 0 1\n0 1 0 0\n0 0 1 0\n0 0 0 1\n"
    "World Vertices 4\n0 0 0\n1.000000 0 0\n1 1 0\n0 1e+000 0\n"
    "Texture Vertices 1\n0 0\n"
    "Faces 1\nFace verts 4 flags 0 mat 0\n<0,0> <1,0> <2,0> <3,0> \nDrawFlags 0\n";
// The ShBx lines lie inside the material's declared size, so they must be passed over as its data
// and not read as a chunk.
const std::string kTextMaterialData =
    "mat# 0\nshader: phong  facet: auto30\nrgb 1,0.5,0\nalpha 1  ka 0.1  ks 0.5  exp 0  ior 1\n"
    "ShBx V0.04 Id 9 Parent 8 Size 00000010\nShader class: color\n";

std::string TextQuad(const std::string& polygons = kTextQuadData)
{
  return le.Header('A') + TextChunk("Grou", "V0.01", 3, 0, "Name G\n")
         + TextChunk("PolH", "V0.08", 7, 3, polygons)
         + TextChunk("Mat1", "V0.08", 8, 7, kTextMaterialData)
         + "END  V1.00 Id 0 Parent 0 Size        0\n";
}

// The ASSERT checks leave only this function, so a caller goes on to its next statement after a
// failure.
void ExpectQuad(const readertest::Result& r)
{
  ASSERT_TRUE(r.Ok()) << r.errors;
  const pScene& scene = *r.scene;
  ASSERT_EQ(scene.objects.CountItems(), 1);
  pObject* quad = scene.objects[0];
  EXPECT_STREQ(quad->name, "Quad,0");
  ASSERT_EQ(quad->CountVertices(), 4);
  // Placed by the position matrix: (1, 0, 0) to (2, 1, 0).
  ExpectPoint(scene.unnormalizedSphere.center, 1.5f, 0.5f, 0);
  ASSERT_EQ(quad->CountFaces(), 1);
  EXPECT_EQ(quad->faces[0]->CountVertices(), 4);
  // The file defines one material, but the scene holds two and the file's is at index 1.
  ASSERT_EQ(scene.materials.CountItems(), 2);
  EXPECT_EQ(quad->faces[0]->material, scene.materials[1]);
  ExpectColor(scene.materials[1]->diffuse, 1, 0.5f, 0);
}

}  // namespace

// After the faces, minor versions above 4 carry a draw-flags word and 6 and 7
// one word more; whatever follows, the walk goes on at the chunk's end.
TEST(CobLaterReleases, PolygonChunksUpToMinorVersion8)
{
  struct Case {
    int16_t minor;
    std::string afterFaces;
  } cases[] = {
      {2, ""},
      {5, le.I32(1)},
      {6, le.I32(1) + le.I32(2)},
      {7, le.I32(1) + le.I32(2)},
      {8, le.I32(0) + le.Floats({1, 2, 3})},
  };
  // The material chunk comes after the polygons, so a reader that stopped short of the chunk's end
  // or ran past it would miss the colour ExpectQuad looks for.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minor);
    ExpectQuad(ParseCob(BinaryQuad(c.minor, c.afterFaces)));
  }
}

TEST(CobLaterReleases, AHoleIsNeverASecondFaceOverTheOneItIsCutFrom)
{
  // The second record has flag 8 and its triangle lies inside the square, so only the
  // four-cornered face may remain.
  std::vector<Face> faces = {{0, 0, {0, 1, 2, 3}}, {8, 0, {4, 5, 6}}};
  std::string polygons = le.PolygonsData(
      "Q", {{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}}, faces);
  readertest::Result r = ParseCob(le.Header() + le.Chunk("PolH", 8, 1, 0, polygons) + le.End());
  ASSERT_TRUE(r.Ok()) << r.errors;
  ASSERT_EQ(r.scene->objects[0]->CountFaces(), 1);
  EXPECT_EQ(r.scene->objects[0]->faces[0]->CountVertices(), 4);
}

TEST(CobText, ATextFileGivesTheSceneOfItsBinaryTwin)
{
  ExpectQuad(ParseCob(TextQuad()));
  ExpectQuad(ParseCob(BinaryQuad(8, le.I32(0))));
}

TEST(CobText, NamesKeepTheirDuplicateCountAndHolesAreDropped)
{
  std::string polygons = kTextQuadData;
  polygons.replace(polygons.find("Name Quad"), 9, "Name Quad,2");
  polygons.replace(polygons.find("Faces 1"), 7, "Faces 2");
  // A replaced length of 0 inserts the hole before DrawFlags. It has no "mat", and the count was
  // raised to 2 above so that the reader reaches it.
  polygons.replace(polygons.find("DrawFlags"), 0, "Hole verts 3 flags 8\n<0,0> <1,0> <2,0>\n");
  readertest::Result r = ParseCob(TextQuad(polygons));
  ASSERT_TRUE(r.Ok()) << r.errors;
  EXPECT_STREQ(r.scene->objects[0]->name, "Quad,2");
  EXPECT_EQ(r.scene->objects[0]->CountFaces(), 1);
}

// Changes the first match only. If the text to find is gone, replace throws out_of_range instead
// of quietly testing the valid file.
std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
  return text.replace(text.find(from), from.size(), to);
}

class CobTextMalformed : public testing::TestWithParam<readertest::MalformedCase> {};

TEST_P(CobTextMalformed, FailsNamingTheChunk)
{
  const readertest::MalformedCase& c = GetParam();
  readertest::ExpectMalformedEnd(ParseCob(c.bytes), c, "input.cob: offset ");
}

using Malformed = readertest::MalformedCase;
const readertest::FailsIn kParse = readertest::FailsIn::kParse;

// Offsets in the messages follow from the layout: the file header's 32 bytes, the group's 39-byte
// header line and its 7 data bytes put 'PolH' at 78. The size 99999 is reported as 99998 because
// the header's line feed is taken off.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CobTextMalformed,
    testing::Values(
        Malformed{"VertexNotANumber", TextQuad(Replaced(kTextQuadData, "1 1 0", "1 x 0")), kParse,
                  "chunk 'PolH' (id 7) at offset 78: expected a number, found 'x'"},
        Malformed{"VerticesMissing",
                  TextQuad(Replaced(kTextQuadData, "World Vertices", "Vertices")), kParse,
                  "expected 'World', found 'Vertices'"},
        Malformed{"CountBeyondTheChunk",
                  TextQuad(Replaced(kTextQuadData, "Faces 1", "Faces 90000")), kParse,
                  "found a count of 90000"},
        Malformed{"NegativeCorners", TextQuad(Replaced(kTextQuadData, "verts 4", "verts -4")),
                  kParse, "found a count of -4"},
        Malformed{"HeaderWithoutSize", le.Header('A') + "PolH V0.08 Id 7 Parent 3\n", kParse,
                  "chunk header line at offset 32: expected 'Size', found the end of the chunk"},
        Malformed{"BadVersion", le.Header('A') + "PolH 0.08 Id 7 Parent 3 Size 1\n", kParse,
                  "expected 'V<major>.<minor>', found '0.08'"},
        Malformed{"VersionTooLong", le.Header('A') + "PolH V0.0188888888888 Id 7 Parent 3 Size 1\n",
                  kParse, "expected 'V<major>.<minor>', found 'V0.0188888888888'"},
        Malformed{"SizeBeyondTheFile",
                  le.Header('A') + "PolH V0.08 Id 7 Parent 3 Size 99999\nName Q\n", kParse,
                  "found 99998"},
        Malformed{"NoEnd", le.Header('A') + TextChunk("Unit", "V0.01", 1, 0, "Units 2\n"), kParse,
                  "expected a chunk header line up to the END chunk"},
        Malformed{"PolygonsVersionAbove8", Replaced(TextQuad(), "PolH V0.08", "PolH V0.09"), kParse,
                  "expected ('PolH', 0, 8) got PolH', 0, 9)"}),
    readertest::CaseName);
