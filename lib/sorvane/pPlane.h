#pragma once

#include "lib/sorvane/pPoint3.h"
#include "lib/sorvane/pVector3.h"

class pLine;

// A plane through origin; every constructor and Set normalises the normal.
class pPlane {
public:
  pPoint3 origin;
  pVector3 normal;

  pPlane() = default;
  pPlane(const pPoint3& origin, const pVector3& normal);
  // Through p1, p2, p3 with normal (p2 - p1) x (p3 - p1).
  pPlane(const pPoint3& p1, const pPoint3& p2, const pPoint3& p3);
  // Through origin, spanned by a and b: normal a x b.
  pPlane(const pPoint3& origin, const pVector3& a, const pVector3& b);

  void Set(const pPoint3& origin, const pVector3& normal);
  void Set(const pPoint3& p1, const pPoint3& p2, const pPoint3& p3);
  void Set(const pPoint3& origin, const pVector3& a, const pVector3& b);

  bool Contains(const pPoint3& q, float tol) const;
  // Uses the fixed tolerance 0.00001; the argument is ignored.
  bool Contains(const pLine& l, float tol) const;
  bool Eq(const pPlane& o, float tol) const;
  bool Parallel(const pLine& l, float tol) const;
  bool Orthogonal(const pLine& l, float tol) const;
  bool Parallel(const pPlane& o, float tol) const;
  bool Orthogonal(const pPlane& o, float tol) const;

  pPlane ProjectXoY() const;
  pPlane ProjectYoZ() const;
  pPlane ProjectXoZ() const;
  pPlane MirrorXoY() const;
  pPlane MirrorYoZ() const;
  pPlane MirrorXoZ() const;

  int operator==(const pPlane& o) const;
  int operator!=(const pPlane& o) const;
};
