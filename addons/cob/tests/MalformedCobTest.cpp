/*
 * Checks that damaged binary files end in a failure of one line that names the file and the byte
 * offset, and not in a crash or a half-built scene. One test runs a table of hand-made files, each
 * with a single wrong length or count and the message expected for it. The other two take a sample
 * file from disk and cut it short at many sizes, or change one byte at a time.
 */
#include "addons/cob/tests/BytesCob.h"
#include "addons/contract/testing/FailureChecks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace bytescob;

namespace {

const Writer le;

// Where every message starts: the file and the byte offset.
const char* kPlace = "input.cob: offset ";

// The body is good up to and including the position matrix, so the given bytes start at the vertex
// count.
std::string Polygons(const std::string& afterName)
{
  return le.Header()
         + le.Chunk("PolH", 2, 1, 0, le.Name("T") + le.Axes() + le.Position() + afterName);
}

struct Malformed {
  const char* what;
  std::string bytes;
  const char* message;
};

TEST(ReaderCobMalformed, FailsWithOneLine)
{
  // No vertices and no map vertices, which makes the face count the next thing read.
  const std::string noVertices = le.I32(0) + le.I32(0);
  // The counts are far larger than the bytes behind them: a vertex takes 12 bytes, so 12 bytes
  // allow one. In the corner cases the zero byte is the flags and the last I16 the material,
  // leaving nothing for corners. A picture of 65536 by 65536 has 2^32 pixels, a product that would
  // wrap to 0 in 32 bits, and a width of 0 makes rows of no bytes, so the height needs its own
  // check for a negative value.
  const Malformed cases[] = {
      {"no END chunk", le.Header(),
       "input.cob: offset 32: ReadMainChunk: expected a 20-byte chunk header up to the END chunk, "
       "found 0 bytes left in the file"},
      {"END cut short", le.Header() + le.End().substr(0, 10), "found 10 bytes left in the file"},
      {"negative length", le.Header() + le.Chunk("View", 1, 1, 0, "", -5),
       "chunk 'View' (id 1) at offset 32: expected a length within the 0 bytes left in the file, "
       "found -5"},
      {"length past the file", le.Header() + le.Chunk("PolH", 2, 1, 0, "abc", 4000),
       "expected a length within the 3 bytes left in the file, found 4000"},
      {"vertex count past the chunk", Polygons(le.I32(100000000) + le.Floats({0, 0, 0})),
       "chunk 'PolH' (id 1) at offset 32: expected at most 1 vertices in its last 12 bytes, found "
       "a count of 100000000"},
      {"negative vertex count", Polygons(le.I32(-1)),
       "expected a count of vertices of 0 or more, found -1"},
      {"map vertex count past the chunk", Polygons(le.I32(0) + le.I32(1 << 30)),
       "expected at most 0 map vertices"},
      {"face count past the chunk", Polygons(noVertices + le.I32(2000000000)),
       "expected at most 0 faces in its last 0 bytes, found a count of 2000000000"},
      {"corner count past the chunk",
       Polygons(noVertices + le.I32(1) + std::string(1, '\0') + le.I16(30000) + le.I16(0)),
       "expected at most 0 face corners in its last 0 bytes, found a count of 30000"},
      {"negative corner count",
       Polygons(noVertices + le.I32(1) + std::string(1, '\0') + le.I16(-3) + le.I16(0)),
       "expected a count of face corners of 0 or more, found -3"},
      {"name longer than the chunk",
       le.Header() + le.Chunk("Grou", 1, 1, 0, le.I16(0) + le.I16(999)),
       "chunk 'Grou' (id 1) at offset 32: expected at most 0 characters in its last 0 bytes, found "
       "a count of 999"},
      {"negative name length", le.Header() + le.Chunk("Came", 1, 1, 0, le.I16(0) + le.I16(-2)),
       "expected a count of characters of 0 or more, found -2"},
      {"picture past the chunk",
       le.Header() + le.Chunk("CImg", 1, 1, 0, le.I32(65536) + le.I32(65536)),
       "expected at most 0 rows in its last 0 bytes, found a count of 65536"},
      {"huge picture",
       le.Header() + le.Chunk("CImg", 1, 1, 0, le.I32(INT32_MAX) + le.I32(INT32_MAX)),
       "expected at most 0 rows in its last 0 bytes, found a count of 2147483647"},
      {"empty rows, negative height",
       le.Header() + le.Chunk("CImg", 1, 1, 0, le.I32(0) + le.I32(-4)),
       "expected a count of rows of 0 or more, found -4"},
      {"negative picture width", le.Header() + le.Chunk("CImg", 1, 1, 0, le.I32(-1) + le.I32(1)),
       "expected a picture width of 0 or more, found -1"},
      {"light fields past the chunk",
       le.Header() + le.Chunk("Lght", 5, 1, 0, le.Name("L")) + le.End(), "unexpected end of input"},
  };
  // One reader serves all cases, so a failure must not spoil the run after it.
  readertest::Reader reader("cob");
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.what);
    readertest::ExpectOneLineFailure(reader.RunBytes(c.bytes, "input.cob"), kPlace, c.message);
  }
}

std::string SampleBytes()
{
  // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
  // string.
  std::ifstream in(VELURN_SAMPLES_DIR "/cob/cube-be.cob", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ReaderCobMalformed, EveryTruncationFails)
{
  std::string sample = SampleBytes();
  // Without the sample the loop below would run no times and the test would pass without testing
  // anything.
  ASSERT_GT(sample.size(), 500u);
  readertest::Reader reader("cob");
  // Starts at 32, the length of the header line, since a shorter file is already refused as a
  // wrong format. The full size is never reached, so each file lacks at least its last byte.
  for (size_t size = 32; size < sample.size(); size += 5) {
    SCOPED_TRACE(size);
    readertest::Result r = reader.RunBytes(sample.substr(0, size), "input.cob");
    readertest::ExpectOneLineFailure(r, kPlace, "");
  }
}

TEST(ReaderCobMalformed, CorruptedBytesFailCleanlyOrParse)
{
  std::string sample = SampleBytes();
  readertest::Reader reader("cob");
  for (size_t i = 32; i < sample.size(); i += 3) {
    SCOPED_TRACE(i);
    std::string bytes = sample;
    // XOR with a value other than 0 changes the byte whatever it was. The header line before
    // offset 32 stays whole, so the damage always falls in the chunks.
    bytes[i] = char(bytes[i] ^ 0x5A);
    readertest::Result r = reader.RunBytes(bytes, "input.cob");
    // A changed coordinate or colour can still make a valid file, so both outcomes are accepted;
    // success must come with a scene, and failure with its one line.
    if (r.parse == 0)
      EXPECT_NE(r.scene, nullptr);
    else
      readertest::ExpectOneLineFailure(r, kPlace, "");
  }
}

}  // namespace
