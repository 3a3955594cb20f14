#include "addons/3ds/tests/Bytes3ds.h"
#include "addons/contract/testing/FailureChecks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace bytes3ds;

namespace {

const std::string kMesh =
    Object("T", {TriMesh({Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Faces({{0, 1, 2}})})});
const std::string kValid = Edit({Material("M", {Chunk(0xA020, {RgbByte(1, 2, 3)})}), kMesh});

// Where every message starts: the file and the byte offset.
const char* kPlace = "input.3ds: offset ";

struct Malformed {
  const char* what;
  std::string bytes;
  const char* message;
};

TEST(Reader3dsMalformed, FailsWithOneLine)
{
  const Malformed cases[] = {
      {"truncated in the header of EDIT3DS", kValid.substr(0, 9),
       "chunk MAIN_3DS (0x4D4D) at offset 0: expected a length within the file (at most 9 bytes)"},
      {"truncated in the vertex list", kValid.substr(0, kValid.size() - 20),
       "expected a length within the file (at most "},
      {"main chunk shorter than its header", ChunkOfLength(0x4D4D, 2, std::string(10, '\0')),
       "chunk MAIN_3DS (0x4D4D) at offset 0: expected a length of at least 6 bytes, found 2"},
      {"main chunk longer than the file", ChunkOfLength(0x4D4D, 0xFFFFFFFF, ""),
       "found 4294967295"},
      {"sub-chunk shorter than its header", Main({ChunkOfLength(0x3D3D, 3, "xyz")}),
       "chunk EDIT3DS (0x3D3D) at offset 6: expected a length of at least 6 bytes, found 3"},
      {"sub-chunk past its parent", Main({ChunkOfLength(0x3D3D, 40, std::string(10, '\0'))}),
       "chunk EDIT3DS (0x3D3D) at offset 6: expected a length within chunk MAIN_3DS (0x4D4D) at "
       "offset 0 (at most 16 bytes), found 40"},
      {"garbage after the main header", Main({std::string(40, '\xFF')}),
       "chunk 0xFFFF at offset 6: expected a length within chunk MAIN_3DS"},
      {"vertex count beyond the chunk",
       Edit({Object("T", {TriMesh({Chunk(0x4110, {U16(60000), Floats({0, 0, 0})})})})}),
       "chunk TRI_VERTLIST (0x4110) at offset 26: expected at most 1 vertices in its last 12 "
       "bytes, found a count of 60000"},
      {"face count beyond the chunk",
       Edit({Object("T", {TriMesh({Chunk(0x4120, {U16(65535), U16(0), U16(1)})})})}),
       "expected at most 0 faces in its last 4 bytes, found a count of 65535"},
      {"face material count beyond the chunk",
       Edit({Material("M"),
             Object("T",
                    {TriMesh({Chunk(0x4120, {U16(0), Chunk(0x4130, {Name("M"), U16(900)})})})})}),
       "expected at most 0 face indices in its last 0 bytes, found a count of 900"},
      {"object name without a terminator", Edit({Chunk(0x4000, {"abc"})}),
       "chunk EDIT_OBJECT (0x4000) at offset 12: expected a NUL-terminated name within its last 3 "
       "bytes, found none"},
      {"material name without a terminator", Edit({Chunk(0xAFFF, {Chunk(0xA000, {"RED"})})}),
       "chunk MAT_NAME (0xA000) at offset 18: expected a NUL-terminated name"},
      {"mapping coordinate count beyond the chunk",
       Edit({Object("T", {TriMesh({Chunk(0x4140, {U16(5000), Floats({0, 0})})})})}),
       "chunk TRI_MAPCOORD (0x4140) at offset 26: expected at most 1 mapping coordinates in its "
       "last 8 bytes, found a count of 5000"},
      {"map file name without a terminator",
       Edit({Material("M", {Chunk(0xA200, {Chunk(0xA300, {"wood.png"})})})}),
       "chunk MAT_MAPFILE (0xA300) at offset"},
  };
  readertest::Reader reader("3ds");
  for (const Malformed& c : cases) {
    SCOPED_TRACE(c.what);
    readertest::ExpectOneLineFailure(reader.RunBytes(c.bytes, "input.3ds"), kPlace, c.message);
  }
}

std::string SampleBytes()
{
  std::ifstream in(VELURN_SAMPLES_DIR "/3ds/scene.3ds", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Reader3dsMalformed, EveryTruncationFails)
{
  std::string sample = SampleBytes();
  ASSERT_GT(sample.size(), 100u);
  readertest::Reader reader("3ds");
  for (size_t size = 6; size < sample.size(); size += 7) {
    SCOPED_TRACE(size);
    readertest::Result r = reader.RunBytes(sample.substr(0, size), "input.3ds");
    readertest::ExpectOneLineFailure(r, kPlace, "expected a length within the file (at most ");
  }
}

// Corrupting any byte may spoil the file or not, but never the host.
TEST(Reader3dsMalformed, CorruptedBytesFailCleanlyOrParse)
{
  std::string sample = SampleBytes();
  readertest::Reader reader("3ds");
  for (size_t i = 2; i < sample.size(); i += 3) {
    SCOPED_TRACE(i);
    std::string bytes = sample;
    bytes[i] = char(bytes[i] ^ 0xA5);
    readertest::Result r = reader.RunBytes(bytes, "input.3ds");
    if (r.parse == 0)
      EXPECT_NE(r.scene, nullptr);
    else
      readertest::ExpectOneLineFailure(r, kPlace, "");
  }
}

}  // namespace
