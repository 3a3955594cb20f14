#pragma once

#include "lib/sorvane/SorvaneTuple.h"
#include "lib/sorvane/pPoint3.h"

// A direction or displacement. The default constructor leaves the components
// uninitialised. Its arithmetic, with points and vectors alike, is
// SorvaneTuple's; the matrix product is beside pMatrix3.
class pVector3 : public SorvaneTuple<pVector3, 3> {
public:
  float x, y, z;

  pVector3() = default;
  // Out of line on purpose (see SorvaneTuple).
  pVector3(float x, float y, float z);
  // The vector from a to b.
  pVector3(const pPoint3& a, const pPoint3& b) { Set(a, b); }
  // Also from a point.
  using SorvaneTuple::operator=;

  using SorvaneTuple::Set;
  void Set(const pPoint3& a, const pPoint3& b) { *this = b - a; }

  // The cross product.
  pVector3 operator^(const pVector3& v) const
  {
    return pVector3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
  }

  using SorvaneTuple::Length;
  using SorvaneTuple::Length2;
  // Divides by the length; the zero vector is left as it is.
  using SorvaneTuple::Norm;
  bool Colinear(const pVector3& o, float tol) const;
  bool Orthogonal(const pVector3& o, float tol) const;
};
