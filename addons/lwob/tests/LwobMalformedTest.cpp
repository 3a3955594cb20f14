/*
 * Feeds the reader broken LWOB files and checks how each one ends. The table pairs an input with
 * the stage that has to fail and, for failures in the parse, a piece of the error text, offsets
 * included. A second test starts from a file that parses and runs many cut or altered copies of
 * it, where either a parse or an orderly failure will do. Changing a fixture's size moves the
 * offsets the table expects.
 */
#include "addons/contract/testing/FailureChecks.h"
#include "addons/lwob/tests/LwobFixtures.h"

#include <gtest/gtest.h>

using namespace lwobtest;

namespace {

using readertest::FailsIn;
using Malformed = readertest::MalformedCase;
const FailsIn kRefused = FailsIn::kRefused;
const FailsIn kParse = FailsIn::kParse;

// A polygon whose detail polygons each have details, n levels deep.
std::string NestedDetails(int levels)
{
  Bytes b;
  // Each round writes a polygon with surface -1 and a detail count of 1, so the next polygon is
  // its only detail; the one after the loop has a positive surface and ends the chain. With 12
  // levels the reader throws at the ninth, past its limit of 8.
  for (int i = 0; i < levels; i++) {
    Polygon(b, {0, 1, 2}, -1);
    b.U16(1);
  }
  Polygon(b, {0, 1, 2}, 1);
  return b;
}

// Takes the length as given, whatever the body holds, where Chunk would work out a matching one.
// It adds no pad byte.
std::string Raw(const std::string& id, uint32_t length, const std::string& body)
{
  return Bytes().Text(id).U32(length).Text(body);
}

class LwobMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(LwobMalformed, FailsWithOneLineAndNoScene)
{
  const Malformed& c = GetParam();
  readertest::ExpectMalformedEnd(LwobReader().RunBytes(c.bytes, "bad.lwo"), c, "bad.lwo: offset ");
}

// The offsets follow from the fixtures: the form header takes 12 bytes, SquarePoints 8 + 60 and
// Surfaces({"S"}) 8 + 2, so POLS starts at 90 and its body at 98. In PolygonCountBeyondChunk the
// count is read by offset 100, and 100 vertices then need 2 * 100 + 2 = 202 bytes where 2 are
// left.
INSTANTIATE_TEST_SUITE_P(
    Inputs, LwobMalformed,
    ::testing::Values(
        Malformed{"OtherForm", ifftest::Form("ILBM", Chunk("BMHD", "12")), kRefused, ""},
        Malformed{"ShorterThanTheHeader", "FORM\0\0", kRefused, ""},
        Malformed{"Empty", "", kRefused, ""},
        Malformed{"FormPastTheFile", Bytes().Text("FORM").U32(1000).Text("LWOB"), kParse,
                  "chunk FORM at offset 0: length 1000 runs past the end of the file (12 bytes)"},
        Malformed{"FormWithoutRoomForItsType", Bytes().Text("FORM").U32(2).Text("LWOB"), kParse,
                  "length 2 cannot hold the form type"},
        Malformed{"ChunkPastTheForm", Lwob(Raw("PNTS", 100, std::string(12, '\0'))), kParse,
                  "chunk PNTS at offset 12: length 100 runs past the end of chunk FORM"},
        Malformed{"HugeChunkLength", Lwob(Raw("POLS", 0xFFFFFFF0u, "")), kParse,
                  "length 4294967280 runs past the end"},
        Malformed{"CutChunkHeader", Lwob(SquarePoints() + "PNT"), kParse,
                  "chunk header at offset 80: needs 8 bytes, 3 left in chunk FORM"},
        Malformed{"PointsNotWhole", Lwob(Chunk("PNTS", std::string(40, '\0'))), kParse,
                  "ReadPointsChunk: expected length 36, found 40"},
        Malformed{"PolygonCountBeyondChunk",
                  Lwob(SquarePoints() + Surfaces({"S"}) + Chunk("POLS", Bytes().U16(100).U16(0))),
                  kParse,
                  "bad.lwo: offset 100: polygon vertices and surface: needs 202 bytes, 2 left in "
                  "chunk POLS at offset 90"},
        Malformed{"PolygonCutInItsCount",
                  Lwob(SquarePoints() + Surfaces({"S"}) + Chunk("POLS", "\x01")), kParse,
                  "bad.lwo: offset 98: polygon: needs 2 bytes, 1 left"},
        Malformed{"DetailCountMissing",
                  Lwob(SquarePoints() + Surfaces({"S"})
                       + Chunk("POLS", Bytes().U16(3).U16(0).U16(1).U16(2).S16(-1))),
                  kParse, "offset 108: detail polygon count: needs 2 bytes, 0 left"},
        Malformed{"DetailsNestedTooDeep",
                  Lwob(SquarePoints() + Surfaces({"S"}) + Chunk("POLS", NestedDetails(12))), kParse,
                  "nested deeper than 8 levels"},
        Malformed{
            "SurfaceNameWithoutNul", Lwob(Chunk("SRFS", "Skin")), kParse,
            "name at offset 20: no terminating NUL before the end of chunk SRFS at offset 12"},
        Malformed{"SurfChunkNameWithoutNul", Lwob(Surfaces({"S"}) + Chunk("SURF", "Skin")), kParse,
                  "no terminating NUL before the end of chunk SURF"},
        Malformed{"SubChunkPastItsSurface",
                  Lwob(Surfaces({"S"}) + Chunk("SURF", Bytes().Name("S").Text("COLR").U16(200))),
                  kParse,
                  "chunk COLR at offset 32: length 200 runs past the end of chunk SURF at offset "
                  "22, which ends at offset 38"},
        Malformed{"SubChunkShorterThanItsValue",
                  Lwob(Surfaces({"S"})
                       + Surface("S", SubChunk("COLR", "\xff\xff")
                                          + SubChunk(lwob::kSpecularLevel, "\x01\x00"))),
                  kParse, "chunk COLR at offset 32: its reader needed 4 bytes, the chunk holds 2"},
        Malformed{"GarbageAfterTheHeader", Lwob(std::string(64, '\xff')), kParse,
                  "chunk ???? at offset 12: length 4294967295 runs past the end"}),
    readertest::CaseName);

std::string GoodFile()
{
  // One polygon has a detail and another follows it, so a damaged count or surface number can also
  // put the reader out of step inside the chunk.
  Bytes polygons;
  Polygon(polygons, {0, 1, 2, 3}, -1);
  polygons.U16(1);
  Polygon(polygons, {0, 1, 4}, 2);
  Polygon(polygons, {2, 3, 4}, 1);
  return Lwob(SquarePoints() + Surfaces({"A", "B"}) + Chunk("POLS", polygons)
              + Surface("A", SubChunk("COLR", Bytes().U32(0x10203000))
                                 + SubChunk("CTEX", Bytes().Name("Planar")))
              + Surface("B", SubChunk("TRAN", Bytes().S16(64))));
}

// Every cut and every overwritten byte of a good file either parses or
// fails with one line, never with a crash or a scene left half-built.
TEST(LwobMalformed, EveryTruncationAndCorruptedByteEndsCleanly)
{
  std::string good = GoodFile();
  // The undamaged file has to parse first, or failures of its copies would say nothing about the
  // damage.
  ASSERT_TRUE(LwobReader().RunBytes(good).Ok());
  for (const std::string& input : readertest::CutsAndCorruptions(good, 0, 4))
    readertest::ExpectParsedOrCleanEnd(LwobReader().RunBytes(input, "cut.lwo"));
}

}  // namespace
