/*
 * Runs the nffwtk reader over small files held in strings and checks the scenes it builds:
 * objects, vertex numbers, faces, materials and dropped polygons. Triangle() supplies a ready
 * object where only the header or the colour matters. Read() passes the bytes to the shared reader
 * and hands the scene over to the test. Tests that look at the trace run the reader themselves,
 * since Read() returns the scene alone.
 */
#include "addons/contract/testing/ReaderHarness.h"
#include "addons/contract/testing/SceneChecks.h"

#include <gtest/gtest.h>

using readertest::ExpectColor;
using readertest::Reader;
using readertest::Result;

namespace {

const Reader& Wtk()
{
  // Made on first use, then shared by the tests of this program.
  static const Reader reader("nffwtk");
  return reader;
}

// A triangle object whose polygon has the given colour word.
std::string Triangle(const std::string& name, const std::string& color)
{
  // The 0 before the colour is the unused integer of the older polygon form. It also lets a word
  // such as "red" reach ColorOf, where without it LexInt would meet the word first.
  return name + "\n3\n0 0 0\n1 0 0\n0 1 0\n1\n3 0 1 2 0 " + color + "\n";
}

// A failed read is recorded with its error text but does not end the test, so callers assert the
// scene before they use it.
std::unique_ptr<pScene> Read(const std::string& bytes)
{
  Result result = Wtk().RunBytes(bytes);
  EXPECT_TRUE(result.Ok()) << result.errors;
  return std::move(result.scene);
}

class WtkHeader : public testing::TestWithParam<const char*> {};

}  // namespace

// The object's name shows that the header reader stopped in the right place and took no word of
// the object.
TEST_P(WtkHeader, IsAcceptedAndFollowedByObjects)
{
  std::unique_ptr<pScene> scene = Read(std::string(GetParam()) + "\n" + Triangle("tri", "0xfff"));
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->objects.CountItems(), 1);
  EXPECT_STREQ(scene->objects[0]->name, "tri");
}

// Header items may share a line or stand on lines of their own, because ReadHeader goes by tokens
// and never skips to a line end. Version and view are each optional.
INSTANTIATE_TEST_SUITE_P(Forms, WtkHeader,
                         testing::Values("nff", "s8", "nff version 2.1", "s8 viewpos 0 1 -2",
                                         "nff viewdir 0 0 -1",
                                         "nff\nversion 2\nviewpos 1 2 3\nviewdir 0 0 1"));

TEST(WtkScene, ObjectsKeepTheirVerticesAsListed)
{
  // Two equal vertices stay two; numbers after x y z are ignored.
  std::unique_ptr<pScene> scene = Read(
      "nff\n"
      "first\n4\n0 0 0 9 9\n1 0 0\n1 1 0\n1 1 0\n2\n"
      "3 0 1 2 0 0xf00\n3 0 2 3 0 0xf00\n"
      "second.part\n3\n0 0 1\n1 0 1\n0 1 1\n1\n3 2 1 0 0 0x0f0\n");
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->objects.CountItems(), 2);
  pObject* first = scene->objects[0];
  pObject* second = scene->objects[1];
  EXPECT_STREQ(second->name, "second.part");
  EXPECT_EQ(first->CountVertices(), 4);
  ASSERT_EQ(first->CountFaces(), 2);
  // Vertex 3 equals vertex 2, yet the face keeps the 3. Merging equal vertices would shift the
  // numbers that polygons refer to.
  EXPECT_EQ((*first->faces[1])[2], 3);
  ASSERT_EQ(second->CountFaces(), 1);
  // Numbers count from 0 within each object, not across the file, and keep their order: "3 2 1 0"
  // is three corners, from vertex 2 down to vertex 0.
  EXPECT_EQ((*second->faces[0])[0], 2);
  EXPECT_EQ((*second->faces[0])[2], 0);
  EXPECT_EQ(first->faces[0]->material, first->faces[1]->material);

  // No record of the file sets the ambient light or adds a light. The grey is the ambientGrey of
  // the parser's kFrame.
  ExpectColor(scene->ambientLight, 0.5f, 0.5f, 0.5f);
  ASSERT_EQ(scene->lights.CountItems(), 1);
  EXPECT_STREQ(scene->lights[0]->name, "directional light 1");
  // As read: x from 0 to 1, z from 0 to 1.
  EXPECT_FLOAT_EQ(scene->unnormalizedSphere.center.z, 0.5f);
}

// A colour word and the diffuse channels it must give.
struct ColorCase {
  const char* word;
  float r, g, b;
};

// GoogleTest finds this overload by the argument's type and prints the word for a failed case
// instead of the raw bytes of the struct.
void PrintTo(const ColorCase& c, std::ostream* os)
{
  *os << c.word;
}

class WtkColor : public testing::TestWithParam<ColorCase> {};

TEST_P(WtkColor, NamesTheMaterialColour)
{
  const ColorCase& c = GetParam();
  std::unique_ptr<pScene> scene = Read("nff\n" + Triangle("tri", c.word));
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->materials.CountItems(), 1);
  pMaterial* m = scene->materials[0];
  EXPECT_STREQ(m->name, "material 0");
  ExpectColor(m->diffuse, c.r, c.g, c.b);
  ExpectColor(m->ambient, 0.1f, 0.1f, 0.1f);
  ExpectColor(m->specular, 0.5f, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(m->shininess, 40.0f);
}

// Five characters select 4-bit channels over 16: f gives 15/16 = 0.9375 and 8 gives 0.5. Other
// lengths use the low 24 bits over 255, so 0xff is blue alone and the leading 1 of 0x1ff0000 is
// masked off. "white" has five characters too, but its value stays 0, which is black in both
// forms.
INSTANTIATE_TEST_SUITE_P(
    Words, WtkColor,
    testing::Values(ColorCase{"0xf00", 0.9375f, 0, 0}, ColorCase{"0x0F8", 0, 0.9375f, 0.5f},
                    ColorCase{"0xff0000", 1, 0, 0}, ColorCase{"0x00ff80", 0, 1, 128 / 255.0f},
                    // Neither 5 characters long: 8-bit channels.
                    ColorCase{"0xff", 0, 0, 1}, ColorCase{"0x1ff0000", 1, 0, 0},
                    // No hexadecimal number at all: black.
                    ColorCase{"red", 0, 0, 0}, ColorCase{"white", 0, 0, 0}));

TEST(WtkScene, EqualColoursShareOneMaterialWhateverTheirForm)
{
  // Materials are keyed by the computed channels, not by the word. 0x000 and 0x000000 are both
  // black and share material 0, while 0xf00 (red 0.9375) and 0xff0000 (red 1) stay apart as
  // materials 1 and 2.
  std::unique_ptr<pScene> scene =
      Read("nff\n" + Triangle("a", "0x000") + Triangle("b", "0xf00") + Triangle("c", "0x000000")
           + Triangle("d", "0xff0000") + Triangle("e", "0xf00"));
  ASSERT_TRUE(scene);
  ASSERT_EQ(scene->materials.CountItems(), 3);
  EXPECT_STREQ(scene->materials[2]->name, "material 2");
  EXPECT_EQ(scene->objects[2]->faces[0]->material, scene->materials[0]);
  EXPECT_EQ(scene->objects[3]->faces[0]->material, scene->materials[2]);
  EXPECT_EQ(scene->objects[4]->faces[0]->material, scene->materials[1]);
}

TEST(WtkScene, CommentsMayStandWhereverATokenMay)
{
  // Covers a comment ahead of the header, one that touches a number ("2.1//v"), one after a count,
  // and one on a line of its own between the count and the polygon.
  std::unique_ptr<pScene> scene = Read(
      "// header\nnff // flavour\nversion 2.1//v\n"
      "tri // name\n3 // count\n0 0 0\n1 0 0\n0 1 0\n1\n// polygons\n3 0 1 2 0 0xfff\n");
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->objects[0]->CountFaces(), 1);
}

TEST(WtkScene, WindowsLineEndsReadTheSame)
{
  std::string unix = "nff\nversion 2.1\n" + Triangle("tri", "0xf80") + Triangle("two", "0x123456");
  std::string windows;
  // Puts a carriage return before each newline and changes nothing else, so both scenes must
  // match.
  for (char c : unix)
    windows += c == '\n' ? std::string("\r\n") : std::string(1, c);
  std::unique_ptr<pScene> a = Read(unix);
  std::unique_ptr<pScene> b = Read(windows);
  ASSERT_TRUE(a && b);
  ASSERT_EQ(b->objects.CountItems(), 2);
  ASSERT_EQ(b->materials.CountItems(), 2);
  // The second object and its colour are compared, as they are read after the line ends of the
  // header and of the first object.
  EXPECT_TRUE(a->materials[1]->diffuse == b->materials[1]->diffuse);
  for (int i = 0; i < 3; i++)
    EXPECT_TRUE((*a->objects[1]->vertices)[i] == (*b->objects[1]->vertices)[i]);
}

// A polygon naming a vertex its object lacks, or with fewer than three
// corners, is read and dropped with a trace line; the rest of the file loads.
TEST(WtkScene, PolygonsThatCannotBeFacesAreDropped)
{
  readertest::Traced run = Wtk().RunBytesTraced(
      "nff\ntri\n3\n0 0 0\n1 0 0\n0 1 0\n5\n"
      "3 0 1 3 0 0xf00\n"
      "3 0 -1 2 0 0xf00\n"
      "2 0 1 0 0xf00\n"
      "3 0 1 2 0 0x0f0\n"
      "3 2147483648 1 2 0 0xf00\n");
  ASSERT_TRUE(run.result.Ok()) << run.result.errors;
  pObject* object = run.result.scene->objects[0];
  ASSERT_EQ(object->CountFaces(), 1);
  // Only the face that stayed has a material.
  ASSERT_EQ(run.result.scene->materials.CountItems(), 1);
  ExpectColor(object->faces[0]->material->diffuse, 0, 0.9375f, 0);
  EXPECT_NE(run.trace.find("line 8: polygon dropped: no vertex 3 among the 3 of the object\n"),
            std::string::npos)
      << run.trace;
  EXPECT_NE(run.trace.find("line 9: polygon dropped: no vertex -1 among the 3 of the object\n"),
            std::string::npos)
      << run.trace;
  EXPECT_NE(run.trace.find("line 10: polygon of 2 vertices dropped, 3 needed\n"), std::string::npos)
      << run.trace;
  // One more than an int32 can hold. The index is checked as a long before it is narrowed, so the
  // trace shows the number as written and it cannot wrap into a valid one.
  EXPECT_NE(run.trace.find("line 12: polygon dropped: no vertex 2147483648 among the 3"),
            std::string::npos)
      << run.trace;
}

TEST(WtkScene, ProbingAnotherFormatLeavesTheTraceAsItWas)
{
  readertest::TempDir dir;
  std::string other = dir.Write("other", "v\nfrom 0 0 5\nat 0 0 0\n");
  // Both starting states matter: a probe that simply switched the trace back on afterwards would
  // pass with false and fail with true.
  for (bool silent : {false, true}) {
    std::unique_ptr<QEVparser> parser(Wtk().NewParser());
    QEVtextBufferedOutput* trace = parser->GetTraceOutput();
    // Output is kept in the buffer, so Length() can show whether the probe wrote anything.
    trace->SetOutputs(QEV_OUTPUT_KEEP);
    trace->SetSilent(silent);
    Result result = Wtk().Run(*parser, other);
    EXPECT_NE(result.setInput, 0);
    EXPECT_EQ(trace->IsSilent(), silent);
    EXPECT_EQ(trace->Length(), 0u);
  }
}

// Files of WorldToolKit itself write the colour word right after the vertex
// numbers, then words such as "both"; the older form has an integer between.
TEST(WtkPolygonLine, TheColourWordMayFollowTheVertexNumbersDirectly)
{
  // With 0xbb1, b is 11/16 = 0.6875 and 1 is 1/16 = 0.0625. A 0 followed by x or X starts the
  // colour; a 0 followed by a blank is the unused integer, for which 7 does as well.
  struct Case {
    const char* line;
    float r, g, b;
  } cases[] = {
      {"3 0 1 2 0xbb1 both", 0.6875f, 0.6875f, 0.0625f},
      {"3 0 1 2 0xf00", 0.9375f, 0, 0},
      {"3 0 1 2 0X00ff00 both // two-sided", 0, 1, 0},
      {"3 0 1 2 0 0xbb1", 0.6875f, 0.6875f, 0.0625f},
      {"3 0 1 2 7 0x0000ff both", 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The line is written twice so that words left unread after the first colour, such as "both",
    // would upset the second polygon. The equal colours must still give one material.
    std::unique_ptr<pScene> scene =
        Read(std::string("nff\ntri\n3\n0 0 0\n1 0 0\n0 1 0\n2\n") + c.line + "\n" + c.line + "\n");
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->objects[0]->CountFaces(), 2);
    ASSERT_EQ(scene->materials.CountItems(), 1);
    ExpectColor(scene->materials[0]->diffuse, c.r, c.g, c.b);
  }
}

TEST(WtkPolygonLine, ManyColoursMakeManyMaterials)
{
  // The first and third polygons share 0xbb1 with another colour between them, so three faces need
  // two materials. The four-cornered polygon stays one face.
  std::unique_ptr<pScene> scene = Read(
      "nff\nversion 2.0\nbox\n4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n3\n"
      "3 0 1 2 0xbb1 both\n3 0 2 3 0x7f0\n4 0 1 2 3 0xbb1\n");
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->objects[0]->CountFaces(), 3);
  EXPECT_EQ(scene->materials.CountItems(), 2);
}
