/*
 * Feeds the "nffwtk" reader malformed WorldToolKit NFF texts and checks how it fails. A table row
 * names the case and gives its bytes, the stage at which the failure is due (setting the input or
 * parsing) and a piece of the message to expect. One parameterised test hands the row to the
 * shared failure check, so a new case needs a new row and no new code.
 */
#include "addons/contract/testing/FailureChecks.h"

#include <gtest/gtest.h>

namespace {

using readertest::FailsIn;
using readertest::MalformedCase;
const FailsIn kSetInput = FailsIn::kSetInput;
const FailsIn kParse = FailsIn::kParse;

class WtkMalformed : public testing::TestWithParam<MalformedCase> {};

const std::string kObject = "nff\ntri\n3\n0 0 0\n1 0 0\n0 1 0\n";

}  // namespace

TEST_P(WtkMalformed, FailsWithOneLineNamingFileAndLine)
{
  // Static, so the cases run in one process share one reader.
  static const readertest::Reader reader("nffwtk");
  const MalformedCase& c = GetParam();
  readertest::ExpectMalformedEnd(reader.RunBytes(c.bytes), c, "input:");
}

// Rows with zero bytes pass a length to std::string, since a plain literal would end at the first
// zero: 10 for BinaryGarbage, 18 for NulByte, which leaves its final line feed out.
INSTANTIATE_TEST_SUITE_P(
    Inputs, WtkMalformed,
    testing::Values(
        MalformedCase{"Empty", "", kSetInput, "input:1:"},
        MalformedCase{"NoHeader", "cube\n3\n", kSetInput, "'s8'"},
        MalformedCase{"OtherFormat", "v\nfrom 0 0 5\n", kSetInput, "input:1:"},
        MalformedCase{"BinaryGarbage", std::string("\x89PNG\r\n\x1a\n\x00\x00", 10), kSetInput,
                      "input:1:"},
        MalformedCase{"SingleSlash", "nff / comment\n", kSetInput,
                      "input:1: illegal character '/'"},
        MalformedCase{"VersionWithoutNumber", "nff\nversion\ncube\n", kSetInput, "cube"},
        MalformedCase{"MaterialTable", "nff\nversion 3.0\nmtable 2\nred 0xf00\n", kParse,
                      "material tables (mtable) are not read"},
        MalformedCase{"MaterialTableAfterAnObject", kObject + "0\nmtable 1\n", kParse,
                      "input:8: material tables"},
        MalformedCase{"IndexNeitherIntegerNorColour", kObject + "1\n3 0 1 2 red both\n", kParse,
                      "red"},
        MalformedCase{"NameIsANumber", "nff\n3\n0 0 0\n", kParse, "input:2:"},
        MalformedCase{"Truncated", "nff\ncube\n", kParse, "end of input"},
        MalformedCase{"VertexCountNegative", "nff\ncube\n-1\n", kParse, "found -1"},
        MalformedCase{"VertexCountHuge", "nff\ncube\n90000000\n0 0 0\n", kParse,
                      "vertex count: expected 0 to 1"},
        MalformedCase{"VertexCountNotInteger", "nff\ncube\n2.5\n", kParse, "2.5"},
        MalformedCase{"VertexMissingNumber", "nff\ncube\n2\n0 0 0\n1 0 y\n1\n", kParse, "input:5:"},
        MalformedCase{"PolygonCountHuge", kObject + "4000000000\n3 0 1 2 0 0xfff\n", kParse,
                      "polygon count"},
        MalformedCase{"PolygonVertexCountHuge", kObject + "1\n99999999 0 1 2 0 0xfff\n", kParse,
                      "polygon vertex count"},
        MalformedCase{"PolygonVertexCountNegative", kObject + "1\n-3 0 1 2 0 0xfff\n", kParse,
                      "found -3"},
        MalformedCase{"PolygonWithoutColour", kObject + "1\n3 0 1 2 0", kParse, "end of input"},
        MalformedCase{"PolygonVertexNotInteger", kObject + "1\n3 0 1.5 2 0 0xfff\n", kParse, "1.5"},
        MalformedCase{"StrayCharacter", kObject + "1\n3 0 1 2 0 0xfff\n@\n", kParse, "input:9:"},
        MalformedCase{"NulByte", kObject + std::string("1\n3 0 1\0 2 0 0xfff\n", 18), kParse,
                      "illegal character"}));
