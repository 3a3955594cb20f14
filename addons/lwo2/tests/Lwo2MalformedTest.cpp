/*
 * Feeds the reader broken LWO2 files and checks that it ends with an error and without a scene. A
 * table holds inputs with one known fault and the message expected for it, all run through one
 * parameterized test. A second test damages a good file in many places, where it can only ask that
 * the reader either parses the input or fails cleanly. The expected messages quote byte offsets,
 * so they depend on the layout that the fixtures write.
 */
#include "addons/contract/testing/FailureChecks.h"
#include "addons/lwo2/tests/Lwo2Fixtures.h"

#include <gtest/gtest.h>

using namespace lwo2test;

namespace {

using readertest::FailsIn;
using Malformed = readertest::MalformedCase;
// Refused inputs do not even begin as an LWO2 form, and their cases expect no message text. Parse
// failures come after the form was recognised, and their cases name the chunk or the value at
// fault.
const FailsIn kRefused = FailsIn::kRefused;
const FailsIn kParse = FailsIn::kParse;

// Takes the length apart from the body, so that a case can claim 100 bytes and hold 12.
std::string Raw(const std::string& id, uint32_t length, const std::string& body)
{
  return Bytes().Text(id).U32(length).Text(body);
}

// A polygon of `corners` corners whose indices the chunk does not hold.
std::string ShortPolygon(unsigned corners)
{
  // Two indices follow the count, 4 bytes in all. With 100 corners the reader needs at least 2
  // bytes for each, so it asks for 200 and finds 4.
  return Chunk("POLS", Bytes().Text("FACE").U16(corners).U16(0).U16(1));
}

class Lwo2Malformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(Lwo2Malformed, FailsWithOneLineAndNoScene)
{
  const Malformed& c = GetParam();
  readertest::ExpectMalformedEnd(Lwo2Reader().RunBytes(c.bytes, "bad.lwo"), c, "bad.lwo: offset ");
}

// The form's header takes 12 bytes, so the first chunk lies at offset 12 and its body at 20.
// SquarePoints is 8 bytes of header and 5 points of 12, 68 in all, which puts the chunk after it
// at 80. In SubChunkPastItsSurface the two names take 2 bytes each, padding included, so COLR
// starts at 24 and SURF ends after its 6-byte header, at 30. LongIndexAcrossTheChunkEnd needs the
// TAGS chunk behind it: the long index finds its last 2 bytes there, so the end of POLS is what
// stops it, not the end of the file.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Lwo2Malformed,
    ::testing::Values(
        Malformed{"OtherForm", ifftest::Form("LWOB", SquarePoints()), kRefused, ""},
        Malformed{"ShorterThanTheHeader", "FORM\0\0", kRefused, ""},
        Malformed{"Empty", "", kRefused, ""},
        Malformed{"FormPastTheFile", Bytes().Text("FORM").U32(1000).Text("LWO2"), kParse,
                  "chunk FORM at offset 0: length 1000 runs past the end of the file (12 bytes)"},
        Malformed{"ChunkPastTheForm", Lwo2(Raw("PNTS", 100, std::string(12, '\0'))), kParse,
                  "chunk PNTS at offset 12: length 100 runs past the end of chunk FORM"},
        Malformed{"HugeChunkLength", Lwo2(Raw("POLS", 0xFFFFFFF0u, "")), kParse,
                  "length 4294967280 runs past the end"},
        Malformed{"PointsNotWhole", Lwo2(Chunk("PNTS", std::string(40, '\0'))), kParse,
                  "ReadPointsChunk: expected length 36, found 40"},
        Malformed{"PolygonKindMissing", Lwo2(SquarePoints() + Chunk("POLS", "FA")), kParse,
                  "polygon kind: needs 4 bytes, 2 left in chunk POLS at offset 80"},
        Malformed{"CornersBeyondTheChunk", Lwo2(SquarePoints() + ShortPolygon(100)), kParse,
                  "polygon corners: needs 200 bytes, 4 left in chunk POLS at offset 80"},
        Malformed{"CornerCountCut",
                  Lwo2(SquarePoints() + Chunk("POLS", Bytes().Text("FACE").U8(0))), kParse,
                  "polygon: needs 2 bytes, 1 left in chunk POLS"},
        Malformed{"LongIndexAcrossTheChunkEnd",
                  Lwo2(SquarePoints() + Chunk("POLS", Bytes().Text("FACE").U16(1).U16(0xFF00))
                       + Tags({"A"})),
                  kParse, "chunk POLS at offset 80: its reader needed 10 bytes, the chunk holds 8"},
        Malformed{"TagPairCut",
                  Lwo2(SquarePoints() + Polygons("FACE", {{0, 1, 2}})
                       + Chunk("PTAG", Bytes().Text("SURF").U16(0))),
                  kParse, "polygon tag: needs 4 bytes, 2 left in chunk PTAG"},
        Malformed{
            "LayerTooShort", Lwo2(Chunk("LAYR", Bytes().U16(1).U16(0).F32(0))), kParse,
            "layer number, flags and pivot: needs 16 bytes, 8 left in chunk LAYR at offset 12"},
        Malformed{"LayerNameWithoutNul", Lwo2(Chunk("LAYR", std::string(16, '\0') + "Top")), kParse,
                  "name at offset 36: no terminating NUL before the end of chunk LAYR"},
        Malformed{
            "TagWithoutNul", Lwo2(Chunk("TAGS", "Wood")), kParse,
            "name at offset 20: no terminating NUL before the end of chunk TAGS at offset 12"},
        Malformed{"SurfaceWithoutSourceName", Lwo2(Chunk("SURF", Bytes().Name("S"))), kParse,
                  "no terminating NUL before the end of chunk SURF"},
        Malformed{"SubChunkPastItsSurface",
                  Lwo2(Chunk("SURF", Bytes().Name("S").Name("").Text("COLR").U16(200))), kParse,
                  "chunk COLR at offset 24: length 200 runs past the end of chunk SURF at offset "
                  "12, which ends at offset 30"},
        Malformed{"ColorShorterThanItsValue",
                  Lwo2(Surface("S", SubChunk("COLR", Bytes().F32(1)) + Level("DIFF", 1))), kParse,
                  "color: : needs 12 bytes, 4 left in chunk COLR at offset 24"},
        Malformed{"GarbageAfterTheHeader", Lwo2(std::string(64, '\xff')), kParse,
                  "chunk ???? at offset 12: length 4294967295 runs past the end"},
        Malformed{
            "UvValueCutShort",
            Lwo2(SquarePoints()
                 + Chunk("VMAP", Bytes().Text("TXUV").U16(2).Text("uv").U16(0).U16(0).F32(0.5f))),
            kParse, "texture coordinates: needs 8 bytes, 4 left in chunk VMAP at offset 80"},
        Malformed{"CornerWithoutItsPolygon",
                  Lwo2(SquarePoints()
                       + Chunk("VMAD", Bytes().Text("TXUV").U16(2).Text("uv").U16(0).U16(0))),
                  kParse, "point and polygon indices: needs 4 bytes, 2 left in chunk VMAD"},
        Malformed{"ImageOrdinalWithoutItsEnd",
                  Lwo2(Surface("S", SubChunk("BLOK", SubChunk("IMAP", "\x80")))), kParse,
                  "no terminating NUL before the end of chunk IMAP"}),
    readertest::CaseName);

std::string GoodFile()
{
  // Covers the main chunk kinds in an order that the reader can resolve: points before polygons,
  // polygons before their tags. It also keeps some legal gaps: the third polygon has no tag, B has
  // no SURF chunk, and the VMAP holds 4 bytes where its header needs 6, so ReadMapHeader skips it.
  return Lwo2(
      Tags({"A", "B"}) + Layer(1, "Top", {0, 1, 0}, -1) + SquarePoints()
      + Polygons("FACE", {{0, 1, 2, 3}, {0, 1, 4}, {2, 3, 4}}) + Chunk("VMAP", "TXUV")
      + PolygonTags("SURF", {{0, 0}, {1, 1}})
      + Surface("A", Color(1, 0, 0) + Level("DIFF", 0.5f) + SubChunk("SIDE", Bytes().U16(3))));
}

// Every cut and every overwritten byte of a good file either parses or
// fails with one line, never with a crash or a scene left half-built.
TEST(Lwo2Malformed, EveryTruncationAndCorruptedByteEndsCleanly)
{
  std::string good = GoodFile();
  // The whole file must load first: if it did not, the loop below could pass on clean failures
  // alone and prove nothing.
  ASSERT_TRUE(Lwo2Reader().RunBytes(good).Ok());
  // No message is compared here, as a changed byte may be harmless, for example inside a
  // coordinate, and then the file still parses.
  for (const std::string& input : readertest::CutsAndCorruptions(good, 0, 4))
    readertest::ExpectParsedOrCleanEnd(Lwo2Reader().RunBytes(input, "cut.lwo"));
}

}  // namespace
