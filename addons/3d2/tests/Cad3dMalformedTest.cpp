/*
 * Checks how the 3d2 reader ends on damaged input. A table of cases pairs bytes with the stage
 * that must fail and the text the error must carry, and one parameterized test runs them all. A
 * separate test takes a good scene and runs cut and corrupted copies of it.
 */
#include "addons/3d2/tests/Cad3dFixtures.h"
#include "addons/contract/testing/FailureChecks.h"

#include <gtest/gtest.h>

using namespace cad3dtest;

namespace {

using readertest::FailsIn;
using Malformed = readertest::MalformedCase;
const FailsIn kRefused = FailsIn::kRefused;
const FailsIn kParse = FailsIn::kParse;

// Scene keeps a nonzero count, so this can announce more objects than the file holds.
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
  readertest::ExpectMalformedEnd(Cad3dReader().RunBytes(c.bytes, "bad.3d2"), c, "bad.3d2: offset ");
}

Header WrongMagic()
{
  Header h;
  h.magic = 0x3D03;
  return h;
}

// The first three inputs fail in the header and are refused without a text; the 200-byte one has
// all 170 bytes of fields but not the padding. The lengths in the others follow from the layout: a
// triangle cut at 20 bytes has 20 - 11 = 9 of its 18 vertex bytes, one cut at 30 has 30 - 29 = 1
// byte of its face count, and 60000 vertices need 360000 bytes.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Cad3dMalformed,
    ::testing::Values(
        Malformed{"WrongMagic", Scene({Triangle("t")}, WrongMagic()), kRefused, ""},
        Malformed{"HundredBytes", HeaderBytes(Header()).substr(0, 100), kRefused, ""},
        Malformed{"HeaderWithoutItsPadding", HeaderBytes(Header()).substr(0, 200), kRefused, ""},
        Malformed{"FewerObjectsThanAnnounced", Scene({Triangle("t")}, Announcing(2)), kParse,
                  "ReadObject: object 2 of 2 past the end of the file: expected length 11, "
                  "found 0"},
        Malformed{"CutInsideAnObject", Scene({Triangle("t").substr(0, 20)}), kParse,
                  "3 vertices of object 't' past the end of the file: expected length 18, found 9"},
        Malformed{"CutInsideTheFaceCount", Scene({Triangle("t").substr(0, 30)}), kParse,
                  "ReadObjectFaces: the face count of object 't' past the end of the file: "
                  "expected length 2, found 1"},
        Malformed{"VertexCountBeyondTheFile",
                  HeaderBytes(Announcing(1)) + Bytes().Fixed("big", 9).U16(60000).S16(0).str(),
                  kParse,
                  "ReadObjectVertices: 60000 vertices of object 'big' past the end of the file: "
                  "expected length 360000, found 2"},
        Malformed{"FaceCountBeyondTheFile",
                  HeaderBytes(Announcing(1)) + Bytes().Fixed("f", 9).U16(0).U16(9000).str(), kParse,
                  "ReadObjectFaces: 9000 faces of object 'f' past the end of the file"},
        Malformed{"HugeObjectCountShortFile", HeaderBytes(Announcing(65535)) + "x", kParse,
                  "ReadObject: object 1 of 65535 past the end of the file: expected length "
                  "11, found 1"},
        // Found by fuzzing: the name went into the error line as raw bytes.
        Malformed{"ControlBytesInTheName",
                  HeaderBytes(Announcing(1)) + Bytes().Fixed("\x02\x1b[2J", 9).U16(8).S16(0).str(),
                  kParse, "8 vertices of object '\\x02\\x1b[2J' past the end of the file"}),
    readertest::CaseName);

TEST(Cad3dMalformed, EveryTruncationAndCorruptedByteEndsCleanly)
{
  Header h;
  h.lights[0] = {1, 5, {10, 20, 30}};
  std::string good = Scene({Triangle("a", 2), Object("b", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}},
                                                     {{0, 1, 2, 1}, {2, 1, 0, 4}})},
                           h);
  // The uncut scene has to parse first; otherwise the loop could pass with a reader that rejects
  // everything.
  ASSERT_TRUE(Cad3dReader().RunBytes(good).Ok());
  // Both outcomes are accepted, since a changed coordinate or colour byte can still leave a
  // readable file.
  for (const std::string& input : readertest::CutsAndCorruptions(good, 240, 0))
    readertest::ExpectParsedOrCleanEnd(Cad3dReader().RunBytes(input, "cut.3d2"));
}

}  // namespace
