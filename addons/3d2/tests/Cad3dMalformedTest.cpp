#include "addons/3d2/tests/Cad3dFixtures.h"
#include "addons/contract/testing/FailureChecks.h"

#include <gtest/gtest.h>

using namespace cad3dtest;

namespace {

struct Malformed {
  const char* name;
  std::string bytes;
  int32 setInput;
  const char* message;
};

Header Announcing(unsigned objects)
{
  Header h;
  h.objects = objects;
  return h;
}

class Cad3dMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(Cad3dMalformed, FailsWithOneLineAndNoScene)
{
  const Malformed& c = GetParam();
  auto r = Cad3dReader().RunBytes(c.bytes, "bad.3d2");
  if (c.setInput == QEV_ERR_WRONG_FORMAT)
    readertest::ExpectRefused(r);
  else
    readertest::ExpectOneLineFailure(r, "bad.3d2: offset ", c.message);
}

Header WrongMagic()
{
  Header h;
  h.magic = 0x3D03;
  return h;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Cad3dMalformed,
    ::testing::Values(
        Malformed{"WrongMagic", Scene({Triangle("t")}, WrongMagic()), 5, ""},
        Malformed{"HundredBytes", HeaderBytes(Header()).substr(0, 100), 5, ""},
        Malformed{"HeaderWithoutItsPadding", HeaderBytes(Header()).substr(0, 200), 5, ""},
        Malformed{"FewerObjectsThanAnnounced", Scene({Triangle("t")}, Announcing(2)), 0,
                  "ReadObject: object 2 of 2 past the end of the file: expected length 11, "
                  "found 0"},
        Malformed{"CutInsideAnObject", Scene({Triangle("t").substr(0, 20)}), 0,
                  "3 vertices of object 't' past the end of the file: expected length 18, found 9"},
        Malformed{"CutInsideTheFaceCount", Scene({Triangle("t").substr(0, 30)}), 0,
                  "ReadObjectFaces: the face count of object 't' past the end of the file: "
                  "expected length 2, found 1"},
        Malformed{"VertexCountBeyondTheFile",
                  HeaderBytes(Announcing(1)) + Bytes().Fixed("big", 9).U16(60000).S16(0).str(), 0,
                  "ReadObjectVertices: 60000 vertices of object 'big' past the end of the file: "
                  "expected length 360000, found 2"},
        Malformed{"FaceCountBeyondTheFile",
                  HeaderBytes(Announcing(1)) + Bytes().Fixed("f", 9).U16(0).U16(9000).str(), 0,
                  "ReadObjectFaces: 9000 faces of object 'f' past the end of the file"},
        Malformed{"HugeObjectCountShortFile", HeaderBytes(Announcing(65535)) + "x", 0,
                  "ReadObject: object 1 of 65535 past the end of the file: expected length "
                  "11, found 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cad3dMalformed, EveryTruncationAndCorruptedByteEndsCleanly)
{
  Header h;
  h.lights[0] = {1, 5, {10, 20, 30}};
  std::string good = Scene({Triangle("a", 2), Object("b", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
                                                     {{0, 1, 2, 1}, {2, 1, 0, 4}})},
                           h);
  ASSERT_TRUE(Cad3dReader().RunBytes(good).Ok());
  for (const std::string& input : readertest::CutsAndCorruptions(good, 240, 0))
    readertest::ExpectParsedOrCleanEnd(Cad3dReader().RunBytes(input, "cut.3d2"));
}

}  // namespace
