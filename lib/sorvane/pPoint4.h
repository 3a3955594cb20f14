#pragma once

#include "lib/sorvane/SorvaneTuple.h"
#include "lib/sorvane/pPoint3.h"

// A homogeneous position. The default constructor leaves the components
// uninitialised. Its arithmetic, with points and vectors alike, is
// SorvaneTuple's; the matrix product is beside pMatrix4.
class pPoint4 : public SorvaneTuple<pPoint4, 4> {
public:
  float x, y, z, w;

  pPoint4() = default;
  // Out of line on purpose (see SorvaneTuple).
  pPoint4(float x, float y, float z, float w);
  // Also from a vector.
  using SorvaneTuple::operator=;

  // (x/w, y/w, z/w), or (x, y, z) when w is 0.
  pPoint3 Perspective() const { return PerspectiveAs<pPoint3>(); }
};
