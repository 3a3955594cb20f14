/*
 * Checks how the cob reader fails on damaged input. Hand-written cases build small files in memory
 * with le, pair each with text expected in the error, and pass one by one through
 * FailsWithOneLine. Two more tests cut or alter a real sample, where the wording of a failure is
 * left open and only its form is checked. The runs share the reader that ReaderCob() returns.
 */
#include "addons/cob/tests/BytesCob.h"
#include "addons/contract/testing/FailureChecks.h"

#include <gtest/gtest.h>

using namespace bytescob;

namespace {

// Must stay above kNoVertices, which is built from it: globals of one source file are initialised
// in the order they are written.
const Writer le;

// Where every message starts: the file and the byte offset.
const char* kPlace = "input.cob: offset ";

// The PolH chunk is filled up to its position fields, so afterName starts at the vertex count. No
// END chunk follows, because the cases built on this must fail before one is looked for.
std::string Polygons(const std::string& afterName)
{
  return le.Header()
         + le.Chunk("PolH", 2, 1, 0, le.Name("T") + le.Axes() + le.Position() + afterName);
}

using readertest::FailsIn;
using Malformed = readertest::MalformedCase;
const FailsIn kParse = FailsIn::kParse;

const readertest::Reader& ReaderCob()
{
  static const readertest::Reader reader("cob");
  return reader;
}

// Counts of 0 vertices and 0 map vertices, so that the next value appended is the face count.
const std::string kNoVertices = le.I32(0) + le.I32(0);

// The plain tests below can share this suite name because the parameterised ones are registered as
// Inputs/ReaderCobMalformed.
class ReaderCobMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(ReaderCobMalformed, FailsWithOneLine)
{
  const Malformed& c = GetParam();
  readertest::ExpectMalformedEnd(ReaderCob().RunBytes(c.bytes, "input.cob"), c, kPlace);
}

// The header takes 32 bytes, so the first chunk starts at offset 32. A count is limited by what
// the rest of its chunk can hold: three floats are 12 bytes, room for 1 vertex. The picture of
// 65536 x 65536 has a product that is 0 in 32 bits, so a limit checked on that product would let
// it through. LightFieldsPastTheChunk has no count to check: the read runs on through the END
// chunk to the end of the file.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ReaderCobMalformed,
    testing::Values(
        Malformed{"NoEndChunk", le.Header(), kParse,
                  "input.cob: offset 32: ReadMainChunk: expected a 20-byte chunk header up to the "
                  "END chunk, found 0 bytes left in the file"},
        Malformed{"EndCutShort", le.Header() + le.End().substr(0, 10), kParse,
                  "found 10 bytes left in the file"},
        Malformed{"NegativeLength", le.Header() + le.Chunk("View", 1, 1, 0, "", -5), kParse,
                  "chunk 'View' (id 1) at offset 32: expected a length within the 0 bytes left in "
                  "the file, found -5"},
        Malformed{"LengthPastTheFile", le.Header() + le.Chunk("PolH", 2, 1, 0, "abc", 4000), kParse,
                  "expected a length within the 3 bytes left in the file, found 4000"},
        Malformed{"VertexCountPastTheChunk", Polygons(le.I32(100000000) + le.Floats({0, 0, 0})),
                  kParse,
                  "chunk 'PolH' (id 1) at offset 32: expected at most 1 vertices in its last 12 "
                  "bytes, found a count of 100000000"},
        Malformed{"NegativeVertexCount", Polygons(le.I32(-1)), kParse,
                  "expected a count of vertices of 0 or more, found -1"},
        Malformed{"MapVertexCountPastTheChunk", Polygons(le.I32(0) + le.I32(1 << 30)), kParse,
                  "expected at most 0 map vertices"},
        Malformed{"FaceCountPastTheChunk", Polygons(kNoVertices + le.I32(2000000000)), kParse,
                  "expected at most 0 faces in its last 0 bytes, found a count of 2000000000"},
        Malformed{
            "CornerCountPastTheChunk",
            Polygons(kNoVertices + le.I32(1) + std::string(1, '\0') + le.I16(30000) + le.I16(0)),
            kParse, "expected at most 0 face corners in its last 0 bytes, found a count of 30000"},
        Malformed{"NegativeCornerCount",
                  Polygons(kNoVertices + le.I32(1) + std::string(1, '\0') + le.I16(-3) + le.I16(0)),
                  kParse, "expected a count of face corners of 0 or more, found -3"},
        Malformed{"NameLongerThanTheChunk",
                  le.Header() + le.Chunk("Grou", 1, 1, 0, le.I16(0) + le.I16(999)), kParse,
                  "chunk 'Grou' (id 1) at offset 32: expected at most 0 characters in its last 0 "
                  "bytes, found a count of 999"},
        Malformed{"NegativeNameLength",
                  le.Header() + le.Chunk("Came", 1, 1, 0, le.I16(0) + le.I16(-2)), kParse,
                  "expected a count of characters of 0 or more, found -2"},
        Malformed{"PicturePastTheChunk",
                  le.Header() + le.Chunk("CImg", 1, 1, 0, le.I32(65536) + le.I32(65536)), kParse,
                  "expected at most 0 rows in its last 0 bytes, found a count of 65536"},
        Malformed{"HugePicture",
                  le.Header() + le.Chunk("CImg", 1, 1, 0, le.I32(INT32_MAX) + le.I32(INT32_MAX)),
                  kParse,
                  "expected at most 0 rows in its last 0 bytes, found a count of 2147483647"},
        Malformed{"EmptyRowsNegativeHeight",
                  le.Header() + le.Chunk("CImg", 1, 1, 0, le.I32(0) + le.I32(-4)), kParse,
                  "expected a count of rows of 0 or more, found -4"},
        Malformed{"NegativePictureWidth",
                  le.Header() + le.Chunk("CImg", 1, 1, 0, le.I32(-1) + le.I32(1)), kParse,
                  "expected a picture width of 0 or more, found -1"},
        Malformed{"LightFieldsPastTheChunk",
                  le.Header() + le.Chunk("Lght", 5, 1, 0, le.Name("L")) + le.End(), kParse,
                  "unexpected end of input"}),
    readertest::CaseName);

std::string SampleBytes()
{
  return readertest::FileBytes(VELURN_SAMPLES_DIR "/cob/cube-be.cob");
}

// Past the header line every cut ends before the END chunk.
TEST(ReaderCobMalformed, EveryTruncationFails)
{
  std::string sample = SampleBytes();
  // A short sample would give few cuts or none, and the loop would pass without testing anything.
  ASSERT_GT(sample.size(), 500u);
  for (const std::string& cut : readertest::Cuts(sample, 32, 5)) {
    SCOPED_TRACE(cut.size());
    readertest::ExpectOneLineFailure(ReaderCob().RunBytes(cut, "input.cob"), kPlace, "");
  }
}

// Past the header line SetInput takes every damaged copy: it parses or fails
// in Parse with one line naming the place.
TEST(ReaderCobMalformed, CorruptedBytesFailCleanlyOrParse)
{
  std::string sample = SampleBytes();
  // The first 32 bytes stay intact, since a damaged header can make SetInput refuse the file
  // before Parse runs.
  for (const std::string& bytes : readertest::Flips(sample, 32, 0x5A, 3)) {
    readertest::Result r = ReaderCob().RunBytes(bytes, "input.cob");
    if (!r.Ok())
      readertest::ExpectOneLineFailure(r, kPlace, "");
  }
}

}  // namespace
