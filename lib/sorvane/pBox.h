#pragma once

#include "lib/sorvane/pPoint3.h"

// An axis-aligned box; the corners are taken as given, never reordered.
class pBox {
public:
  pPoint3 min, max;

  pBox();
  pBox(const pPoint3& min, const pPoint3& max);

  void Set(const pPoint3& min, const pPoint3& max);
  void SetMin(const pPoint3& p) { min = p; }
  void SetMax(const pPoint3& p) { max = p; }

  pPoint3 Center() const;
  // Inclusive of the faces.
  bool Contains(const pPoint3& p) const;
  bool Contains(const pBox& b) const;
  // Strictly outside, or disjoint.
  bool Excludes(const pPoint3& p) const;
  bool Excludes(const pBox& b) const;
  bool Eq(const pBox& b, float tol) const;

  int operator==(const pBox& b) const;
  int operator!=(const pBox& b) const;

  // Unions: component-wise minimum of the minima, maximum of the maxima.
  pBox operator|(const pPoint3& p) const;
  pBox operator|(const pBox& b) const;
  pBox& operator|=(const pPoint3& p);
  pBox& operator|=(const pBox& b);
};
