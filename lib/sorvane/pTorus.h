#pragma once

#include "lib/sorvane/pPoint3.h"
#include "lib/sorvane/pSpinVolume.h"
#include "lib/sorvane/pVector3.h"

// A ring about an axis (normalised); its tube's cross-section is an ellipse
// with a radial and an axial minor radius.
class pTorus : public pSpinVolume {
public:
  pPoint3 center;
  pVector3 axis;
  float majorRadius;
  float radialRadius;
  float axialRadius;

  pTorus(const pPoint3& center, const pVector3& axis, float major, float radial, float axial);

  void Set(const pPoint3& center, const pVector3& axis, float major, float radial, float axial);

  bool Eq(const pTorus& t, float tol) const;

  int operator==(const pTorus& t) const;
  int operator!=(const pTorus& t) const;

  void GetPosition(pPoint3& origin, pVector3& axis) const override;
  // n + 1 points of the closed cross-section; the first and last coincide.
  pPointsArray* GenerateSpinDesc(long n) const override;
};
