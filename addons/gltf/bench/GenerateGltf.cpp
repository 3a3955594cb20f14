// gltf-bench-gen <dir> <tiles>: the comparison bench's height field of
// <tiles> tiles of 19,602 triangles as <dir>/glb/grid.glb and as
// <dir>/gltf/grid.gltf with its grid.bin.

#include "addons/gltf/bench/GltfGrid.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
  if (argc != 3) {
    std::fprintf(stderr, "Usage: %s <dir> <tiles>\n", argv[0]);
    return 2;
  }
  size_t tiles = size_t(std::strtoul(argv[2], nullptr, 10));
  for (bool binary : {true, false}) {
    std::filesystem::path dir = std::filesystem::path(argv[1]) / (binary ? "glb" : "gltf");
    std::filesystem::create_directories(dir);
    for (const auto& [name, bytes] : gltfbench::Grid(tiles, binary)) {
      std::ofstream out(dir / name, std::ios::binary);
      out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    std::printf("%s\n", (dir / (binary ? "grid.glb" : "grid.gltf")).c_str());
  }
  return 0;
}
