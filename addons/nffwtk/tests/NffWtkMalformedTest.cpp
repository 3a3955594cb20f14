#include "addons/contract/testing/ReaderHarness.h"

#include <gtest/gtest.h>

namespace {

struct MalformedCase {
  const char* name;
  std::string bytes;
  bool refusedBySetInput;
  const char* message;  // a piece of the error line
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class WtkMalformed : public testing::TestWithParam<MalformedCase> {};

const std::string kObject = "nff\ntri\n3\n0 0 0\n1 0 0\n0 1 0\n";

}  // namespace

TEST_P(WtkMalformed, FailsWithOneLineNamingFileAndLine)
{
  static const readertest::Reader reader("nffwtk");
  const MalformedCase& c = GetParam();
  readertest::Result result = reader.RunBytes(c.bytes);
  if (c.refusedBySetInput)
    EXPECT_NE(result.setInput, 0);
  else
    EXPECT_TRUE(result.setInput == 0 && result.parse != 0) << result.setInput;
  EXPECT_FALSE(result.scene);
  ASSERT_FALSE(result.errors.empty());
  EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << result.errors;
  EXPECT_EQ(result.errors.rfind("input:", 0), 0u) << result.errors;
  EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, WtkMalformed,
    testing::Values(
        MalformedCase{"Empty", "", true, "input:1:"},
        MalformedCase{"NoHeader", "cube\n3\n", true, "'s8'"},
        MalformedCase{"OtherFormat", "v\nfrom 0 0 5\n", true, "input:1:"},
        MalformedCase{"BinaryGarbage", std::string("\x89PNG\r\n\x1a\n\x00\x00", 10), true,
                      "input:1:"},
        MalformedCase{"SingleSlash", "nff / comment\n", true, "LexerNffWtk::_NextToken"},
        MalformedCase{"VersionWithoutNumber", "nff\nversion\ncube\n", true, "cube"},
        MalformedCase{"NameIsANumber", "nff\n3\n0 0 0\n", false, "input:2:"},
        MalformedCase{"Truncated", "nff\ncube\n", false, "end of input"},
        MalformedCase{"VertexCountNegative", "nff\ncube\n-1\n", false, "found -1"},
        MalformedCase{"VertexCountHuge", "nff\ncube\n90000000\n0 0 0\n", false,
                      "vertex count: expected 0 to 1"},
        MalformedCase{"VertexCountNotInteger", "nff\ncube\n2.5\n", false, "2.5"},
        MalformedCase{"VertexMissingNumber", "nff\ncube\n2\n0 0 0\n1 0 y\n1\n", false,
                      "input:5:"},
        MalformedCase{"PolygonCountHuge", kObject + "4000000000\n3 0 1 2 0 0xfff\n", false,
                      "polygon count"},
        MalformedCase{"PolygonVertexCountHuge", kObject + "1\n99999999 0 1 2 0 0xfff\n", false,
                      "polygon vertex count"},
        MalformedCase{"PolygonVertexCountNegative", kObject + "1\n-3 0 1 2 0 0xfff\n", false,
                      "found -3"},
        MalformedCase{"PolygonWithoutColour", kObject + "1\n3 0 1 2 0", false,
                      "end of input"},
        MalformedCase{"PolygonVertexNotInteger", kObject + "1\n3 0 1.5 2 0 0xfff\n", false,
                      "1.5"},
        MalformedCase{"StrayCharacter", kObject + "1\n3 0 1 2 0 0xfff\n@\n", false,
                      "input:9:"},
        MalformedCase{"NulByte", kObject + std::string("1\n3 0 1\0 2 0 0xfff\n", 18), false,
                      "illegal character"}));
