#pragma once

#include "lib/sorvane/pObject.h"
#include "lib/sorvane/pPoint3.h"

#include <cmath>

// The vertices of a sphere of radius 1 about the origin, y up, in
// stacks + 1 rings of slices + 1 (the seam doubled): vertex j of ring i is
// i * (slices + 1) + j, for the cells a test or benchmark builds over them.
inline void add_sphere_vertices(pObject* o, int32 stacks, int32 slices)
{
  for (int32 i = 0; i <= stacks; i++) {
    float theta = float(M_PI) * i / stacks;
    for (int32 j = 0; j <= slices; j++) {
      float phi = 2 * float(M_PI) * j / slices;
      o->vertices->AddItem(pPoint3(std::sin(theta) * std::cos(phi), std::cos(theta),
                                   std::sin(theta) * std::sin(phi)));
    }
  }
}
