/*
 * Feeds damaged files to the 3ds reader and checks how it fails. A table of small handmade files
 * pins the stage and the wording of each error, while two further tests cut or alter a sample
 * scene in many places. Failures are expected as one line that starts with the file name and a
 * byte offset, so the name given to RunBytes and the one in kPlace must stay the same.
 */
#include "addons/3ds/tests/Bytes3ds.h"
#include "addons/contract/testing/FailureChecks.h"

#include <gtest/gtest.h>

using namespace bytes3ds;

namespace {

using readertest::FailsIn;
using Malformed = readertest::MalformedCase;
const FailsIn kParse = FailsIn::kParse;

// Takes 74 bytes: 6 + 2 for the object and its name, 6 for the mesh header, 44 for the vertices
// and 16 for the faces. It must stay above kValid, which copies it during initialisation in order
// of definition.
const std::string kMesh =
    Object("T", {TriMesh({Vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), Faces({{0, 1, 2}})})});
// 115 bytes in all: two headers of 6, a material of 29 and the mesh of 74. The truncation cases
// below cut it at fixed places, so a change of its layout moves what they hit.
const std::string kValid = Edit({Material("M", {Chunk(0xA020, {RgbByte(1, 2, 3)})}), kMesh});

// Where every message starts: the file and the byte offset.
const char* kPlace = "input.3ds: offset ";

// Built on first use and then shared by the tests of this program file.
const readertest::Reader& Reader3ds()
{
  static const readertest::Reader reader("3ds");
  return reader;
}

std::string SampleBytes()
{
  return readertest::FileBytes(VELURN_SAMPLES_DIR "/3ds/scene.3ds");
}

// Holds no state of its own; it ties the test body to the table of cases.
class Reader3dsMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(Reader3dsMalformed, FailsWithOneLine)
{
  const Malformed& c = GetParam();
  readertest::ExpectMalformedEnd(Reader3ds().RunBytes(c.bytes, "input.3ds"), c, kPlace);
}

// Offsets in the messages follow from the nesting: a child of the main chunk starts at 6, a child
// of EDIT3DS at 12, and a list in the mesh of object "T" at 6 + 6 + 6 + 2 + 6 = 26. A limit is
// what is left in the parent or the file: EDIT3DS at 6 in a main chunk of 22 bytes may have 16. A
// count is held against whole records, so 12 bytes allow one vertex and 4 bytes no face. Cutting
// kValid to 9 bytes ends inside the EDIT3DS header, yet the main chunk is named, because its own
// length is refused first.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Reader3dsMalformed,
    testing::Values(
        Malformed{"TruncatedInTheHeaderOfEdit3ds", kValid.substr(0, 9), kParse,
                  "chunk MAIN_3DS (0x4D4D) at offset 0: expected a length within the file (at "
                  "most 9 bytes)"},
        Malformed{"TruncatedInTheVertexList", kValid.substr(0, kValid.size() - 20), kParse,
                  "expected a length within the file (at most "},
        Malformed{"MainChunkShorterThanItsHeader", ChunkOfLength(0x4D4D, 2, std::string(10, '\0')),
                  kParse,
                  "chunk MAIN_3DS (0x4D4D) at offset 0: expected a length of at least 6 bytes, "
                  "found 2"},
        Malformed{"MainChunkLongerThanTheFile", ChunkOfLength(0x4D4D, 0xFFFFFFFF, ""), kParse,
                  "found 4294967295"},
        Malformed{"SubChunkShorterThanItsHeader", Main({ChunkOfLength(0x3D3D, 3, "xyz")}), kParse,
                  "chunk EDIT3DS (0x3D3D) at offset 6: expected a length of at least 6 bytes, "
                  "found 3"},
        Malformed{"SubChunkPastItsParent", Main({ChunkOfLength(0x3D3D, 40, std::string(10, '\0'))}),
                  kParse,
                  "chunk EDIT3DS (0x3D3D) at offset 6: expected a length within chunk MAIN_3DS "
                  "(0x4D4D) at offset 0 (at most 16 bytes), found 40"},
        Malformed{"GarbageAfterTheMainHeader", Main({std::string(40, '\xFF')}), kParse,
                  "chunk 0xFFFF at offset 6: expected a length within chunk MAIN_3DS"},
        Malformed{"VertexCountBeyondTheChunk",
                  Edit({Object("T", {TriMesh({Chunk(0x4110, {U16(60000), Floats({0, 0, 0})})})})}),
                  kParse,
                  "chunk TRI_VERTLIST (0x4110) at offset 26: expected at most 1 vertices in its "
                  "last 12 bytes, found a count of 60000"},
        Malformed{"FaceCountBeyondTheChunk",
                  Edit({Object("T", {TriMesh({Chunk(0x4120, {U16(65535), U16(0), U16(1)})})})}),
                  kParse, "expected at most 0 faces in its last 4 bytes, found a count of 65535"},
        Malformed{
            "FaceMaterialCountBeyondTheChunk",
            Edit({Material("M"),
                  Object("T", {TriMesh({Chunk(0x4120,
                                              {U16(0), Chunk(0x4130, {Name("M"), U16(900)})})})})}),
            kParse, "expected at most 0 face indices in its last 0 bytes, found a count of 900"},
        Malformed{"ObjectNameWithoutATerminator", Edit({Chunk(0x4000, {"abc"})}), kParse,
                  "chunk EDIT_OBJECT (0x4000) at offset 12: expected a NUL-terminated name within "
                  "its last 3 bytes, found none"},
        Malformed{"MaterialNameWithoutATerminator", Edit({Chunk(0xAFFF, {Chunk(0xA000, {"RED"})})}),
                  kParse, "chunk MAT_NAME (0xA000) at offset 18: expected a NUL-terminated name"},
        Malformed{"MappingCoordinateCountBeyondTheChunk",
                  Edit({Object("T", {TriMesh({Chunk(0x4140, {U16(5000), Floats({0, 0})})})})}),
                  kParse,
                  "chunk TRI_MAPCOORD (0x4140) at offset 26: expected at most 1 mapping "
                  "coordinates in its last 8 bytes, found a count of 5000"},
        Malformed{"MapFileNameWithoutATerminator",
                  Edit({Material("M", {Chunk(0xA200, {Chunk(0xA300, {"wood.png"})})})}), kParse,
                  "chunk MAT_MAPFILE (0xA300) at offset"}),
    readertest::CaseName);

// The main chunk's length covers the whole file: any cut past its header
// leaves a chunk running past the end.
TEST(Reader3dsMalformed, EveryTruncationFails)
{
  std::string sample = SampleBytes();
  // A missing or tiny sample would leave the loop with little or nothing to try, and the test
  // would pass without proving anything.
  ASSERT_GT(sample.size(), 100u);
  for (const std::string& cut : readertest::Cuts(sample, 6, 7)) {
    // Names the length of the cut in a failure message, which is enough to reproduce it.
    SCOPED_TRACE(cut.size());
    readertest::ExpectOneLineFailure(Reader3ds().RunBytes(cut, "input.3ds"), kPlace,
                                     "expected a length within the file (at most ");
  }
}

// Past the main chunk's id, SetInput takes every damaged copy: it parses or
// fails in Parse with one line naming the place.
TEST(Reader3dsMalformed, CorruptedBytesFailCleanlyOrParse)
{
  std::string sample = SampleBytes();
  for (const std::string& bytes : readertest::Flips(sample, 2, 0xA5, 3)) {
    readertest::Result r = Reader3ds().RunBytes(bytes, "input.3ds");
    // A damaged copy may still be well formed, for instance when a coordinate or a colour byte
    // changed, so success is accepted and just the form of a failure is checked.
    if (!r.Ok())
      readertest::ExpectOneLineFailure(r, kPlace, "");
  }
}

}  // namespace
