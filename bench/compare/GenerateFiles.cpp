// compare-gen <directory> <tiles> [form...]: writes the generated files of
// each form (every form of every declared reader that has writers when none
// is named; a format's one form is named after it) into <directory>/<form>/
// and prints one line per form: its name, its main file, its size in bytes
// (all its files), its triangles and 1 when assimp has an importer for it,
// else 0.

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
    std::fprintf(stderr, "Usage: %s <directory> <tiles> [form...]\n", argv[0]);
    return 2;
  }
  std::filesystem::path root = argv[1];
  size_t tiles = std::strtoul(argv[2], nullptr, 10);
  std::vector<std::string> forms(argv + 3, argv + argc);
  for (const std::string& form : forms) {
    if (comparefiles::FindWriter(form) == nullptr) {
      std::fprintf(stderr, "%s: no writer for %s\n", argv[0], form.c_str());
      return 2;
    }
  }
  if (forms.empty()) {
    for (const velurn::DeclaredReader& reader : velurn::DeclaredReaders())
      for (std::string& name : comparefiles::FormsOf(reader.format))
        forms.push_back(std::move(name));
  }
  for (const std::string& form : forms) {
    const comparefiles::Writer& writer = *comparefiles::FindWriter(form);
    std::filesystem::path dir = root / form;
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
    std::printf("%s %s %zu %zu %d\n", form.c_str(), (dir / writer.file).c_str(), size,
                tiles * comparefiles::kTileTriangles, writer.assimpReads ? 1 : 0);
  }
  return 0;
}
