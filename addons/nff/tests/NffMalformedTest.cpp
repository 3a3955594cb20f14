/*
 * Runs broken NFF text from memory through the "nff" reader and checks that each input fails at
 * the expected stage with the expected text in its error. A case holds a name, the bytes, the
 * stage and the text to look for. The stage tells how far reading got: setting the input already
 * reads the viewpoint block or, without one, the first command, and parsing meets whatever comes
 * later. One test body serves the whole table, so a new fault needs only a new row.
 */
#include "addons/contract/testing/FailureChecks.h"
#include "addons/nff/tests/NffTestSupport.h"

#include <gtest/gtest.h>

using nfftest::kViewpoint;

namespace {

using readertest::FailsIn;
using readertest::MalformedCase;
// The fault lies in the opening viewpoint block or first command, so the input is refused before a
// parse begins.
const FailsIn kSetInput = FailsIn::kSetInput;
const FailsIn kParse = FailsIn::kParse;

class NffMalformed : public testing::TestWithParam<MalformedCase> {};

}  // namespace

TEST_P(NffMalformed, FailsWithOneLineNamingFileAndLine)
{
  // Built when the first case runs and then shared by the later ones.
  static const readertest::Reader reader("nff");
  const MalformedCase& c = GetParam();
  readertest::ExpectMalformedEnd(reader.RunBytes(c.bytes), c, "input:");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, NffMalformed,
    testing::Values(
        MalformedCase{"Empty", "", kSetInput, "input:1:"},
        MalformedCase{"ViewpointTruncated", "v\nfrom 0 0", kSetInput, "input:2:"},
        MalformedCase{"ViewpointOutOfOrder", "v\nfrom 0 0 0\nup 0 1 0\nat 0 0 0\n", kSetInput,
                      "'at'"},
        MalformedCase{"ResolutionNotInteger",
                      "v from 0 0 0 at 0 0 0 up 0 1 0 angle 45 hither 1 resolution 6.5 4",
                      kSetInput, "6.5"},
        MalformedCase{"OtherFormat", "nff\nversion 2.1\n", kSetInput, "input:1:"},
        MalformedCase{"WorldToolKit", "s8\ncube\n3\n", kSetInput, "input:1:"},
        MalformedCase{"DxfSection", "  0\nSECTION\n  2\nENTITIES\n", kSetInput, "input:1:"},
        MalformedCase{"OffHeader", "OFF\n8 6 12\n", kSetInput, "'OFF'"},
        MalformedCase{"FirstCommandShort", "f 1 0 0\nhex 0 0 0 5\n", kSetInput, "'hex'"},
        MalformedCase{"FirstCommandWord", "f 1 0 0 0.5 45 0 1 texture.png\n", kSetInput,
                      "'texture'"},
        MalformedCase{"FirstPolygonCountNotInteger", "p 3.5\n0 0 0\n", kSetInput, "3.5"},
        MalformedCase{"FirstSphereTruncated", "s 0 0 0", kSetInput, "end of input"},
        MalformedCase{"NoViewpointThenStray", "s 0 0 0 1\n@\n", kParse, "input:2:"},
        MalformedCase{"BinaryGarbage",
                      std::string("\x7f"
                                  "ELF\x02\x01\x00\x00",
                                  8),
                      kSetInput, "illegal character"},
        MalformedCase{"StrayCharacter", kViewpoint + "b 1 1 1\n@\n", kParse, "input:9:"},
        MalformedCase{"NulByte", kViewpoint + std::string("s 0 0\0 0 1\n", 11), kParse,
                      "illegal character"},
        MalformedCase{"PolygonTruncated", kViewpoint + "p 3\n0 0 0\n1 0 0\n0 1", kParse, "found 3"},
        MalformedCase{"PolygonCountNegative", kViewpoint + "p -3\n", kParse, "found -3"},
        MalformedCase{"PolygonCountHuge", kViewpoint + "p 2000000000\n0 0 0\n", kParse,
                      "found 2000000000"},
        MalformedCase{"PolygonCountNotInteger", kViewpoint + "p 3.5\n", kParse, "3.5"},
        MalformedCase{"SphereMissingRadius", kViewpoint + "s 0 0 0\n", kParse, "end of input"},
        MalformedCase{"PolygonVertexTruncated", kViewpoint + "p 3\n0 0 0\n1 0 0\n0 1 # cut\n",
                      kParse, "end of input"},
        MalformedCase{"FillMissingNumbers", kViewpoint + "f 1 0 0 1 1\np 3\n", kParse, "'p'"},
        MalformedCase{"ConeWordForNumber", kViewpoint + "c 0 0 0 1 0 1 0 top\n", kParse, "top"},
        MalformedCase{"TorusTruncated", kViewpoint + "t 0 0 0 0 1 0 2 0.5", kParse, "input:8:"},
        MalformedCase{"LoneMinus", kViewpoint + "b 1 - 1\n", kParse, "input:8:"}));
