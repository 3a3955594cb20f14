#pragma once

#include "lib/sorvane/SorvaneTuple.h"
#include "lib/sorvane/pPoint4.h"
#include "lib/sorvane/pVector3.h"

// A homogeneous vector, also a row of a pMatrix4. The default constructor
// leaves the components uninitialised. Its arithmetic, with points and
// vectors alike, is SorvaneTuple's; the matrix product is beside pMatrix4.
class pVector4 : public SorvaneTuple<pVector4, 4> {
public:
  float x, y, z, w;

  pVector4() = default;
  // Out of line on purpose (see SorvaneTuple).
  pVector4(float x, float y, float z, float w);
  // The vector from a to b over all four components.
  pVector4(const pPoint4& a, const pPoint4& b) { Set(a, b); }
  // Also from a point.
  using SorvaneTuple::operator=;

  using SorvaneTuple::Set;
  void Set(const pPoint4& a, const pPoint4& b) { *this = b - a; }

  // Over all four components, w included.
  using SorvaneTuple::Length;
  using SorvaneTuple::Length2;
  // Divides by the length; the zero vector is left as it is.
  using SorvaneTuple::Norm;
  // (x/w, y/w, z/w), or (x, y, z) when w is 0.
  pVector3 Perspective() const { return PerspectiveAs<pVector3>(); }
};
