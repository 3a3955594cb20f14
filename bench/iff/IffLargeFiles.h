#pragma once

#include <cstddef>
#include <string>

namespace benchiff {

// A LightWave object of `points` points on a grid, with quadrangles over the
// first 65536 of them (all a 16-bit index reaches) on two surfaces.
std::string MakeLwob(size_t points);

// A LightWave 6 object of one layer: a grid of 1001 columns of points and
// its triangles, two per quad, `rows` quads high (500 rows make 1,000,000
// triangles), most indices in their four-byte form, on two surfaces.
std::string MakeLwo2(size_t rows);

// An Imagine object file of `objects` grid descriptions of 100 x 100 points,
// each with its edges, triangles and per-face colour, reflectivity and
// transparency lists over a few values.
std::string MakeIob(size_t objects);

// A CAD-3D scene of `objects` grids of 180 x 180 vertices and their
// triangles, coloured over the palette.
std::string Make3d2(size_t objects);

}  // namespace benchiff
