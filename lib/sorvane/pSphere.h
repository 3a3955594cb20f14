#pragma once

#include "lib/sorvane/pPoint3.h"
#include "lib/sorvane/pSpinVolume.h"

class pSphere : public pSpinVolume {
public:
  pPoint3 center;
  float radius;

  pSphere();
  pSphere(const pPoint3& center, float radius);

  void Set(const pPoint3& center, float radius);

  bool Contains(const pPoint3& p) const;
  // The sphere tests compare with the sum of the radii: they tell whether the
  // two spheres meet, not whether one holds the other.
  bool Contains(const pSphere& s) const;
  bool Excludes(const pPoint3& p) const;
  bool Excludes(const pSphere& s) const;
  bool Eq(const pSphere& s, float tol) const;

  int operator==(const pSphere& s) const;
  int operator!=(const pSphere& s) const;

  // The smallest sphere holding this one and p (or s) whose far side stays
  // where this sphere's far side is.
  pSphere operator|(const pPoint3& p) const;
  pSphere operator|(const pSphere& s) const;
  pSphere& operator|=(const pPoint3& p);
  pSphere& operator|=(const pSphere& s);

  void GetPosition(pPoint3& origin, pVector3& axis) const override;
  // n + 1 points of the half circle from the top pole to the bottom one.
  pPointsArray* GenerateSpinDesc(long n) const override;
};
