/*
 * Writes height fields as NFF text, two triangles per grid cell. Corner is the single source of
 * vertex text, so neighbouring triangles repeat a shared corner character for character. MakeNff
 * spells out the corners of each triangle, while MakeNffWtk lists the vertices of an object once
 * and refers to them by index.
 */
#include "bench/nff/NffFiles.h"

#include <cmath>
#include <cstdio>

namespace nffbench {

namespace {

// Columns of the grid: rows follow from the number of triangles asked for.
const size_t kColumns = 400;

// Corner(1, 2) gives "0.0200 0.04949 0.0100": the column comes first, then the height, then the
// row.
std::string Corner(size_t row, size_t column)
{
  char text[64];
  double height = std::sin(row * 0.05) * std::cos(column * 0.07);
  std::snprintf(text, sizeof text, "%.4f %.5f %.4f", column * 0.01, height, row * 0.01);
  return text;
}

}  // namespace

std::string MakeNff(size_t polygons)
{
  std::string out =
      "v\nfrom 2 3 -4\nat 2 0 2\nup 0 1 0\nangle 40\nhither 0.1\nresolution 640 480\n"
      "b 0.1 0.1 0.2\nl 0 10 0\n";
  for (size_t n = 0; n < polygons; n++) {
    // Triangle 801 is in cell 400, that is row 1, column 0, and is the second of its cell.
    size_t cell = n / 2, row = cell / kColumns, column = cell % kColumns;
    if (n % 1000 == 0)
      out += "f " + std::to_string((n / 1000) % 10 * 0.1) + " 0.5 0.5 0.8 0.2 10 0 1\n";
    out += "p 3\n";
    if (n % 2 == 0)
      out += Corner(row, column) + "\n" + Corner(row + 1, column) + "\n" + Corner(row, column + 1)
             + "\n";
    else
      out += Corner(row, column + 1) + "\n" + Corner(row + 1, column) + "\n"
             + Corner(row + 1, column + 1) + "\n";
  }
  return out;
}

std::string MakeNffWtk(size_t polygons)
{
  static const char* kColors[] = {"0xf00", "0x0f0", "0x00ff80", "0x808080", "0xabc"};
  std::string out = "nff\nversion 2.1\nviewpos 2 3 -4\nviewdir 0 -0.5 1\n";
  const size_t objects = 4;
  for (size_t o = 0; o < objects; o++) {
    // The division drops a remainder. 200,000 polygons give 50,000 triangles per object, 25,000
    // cells and, rounded up, 63 rows with 64 * 401 = 25,664 vertices.
    size_t triangles = polygons / objects;
    size_t rows = (triangles / 2 + kColumns - 1) / kColumns;
    out += "field" + std::to_string(o) + "\n" + std::to_string((rows + 1) * (kColumns + 1)) + "\n";
    for (size_t r = 0; r <= rows; r++)
      for (size_t c = 0; c <= kColumns; c++)
        out += Corner(r + o * rows, c) + "\n";
    out += std::to_string(triangles) + "\n";
    for (size_t n = 0; n < triangles; n++) {
      // A row has one more vertex than cells, so cell 400 starts at vertex 401 and the vertex
      // below that is 802.
      size_t cell = n / 2, a = (cell / kColumns) * (kColumns + 1) + cell % kColumns;
      size_t b = a + kColumns + 1;
      std::string corners =
          n % 2 == 0
              ? std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(a + 1)
              : std::to_string(a + 1) + " " + std::to_string(b) + " " + std::to_string(b + 1);
      out += "3 " + corners + " 0 " + kColors[n % 5] + " both\n";
    }
  }
  return out;
}

}  // namespace nffbench
