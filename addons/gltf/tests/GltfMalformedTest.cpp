// Broken glTF files end in one line that names the file and the offset of
// what is at fault, and leave no scene.
#include "addons/gltf/tests/GltfFixtures.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace gltftest;
using readertest::FailsIn;
using readertest::MalformedCase;

namespace {

// The base document the cases break. Their offsets and messages rely on its layout: accessors and
// buffer views 0, 1 and 2 are the positions (48 bytes), the normals (48) and six 16-bit indices
// (12), so the buffer is 108 bytes with the indices from byte 96. Its one primitive is shown by
// nodes[0] of scenes[0].
Model Square()
{
  Model m;
  m.Place(Json::array({gltftest::Square(m)}));
  return m;
}

// The square with one change to its JSON.
template <class Change>
std::string Changed(Change change)
{
  Model m = Square();
  change(m);
  return m.Glb();
}

// The 12-byte GLB header. The length is written as given, not measured, so that a case can claim
// one its bytes don't have.
std::string Header(uint32_t version, uint32_t length)
{
  return "glTF" + Le32(version) + Le32(length);
}

// A GLB of this JSON text and no binary chunk.
std::string GlbOf(const std::string& json)
{
  // GLB chunks end on 4-byte boundaries, JSON filled up with spaces; the padding comes first
  // because both lengths below count it.
  std::string text = json;
  while (text.size() % 4)
    text += ' ';
  // 20 is the 12-byte header and the chunk's own 8 bytes of length and type.
  return Header(2, uint32_t(20 + text.size())) + Le32(uint32_t(text.size())) + "JSON" + text;
}

// The brackets are balanced and the asset is valid, so the depth is the only fault: Nested(300)
// makes 301 levels with the outer object, against a limit of 256.
std::string Nested(int depth)
{
  return "{\"asset\": {\"version\": \"2.0\"}, \"extras\": " + std::string(size_t(depth), '[')
         + std::string(size_t(depth), ']') + "}";
}

// A chain of nodes, each the only child of the one before.
std::string Chain(int length)
{
  Model m = Square();
  Json& nodes = m.json["nodes"];
  for (int i = 1; i < length; i++)
    nodes.push_back(Json::object());
  // Links come once all nodes exist and leave the last one without children: Chain(1100) links 0
  // to 1 up to 1098 to 1099, past the limit of 1024.
  for (int i = 0; i + 1 < length; i++)
    nodes[size_t(i)]["children"] = {i + 1};
  return m.Glb();
}

// A bufferView of meshopt data decoding into a fallback buffer.
std::string Meshopt(const std::string& compressed, uint64_t count, uint64_t viewLength)
{
  Model m = Square();
  int source = m.View(compressed);
  // The view names buffer 1, which has a length but no bytes, while the extension names the
  // compressed range in buffer 0. viewLength is the size claimed for the decoded data: 4 elements
  // of 12 bytes make 48, and 100000000 make 1200000000, far over 80 times 16 bytes, which is 1280.
  Json view = {{"buffer", 1},
               {"byteLength", viewLength},
               {"extensions",
                {{"EXT_meshopt_compression",
                  {{"buffer", 0},
                   {"byteOffset", m.json["bufferViews"][source]["byteOffset"]},
                   {"byteLength", compressed.size()},
                   {"byteStride", 12},
                   {"count", count},
                   {"mode", "ATTRIBUTES"}}}}}};
  // The accessor has 4 elements whatever count says, so the normals and indices still match it and
  // the fault is left to the compressed data.
  m.json["meshes"][0]["primitives"][0]["attributes"]["POSITION"] =
      m.Accessor(m.Add("bufferViews", view), kFloat, "VEC3", 4);
  m.json["extensionsUsed"] = {"EXT_meshopt_compression"};
  // Written by hand because Glb() adds its single buffer only where there is no buffers entry. It
  // has to follow the View call, or the length would miss the compressed bytes.
  m.json["buffers"] = {{{"byteLength", m.bin.size()}},
                       {{"byteLength", viewLength},
                        {"extensions", {{"EXT_meshopt_compression", {{"fallback", true}}}}}}};
  return m.Glb();
}

// The square's material shows the image of this uri.
void Textured(Model& m, const std::string& uri)
{
  m.Add("images", {{"uri", uri}});
  m.Add("textures", {{"source", 0}});
  m.json["meshes"][0]["primitives"][0]["material"] =
      m.Add("materials", {{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}});
}

// Each row has a name, the file's bytes, where the reader is to stop and a piece of the expected
// message. Rows that patch bytes or name numbers depend on Square's layout: IndexPastTheVertices
// writes 9 to byte 96 + 2 * 2 = 100, the low byte of index 2.
std::vector<MalformedCase> GlbCases()
{
  std::string good = Square().Glb();
  std::string longer = good;
  // Bytes 8 to 11 hold the file's total length, here 100 more than there are.
  longer.replace(8, 4, Le32(uint32_t(good.size() + 100)));
  std::string chunkPast = good;
  // Bytes 12 to 15 hold the JSON chunk's length. Its data starts at byte 20, so a length of the
  // whole file ends 20 bytes past the end.
  chunkPast.replace(12, 4, Le32(uint32_t(good.size())));
  std::string binFirst = good;
  // Only the chunk's type changes. The explicit size of 4 keeps the NUL, where a plain literal
  // would end.
  binFirst.replace(16, 4, std::string("BIN\0", 4));
  // clang-format off
  return {
      {"PlainJson", "{\"name\": \"velurn\", \"version\": \"1.0\"}", FailsIn::kRefused, ""},
      {"Empty", "", FailsIn::kRefused, ""},
      {"ThreeBytes", "glT", FailsIn::kRefused, ""},
      {"BinaryVersionOne", Header(1, 20) + std::string(8, '\0'), FailsIn::kParse, "glTF 1.0 is not read"},
      {"BinaryVersionThree", Header(3, 20) + std::string(8, '\0'), FailsIn::kParse, "expected the GLB version 2, found 3"},
      {"LengthPastTheFile", longer, FailsIn::kParse, "expected a GLB length from 20 to the file's"},
      {"ChunkPastTheEnd", chunkPast, FailsIn::kParse, "expected a length within the"},
      {"BinaryChunkFirst", binFirst, FailsIn::kParse, "expected the JSON chunk first"},
      {"JsonSyntax", GlbOf("{\"asset\": {\"version\": \"2.0\"},"), FailsIn::kParse, "JSON: syntax error"},
      {"JsonTooDeep", GlbOf(Nested(300)), FailsIn::kParse, "expected at most 256 levels of nesting"},
      {"JsonNotAnObject", GlbOf("[]"), FailsIn::kParse, "the JSON: expected an object"},
      {"NoAsset", GlbOf("{\"scenes\": []}"), FailsIn::kParse, "expected the asset object"},
      {"VersionOne", GlbOf("{\"asset\": {\"version\": \"1.0\"}}"), FailsIn::kParse, "glTF 1.0 is not read"},
      {"RequiredExtension", Changed([](Model& m) { m.json["extensionsRequired"] = {"KHR_materials_variants"}; }),
       FailsIn::kParse, "requires the extension \"KHR_materials_variants\", which is not read"},
      {"NameNotAString", Changed([](Model& m) { m.json["nodes"][0]["name"] = 4; }),
       FailsIn::kParse, "nodes[0].name: expected a string, found 4"},
      {"SceneOutOfRange", Changed([](Model& m) { m.json["scene"] = 3; }),
       FailsIn::kParse, "scene: expected a whole number from 0 to 0, found 3"},
      {"AttributeOutOfRange", Changed([](Model& m) { m.json["meshes"][0]["primitives"][0]["attributes"]["POSITION"] = 99; }),
       FailsIn::kParse, "attributes.POSITION: expected a whole number from 0 to 2, found 99"},
      {"ViewPastItsBuffer", Changed([](Model& m) { m.json["bufferViews"][0]["byteLength"] = 1000; }),
       FailsIn::kParse, "bufferViews[0]: expected a range within buffer 0's"},
      {"AccessorPastItsView", Changed([](Model& m) { m.json["accessors"][0]["count"] = 5; }),
       FailsIn::kParse, "accessors[0]: expected 5 elements of 12 bytes"},
      {"StrideBelowTheElement", Changed([](Model& m) { m.json["bufferViews"][0]["byteStride"] = 4; }),
       FailsIn::kParse, "expected elements of at most the stride of buffer view 0"},
      {"PositionOfTwoComponents", Changed([](Model& m) { m.json["accessors"][0]["type"] = "VEC2"; m.json["accessors"][0]["count"] = 6; }),
       FailsIn::kParse, "attributes.POSITION: expected an accessor of VEC3"},
      {"NormalsOfAnotherCount", Changed([](Model& m) { m.json["accessors"][1]["count"] = 3; }),
       FailsIn::kParse, "NORMAL: expected 4 elements, as POSITION has, found 3"},
      {"IndexPastTheVertices", Changed([](Model& m) { m.bin[96 + 2 * 2] = 9; }),
       FailsIn::kParse, "indices: expected indices below the 4 vertices, found 9 at element 2"},
      {"NodeCycle", Changed([](Model& m) { m.json["nodes"].push_back({{"children", {0}}}); m.json["nodes"][0]["children"] = {1}; }),
       FailsIn::kParse, "nodes[0]: its children lead back to it: the nodes form a cycle"},
      {"TwoParents", Changed([](Model& m) { m.json["nodes"].push_back({{"children", {0}}}); m.json["nodes"].push_back({{"children", {0}}}); }),
       FailsIn::kParse, "nodes[2].children: nodes[0] is already a child of nodes[1]"},
      {"OwnChild", Changed([](Model& m) { m.json["nodes"][0]["children"] = {0}; }),
       FailsIn::kParse, "nodes[0].children: nodes[0] is its own child"},
      {"NestingTooDeep", Chain(1100), FailsIn::kParse, "expected nodes nested at most 1024 deep"},
      {"SparseIndexPastTheCount", Changed([](Model& m) {
         // One element is replaced, at index 7, where the accessor has 0 to 3.
         m.json["accessors"][0]["sparse"] = {{"count", 1},
             {"indices", {{"bufferView", m.View(Raw(std::vector<uint8_t>{7}))}, {"componentType", kUByte}}},
             {"values", {{"bufferView", m.View(Raw(std::vector<float>{1, 1, 1}))}}}}; }),
       FailsIn::kParse, "sparse.indices: expected indices below the accessor's count of 4, found 7"},
      {"ZerosWithoutData", Changed([](Model& m) {
         // An accessor without a buffer view counts as zeros, so no byte range limits its count:
         // 1000000000 elements of 12 bytes would be 12 GB out of a small file.
         m.json["accessors"][0].erase("bufferView");
         m.json["accessors"][0]["count"] = 1000000000;
         m.json["accessors"][0]["sparse"] = {{"count", 1},
             {"indices", {{"bufferView", m.View(Raw(std::vector<uint8_t>{0}))}, {"componentType", kUByte}}},
             {"values", {{"bufferView", m.View(Raw(std::vector<float>{1, 1, 1}))}}}}; }),
       FailsIn::kParse, "times the input's bytes in elements without a buffer view"},
      {"MeshoptData", Meshopt(std::string(16, '\x55'), 4, 48), FailsIn::kParse, "the compressed data cannot be decoded (meshopt error"},
      {"MeshoptClaim", Meshopt(std::string(16, '\x55'), 100000000, 1200000000),
       FailsIn::kParse, "expected at most 80 times the compressed bytes decoded"},
      {"DracoData", Changed([](Model& m) {
         // 32 equal bytes are no Draco stream. The primitive's plain accessors stay in place, so
         // the case also shows that the reader doesn't fall back to them.
         int view = m.View(std::string(32, '\x33'));
         m.json["meshes"][0]["primitives"][0]["extensions"]["KHR_draco_mesh_compression"] =
             {{"bufferView", view}, {"attributes", {{"POSITION", 0}}}}; }),
       FailsIn::kParse, "the Draco data cannot be decoded"},
      {"ImageOfBrokenBase64", Changed([](Model& m) { Textured(m, "data:image/png;base64,iVBO*w0K"); }),
       FailsIn::kParse, "images[0].uri: expected base64 data, found the character 42"},
      {"ImageInAnotherDataUri", Changed([](Model& m) { Textured(m, "data:image/png,%89PNG"); }),
       FailsIn::kParse, "images[0].uri: expected a base64 data URI, found another kind"},
      {"JointPastTheSkin", Changed([](Model& m) {
         // p stays valid while Values appends accessors and views: those arrays are other members
         // of the document, and growing them doesn't move the meshes.
         Json& p = m.json["meshes"][0]["primitives"][0];
         // Four joints for each of the 4 vertices, all 5, where the skin below lists one joint and
         // 0 is the highest index.
         p["attributes"]["JOINTS_0"] = m.Values(std::vector<uint8_t>(16, 5), kUByte, "VEC4", 4);
         p["attributes"]["WEIGHTS_0"] = m.Values(std::vector<float>(16, 0.25f), kFloat, "VEC4", 4);
         m.json["nodes"][0]["skin"] = 0;
         m.json["skins"] = {{{"joints", {0}}}}; }),
       FailsIn::kParse, "JOINTS_0: expected joints below the skin's 1, found 5"},
  };
  // clang-format on
}

class GltfMalformed : public testing::TestWithParam<MalformedCase> {};

}  // namespace

TEST_P(GltfMalformed, FailsWithOneLineAtTheFaultsOffset)
{
  static readertest::Reader reader("gltf");
  const MalformedCase& c = GetParam();
  readertest::Result r = reader.RunBytes(c.bytes, "input.glb");
  readertest::ExpectMalformedEnd(r, c, "input.glb: offset ");
}

INSTANTIATE_TEST_SUITE_P(Glb, GltfMalformed, testing::ValuesIn(GlbCases()), readertest::CaseName);

// A buffer that claims more than its chunk holds is refused before anything
// is allocated for it.
TEST(GltfMalformedBuffers, ABufferLongerThanItsChunkFailsAtTheBuffer)
{
  Model m = Square();
  std::string glb = m.Glb();
  // dump() writes no space after the colon, which this search needs. Keys come out sorted, so
  // bufferViews precede buffers, but the views' lengths are 48, 48 and 12, and the first match for
  // 108 is the buffer's.
  std::string claim = "\"byteLength\":" + std::to_string(m.bin.size());
  size_t at = glb.find(claim);
  ASSERT_NE(at, std::string::npos);
  // Ten digits in place of three lengthen the JSON by 7 bytes; the number still fits 32 bits.
  glb.replace(at, claim.size(), "\"byteLength\":4000000000");
  // The JSON grew: the chunk's and the file's lengths with it.
  glb.replace(12, 4, Le32(uint32_t(glb.find("BIN") - 4 - 20)));
  // From the BIN tag back over its chunk's 4-byte length, less the 20 bytes before the text,
  // leaves the JSON's size.
  size_t text = glb.find("BIN") - 4 - 20;
  // The JSON was aligned before it grew by 7, so one space at its end restores the multiple of 4.
  while (text % 4) {
    glb.insert(20 + text, " ");
    text++;
  }
  glb.replace(12, 4, Le32(uint32_t(text)));
  glb.replace(8, 4, Le32(uint32_t(glb.size())));
  readertest::Reader reader("gltf");
  readertest::Result r = reader.RunBytes(glb, "input.glb");
  readertest::ExpectOneLineFailure(r, "input.glb: offset ",
                                   "buffers[0]: expected 4000000000 bytes in the GLB's binary "
                                   "chunk, found ");
}

// The images the file holds count against the load limit, however few
// vertices they dress.
TEST(GltfMalformedBuffers, HeldImagesPastTheLoadLimitFail)
{
  if (std::getenv("VELURN_LOAD_LIMIT_MB") != nullptr)
    GTEST_SKIP() << "VELURN_LOAD_LIMIT_MB overrides the limit this test sets";
  Model m = Square();
  // 1.5 MB, or 1572864 bytes, against the limit of 1048576 set below; the square's own data is 108
  // bytes, so it is the image that passes it.
  int image = m.View(std::string((3 << 20) / 2, '\x55'));
  m.Add("images", {{"bufferView", image}});
  m.Add("textures", {{"source", 0}});
  m.json["meshes"][0]["primitives"][0]["material"] =
      m.Add("materials", {{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}});
  readertest::Reader reader("gltf");
  SorvaneParser::SetDefaultLoadLimit(1 << 20);
  readertest::Result r = reader.RunBytes(m.Glb(), "input.glb");
  // The limit is set through a static function, not on this reader, so it goes to 0 as soon as the
  // run is over and before the checks; otherwise later tests would load under 1 MB.
  SorvaneParser::SetDefaultLoadLimit(0);
  readertest::ExpectOneLineFailure(r, "input.glb: offset ",
                                   "images[0]: the images take more than the load limit of 1 MB");
  EXPECT_EQ(r.parse, QEV_ERR_NO_MEMORY);
}

// Every case loads the same intact square and changes just the uri, so message and code speak
// about how the reader resolves that name.
TEST(GltfMalformedBuffers, FilesBesideTheModelOnlyAndNoNetwork)
{
  struct Case {
    const char* uri;
    const char* message;
    int32 code;
  };
  const Case cases[] = {
      {"missing.bin", "the file \"missing.bin\" cannot be opened: it is missing", QEV_ERR_FILE},
      {"http://example.com/model.bin", "is no file beside the model (no network)", QEV_ERR_FILE},
      {"../model.bin", "is not beside the model (absolute, or with ..)", QEV_ERR_FILE},
      {"/etc/hostname", "is not beside the model", QEV_ERR_FILE},
      {"outside.bin", "is a link out of the model's folder", QEV_ERR_FILE},
      {"short.bin", "expected at least", QEV_ERR_MISMATCH_LENGTH},
      {"data:application/gltf-buffer;base64,AB$D", "expected base64 data", QEV_ERR_BAD_VALUE},
      {"data:text/plain,abcd", "expected a base64 data URI", QEV_ERR_BAD_VALUE},
  };
  readertest::Reader reader("gltf");
  readertest::TempDir outside;
  // The link's target holds the full, correct buffer, so reading it would succeed: the refusal has
  // to come from where the link leads.
  std::string target = outside.Write("target.bin", Square().bin);
  for (const Case& c : cases) {
    Model m = Square();
    readertest::TempDir dir;
    dir.Write("model.bin", m.bin);
    dir.Write("short.bin", m.bin.substr(0, 10));
    // Fatal, because without the link outside.bin would fail as a missing file instead.
    ASSERT_EQ(symlink(target.c_str(), (dir.Path() + "/outside.bin").c_str()), 0);
    readertest::Result r = reader.Run(dir.Write("model.gltf", m.Gltf(c.uri)));
    readertest::ExpectOneLineFailure(r, "model.gltf: offset ", c.message);
    EXPECT_EQ(r.parse, c.code) << c.uri;
  }
}

// A changed byte may leave a valid file, such as one with another coordinate, so each variant may
// either parse or end in a clean failure.
TEST(GltfMalformedCuts, EveryCutAndCorruptionEndsCleanly)
{
  readertest::Reader reader("gltf");
  Model m = Square();
  for (const std::string& bytes : readertest::CutsAndCorruptions(m.Glb(), 0, 0))
    readertest::ExpectParsedOrCleanEnd(reader.RunBytes(bytes, "input.glb"));
}

// The binary form's fuzzing inputs, whole GLBs, which the declared replay
// would split at their NUL bytes.
TEST(GltfFuzzInputs, GlbSeedsAndRegressionsEndCleanly)
{
  readertest::Reader reader("gltf");
  int inputs = 0;
  for (const char* set : {"seeds", "regressions"}) {
    std::filesystem::path dir = std::filesystem::path(VELURN_FUZZ_DIR) / set / "gltf" / "glb";
    // Either set may be absent; the count at the end catches the case where neither folder is
    // found, which would otherwise pass without testing.
    if (!std::filesystem::is_directory(dir))
      continue;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      SCOPED_TRACE(entry.path().string());
      readertest::ExpectParsedOrCleanEnd(reader.RunBytes(bytes, "input.glb"));
      inputs++;
    }
  }
  EXPECT_GT(inputs, 0);
}
