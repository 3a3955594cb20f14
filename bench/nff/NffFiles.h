#pragma once

#include <cstddef>
#include <string>

// Large generated inputs for the NFF readers: a height field of triangles
// whose corners are shared between neighbours, as modellers export them.
namespace nffbench {

// An NFF scene of `polygons` triangles (and a fill every 1000 of them).
std::string MakeNff(size_t polygons);
// A WorldToolKit NFF file of `polygons` triangles in four objects, with
// a handful of colours in both word forms.
std::string MakeNffWtk(size_t polygons);

}  // namespace nffbench
