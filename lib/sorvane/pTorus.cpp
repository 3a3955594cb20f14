/*
 * Holds a ring's placement and radii and produces the elliptical cross-section to revolve about
 * its axis. The constructor goes through Set, so both ways of filling a torus normalise the axis.
 */
#include "lib/sorvane/pTorus.h"

#include "lib/sorvane/pPointsArray.h"

#include <algorithm>
#include <cmath>

pTorus::pTorus(const pPoint3& c, const pVector3& a, float major, float radial, float axial)
{
  Set(c, a, major, radial, axial);
}

void pTorus::Set(const pPoint3& c, const pVector3& a, float major, float radial, float axial)
{
  center = c;
  axis = a;
  axis.Norm();
  majorRadius = major;
  radialRadius = radial;
  axialRadius = axial;
}

bool pTorus::Eq(const pTorus& t, float tol) const
{
  // Each comparison is strict, so a tol of 0 fails even for identical rings.
  return center.Eq(t.center, tol) && axis.Eq(t.axis, tol)
         && std::fabs(majorRadius - t.majorRadius) < tol
         && std::fabs(radialRadius - t.radialRadius) < tol
         && std::fabs(axialRadius - t.axialRadius) < tol;
}

int pTorus::operator==(const pTorus& t) const
{
  return center == t.center && axis == t.axis && majorRadius == t.majorRadius
         && radialRadius == t.radialRadius && axialRadius == t.axialRadius;
}

int pTorus::operator!=(const pTorus& t) const
{
  return !(*this == t);
}

void pTorus::GetPosition(pPoint3& origin, pVector3& a) const
{
  origin = center;
  a = axis;
}

pPointsArray* pTorus::GenerateSpinDesc(long n) const
{
  n = std::max(n, 1L);
  pPointsArray* profile = new pPointsArray(n + 1, 0);
  for (long i = 0; i <= n; i++) {
    // One full turn starting at the outermost point: major 3, radial 1, axial 2 and n = 4 give (4,
    // 0), (3, 2), (2, 0), (3, -2) and (4, 0) again, up to rounding.
    double a = i * 2 * M_PI / n;
    profile->AddItem(
        pPoint3(majorRadius + radialRadius * std::cos(a), axialRadius * std::sin(a), 0));
  }
  return profile;
}
