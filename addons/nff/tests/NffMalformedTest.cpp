#include "addons/nff/tests/NffTestSupport.h"

#include <gtest/gtest.h>

using nfftest::kViewpoint;

namespace {

struct MalformedCase {
  const char* name;
  std::string bytes;
  bool refusedBySetInput;
  const char* message;  // a piece of the error line
};

void PrintTo(const MalformedCase& c, std::ostream* os) { *os << c.name; }

class NffMalformed : public testing::TestWithParam<MalformedCase> {};

}  // namespace

TEST_P(NffMalformed, FailsWithOneLineNamingFileAndLine)
{
  static const readertest::Reader reader("nff");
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
    Inputs, NffMalformed,
    testing::Values(
        MalformedCase{"Empty", "", true, "input:1:"},
        MalformedCase{"ViewpointTruncated", "v\nfrom 0 0", true, "input:2:"},
        MalformedCase{"ViewpointOutOfOrder", "v\nfrom 0 0 0\nup 0 1 0\nat 0 0 0\n", true,
                      "'at'"},
        MalformedCase{"ResolutionNotInteger",
                      "v from 0 0 0 at 0 0 0 up 0 1 0 angle 45 hither 1 resolution 6.5 4", true,
                      "6.5"},
        MalformedCase{"OtherFormat", "nff\nversion 2.1\n", true, "input:1:"},
        MalformedCase{"BinaryGarbage", std::string("\x7f" "ELF\x02\x01\x00\x00", 8), true,
                      "illegal character"},
        MalformedCase{"StrayCharacter", kViewpoint + "b 1 1 1\n@\n", false, "input:9:"},
        MalformedCase{"NulByte", kViewpoint + std::string("s 0 0\0 0 1\n", 11), false,
                      "illegal character"},
        MalformedCase{"PolygonTruncated", kViewpoint + "p 3\n0 0 0\n1 0 0\n0 1", false,
                      "found 3"},
        MalformedCase{"PolygonCountNegative", kViewpoint + "p -3\n", false, "found -3"},
        MalformedCase{"PolygonCountHuge", kViewpoint + "p 2000000000\n0 0 0\n", false,
                      "found 2000000000"},
        MalformedCase{"PolygonCountNotInteger", kViewpoint + "p 3.5\n", false, "3.5"},
        MalformedCase{"SphereMissingRadius", kViewpoint + "s 0 0 0\n", false, "end of input"},
        MalformedCase{"PolygonVertexTruncated", kViewpoint + "p 3\n0 0 0\n1 0 0\n0 1 # cut\n",
                      false, "end of input"},
        MalformedCase{"FillMissingNumbers", kViewpoint + "f 1 0 0 1 1\np 3\n", false,
                      "'p'"},
        MalformedCase{"ConeWordForNumber", kViewpoint + "c 0 0 0 1 0 1 0 top\n", false,
                      "top"},
        MalformedCase{"TorusTruncated", kViewpoint + "t 0 0 0 0 1 0 2 0.5", false,
                      "input:8:"},
        MalformedCase{"LoneMinus", kViewpoint + "b 1 - 1\n", false, "input:8:"}));
