/*
 * Builds planes and tests how points, lines and other planes lie to them. The Set overloads for
 * three points or two spanning vectors reduce their input to a cross product and end in the
 * origin-and-normal one, which gives the normal unit length; the distance test in Contains depends
 * on that.
 */
#include "lib/sorvane/pPlane.h"

#include "lib/sorvane/pLine.h"

#include <cmath>

static const float kFixedTolerance = 0.00001f;

pPlane::pPlane(const pPoint3& o, const pVector3& n)
{
  Set(o, n);
}

pPlane::pPlane(const pPoint3& p1, const pPoint3& p2, const pPoint3& p3)
{
  Set(p1, p2, p3);
}

pPlane::pPlane(const pPoint3& o, const pVector3& a, const pVector3& b)
{
  Set(o, a, b);
}

void pPlane::Set(const pPoint3& o, const pVector3& n)
{
  origin = o;
  normal = n;
  normal.Norm();
}

// The point order decides which way the normal faces: (0, 0, 0), (1, 0, 0), (0, 1, 0) give (0, 0,
// 1), and swapping the last two flips it.
void pPlane::Set(const pPoint3& p1, const pPoint3& p2, const pPoint3& p3)
{
  Set(p1, pVector3(p1, p2) ^ pVector3(p1, p3));
}

void pPlane::Set(const pPoint3& o, const pVector3& a, const pVector3& b)
{
  Set(o, a ^ b);
}

// With a unit normal the dot product is the distance from q to the plane; either side counts, and
// a distance equal to tol fails.
bool pPlane::Contains(const pPoint3& q, float tol) const
{
  return std::fabs(normal * (origin - q)) < tol;
}

bool pPlane::Contains(const pLine& l, float) const
{
  return Contains(l.origin, kFixedTolerance) && normal.Orthogonal(l.direction, kFixedTolerance);
}

// tol applies to the normals only; the origin check keeps the fixed tolerance.
bool pPlane::Eq(const pPlane& o, float tol) const
{
  return normal.Colinear(o.normal, tol) && Contains(o.origin, kFixedTolerance);
}

bool pPlane::Parallel(const pLine& l, float tol) const
{
  return normal.Orthogonal(l.direction, tol);
}
bool pPlane::Orthogonal(const pLine& l, float tol) const
{
  return normal.Colinear(l.direction, tol);
}
bool pPlane::Parallel(const pPlane& o, float tol) const
{
  return normal.Colinear(o.normal, tol);
}
bool pPlane::Orthogonal(const pPlane& o, float tol) const
{
  return normal.Orthogonal(o.normal, tol);
}

pPlane pPlane::ProjectXoY() const
{
  return pPlane(origin.ProjectXoY(), normal.ProjectXoY());
}
pPlane pPlane::ProjectYoZ() const
{
  return pPlane(origin.ProjectYoZ(), normal.ProjectYoZ());
}
pPlane pPlane::ProjectXoZ() const
{
  return pPlane(origin.ProjectXoZ(), normal.ProjectXoZ());
}
pPlane pPlane::MirrorXoY() const
{
  return pPlane(origin.MirrorXoY(), normal.MirrorXoY());
}
pPlane pPlane::MirrorYoZ() const
{
  return pPlane(origin.MirrorYoZ(), normal.MirrorYoZ());
}
pPlane pPlane::MirrorXoZ() const
{
  return pPlane(origin.MirrorXoZ(), normal.MirrorXoZ());
}

// Exact comparison: one plane described by two different origins is unequal here, though Eq can
// accept it.
int pPlane::operator==(const pPlane& o) const
{
  return origin == o.origin && normal == o.normal;
}
int pPlane::operator!=(const pPlane& o) const
{
  return !(*this == o);
}
