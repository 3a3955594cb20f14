// compare-gen <directory> <tiles> [format...]: writes the generated files of
// each format (every declared reader's that has a writer when none is named)
// into <directory>/<format>/ and prints one line per format: its name, its
// main file, its size in bytes (all its files), its triangles and 1 when
// assimp has an importer for it, else 0.

#include "bench/compare/CompareFiles.h"
#include "velurn/Readers.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
  if (argc < 3) {
    std::fprintf(stderr, "Usage: %s <directory> <tiles> [format...]\n", argv[0]);
    return 2;
  }
  std::filesystem::path root = argv[1];
  size_t tiles = std::strtoul(argv[2], nullptr, 10);
  std::vector<std::string> formats(argv + 3, argv + argc);
  for (const std::string& format : formats) {
    if (comparefiles::FindWriter(format) == nullptr) {
      std::fprintf(stderr, "%s: no writer for %s\n", argv[0], format.c_str());
      return 2;
    }
  }
  if (formats.empty()) {
    for (const velurn::DeclaredReader& reader : velurn::DeclaredReaders())
      if (comparefiles::FindWriter(reader.format) != nullptr)
        formats.emplace_back(reader.format);
  }
  for (const std::string& format : formats) {
    const comparefiles::Writer& writer = *comparefiles::FindWriter(format);
    std::filesystem::path dir = root / format;
    std::filesystem::create_directories(dir);
    size_t size = 0;
    for (const auto& [name, bytes] : writer.make(tiles)) {
      std::ofstream out(dir / name, std::ios::binary);
      out.write(bytes.data(), std::streamsize(bytes.size()));
      if (!out) {
        std::fprintf(stderr, "cannot write %s\n", (dir / name).c_str());
        return 1;
      }
      size += bytes.size();
    }
    std::printf("%s %s %zu %zu %d\n", format.c_str(), (dir / writer.file).c_str(), size,
                tiles * comparefiles::kTileTriangles, writer.assimpReads ? 1 : 0);
  }
  return 0;
}
