#pragma once

#include "lib/sorvane/SorvaneTuple.h"

class pLine;
class pPlane;

// A position. The default constructor leaves the components uninitialised.
// Its arithmetic, with points and vectors alike, is SorvaneTuple's; the
// matrix product is beside pMatrix3.
class pPoint3 : public SorvaneTuple<pPoint3, 3> {
public:
  float x, y, z;

  pPoint3() = default;
  // Out of line on purpose (see SorvaneTuple).
  pPoint3(float x, float y, float z);
  // Also from a vector.
  using SorvaneTuple::operator=;

  // Project gives the perpendicular foot, Mirror the point as far beyond it.
  pPoint3 Project(const pLine& l) const;
  pPoint3 Project(const pPlane& pl) const;
  pPoint3 Mirror(const pLine& l) const;
  pPoint3 Mirror(const pPlane& pl) const;
};
