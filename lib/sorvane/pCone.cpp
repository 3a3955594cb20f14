/*
 * Describes a cone by two centres and two radii and prepares it for drawing as a spin volume.
 * GetPosition gives the place and direction in space, while GenerateSpinDesc gives the outline in
 * a local frame, with the base centre at the origin and the height along y.
 */
#include "lib/sorvane/pCone.h"

#include "lib/sorvane/pPointsArray.h"
#include "lib/sorvane/pVector3.h"

#include <algorithm>
#include <cmath>

pCone::pCone(const pPoint3& bc, float br, const pPoint3& tc, float tr)
{
  Set(bc, br, tc, tr);
}

void pCone::Set(const pPoint3& bc, float br, const pPoint3& tc, float tr)
{
  baseCenter = bc;
  baseRadius = br;
  topCenter = tc;
  topRadius = tr;
}

bool pCone::IsCylinder() const
{
  return baseRadius == topRadius;
}

bool pCone::IsPureCone() const
{
  return topRadius == 0;
}

bool pCone::Eq(const pCone& c, float tol) const
{
  return baseCenter.Eq(c.baseCenter, tol) && topCenter.Eq(c.topCenter, tol)
         && std::fabs(baseRadius - c.baseRadius) < tol && std::fabs(topRadius - c.topRadius) < tol;
}

int pCone::operator==(const pCone& c) const
{
  return baseCenter == c.baseCenter && baseRadius == c.baseRadius && topCenter == c.topCenter
         && topRadius == c.topRadius;
}

int pCone::operator!=(const pCone& c) const
{
  return !(*this == c);
}

void pCone::GetPosition(pPoint3& origin, pVector3& axis) const
{
  origin = baseCenter;
  axis.Set(baseCenter, topCenter);
}

pPointsArray* pCone::GenerateSpinDesc(long n) const
{
  // At least one part, since n divides below.
  n = std::max(n, 1L);
  float h = pVector3(baseCenter, topCenter).Length();
  pPoint3 top(topRadius, h, 0);
  pVector3 side(top, pPoint3(baseRadius, 0, 0));
  // Room for the n + 1 side points and both centres. With base radius 3, top radius 1, height 4
  // and n = 2 the points are (0,4), (1,4), (2,2), (3,0), (0,0).
  pPointsArray* profile = new pPointsArray(n + 3, 0);
  if (topRadius != 0)
    profile->AddItem(pPoint3(0, h, 0));
  for (long i = 0; i <= n; i++)
    profile->AddItem(top + side * (float(i) / float(n)));
  profile->AddItem(pPoint3(0, 0, 0));
  return profile;
}
