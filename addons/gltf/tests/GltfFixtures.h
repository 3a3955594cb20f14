#pragma once

// glTF fixtures built in the tests: a document's JSON and its one binary
// buffer, written as a .glb or as a .gltf with its .bin beside it.

#include "addons/contract/testing/FailureChecks.h"
#include "addons/contract/testing/ReaderHarness.h"
#include "addons/contract/testing/SceneChecks.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace gltftest {

using Json = nlohmann::json;

enum : int {
  kByte = 5120,
  kUByte = 5121,
  kShort = 5122,
  kUShort = 5123,
  kUInt = 5125,
  kFloat = 5126
};

inline std::string Le32(uint32_t v)
{
  std::string s(4, '\0');
  for (int i = 0; i < 4; i++)
    s[size_t(i)] = char((v >> (8 * i)) & 0xFF);
  return s;
}

template <class T>
std::string Raw(const std::vector<T>& values)
{
  std::string s(values.size() * sizeof(T), '\0');
  if (!values.empty())
    std::memcpy(s.data(), values.data(), s.size());
  return s;
}

inline std::string Base64(const std::string& bytes)
{
  static const char* kDigits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    size_t n = std::min<size_t>(3, bytes.size() - i);
    uint32_t v = 0;
    for (size_t k = 0; k < 3; k++)
      v = v << 8 | (k < n ? uint8_t(bytes[i + k]) : 0);
    for (size_t k = 0; k < 4; k++)
      out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

class Model {
public:
  Json json;
  std::string bin;

  Model() { json["asset"]["version"] = "2.0"; }

  // The bytes as a buffer view of the buffer, 4-byte aligned.
  int View(const std::string& bytes, int stride = 0)
  {
    while (bin.size() % 4)
      bin += '\0';
    Json view = {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes.size()}};
    if (stride)
      view["byteStride"] = stride;
    bin += bytes;
    return Add("bufferViews", view);
  }

  int Accessor(int view, int componentType, const char* type, size_t count, Json extra = {})
  {
    Json a = {
        {"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}};
    if (extra.is_object())
      a.update(extra);
    return Add("accessors", a);
  }

  template <class T>
  int Values(const std::vector<T>& values, int componentType, const char* type, size_t per,
             Json extra = {})
  {
    return Accessor(View(Raw(values)), componentType, type, values.size() / per, extra);
  }
  int Vec3(const std::vector<float>& v) { return Values(v, kFloat, "VEC3", 3); }
  int Vec2(const std::vector<float>& v) { return Values(v, kFloat, "VEC2", 2); }
  int Indices(const std::vector<uint16_t>& v) { return Values(v, kUShort, "SCALAR", 1); }

  int Add(const char* key, const Json& value)
  {
    json[key].push_back(value);
    return int(json[key].size()) - 1;
  }
  // A mesh of these primitives placed by a new root node of the scene.
  int Place(const Json& primitives, Json node = Json::object())
  {
    int mesh = Add("meshes", {{"primitives", primitives}});
    node["mesh"] = mesh;
    int n = Add("nodes", node);
    json["scenes"][0]["nodes"].push_back(n);
    json["scene"] = 0;
    return n;
  }

  std::string Glb() const
  {
    Json j = json;
    if (!bin.empty() && !j.contains("buffers"))
      j["buffers"] = Json::array({{{"byteLength", bin.size()}}});
    std::string text = j.dump();
    while (text.size() % 4)
      text += ' ';
    std::string binary = bin;
    while (binary.size() % 4)
      binary += '\0';
    std::string chunks = Le32(uint32_t(text.size())) + "JSON" + text;
    if (!binary.empty())
      chunks += Le32(uint32_t(binary.size())) + std::string("BIN\0", 4) + binary;
    return "glTF" + Le32(2) + Le32(uint32_t(12 + chunks.size())) + chunks;
  }

  // The JSON naming its buffer by uri (a file name, or a data URI).
  std::string Gltf(const std::string& uri) const
  {
    Json j = json;
    if (!bin.empty())
      j["buffers"] = Json::array({{{"byteLength", bin.size()}, {"uri", uri}}});
    return j.dump(1);
  }
};

// A unit square in z = 0 as two triangles, counter-clockwise seen from +Z.
inline Json Square(Model& m, bool normals = true)
{
  Json attributes = {{"POSITION", m.Vec3({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0})}};
  if (normals)
    attributes["NORMAL"] = m.Vec3({0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1});
  return {{"attributes", attributes}, {"indices", m.Indices({0, 1, 2, 0, 2, 3})}};
}

inline readertest::Result RunGlb(const Model& m)
{
  static readertest::Reader reader("gltf");
  return reader.RunBytes(m.Glb(), "input.glb");
}

// The .gltf with its buffer in model.bin beside it.
inline readertest::Result RunGltf(const Model& m)
{
  static readertest::Reader reader("gltf");
  readertest::TempDir dir;
  dir.Write("model.bin", m.bin);
  return reader.Run(dir.Write("model.gltf", m.Gltf("model.bin")));
}

// The scene's vertices back in the file's units.
inline void Unfit(pScene& scene)
{
  scene.Unnormalize();
}

}  // namespace gltftest
