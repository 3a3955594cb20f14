// gltf-make-compressed-samples <samples/gltf>: writes the samples whose data
// is compressed, made with the codecs' own encoders: draco-torus.glb
// (KHR_draco_mesh_compression) and meshopt-torus.glb (EXT_meshopt_compression,
// its normals in octahedral bytes of KHR_mesh_quantization). Both hold the
// same torus of 32 x 16 quads, smooth, faces counter-clockwise outside.

#include <draco/compression/decode.h>
#include <draco/compression/encode.h>
#include <meshoptimizer.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// Positions and normals run in parallel, three floats a vertex, so vertex v starts at 3 * v in
// both. Indices hold three entries a triangle.
struct Torus {
  std::vector<float> positions, normals;
  std::vector<uint16_t> indices;
  size_t vertices = 0;
};

Torus MakeTorus()
{
  // 32 * 16 gives 512 vertices, which 16-bit indices can address. The radii fix the bounds written
  // by hand in both writers: 1 + 0.35 = 1.35 along x and z, 0.35 along y. Change them together.
  const int around = 32, tube = 16;
  const float big = 1.0f, small = 0.35f;
  Torus t;
  for (int i = 0; i < around; i++) {
    float u = float(2 * M_PI * i / around);
    for (int j = 0; j < tube; j++) {
      float v = float(2 * M_PI * j / tube);
      float ring = big + small * std::cos(v);
      t.positions.insert(t.positions.end(),
                         {ring * std::cos(u), small * std::sin(v), ring * std::sin(u)});
      // The direction from the tube's centre line to the vertex, already of unit length. At i = 0,
      // j = 0 the position is (1.35, 0, 0) and the normal (1, 0, 0).
      t.normals.insert(t.normals.end(),
                       {std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)});
    }
  }
  t.vertices = size_t(around * tube);
  // The remainders close both seams by reusing the first ring and first column: at(32, 0) is 0 and
  // at(31, 16) is 496.
  auto at = [&](int i, int j) { return uint16_t((i % around) * tube + (j % tube)); };
  // Two triangles a quad, 3072 indices in all. Stepping along j before i is what turns the faces
  // outward; swapping the two would flip them.
  for (int i = 0; i < around; i++)
    for (int j = 0; j < tube; j++)
      t.indices.insert(t.indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j),
                                         at(i + 1, j + 1), at(i + 1, j)});
  return t;
}

// Shifts put the low byte first whatever the host's byte order: 12 becomes 0C 00 00 00.
std::string Le32(uint32_t v)
{
  std::string s(4, '\0');
  for (int i = 0; i < 4; i++)
    s[size_t(i)] = char((v >> (8 * i)) & 0xFF);
  return s;
}

// GLB chunks must end on 4-byte boundaries. The text is padded with spaces, which keep it valid
// JSON, and the binary with zeros; both lengths are taken after padding. `bin` is a copy, so the
// caller's byteLength stays the unpadded size.
void WriteGlb(const std::string& path, const Json& json, std::string bin)
{
  std::string text = json.dump();
  while (text.size() % 4)
    text += ' ';
  while (bin.size() % 4)
    bin += '\0';
  // The explicit length keeps the zero byte that completes the four-byte chunk type; a plain
  // literal would end before it.
  std::string chunks = Le32(uint32_t(text.size())) + "JSON" + text + Le32(uint32_t(bin.size()))
                       + std::string("BIN\0", 4) + bin;
  std::ofstream out(path, std::ios::binary);
  // The total length counts the 12-byte header itself: magic, version and this length.
  out << "glTF" << Le32(2) << Le32(uint32_t(12 + chunks.size())) << chunks;
}

Json Document(const char* extension, Json meshes, Json accessors, Json views, Json buffers)
{
  // The extension is also listed as required because neither sample carries an uncompressed copy
  // to fall back on. The rotation is a quaternion in x, y, z, w order, 45 degrees about x.
  return {{"asset", {{"version", "2.0"}, {"generator", "Velurn MakeCompressedSamples"}}},
          {"extensionsUsed", {extension}},
          {"extensionsRequired", {extension}},
          {"scene", 0},
          {"scenes", {{{"nodes", {0}}}}},
          {"nodes", {{{"name", "torus"}, {"mesh", 0}, {"rotation", {0.3826834, 0, 0, 0.9238795}}}}},
          {"materials",
           {{{"name", "copper"},
             {"pbrMetallicRoughness",
              {{"baseColorFactor", {0.95, 0.64, 0.54, 1}},
               {"metallicFactor", 1},
               {"roughnessFactor", 0.35}}}}}},
          {"meshes", meshes},
          {"accessors", accessors},
          {"bufferViews", views},
          {"buffers", buffers}};
}

void WriteDraco(const Torus& t, const std::string& path)
{
  draco::Mesh mesh;
  mesh.set_num_points(uint32_t(t.vertices));
  // Copies one attribute in with point i mapped to value i, so faces can use the torus indices
  // directly. It returns the unique id, by which the glTF extension refers to attributes, not the
  // attribute's index.
  auto add = [&](draco::GeometryAttribute::Type type, const std::vector<float>& values) {
    draco::GeometryAttribute a;
    a.Init(type, nullptr, 3, draco::DT_FLOAT32, false, sizeof(float) * 3, 0);
    int id = mesh.AddAttribute(a, true, uint32_t(t.vertices));
    for (size_t v = 0; v < t.vertices; v++)
      mesh.attribute(id)->SetAttributeValue(draco::AttributeValueIndex(uint32_t(v)),
                                            &values[3 * v]);
    return mesh.attribute(id)->unique_id();
  };
  uint32_t position = add(draco::GeometryAttribute::POSITION, t.positions);
  uint32_t normal = add(draco::GeometryAttribute::NORMAL, t.normals);
  for (size_t f = 0; f < t.indices.size(); f += 3)
    mesh.AddFace({draco::PointIndex(t.indices[f]), draco::PointIndex(t.indices[f + 1]),
                  draco::PointIndex(t.indices[f + 2])});
  draco::Encoder encoder;
  // Quantization is lossy: 14 bits across the 2.7 extent make position steps of about 0.00016.
  encoder.SetAttributeQuantization(draco::GeometryAttribute::POSITION, 14);
  encoder.SetAttributeQuantization(draco::GeometryAttribute::NORMAL, 10);
  draco::EncoderBuffer encoded;
  if (!encoder.EncodeMeshToBuffer(mesh, &encoded).ok()) {
    std::fprintf(stderr, "Draco could not encode the torus\n");
    return;
  }
  // The accessors count what decoding gives.
  draco::DecoderBuffer in;
  // The decoder buffer only points at the encoded bytes, so `encoded` must stay alive and
  // unchanged while decoding.
  in.Init(encoded.data(), encoded.size());
  draco::Decoder decoder;
  // The encoder may reorder or split points, so the counts come from this round trip rather than
  // from t.vertices.
  std::unique_ptr<draco::Mesh> decoded = decoder.DecodeMeshFromBuffer(&in).value();
  Json accessors = {
      {{"componentType", 5126},
       {"count", decoded->num_points()},
       {"type", "VEC3"},
       {"min", {-1.35, -0.35, -1.35}},
       {"max", {1.35, 0.35, 1.35}}},
      {{"componentType", 5126}, {"count", decoded->num_points()}, {"type", "VEC3"}},
      {{"componentType", 5123}, {"count", decoded->num_faces() * 3}, {"type", "SCALAR"}}};
  // The outer attribute numbers are accessor indices; the inner ones are Draco's unique ids.
  Json primitive = {
      {"attributes", {{"POSITION", 0}, {"NORMAL", 1}}},
      {"indices", 2},
      {"material", 0},
      {"extensions",
       {{"KHR_draco_mesh_compression",
         {{"bufferView", 0}, {"attributes", {{"POSITION", position}, {"NORMAL", normal}}}}}}}};
  std::string bin(encoded.data(), encoded.size());
  WriteGlb(path,
           Document("KHR_draco_mesh_compression",
                    {{{"name", "torus"}, {"primitives", {primitive}}}}, accessors,
                    {{{"buffer", 0}, {"byteLength", bin.size()}}}, {{{"byteLength", bin.size()}}}),
           bin);
}

void WriteMeshopt(const Torus& t, const std::string& path)
{
  std::string bin;
  Json views = Json::array();
  size_t fallback = 0;
  // One compressed view: its bytes in buffer 0, its room in buffer 1.
  auto view = [&](const std::vector<unsigned char>& data, size_t count, size_t stride,
                  const char* mode, const char* filter) {
    // Pad before byteOffset is read, or the offset would point at the padding instead of the
    // stream.
    while (bin.size() % 4)
      bin += '\0';
    Json meshopt = {{"buffer", 0},          {"byteOffset", bin.size()}, {"byteLength", data.size()},
                    {"byteStride", stride}, {"count", count},           {"mode", mode}};
    if (filter)
      meshopt["filter"] = filter;
    bin.append(data.begin(), data.end());
    views.push_back({{"buffer", 1},
                     {"byteOffset", fallback},
                     {"byteLength", count * stride},
                     {"extensions", {{"EXT_meshopt_compression", meshopt}}}});
    // Advances by the decoded size rounded up to 4. Positions take 6144 bytes, normals 2048 and
    // indices 6144, so the views start at 0, 6144 and 8192 and the room ends at 14336.
    fallback += (count * stride + 3) / 4 * 4;
    return int(views.size()) - 1;
  };
  // Each stream gets a worst-case buffer first, then shrinks to the size the encoder returns.
  std::vector<unsigned char> out(meshopt_encodeVertexBufferBound(t.vertices, 12));
  out.resize(
      meshopt_encodeVertexBuffer(out.data(), out.size(), t.positions.data(), t.vertices, 12));
  int positions = view(out, t.vertices, 12, "ATTRIBUTES", nullptr);
  // The octahedral filter reads four floats a vertex, hence the zero added to each normal.
  std::vector<float> unit;
  for (size_t v = 0; v < t.vertices; v++)
    unit.insert(unit.end(), {t.normals[3 * v], t.normals[3 * v + 1], t.normals[3 * v + 2], 0});
  std::vector<int8_t> octahedral(t.vertices * 4);
  meshopt_encodeFilterOct(octahedral.data(), t.vertices, 4, 8, unit.data());
  // `out` still has the previous stream's shrunken size, so it must grow to the new bound before
  // encoding.
  out.assign(meshopt_encodeVertexBufferBound(t.vertices, 4), 0);
  out.resize(meshopt_encodeVertexBuffer(out.data(), out.size(), octahedral.data(), t.vertices, 4));
  int normals = view(out, t.vertices, 4, "ATTRIBUTES", "OCTAHEDRAL");
  out.assign(meshopt_encodeIndexBufferBound(t.indices.size(), t.vertices), 0);
  out.resize(meshopt_encodeIndexBuffer(out.data(), out.size(), t.indices.data(), t.indices.size()));
  int indices = view(out, t.indices.size(), 2, "TRIANGLES", nullptr);
  // Set here rather than in the lambda because glTF allows byteStride on vertex views but not on
  // index views. Normals need it: three bytes are used out of every four.
  views[size_t(normals)]["byteStride"] = 4;
  views[size_t(positions)]["byteStride"] = 12;
  Json accessors = {{{"bufferView", positions},
                     {"componentType", 5126},
                     {"count", t.vertices},
                     {"type", "VEC3"},
                     {"min", {-1.35, -0.35, -1.35}},
                     {"max", {1.35, 0.35, 1.35}}},
                    {{"bufferView", normals},
                     {"componentType", 5120},
                     {"normalized", true},
                     {"count", t.vertices},
                     {"type", "VEC3"}},
                    {{"bufferView", indices},
                     {"componentType", 5123},
                     {"count", t.indices.size()},
                     {"type", "SCALAR"}}};
  Json primitive = {
      {"attributes", {{"POSITION", 0}, {"NORMAL", 1}}}, {"indices", 2}, {"material", 0}};
  // Buffer 1 has a size but no data; the fallback flag marks it as a placeholder for decoded
  // bytes.
  Json buffers = {{{"byteLength", bin.size()}},
                  {{"byteLength", fallback},
                   {"extensions", {{"EXT_meshopt_compression", {{"fallback", true}}}}}}};
  Json doc = Document("EXT_meshopt_compression", {{{"name", "torus"}, {"primitives", {primitive}}}},
                      accessors, views, buffers);
  // Core glTF takes only float normals, so the signed-byte ones need this second extension.
  doc["extensionsUsed"].push_back("KHR_mesh_quantization");
  doc["extensionsRequired"].push_back("KHR_mesh_quantization");
  WriteGlb(path, doc, bin);
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s <samples/gltf>\n", argv[0]);
    return 2;
  }
  Torus t = MakeTorus();
  // The directory must already exist, as opening the output stream does not create it.
  WriteDraco(t, std::string(argv[1]) + "/draco-torus.glb");
  WriteMeshopt(t, std::string(argv[1]) + "/meshopt-torus.glb");
  return 0;
}
