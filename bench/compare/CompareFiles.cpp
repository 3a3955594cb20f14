#include "bench/compare/CompareFiles.h"

#include <cmath>

namespace comparefiles {

namespace {

// Filled by the writers' registrations, before main.
std::map<std::string, Writer, std::less<>>& Writers()
{
  static std::map<std::string, Writer, std::less<>> writers;
  return writers;
}

}  // namespace

bool AddWriter(const char* format, const Writer& writer)
{
  return Writers().emplace(format, writer).second;
}

const Writer* FindWriter(std::string_view format)
{
  auto found = Writers().find(format);
  return found == Writers().end() ? nullptr : &found->second;
}

Vertex At(size_t tile, size_t v)
{
  size_t col = v % kTileSide, row = v / kTileSide;
  float height = 2.0f * std::sin(0.07f * float(col)) * std::cos(0.05f * float(row));
  return {float(tile * kTileSide + col), float(row), std::round(height * 100.0f) / 100.0f};
}

void ForEachTriangle(const std::function<void(size_t, size_t, size_t)>& emit)
{
  for (size_t r = 0; r + 1 < kTileSide; r++)
    for (size_t c = 0; c + 1 < kTileSide; c++) {
      size_t a = r * kTileSide + c;
      emit(a, a + 1, a + kTileSide + 1);
      emit(a, a + kTileSide + 1, a + kTileSide);
    }
}

}  // namespace comparefiles
