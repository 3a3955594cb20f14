/*
 * Feeds damaged PLY files to the reader and checks that it fails in the expected stage and with
 * the expected message. Small builders make a valid header and vertices around one bad part, the
 * table of cases pairs such files with their outcome, and one parameterised test runs the table.
 * Separate tests check the offset in the error line, the reuse of a parser after a failure, and
 * small valid files cut short or overwritten byte by byte. The tests share one reader, which is
 * built on first use.
 */
#include "addons/contract/testing/FailureChecks.h"
#include "addons/contract/testing/ReaderHarness.h"
#include "addons/ply/tests/PlyFixtures.h"

#include <gtest/gtest.h>

using plytest::Header;
using readertest::FailsIn;
using readertest::LittleEndianBytes;
using readertest::MalformedCase;

namespace {

// A local static, so the reader is built when the first test asks for it and then serves the later
// ones; state that must not carry over belongs to the parser or the result, not here.
const readertest::Reader& Ply()
{
  static readertest::Reader reader("ply");
  return reader;
}

std::string TextTriangles(const std::string& faces)
{
  return Header("ascii",
                {"element vertex 3", "property float x", "property float y", "property float z",
                 "element face 1", "property list uchar int vertex_indices"})
         + "0 0 0\n1 0 0\n0 1 0\n" + faces;
}

// The face bytes are appended as they are, so their count must be written in the width that
// countType names: U8 for uchar, S16 for short, U32 for uint. A whole uchar face needs 1 + 12 = 13
// bytes; a count and two indices give only 1 + 8 = 9, the numbers in the message for the file cut
// short. A uint count of 0x40000000 is 1073741824 corners, while the 12 bytes after it can hold 3.
std::string BinaryTriangle(const std::string& countType, const readertest::Bytes& face,
                           const std::string& extra = "")
{
  std::string header =
      Header("binary_little_endian",
             {"element vertex 3", "property float x", "property float y", "property float z",
              "element face 1", "property list " + countType + " int vertex_indices"});
  // Put before end_header, the extra line becomes one more property of the face element, the last
  // one declared. It has to bring its own line end, or end_header would run on from it.
  if (!extra.empty())
    header.insert(header.find("end_header"), extra);
  return header + LittleEndianBytes().Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}).str() + face.str();
}

// The count is text, so a case can declare any number whatever the bytes hold. A record is three
// floats, 12 bytes: a count of 1000000000 over 12 bytes must be reported as at most 1 record.
std::string BinaryVertices(const std::string& count, const std::string& bytes)
{
  return Header("binary_little_endian", {"element vertex " + count, "property float x",
                                         "property float y", "property float z"})
         + bytes;
}

// Exactly one vertex record of three floats. The case with a second element uses it too: the
// vertex takes the 12 bytes and leaves 0 for 'extra'. The length is given because a plain literal
// would end at its first zero byte. It must stay above the table, which copies it while being
// initialised in file order.
const std::string kTwelveBytes(12, '\0');

// clang-format off
const MalformedCase kCases[] = {
    {"NotPly", "OFF\n3 1 0\n", FailsIn::kRefused, ""},
    {"MagicWithoutLineEnd", "ply", FailsIn::kRefused, ""},
    {"NoFormatLine", "ply\nelement vertex 1\n", FailsIn::kRefused, ""},
    {"NoEndHeader", "ply\nformat ascii 1.0\nelement vertex 1\n", FailsIn::kParse,
     "the file ends before the header's end_header line"},
    {"UnknownEncoding", "ply\nformat binary_middle_endian 1.0\nend_header\n", FailsIn::kParse,
     "line 2: expected ascii, binary_little_endian or binary_big_endian, found 'binary_middle_endian'"},
    {"SecondFormat", "ply\nformat ascii 1.0\nformat ascii 1.0\nend_header\n", FailsIn::kParse,
     "line 3: a second format line"},
    {"UnknownType", Header("ascii", {"element vertex 1", "property float16 x"}), FailsIn::kParse,
     "line 4: expected a property type"},
    {"FloatListCount", Header("ascii", {"element face 1", "property list float int vertex_indices"}),
     FailsIn::kParse, "line 4: a list's count must be of an integer type, found 'float'"},
    {"PropertyWithoutName", Header("ascii", {"element vertex 1", "property float"}),
     FailsIn::kParse, "line 4: expected a property name"},
    {"PropertyBeforeElement", Header("ascii", {"property float x"}), FailsIn::kParse,
     "line 3: property before any element"},
    {"CountNotANumber", Header("ascii", {"element vertex many"}), FailsIn::kParse,
     "line 3: expected an element count, found 'many'"},
    {"CountTooLarge", Header("ascii", {"element vertex 99999999999999999999999"}), FailsIn::kParse,
     "line 3: element count '99999999999999999999999' is too large"},
    {"NoVertexElement", Header("ascii", {"element face 0", "property list uchar int vertex_indices"}),
     FailsIn::kParse, "the header declares no vertex element"},
    {"VertexWithoutZ", Header("ascii", {"element vertex 1", "property float x", "property float y"}),
     FailsIn::kParse, "line 3: the vertex element has no property 'z'"},
    {"BinaryCountBeyondBytes", BinaryVertices("1000000000", kTwelveBytes), FailsIn::kParse,
     "line 3: expected at most 1 'vertex' records in its last 12 bytes, found a count of 1000000000"},
    {"CountsBeyondBytesTogether",
     Header("binary_little_endian", {"element vertex 1", "property float x", "property float y",
                                     "property float z", "element extra 1", "property int n"})
         + kTwelveBytes,
     FailsIn::kParse, "expected at most 0 'extra' records in its last 0 bytes"},
    {"TextCountBeyondBytes",
     Header("ascii", {"element vertex 50", "property float x", "property float y",
                      "property float z"}) + "0 0 0\n",
     FailsIn::kParse, "expected at most 1 'vertex' records in its last 7 bytes, found a count of 50"},
    {"TooManyVertices", BinaryVertices("3000000000", std::string()), FailsIn::kParse,
     "expected at most 0 'vertex' records"},
    {"BinaryCutShort",
     BinaryTriangle("uchar", LittleEndianBytes().U8(3).S32(0).S32(1)), FailsIn::kParse,
     "element 'face' record 0: the file ends: 13 bytes needed, 9 left"},
    {"IndexOutside", TextTriangles("3 0 1 3\n"), FailsIn::kParse,
     "line 13: element 'face' record 0: vertex index 3 outside the 3 vertices"},
    {"NegativeIndex", BinaryTriangle("uchar", LittleEndianBytes().U8(3).S32(0).S32(-1).S32(2)),
     FailsIn::kParse, "element 'face' record 0: vertex index -1 outside the 3 vertices"},
    {"NegativeIndexOtherLayout",
     BinaryTriangle("short", LittleEndianBytes().S16(3).S32(0).S32(-2).S32(2)), FailsIn::kParse,
     "vertex index -2 outside the 3 vertices"},
    {"NegativeCorners", BinaryTriangle("char", LittleEndianBytes().U8(0xFF)), FailsIn::kParse,
     "element 'face' record 0: a face of -1 corners"},
    {"CornersBeyondBytes",
     BinaryTriangle("uint", LittleEndianBytes().U32(0x40000000).S32(0).S32(1).S32(2)),
     FailsIn::kParse, "a face of 1073741824 corners: expected 0 to 3 (what the bytes left can hold)"},
    {"SkippedListBeyondBytes",
     BinaryTriangle("uchar", LittleEndianBytes().U8(3).S32(0).S32(1).S32(2).U32(1000),
                    "property list uint double extra\n"),
     FailsIn::kParse, "a list of 1000 values: expected 0 to 0 (what the bytes left can hold)"},
    {"FractionalIndex", TextTriangles("3 0 1 1.5\n"), FailsIn::kParse,
     "line 13: element 'face' record 0: expected a whole number, found 1.5"},
    {"TextNotANumber", TextTriangles("3 0 one 2\n"), FailsIn::kParse,
     "line 13: element 'face' record 0: expected a number, found 'one'"},
    {"TextEndsEarly", TextTriangles("3 0 1\n"), FailsIn::kParse,
     "line 14: element 'face' record 0: expected a number, found the end of the file"},
    {"TextNumberTooLong", TextTriangles("3 0 1 " + std::string(300, '0') + "2\n"),
     FailsIn::kParse, "a number of more than 256 characters"},
    {"TextTextCorners", TextTriangles("-3 0 1 2\n"), FailsIn::kParse,
     "element 'face' record 0: a face of -3 corners"},
};
// clang-format on

class PlyMalformed : public testing::TestWithParam<MalformedCase> {};

// Runs once for each row of the table. A row holds the file, the stage that must refuse or fail
// it, and the text to look for, which is empty for the refused files.
TEST_P(PlyMalformed, FailsWithOneLine)
{
  const MalformedCase& c = GetParam();
  readertest::ExpectMalformedEnd(Ply().RunBytes(c.bytes), c, "input: offset ");
}

// A new malformed file needs only a new row in the table. The test's name comes from the row, and
// gtest wants those names distinct and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PlyMalformed, testing::ValuesIn(kCases), readertest::CaseName);

// The error line's offset is where the bad value starts.
TEST(PlyMalformedPlace, OffsetIsTheBadValue)
{
  // Index 7 is outside the three vertices, and its digit is the last 7 in the file, so the search
  // from the end finds the bad value itself.
  std::string file = TextTriangles("3 0 1 7\n");
  readertest::Result r = Ply().RunBytes(file);
  std::string offset = std::to_string(file.rfind('7'));
  // Searching backwards from position 0 can match only at the start, so this asks whether the
  // errors begin with the expected text.
  EXPECT_EQ(r.errors.rfind("input: offset " + offset + ": line 13:", 0), 0u) << r.errors;
}

// A parse that fails half-way leaves nothing the next parse of the same
// parser would take for its own.
TEST(PlyMalformedPlace, FailedParseLeavesNothingBehind)
{
  // The vertices come first and are sound, so their colours have been read when the face fails on
  // index 5. That is the half-way state a careless parser would carry over.
  std::string colored =
      Header("ascii",
             {"element vertex 3", "property float x", "property float y", "property float z",
              "property uchar red", "property uchar green", "property uchar blue", "element face 1",
              "property list uchar int vertex_indices"})
      + "0 0 0 9 9 9\n1 0 0 9 9 9\n0 1 0 9 9 9\n3 0 1 5\n";
  std::string plain = TextTriangles("3 0 1 2\n");
  readertest::TempDir dir;
  // One parser for both files is the point of the test; a new one for the second file would hide
  // leftovers.
  std::unique_ptr<QEVparser> parser(Ply().NewParser());
  readertest::Result first = Ply().Run(*parser, dir.Write("first", colored));
  // The first file has to fail, or the second parse would say nothing about recovery.
  EXPECT_NE(first.parse, 0);
  readertest::Result second = Ply().Run(*parser, dir.Write("second", plain));
  // Stops the test here on failure, since the lines below reach into the scene.
  ASSERT_TRUE(second.Ok()) << second.errors;
  // The second file has no colours, so the default material must be the only one. A colour kept
  // from the first file, where the vertices had 9 9 9, would show up as another material or name.
  EXPECT_EQ(second.scene->materials.CountItems(), 1);
  EXPECT_STREQ(second.scene->objects[0]->faces[0]->material->name, "default material");
}

// Small files of every part the reader reads: lists, colours, an extra
// element, in text and in binary.
std::string SmallBinary()
{
  // The records differ in length on purpose: 15 bytes a vertex, 22 for the first face, 14 for the
  // second, whose texcoord list is empty, and 8 for the edge. The first face has two coordinates
  // where three corners would need six, and the file must still parse. The calls below have to
  // follow the header's property order, as nothing in the bytes separates values.
  return Header(
             "binary_big_endian",
             {"element vertex 3", "property float x", "property float y", "property float z",
              "property uchar red", "property uchar green", "property uchar blue", "element face 2",
              "property list uchar int vertex_indices", "property list uchar float texcoord",
              "element edge 1", "property int a", "property int b"})
         + readertest::BigEndianBytes()
               .Floats({0, 0, 0})
               .U8(255)
               .U8(0)
               .U8(0)
               .Floats({1, 0, 0})
               .U8(0)
               .U8(255)
               .U8(0)
               .Floats({0, 1, 0})
               .U8(0)
               .U8(0)
               .U8(255)
               .U8(3)
               .S32(0)
               .S32(1)
               .S32(2)
               .U8(2)
               .Floats({0.5f, 0.5f})
               .U8(3)
               .S32(2)
               .S32(1)
               .S32(0)
               .U8(0)
               .S32(0)
               .S32(1)
               .str();
}

// Covers what the binary file lacks: a comment naming the texture, coordinates per vertex, float
// colours per face, and a quad beside a triangle.
std::string SmallText()
{
  return Header("ascii",
                {"comment TextureFile t.png", "element vertex 4", "property float x",
                 "property float y", "property float z", "property float u", "property float v",
                 "element face 2", "property list uchar int vertex_indices", "property float red",
                 "property float green", "property float blue"})
         + "0 0 0 0 0\n1 0 0 1 0\n1 1 0 1 1\n0 1 0 0 1\n4 0 1 2 3 1 0 0\n3 0 2 3 0.5 0.5 0\n";
}

// Each small file cut at every length and each byte overwritten: a scene or
// one clean line, never more.
TEST(PlyMalformedPlace, CutsAndCorruptions)
{
  for (const std::string& good : {SmallBinary(), SmallText()}) {
    // The undamaged file must parse first; otherwise the damaged copies might all fail for the
    // same unrelated reason and the loop would prove nothing.
    ASSERT_TRUE(Ply().RunBytes(good).Ok());
    for (const std::string& bytes : readertest::CutsAndCorruptions(good, 0, 4))
      readertest::ExpectParsedOrCleanEnd(Ply().RunBytes(bytes));
  }
}

}  // namespace
