/*
 * Tests, grows and profiles spheres. The containment tests compare squared distances, which spares
 * a square root but relies on radii not being negative. Each union operator returns a new sphere
 * and its assigning form stores that back, so a sphere can be grown step by step.
 */
#include "lib/sorvane/pSphere.h"

#include "lib/sorvane/pPointsArray.h"
#include "lib/sorvane/pVector3.h"

#include <algorithm>
#include <cmath>

pSphere::pSphere() : center(0, 0, 0), radius(0) {}

pSphere::pSphere(const pPoint3& c, float r) : center(c), radius(r) {}

void pSphere::Set(const pPoint3& c, float r)
{
  center = c;
  radius = r;
}

// A point exactly on the surface counts as contained; Excludes is strict, so the two never both
// hold.
bool pSphere::Contains(const pPoint3& p) const
{
  return pVector3(center, p).Length2() <= radius * radius;
}

bool pSphere::Contains(const pSphere& s) const
{
  float reach = s.radius + radius;
  return pVector3(center, s.center).Length2() <= reach * reach;
}

bool pSphere::Excludes(const pPoint3& p) const
{
  return pVector3(center, p).Length2() > radius * radius;
}

bool pSphere::Excludes(const pSphere& s) const
{
  float reach = s.radius + radius;
  return pVector3(center, s.center).Length2() > reach * reach;
}

bool pSphere::Eq(const pSphere& s, float tol) const
{
  return center.Eq(s.center, tol) && std::fabs(radius - s.radius) < tol;
}

int pSphere::operator==(const pSphere& s) const
{
  return center == s.center && radius == s.radius;
}
int pSphere::operator!=(const pSphere& s) const
{
  return !(*this == s);
}

pSphere pSphere::operator|(const pPoint3& p) const
{
  pVector3 u(center, p);
  float d = u.Length();
  // With a radius of 0 or more, a d of 0 leaves here, so the division below never meets it.
  if (d <= radius)
    return *this;
  u /= d;
  // The surface point opposite p stays fixed: centre (0, 0, 0), radius 1 and p (3, 0, 0) give far
  // (-1, 0, 0), r 2 and new centre (1, 0, 0).
  pPoint3 far = center - u * radius;
  float r = (d + radius) * 0.5f;
  return pSphere(far + u * r, r);
}

pSphere pSphere::operator|(const pSphere& s) const
{
  pVector3 u(center, s.center);
  float d = u.Length();
  if (d <= radius - s.radius)
    return *this;
  // Same centre, larger radius: there is no direction to grow along.
  if (d == 0)
    return pSphere(center, std::max(radius, s.radius));
  u /= d;
  pPoint3 far = center - u * radius;
  float r = (d + radius + s.radius) * 0.5f;
  return pSphere(far + u * r, r);
}

pSphere& pSphere::operator|=(const pPoint3& p)
{
  return *this = *this | p;
}
pSphere& pSphere::operator|=(const pSphere& s)
{
  return *this = *this | s;
}

void pSphere::GetPosition(pPoint3& origin, pVector3& axis) const
{
  origin = center;
  axis.Set(0, 1, 0);
}

pPointsArray* pSphere::GenerateSpinDesc(long n) const
{
  // Fewer than one segment would divide by zero.
  n = std::max(n, 1L);
  pPointsArray* profile = new pPointsArray(n + 1, 0);
  for (long i = 0; i <= n; i++) {
    // The angle falls from pi/2 to -pi/2: n = 2 and radius 1 give (0, 1), (1, 0) and (0, -1), up
    // to rounding.
    double a = M_PI / 2 - i * M_PI / n;
    profile->AddItem(pPoint3(radius * std::cos(a), radius * std::sin(a), 0));
  }
  return profile;
}
