/*
 * Builds both benchmark inputs as strings in memory and writes nothing to disk. The two makers
 * size the grid with GridSize, place face f at column f % columns of row f / columns and take z
 * from Height, so equal face counts give the same surface in either format. DXF spells out four
 * full corners per face, while OFF lists the shared vertices once and refers to them by number.
 */
#include "bench/dxfoff/DxfOffFiles.h"

#include <cmath>
#include <cstdio>

namespace dxfoffbench {

namespace {

// Columns and rows of a grid of about `faces` cells, rows * columns >= faces.
void GridSize(size_t faces, size_t& columns, size_t& rows)
{
  // 200,000 faces give 448 columns and 447 rows, or 200,256 cells, so the last row is only partly
  // filled. faces must be at least 1, as columns is the divisor below.
  columns = size_t(std::ceil(std::sqrt(double(faces))));
  rows = (faces + columns - 1) / columns;
}

float Height(size_t i, size_t j)
{
  return float(std::sin(0.05 * double(i)) * std::cos(0.03 * double(j)));
}

void Append(std::string& out, const char* format, double value)
{
  char text[64];
  std::snprintf(text, sizeof(text), format, value);
  out += text;
}

void Corner(std::string& out, int corner, size_t i, size_t j)
{
  out += std::to_string(10 + corner) + "\n";
  Append(out, "%.4f\n", double(i));
  out += std::to_string(20 + corner) + "\n";
  Append(out, "%.4f\n", double(j));
  out += std::to_string(30 + corner) + "\n";
  Append(out, "%.4f\n", double(Height(i, j)));
}

}  // namespace

std::string MakeDxf(size_t faces)
{
  const char* layers[] = {"NORTH", "EAST", "SOUTH", "WEST"};
  std::string out =
      "999\ngenerated height field\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n4\n";
  for (int l = 0; l < 4; l++)
    out += "0\nLAYER\n2\n" + std::string(layers[l]) + "\n70\n0\n62\n" + std::to_string(l + 1)
           + "\n6\nCONTINUOUS\n";
  out += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  size_t columns, rows;
  GridSize(faces, columns, rows);
  out.reserve(faces * 200);
  for (size_t f = 0; f < faces; f++) {
    size_t i = f % columns, j = f / columns;
    out += "0\n3DFACE\n8\n";
    // Picks the layer by quadrant: with 447 rows, 2 * j / rows is 0 up to j = 223 and 1 from 224
    // on, so the index stays within 0 to 3.
    out += layers[(2 * j / rows) * 2 + 2 * i / columns];
    out += "\n";
    Corner(out, 0, i, j);
    Corner(out, 1, i + 1, j);
    Corner(out, 2, i + 1, j + 1);
    Corner(out, 3, i, j + 1);
  }
  return out + "0\nENDSEC\n0\nEOF\n";
}

std::map<std::string, std::string> MakeOff(size_t faces)
{
  size_t columns, rows;
  GridSize(faces, columns, rows);
  size_t vertices = (columns + 1) * (rows + 1);
  std::string geometry = std::to_string(vertices) + " " + std::to_string(faces) + " 0\n";
  for (size_t j = 0; j <= rows; j++) {
    for (size_t i = 0; i <= columns; i++) {
      Append(geometry, "%.4f ", double(i));
      Append(geometry, "%.4f ", double(j));
      Append(geometry, "%.4f\n", double(Height(i, j)));
    }
  }
  std::string colors = std::to_string(faces) + "\n";
  for (size_t f = 0; f < faces; f++) {
    size_t i = f % columns, j = f / columns;
    // Vertex numbers start at 1 and run row by row, columns + 1 to a row. With 448 columns, face 0
    // is written as 1 2 451 450, going round the cell.
    size_t a = j * (columns + 1) + i + 1;
    geometry += "4 " + std::to_string(a) + " " + std::to_string(a + 1) + " "
                + std::to_string(a + columns + 2) + " " + std::to_string(a + columns + 1) + "\n";
    colors += f % 3 == 0 ? "1 0 0\n" : f % 3 == 1 ? "0 1 0\n" : "0.2 0.2 0.9\n";
  }
  std::string header =
      "name grid\ntype polygon\ngeometry indexed_poly fff grid.geom\n"
      "polygon_colors generic fff grid.ipcol\n";
  return {{"grid.off", header}, {"grid.geom", geometry}, {"grid.ipcol", colors}};
}

}  // namespace dxfoffbench
