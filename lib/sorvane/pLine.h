#pragma once

#include "lib/sorvane/pPoint3.h"
#include "lib/sorvane/pVector3.h"

class pPlane;

// An infinite line; the direction is not normalised.
class pLine {
public:
  pPoint3 origin;
  pVector3 direction;

  pLine() = default;
  // Through a and b: origin a, direction b - a.
  pLine(const pPoint3& a, const pPoint3& b);
  pLine(const pPoint3& origin, const pVector3& direction);

  void Set(const pPoint3& a, const pPoint3& b);
  void Set(const pPoint3& origin, const pVector3& direction);

  pPoint3 Pt2() const;

  bool Eq(const pLine& o, float tol) const;
  bool Parallel(const pLine& o, float tol) const;
  bool Orthogonal(const pLine& o, float tol) const;
  bool Parallel(const pPlane& p, float tol) const;
  bool Orthogonal(const pPlane& p, float tol) const;
  bool Contains(const pPoint3& q, float tol) const;
  // The point where the line meets the plane; false (out untouched) when the
  // line runs parallel to it within tol.
  bool Intersects(const pPlane& p, pPoint3& out, float tol) const;

  pLine Project(const pPlane& p) const;
  pLine Mirror(const pPlane& p) const;
  pLine ProjectXoY() const;
  pLine ProjectYoZ() const;
  pLine ProjectXoZ() const;
  pLine MirrorXoY() const;
  pLine MirrorYoZ() const;
  pLine MirrorXoZ() const;

  int operator==(const pLine& o) const;
  int operator!=(const pLine& o) const;
};
