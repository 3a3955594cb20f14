// floor-load read|lean <format> <file>: the yardsticks of a load.
//   read: every file of the format (all files in the file's directory, where
//         compare-gen puts them) read, and each number converted (text) or
//         the bytes copied (binary).
//   lean: the file read, parsed into flat arrays, equal vertices joined,
//         normals, bounds and the fit (NFF, DXF, 3DS and trueSpace).
// Prints the load line of bench/compare/LoadReport.h.

#include "bench/compare/LoadReport.h"
#include "bench/floor/LeanReaders.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

int main(int argc, char** argv)
{
  if (argc != 4 || (std::strcmp(argv[1], "read") != 0 && std::strcmp(argv[1], "lean") != 0)) {
    std::fprintf(stderr, "Usage: %s read|lean <format> <file>\n", argv[0]);
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  std::string format = argv[2];
  try {
    if (std::strcmp(argv[1], "read") == 0) {
      double sum = 0;
      size_t bytes = 0;
      for (const auto& entry :
           std::filesystem::directory_iterator(std::filesystem::path(argv[3]).parent_path())) {
        std::string data = floorbench::ReadFile(entry.path().c_str());
        bytes += data.size();
        sum += floorbench::ReadAndConvert(format, data);
      }
      char detail[64];
      std::snprintf(detail, sizeof(detail), "%s/%g", format.c_str(), sum);
      PrintLoadReport("floor", start, bytes, 0, detail);
      return 0;
    }
    floorbench::LeanScene scene;
    if (!floorbench::LeanLoad(format, floorbench::ReadFile(argv[3]), scene)) {
      std::fprintf(stderr, "no lean load for %s\n", format.c_str());
      return 1;
    }
    scene.Finish();
    PrintLoadReport("lean", start, scene.Vertices(), scene.Faces(), format.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[3], e.what());
    return 1;
  }
  return 0;
}
