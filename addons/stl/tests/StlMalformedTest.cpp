/*
 * Feeds broken STL bytes to the reader and checks how each load ends. A table of small handmade
 * inputs states for each whether it is refused or fails in the parse, and what text to expect; a
 * second test cuts and corrupts whole sample files, where a load may also succeed. Both go through
 * the one shared reader of StlFixtures.h.
 */
#include "addons/contract/testing/FailureChecks.h"
#include "addons/stl/tests/StlFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace stltest;

namespace {

using readertest::FailsIn;
using readertest::MalformedCase;
// The table's refused inputs are those in which DetectStlForm finds no form.
// CountWithoutPlausibleFacets, for one, says 7 facets but holds 1, so the size does not agree, and
// its normal (5, 5, 5) has a squared length of 75, far over 1.21.
const FailsIn kRefused = FailsIn::kRefused;
// These inputs are recognised as STL, and the fault shows only once their content is read.
const FailsIn kParse = FailsIn::kParse;

class StlMalformed : public testing::TestWithParam<MalformedCase> {};

// The first bytes of files of other formats.
std::string Other(std::initializer_list<int> head, size_t size)
{
  // The filler 0x01 is a control character, so the bytes are not text and the facet check gets to
  // see them. Four of them read as a float are about 2.4e-38, under the 1e-30 that IsPlausible
  // asks for.
  std::string bytes(head.begin(), head.end());
  bytes.resize(size, '\x01');
  return bytes;
}

const std::string kSolidHead = "solid s\nfacet normal 0 0 1\nouter loop\n";

// Two whole facets and 20 bytes of a third, the count saying 3; and a
// count far beyond the file.
const std::string kShort = Binary({Triangle(), Triangle(2, 0)}, "cut", 3) + std::string(20, '\0');
// The two whole facets end at 84 + 2 * 50 = 184, the offset at which both cases expect facet 3 to
// be missing.
const std::string kHugeCount = Binary({Triangle(), Triangle(2, 0)}, "huge", 1000000);

}  // namespace

TEST_P(StlMalformed, FailsWithOneLineNamingFileAndPlace)
{
  const MalformedCase& c = GetParam();
  readertest::ExpectMalformedEnd(StlReader().RunBytes(c.bytes), c, "input:");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Inputs, StlMalformed,
    testing::Values(
        MalformedCase{"Empty", "", kRefused, ""},
        MalformedCase{"ShorterThanAHeader", Binary({}).substr(0, 83), kRefused, ""},
        MalformedCase{"EndsInsideTheWordSolid", "sol", kRefused, ""},
        MalformedCase{"PlainText", "hello, this is not a model\n", kRefused, ""},
        MalformedCase{"SolidWordInProse", "solid state drives\nare fast\n", kRefused, ""},
        MalformedCase{"ThreeDStudioChunks", Other({0x4d, 0x4d, 0xc4, 0, 0, 0, 0x02, 0}, 196), kRefused, ""},
        MalformedCase{"IffForm", Other({'F', 'O', 'R', 'M', 0, 0, 1, 0, 'L', 'W', 'O', '2'}, 300), kRefused, ""},
        MalformedCase{"CountWithoutPlausibleFacets", Binary({{{5, 5, 5}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, "x", 7), kRefused, ""},
        MalformedCase{"CountZeroWithBytesAfter", Binary({Triangle()}, "zero", 0), kRefused, ""},
        MalformedCase{"BinaryCutShort", kShort, kParse, "input: offset 184: ReadFacets: unexpected end of input: expected facet 3 of 3 (50 bytes), found 20 bytes"},
        MalformedCase{"BinaryCountFarBeyondTheFile", kHugeCount, kParse, "offset 184: ReadFacets: unexpected end of input: expected facet 3 of 1000000"},
        MalformedCase{"AsciiCutInAVertex", kSolidHead + "vertex 0 0 0\nvertex 1 0", kParse, "input:5:"},
        MalformedCase{"AsciiCutAfterLoop", kSolidHead + "vertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n", kParse, "'endfacet'"},
        MalformedCase{"AsciiMisspeltKeyword", "solid s\nfacet normal 0 0 1\nouter lop\n", kParse, "input:3:"},
        MalformedCase{"AsciiWordForACoordinate", kSolidHead + "vertex 0 0 blah\n", kParse, "'blah'"},
        MalformedCase{"AsciiWordForANormal", "solid s\nfacet normal 0 up 1\n", kParse, "input:2: facet normal: expected a number, found \"up\""},
        MalformedCase{"AsciiWordsAfterEndloop", kSolidHead + "vertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop foo\nendfacet\n", kParse, "'foo'"},
        MalformedCase{"AsciiControlCharacter", kSolidHead + "vertex 0 0 \x10" "0\n", kParse, "illegal character 0x10"},
        MalformedCase{"AsciiGarbageAfterEndsolid", AsciiSolid("a", {Triangle()}) + "this is not a solid\n", kParse, "input:10:"},
        MalformedCase{"AsciiFacetOutsideASolid", AsciiSolid("a", {Triangle()}) + AsciiFacet(Triangle()), kParse, "'solid'"}),
    readertest::CaseName);
// clang-format on

// Every cut and many corruptions of the samples end in a scene or a clean
// failure of one line.
TEST(StlMalformedSamples, CutsAndCorruptionsEndCleanly)
{
  for (const char* name : {"colored.stl", "two-solids.stl"}) {
    std::ifstream in(std::string(VELURN_SAMPLES_DIR) + "/stl/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string good = bytes.str();
    // A sample that could not be opened leaves an empty string, which must not pass for a tested
    // file.
    ASSERT_GT(good.size(), 200u);
    std::vector<std::string> inputs = readertest::CutsAndCorruptions(good, 0, 0);
    // Some thousands of them, every corruption value among them.
    size_t step = inputs.size() / 2000 | 1;
    // The step ends up odd and no multiple of 3, so it does not keep hitting the same places in a
    // pattern that repeats every 2, 3, 4 or 6 inputs. 18000 inputs give 9, then 11, and 1637
    // loads.
    if (step % 3 == 0)
      step += 2;
    for (size_t i = 0; i < inputs.size(); i += step) {
      SCOPED_TRACE(std::string(name) + " input " + std::to_string(i));
      // Either end is right here: a changed coordinate byte, for example, can still leave a
      // readable file.
      readertest::ExpectParsedOrCleanEnd(StlReader().RunBytes(inputs[i]));
    }
  }
}
