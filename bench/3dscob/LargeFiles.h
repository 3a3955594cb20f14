#pragma once

#include <cstddef>
#include <string>

namespace bench3dscob {

// A 3D Studio file of `meshes` grid meshes holding `triangles` triangles in
// all, half of each mesh's faces in a material list.
std::string Make3ds(size_t triangles, size_t meshes);

// A little-endian trueSpace file of the same grids, one material each.
std::string MakeCob(size_t triangles, size_t meshes);

}  // namespace bench3dscob
