#pragma once

#include <cstddef>
#include <map>
#include <string>

// Large generated inputs for the DXF and OFF readers: a height field of
// quadrilaterals whose corners are shared between neighbours.
namespace dxfoffbench {

// A DXF drawing of `faces` 3DFACEs on four layers, with a layer table.
std::string MakeDxf(size_t faces);
// An OFF object of `faces` quadrilaterals: the header "grid.off", its
// geometry and a per-face colours file, by file name.
std::map<std::string, std::string> MakeOff(size_t faces);

}  // namespace dxfoffbench
