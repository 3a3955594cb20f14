/*
 * Feeds broken Geomview OFF input to the reader and checks how it ends. A table of small inputs,
 * text and binary, gives for each whether it is refused outright or fails while being parsed, and
 * a piece of the message expected; one parameterised test runs them all. A second test derives
 * damaged files from good samples, where either a scene or a clean failure is accepted. Binary
 * inputs are put together word by word, so the offsets in the expected messages can be added up
 * from the pieces.
 */
#include "addons/contract/testing/FailureChecks.h"
#include "addons/goff/tests/GoffTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using gofftest::BinaryOff;
using gofftest::Goff;
using gofftest::kTriangle;

namespace {

using readertest::FailsIn;
using readertest::MalformedCase;
// The refused rows are inputs not recognised as this format, and they expect no particular message
// text. The parse rows start with a valid keyword and go wrong after it, so they name what the
// message has to contain.
const FailsIn kRefused = FailsIn::kRefused;
const FailsIn kParse = FailsIn::kParse;

// Adds nothing to the base class; it gives the table below a suite name and its row type.
class GoffMalformed : public testing::TestWithParam<MalformedCase> {};

// Takes the builder by const reference so that a chain begun on a temporary can be passed straight
// in from a table row.
std::string Binary(const BinaryOff& b)
{
  return b.str();
}

}  // namespace

// The offsets in the binary rows count from the start of the input. "OFF BINARY" and its newline
// are 11 bytes, so cut counts are reported at 11; 12 bytes of counts and one vertex of 12 put face
// 0 at 35; a face of one corner without colour is 12 more, so face 1 is at 47. With the prefix n
// the header is 12 bytes, and the dimension is at 12. Rows with a zero byte inside give
// std::string a length, since it would otherwise stop at that byte.
TEST_P(GoffMalformed, FailsWithOneLineNamingFileAndPlace)
{
  const MalformedCase& c = GetParam();
  // The bytes are run as an input named "input", which is why the messages are expected to begin
  // with that name.
  readertest::ExpectMalformedEnd(Goff().RunBytes(c.bytes), c, "input:");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Inputs, GoffMalformed, testing::Values(
    MalformedCase{"Empty", "", kRefused, ""},
    MalformedCase{"OnlyComments", "# OFF\n#\n", kRefused, ""},
    MalformedCase{"HeaderStyleOff", "name cube\ngeometry indexed_poly fff cube.geom\n", kRefused, ""},
    MalformedCase{"WordStartingLikeTheKeyword", "OFFICE\n1 2 3\n", kRefused, ""},
    MalformedCase{"LowerCaseKeyword", "off\n3 1 0\n", kRefused, ""},
    MalformedCase{"PrefixesOutOfOrder", "NCOFF\n3 1 0\n", kRefused, ""},
    MalformedCase{"OtherOoglObject", "{ appearance { +edge } OFF\n", kRefused, ""},
    MalformedCase{"Nff", "v\nfrom 0 0 5\n", kRefused, ""},
    MalformedCase{"BinaryGarbage", std::string("\x7f" "ELF\x02\x01\x00\x00", 8), kRefused, ""},
    MalformedCase{"KeywordAlone", "OFF\n", kParse, "end of input"},
    MalformedCase{"CountNotInteger", "OFF\n3.5 1 0\n", kParse, "3.5"},
    MalformedCase{"VertexCountNegative", "OFF\n-3 1 0\n", kParse, "found -3"},
    MalformedCase{"VertexCountHuge", "OFF\n2000000000 1 0\n" + kTriangle, kParse,
                  "vertex count: expected 0 to"},
    MalformedCase{"FaceCountBeyondTheVertices", "OFF\n3 9 0\n" + kTriangle + "3 0 1 2\n", kParse,
                  "face count: expected 0 to 4 (what the 9 bytes after the vertices can hold), found 9"},
    MalformedCase{"FaceCountNegative", "OFF\n3 -1 0\n" + kTriangle, kParse, "found -1"},
    MalformedCase{"DimensionNotThree", "nOFF\n4\n3 1 0\n", kParse, "dimension: expected 3, found 4"},
    MalformedCase{"VertexCut", "OFF\n2 0 0\n0 0 0\n1.5 0.5", kParse, "input:4:"},
    MalformedCase{"VertexWord", "OFF\n3 1 0\n0 0 0\n1 zero 0\n0 1 0\n3 0 1 2\n", kParse, "zero"},
    MalformedCase{"FaceCut", "OFF\n3 2 0\n" + kTriangle + "3 0 1 2\n3 0 1    \n", kParse,
                  "input:8: expected a number, found the end of input"},
    MalformedCase{"CornerCountHuge", "OFF\n3 1 0\n" + kTriangle + "90000 0 1 2\n", kParse,
                  "corner count: expected 0 to"},
    MalformedCase{"CornerCountNegative", "OFF\n3 1 0\n" + kTriangle + "-3 0 1 2\n", kParse,
                  "found -3"},
    MalformedCase{"CornerNotInteger", "OFF\n3 1 0\n" + kTriangle + "3 0 1 2.5\n", kParse, "2.5"},
    MalformedCase{"FaceColourWord", "OFF\n3 1 0\n" + kTriangle + "3 0 1 2 red\n", kParse,
                  "found 'red'"},
    MalformedCase{"StrayCharacter", "OFF\n3 1 0\n" + kTriangle + "3 0 1 @\n", kParse,
                  "input:6:"},
    MalformedCase{"NulByte", std::string("OFF\n1 0 0\n0 0\0 0\n", 17), kParse,
                  "illegal character"},
    MalformedCase{"ColouredVertexShort", "COFF\n1 0 0\n0.0 0.0 0.0 1 1\n", kParse,
                  "end of input"},
    MalformedCase{"BinaryCountsCut", Binary(BinaryOff().Word(3).Word(1)), kParse,
                  "offset 11: unexpected end of input: expected the vertex, face and edge counts"},
    MalformedCase{"BinaryVertexCountNegative", Binary(BinaryOff().Counts(-1, 0)), kParse,
                  "found -1"},
    MalformedCase{"BinaryVertexCountBeyondInput", Binary(BinaryOff().Counts(3, 0).Floats({0, 0, 0})),
                  kParse, "vertex count: expected 0 to 1"},
    MalformedCase{"BinaryFaceCountBeyondInput",
                  Binary(BinaryOff().Counts(1, 2).Floats({0, 0, 0}).Face({0})), kParse,
                  "face count: expected 0 to 1"},
    MalformedCase{"BinaryDimensionNotThree", Binary(BinaryOff("nOFF").Word(2).Counts(0, 0)), kParse,
                  "offset 12: dimension: expected 3, found 2"},
    MalformedCase{"BinaryCornerCountHuge",
                  Binary(BinaryOff().Counts(1, 1).Floats({0, 0, 0}).Word(1 << 30).Word(0)), kParse,
                  "offset 35: face 0: corner count: expected at most 1 corners"},
    MalformedCase{"BinaryFaceCut",
                  Binary(BinaryOff().Counts(1, 2).Floats({0, 0, 0}).Face({0}).Word(1)), kParse,
                  "offset 47: face 1: corner count: expected at most 0 corners in its last 0 bytes"},
    MalformedCase{"BinaryCornersCut",
                  Binary(BinaryOff().Counts(1, 1).Floats({0, 0, 0}).Word(2).Word(0).Word(0)), kParse,
                  "expected a face's corners and colour count (12 bytes), found 8 bytes"},
    MalformedCase{"BinaryColourCountFive",
                  Binary(BinaryOff().Counts(1, 1).Floats({0, 0, 0}).Word(1).Word(0).Word(5)),
                  kParse, "face 0: colour count: expected 0 to 4, found 5"},
    MalformedCase{"BinaryColourCut",
                  Binary(BinaryOff().Counts(1, 1).Floats({0, 0, 0}).Word(1).Word(0).Word(3)),
                  kParse, "expected a face's colour (12 bytes), found 0 bytes"}),
    readertest::CaseName);
// clang-format on

// Every sample cut short and with bytes overwritten: a scene or one line.
TEST(GoffMalformed, CutsAndCorruptionsOfTheSamples)
{
  // Two text samples and a binary one, so that damage reaches both forms.
  for (const char* name : {"colour-cube.off", "shaded-tetra.off", "binary-prism.off"}) {
    // Opened as binary so that no platform translates line ends: the bytes that get damaged are
    // exactly the sample's.
    std::ifstream in(std::string(VELURN_SOURCE_DIR) + "/samples/goff/" + name, std::ios::binary);
    std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A sample that can't be opened also reads as empty. Stopping here keeps a missing file from
    // passing as a test that had nothing to damage.
    ASSERT_FALSE(good.empty()) << name;
    readertest::TempDir dir;
    for (const std::string& bytes : readertest::CutsAndCorruptions(good, 0, 0)) {
      SCOPED_TRACE(name);
      // Not every change makes a sample invalid: an overwritten digit may give another valid
      // number, and a file that stops where a face would start keeps the faces before it. So a
      // parsed scene counts as a pass as much as a clean failure does.
      readertest::ExpectParsedOrCleanEnd(Goff().Run(dir.Write("input", bytes)));
    }
  }
}
