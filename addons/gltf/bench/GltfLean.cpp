// gltf-lean <file.glb|file.gltf>: the least a glTF load must do, as the
// floor bench measures other formats: the file (and its .bin) read, the JSON
// parsed, every primitive's float positions and indices copied into flat
// arrays, then normals, bounds and the fit into the unit sphere. It trusts
// the file (no checks, float positions and 32-bit or 16-bit indices only):
// a yardstick, not a reader. Prints the load line of bench/compare.

#include "bench/compare/LoadReport.h"
#include "bench/floor/LeanScene.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s <file>\n", argv[0]);
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  std::string file = floorbench::ReadFile(argv[1]);
  std::string json = file, bin;
  if (file.compare(0, 4, "glTF") == 0) {
    uint32_t length;
    std::memcpy(&length, file.data() + 12, 4);
    json = file.substr(20, length);
    bin = file.substr(20 + length + 8);
  }
  nlohmann::json doc = nlohmann::json::parse(json);
  if (bin.empty()) {
    std::filesystem::path beside =
        std::filesystem::path(argv[1]).parent_path() / doc["buffers"][0]["uri"].get<std::string>();
    bin = floorbench::ReadFile(beside.c_str());
  }
  auto bytes = [&](const nlohmann::json& accessor) {
    const nlohmann::json& view = doc["bufferViews"][accessor["bufferView"].get<size_t>()];
    return bin.data() + view.value("byteOffset", size_t(0))
           + accessor.value("byteOffset", size_t(0));
  };
  floorbench::LeanScene scene;
  for (const auto& mesh : doc["meshes"]) {
    for (const auto& primitive : mesh["primitives"]) {
      floorbench::LeanMesh& m = scene.meshes.emplace_back();
      const auto& position = doc["accessors"][primitive["attributes"]["POSITION"].get<size_t>()];
      size_t n = position["count"];
      m.xyz.resize(3 * n);
      std::memcpy(m.xyz.data(), bytes(position), 12 * n);
      const auto& indices = doc["accessors"][primitive["indices"].get<size_t>()];
      size_t count = indices["count"];
      m.corners.resize(count);
      if (indices["componentType"] == 5125) {
        std::memcpy(m.corners.data(), bytes(indices), 4 * count);
      } else {
        const uint16_t* in = reinterpret_cast<const uint16_t*>(bytes(indices));
        for (size_t i = 0; i < count; i++)
          m.corners[i] = in[i];
      }
      m.counts.assign(count / 3, 3);
      m.materials.assign(count / 3, 0);
    }
  }
  scene.Finish();
  PrintLoadReport("lean", start, scene.Vertices(), scene.Faces(), "gltf");
  return 0;
}
