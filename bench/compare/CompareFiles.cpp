/*
 * Keeps the table of file writers and computes the height field they write. Registrations append
 * to one list, which lookups scan from the front. Points and triangles share one numbering, row by
 * row within a tile, so a writer can pair them freely.
 */
#include "bench/compare/CompareFiles.h"

#include <cmath>

namespace comparefiles {

namespace {

struct Form {
  std::string format, name;
  Writer writer;
};

// Filled by the writers' registrations, before main.
std::vector<Form>& Forms()
{
  // Built on first use, so registrations in other source files can run in whatever order.
  static std::vector<Form> forms;
  return forms;
}

}  // namespace

bool AddWriter(const char* format, const char* form, const Writer& writer)
{
  if (FindWriter(form) != nullptr)
    return false;
  Forms().push_back({format, form, writer});
  return true;
}

const Writer* FindWriter(std::string_view form)
{
  for (const Form& f : Forms())
    if (f.name == form)
      return &f.writer;
  return nullptr;
}

std::vector<std::string> FormsOf(std::string_view format)
{
  std::vector<std::string> names;
  for (const Form& f : Forms())
    if (f.format == format)
      names.push_back(f.name);
  return names;
}

Vertex At(size_t tile, size_t v)
{
  size_t col = v % kTileSide, row = v / kTileSide;
  float height = 2.0f * std::sin(0.07f * float(col)) * std::cos(0.05f * float(row));
  // Tile 1, v 205 is column 5, row 2, so x is 105 and y is 2.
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
