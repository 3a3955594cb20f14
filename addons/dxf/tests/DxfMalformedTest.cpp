/*
 * Runs broken DXF text through one shared reader and checks how each load ends. The table test
 * gives each input as bytes with the message its failure must carry, including the line number, so
 * the cases also pin how the parser counts lines. The second test starts from one small good
 * drawing, cuts and corrupts it, and accepts a parse or an orderly failure.
 */
#include "addons/contract/testing/FailureChecks.h"
#include "addons/dxf/tests/DxfText.h"

#include <gtest/gtest.h>

namespace {

using readertest::FailsIn;
using Malformed = readertest::MalformedCase;
const FailsIn kParse = FailsIn::kParse;

std::string Entities(const std::string& body)
{
  return "0\nSECTION\n2\nENTITIES\n" + body;
}

// Built on the first call and kept for the whole run, so the cases share one reader.
const readertest::Reader& ReaderDxf()
{
  static const readertest::Reader reader("dxf");
  return reader;
}

class DxfMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(DxfMalformed, FailsWithOneLineAndNoScene)
{
  const Malformed& c = GetParam();
  readertest::ExpectMalformedEnd(ReaderDxf().RunBytes(c.bytes), c, "input:");
}

// Input that stops early is reported on the line after its last newline: CutInAPoint has nine
// lines and fails at 10. The binary case passes its length of 18 because its zero byte would
// otherwise end the string.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DxfMalformed,
    testing::Values(
        Malformed{"GroupCodeIsAWord", Entities("0\n3DFACE\nten\n1.0\n"), kParse,
                  "input:7: expected int, found 'ten'"},
        Malformed{"GroupCodeIsAFloat", Entities("0\nLINE\n10.5\n1.0\n"), kParse,
                  "input:7: expected int, found '10.5'"},
        Malformed{"CutInAPoint", Entities("0\n3DFACE\n10\n1.0\n20\n"), kParse,
                  "input:10: expected a number, found a word"},
        Malformed{"WordForACoordinate", Entities("0\nLINE\n10\nabc\n20\n0\n30\n0\n"), kParse,
                  "input:8: expected a number, found 'abc'"},
        Malformed{"FloatColour", Entities("0\n3DFACE\n62\n1.5\n"), kParse,
                  "input:8: expected an integer, found '1.5'"},
        Malformed{"HeaderNeverClosed", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1014\n", kParse,
                  "input:9: expected 'ENDSEC', found 'EOF'"},
        Malformed{"AcadverWithoutItsText", "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n0\nENDSEC\n",
                  kParse, "input:8: expected group code 1, found 'ENDSEC'"},
        Malformed{"BlockSectionCutShort", "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nB\n", kParse,
                  "input:9: expected 'ENDSEC', found 'EOF'"},
        Malformed{"SectionWithoutItsName", "0\nSECTION\n0\nSECTION\n2\nENTITIES\n", kParse,
                  "input:7: expected 'ENDSEC', found 'EOF'"},
        Malformed{"LayerTableNeverClosed", "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n",
                  kParse, "input:11: expected 'ENDTAB', found 'EOF'"},
        Malformed{"PolylineWithoutSeqend",
                  Entities("0\nPOLYLINE\n70\n16\n0\nVERTEX\n10\n0\n20\n0\n30\n0\n"), kParse,
                  "input:17: expected 'SEQEND', found 'EOF'"},
        Malformed{"BinaryAfterAGoodStart",
                  Entities(std::string("0\nLINE\n\x01\xff\x00garbage\n", 18)), kParse,
                  "input:7: expected int, found '\\x01"}),
    readertest::CaseName);

// Every cut and every overwritten byte of a drawing either parses or fails
// with one line naming the input and the line.
TEST(DxfMalformed, EveryTruncationAndCorruptedByteEndsCleanly)
{
  const std::string good =
      "0\nSECTION\n2\nENTITIES\n"
      "0\nLINE\n8\nL\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
      "0\n3DFACE\n62\n3\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
      "12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n"
      "0\nENDSEC\n0\nEOF\n";
  // If the untouched drawing did not parse, the failures of its variants would prove nothing, so
  // the test stops here.
  ASSERT_TRUE(ReaderDxf().RunBytes(good).Ok());
  for (const std::string& input : readertest::CutsAndCorruptions(good, 0, 0))
    readertest::ExpectParsedOrCleanEnd(ReaderDxf().RunBytes(input), "input:");
}

}  // namespace
