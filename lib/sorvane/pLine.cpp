/*
 * Implements an infinite line as a point and a direction. Most tests reduce to a colinear or
 * orthogonal check between two vectors, and the projections and mirrorings build a new line.
 */
#include "lib/sorvane/pLine.h"

#include "lib/sorvane/pPlane.h"

#include <cmath>

pLine::pLine(const pPoint3& a, const pPoint3& b)
{
  Set(a, b);
}

pLine::pLine(const pPoint3& o, const pVector3& d) : origin(o), direction(d) {}

void pLine::Set(const pPoint3& a, const pPoint3& b)
{
  origin = a;
  direction.Set(a, b);
}

void pLine::Set(const pPoint3& o, const pVector3& d)
{
  origin = o;
  direction = d;
}

pPoint3 pLine::Pt2() const
{
  return origin + direction;
}

// Compares the lines as sets of points, so different origins on one line still match; operator==
// compares the stored values instead.
bool pLine::Eq(const pLine& o, float tol) const
{
  return direction.Colinear(o.direction, tol) && Contains(o.origin, tol);
}

bool pLine::Parallel(const pLine& o, float tol) const
{
  return direction.Colinear(o.direction, tol);
}

bool pLine::Orthogonal(const pLine& o, float tol) const
{
  return direction.Orthogonal(o.direction, tol);
}

// The normal stands upright on the plane, so the two plane tests swap the vector checks.
bool pLine::Parallel(const pPlane& p, float tol) const
{
  return direction.Orthogonal(p.normal, tol);
}

bool pLine::Orthogonal(const pPlane& p, float tol) const
{
  return direction.Colinear(p.normal, tol);
}

bool pLine::Contains(const pPoint3& q, float tol) const
{
  return direction.Colinear(pVector3(origin, q), tol);
}

bool pLine::Intersects(const pPlane& p, pPoint3& out, float tol) const
{
  float c = p.normal * direction;
  // c grows with the lengths of both vectors, neither of which is normalised here, so tol is not
  // an angle.
  if (std::fabs(c) < tol)
    return false;
  // For a line from (0,0,1) along (0,0,2) and a plane at (0,0,5) with normal (0,0,1), c is 2, t is
  // 4 / 2 = 2 and the point is (0,0,5).
  float t = p.normal * pVector3(origin, p.origin) / c;
  out = origin + direction * t;
  return true;
}

// The plane may lie away from the origin, so two points are projected and the direction is rebuilt
// from them.
pLine pLine::Project(const pPlane& p) const
{
  return pLine(origin.Project(p), Pt2().Project(p));
}
pLine pLine::Mirror(const pPlane& p) const
{
  return pLine(origin.Mirror(p), Pt2().Mirror(p));
}

// Coordinate planes pass through the origin, so the direction can be projected or mirrored
// directly as a vector.
pLine pLine::ProjectXoY() const
{
  return pLine(origin.ProjectXoY(), direction.ProjectXoY());
}
pLine pLine::ProjectYoZ() const
{
  return pLine(origin.ProjectYoZ(), direction.ProjectYoZ());
}
pLine pLine::ProjectXoZ() const
{
  return pLine(origin.ProjectXoZ(), direction.ProjectXoZ());
}
pLine pLine::MirrorXoY() const
{
  return pLine(origin.MirrorXoY(), direction.MirrorXoY());
}
pLine pLine::MirrorYoZ() const
{
  return pLine(origin.MirrorYoZ(), direction.MirrorYoZ());
}
pLine pLine::MirrorXoZ() const
{
  return pLine(origin.MirrorXoZ(), direction.MirrorXoZ());
}

int pLine::operator==(const pLine& o) const
{
  return origin == o.origin && direction == o.direction;
}
int pLine::operator!=(const pLine& o) const
{
  return !(*this == o);
}
