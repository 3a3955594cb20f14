#pragma once

#include "lib/sorvane/pPoint3.h"
#include "lib/sorvane/pSpinVolume.h"

// A truncated cone from a base disc to a top disc: a cylinder when the radii
// are equal, a pure cone when the top radius is 0.
class pCone : public pSpinVolume {
public:
  pPoint3 baseCenter;
  float baseRadius;
  pPoint3 topCenter;
  float topRadius;

  pCone(const pPoint3& baseCenter, float baseRadius, const pPoint3& topCenter, float topRadius);

  void Set(const pPoint3& baseCenter, float baseRadius, const pPoint3& topCenter, float topRadius);

  bool IsCylinder() const;
  bool IsPureCone() const;
  bool Eq(const pCone& c, float tol) const;

  int operator==(const pCone& c) const;
  int operator!=(const pCone& c) const;

  // Origin the base centre, axis towards the top centre (not normalised).
  void GetPosition(pPoint3& origin, pVector3& axis) const override;
  // The top centre (unless a pure cone), the side cut into n parts from top
  // to base, then the base centre.
  pPointsArray* GenerateSpinDesc(long n) const override;
};
