/*
 * Drops a point onto a line or plane, and mirrors it through that foot.
 */
#include "lib/sorvane/pPoint3.h"

#include "lib/sorvane/pLine.h"
#include "lib/sorvane/pMatrix3.h"
#include "lib/sorvane/pPlane.h"
#include "lib/sorvane/pVector3.h"

pPoint3::pPoint3(float x, float y, float z) : x(x), y(y), z(z) {}

pPoint3 pPoint3::Project(const pLine& l) const
{
  pVector3 d = l.direction;
  // With unit length, t is the distance along the line.
  d.Norm();
  float t = (*this - l.origin) * d;
  return l.origin + d * t;
}

pPoint3 pPoint3::Project(const pPlane& pl) const
{
  // The point itself is returned if Intersects leaves foot unset.
  pPoint3 foot = *this;
  pLine(*this, pl.normal).Intersects(pl, foot, 0.00001f);
  return foot;
}

pPoint3 pPoint3::Mirror(const pLine& l) const
{
  pPoint3 p = Project(l);
  return p + (p - *this);
}

pPoint3 pPoint3::Mirror(const pPlane& pl) const
{
  pPoint3 p = Project(pl);
  // A point at 5 with its foot at 2 lands at -1.
  return p + (p - *this);
}
