/*
 * Feeds damaged IOB bytes to the reader and checks how it ends. A table of single-fault inputs
 * runs through one parameterized test, which expects a given kind of failure and message text. A
 * second test takes one valid file, cuts and corrupts it, and accepts either a parse or a clean
 * failure. Both build their bytes with the chunk helpers of the fixtures.
 */
#include "addons/contract/testing/FailureChecks.h"
#include "addons/iob/tests/IobFixtures.h"

#include <gtest/gtest.h>

using namespace iobtest;

namespace {

using readertest::FailsIn;
using Malformed = readertest::MalformedCase;
const FailsIn kRefused = FailsIn::kRefused;
const FailsIn kParse = FailsIn::kParse;

// Wraps the chunks in a complete file, so the chunk under test holds the only fault. The name
// comes first because points, faces and colours are skipped until a NAME has made the object, and
// a skipped chunk would not reach its length check.
std::string InDesc(const std::string& chunks)
{
  return Iob(Obj(Desc(Name("o") + chunks) + Tobj()));
}

class IobMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(IobMalformed, FailsWithOneLineAndNoScene)
{
  const Malformed& c = GetParam();
  readertest::ExpectMalformedEnd(IobReader().RunBytes(c.bytes, "bad.iob"), c, "bad.iob: offset ");
}

// The expected lengths follow from the counts in the data. Ten points need 2 + 10 * 12 = 122 bytes
// and the chunk has 14; 32767 faces need 2 + 32767 * 6 = 196604. A colour list for 2 faces needs 2
// + 2 * 3 = 8. Offset 12 is the first chunk after the 8-byte FORM header and the 4-byte form type.
INSTANTIATE_TEST_SUITE_P(
    Inputs, IobMalformed,
    ::testing::Values(
        Malformed{"OtherForm", ifftest::Form("LWOB", ""), kRefused, ""},
        Malformed{"ShorterThanTheHeader", "FORM", kRefused, ""},
        Malformed{"FormPastTheFile", Bytes().Text("FORM").U32(64).Text("TDDD"), kParse,
                  "chunk FORM at offset 0: length 64 runs past the end of the file"},
        Malformed{"NameNot18Bytes", Iob(Obj(Desc(Chunk("NAME", "short")))), kParse,
                  "ReadNameChunk: expected length 18, found 5"},
        Malformed{"ShapeNot4Bytes", InDesc(Chunk("SHP2", "123")), kParse,
                  "ReadShapeChunk: expected length 4, found 3"},
        Malformed{"PositionNot12Bytes", InDesc(Chunk("POSI", std::string(8, 'x'))), kParse,
                  "ReadPositionChunk: expected length 12, found 8"},
        Malformed{"AxisNot36Bytes", InDesc(Chunk("AXIS", std::string(24, 'x'))), kParse,
                  "ReadAxisChunk: expected length 36, found 24"},
        Malformed{"PropertiesNot8Bytes", InDesc(Chunk("PRP1", std::string(6, 'x'))), kParse,
                  "ReadObjectPropertiesChunk: expected length 8, found 6"},
        Malformed{"IntensityNot12Bytes", InDesc(Chunk("INT1", std::string(14, 'x'))), kParse,
                  "ReadIntensityChunk: expected length 12, found 14"},
        Malformed{"PointCountBeyondTheChunk",
                  InDesc(Chunk("PNTS", Bytes().S16(10).S32(0).S32(0).S32(0))), kParse,
                  "ReadPointsChunk: expected length 122, found 14"},
        Malformed{"NegativeEdgeCount", InDesc(Chunk("EDGE", Bytes().S16(-3))), kParse,
                  "ReadEdgesChunk: count -3 is negative"},
        Malformed{"FaceCountBeyondTheChunk",
                  InDesc(Points({{0, 0, 0}}) + Chunk("FACE", Bytes().S16(32767))), kParse,
                  "ReadFacesChunk: expected length 196604, found 2"},
        Malformed{"ColorListOfTheWrongLength",
                  InDesc(Square() + Chunk("CLST", Bytes().S16(2).U8(1).U8(2).U8(3))), kParse,
                  "ReadFacesColorChunk: expected length 8, found 5"},
        Malformed{"TransparencyListOfTheWrongLength",
                  InDesc(Square() + Chunk("TLST", Bytes().S16(1).U8(1).U8(2).U8(3).U8(4))), kParse,
                  "ReadFacesTransparencyChunk: expected length 5, found 6"},
        Malformed{"ColourShorterThanItsValue", InDesc(Chunk("REFL", "ab")), kParse,
                  "its reader needed 4 bytes, the chunk holds 2"},
        Malformed{"DescriptionPastItsObject",
                  Iob(Obj(Bytes().Text("DESC").U32(100).Text(Name("o")))), kParse,
                  "length 100 runs past the end of chunk OBJ  at offset 12"},
        Malformed{"CutChunkHeader", Iob(Obj(Desc(Name("o")) + "TOB")), kParse,
                  "needs 8 bytes, 3 left in chunk OBJ "},
        Malformed{"Garbage", Iob(std::string(40, '\x7f')), kParse, "runs past the end"}),
    readertest::CaseName);

std::string GoodFile()
{
  // The first face's list entries are black and the second's are not, so both ways of choosing a
  // face's material are run.
  std::string parent = Name("lamp") + Square() + Color("COLR", 200, 100, 0)
                       + List("CLST", {{0, 0, 0}, {9, 9, 9}}) + List("RLST", {{0, 0, 0}, {1, 1, 1}})
                       + List("TLST", {{0, 0, 0}, {2, 2, 2}});
  // The child has edges but no faces, which takes the path that turns edges into lines.
  std::string child = Name("") + Chunk("POSI", Bytes().S32(1).S32(2).S32(3))
                      + Points({{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}) + Edges({{0, 1}, {1, 2}});
  // Both descriptions open before either closes, so the second is nested in the first.
  return Iob(Obj(Desc(parent) + Desc(child) + Tobj() + Tobj()));
}

TEST(IobMalformed, EveryTruncationAndCorruptedByteEndsCleanly)
{
  std::string good = GoodFile();
  // The undamaged file has to parse, or failures of its damaged copies would prove nothing.
  ASSERT_TRUE(IobReader().RunBytes(good).Ok());
  for (const std::string& input : readertest::CutsAndCorruptions(good, 0, 4))
    readertest::ExpectParsedOrCleanEnd(IobReader().RunBytes(input, "cut.iob"));
}

}  // namespace
