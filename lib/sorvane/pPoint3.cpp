/*
 * Implements point arithmetic, projections and reflections. Sums, differences and matrix products
 * return new points, and their compound forms assign the finished result back. Mirror is built on
 * Project: it takes the foot on the line or plane and goes the same distance beyond it.
 */
#include "lib/sorvane/pPoint3.h"

#include "lib/sorvane/pLine.h"
#include "lib/sorvane/pMatrix3.h"
#include "lib/sorvane/pPlane.h"
#include "lib/sorvane/pVector3.h"

#include <cmath>

pPoint3::pPoint3(float x, float y, float z) : x(x), y(y), z(z) {}

pPoint3& pPoint3::operator=(const pVector3& v)
{
  Set(v.x, v.y, v.z);
  return *this;
}

void pPoint3::Set(float nx, float ny, float nz)
{
  x = nx;
  y = ny;
  z = nz;
}

void pPoint3::Clear()
{
  Set(0, 0, 0);
}

pPoint3 pPoint3::operator*(float f) const
{
  return pPoint3(x * f, y * f, z * f);
}
pPoint3 pPoint3::operator/(float f) const
{
  return pPoint3(x / f, y / f, z / f);
}

pPoint3& pPoint3::operator*=(float f)
{
  x *= f;
  y *= f;
  z *= f;
  return *this;
}

pPoint3& pPoint3::operator/=(float f)
{
  x /= f;
  y /= f;
  z /= f;
  return *this;
}

float pPoint3::operator*(const pPoint3& p) const
{
  return x * p.x + y * p.y + z * p.z;
}
float pPoint3::operator*(const pVector3& v) const
{
  return x * v.x + y * v.y + z * v.z;
}

pPoint3 pPoint3::operator*(const pMatrix3& m) const
{
  return pPoint3(*this * m.X, *this * m.Y, *this * m.Z);
}

// The product is complete before the assignment; writing x first would feed the new x into y and
// z.
pPoint3& pPoint3::operator*=(const pMatrix3& m)
{
  return *this = *this * m;
}

pPoint3 pPoint3::operator+(const pPoint3& p) const
{
  return pPoint3(x + p.x, y + p.y, z + p.z);
}
pPoint3 pPoint3::operator+(const pVector3& v) const
{
  return pPoint3(x + v.x, y + v.y, z + v.z);
}
pPoint3 pPoint3::operator-(const pPoint3& p) const
{
  return pPoint3(x - p.x, y - p.y, z - p.z);
}
pPoint3 pPoint3::operator-(const pVector3& v) const
{
  return pPoint3(x - v.x, y - v.y, z - v.z);
}

pPoint3& pPoint3::operator+=(const pPoint3& p)
{
  return *this = *this + p;
}
pPoint3& pPoint3::operator+=(const pVector3& v)
{
  return *this = *this + v;
}
pPoint3& pPoint3::operator-=(const pPoint3& p)
{
  return *this = *this - p;
}
pPoint3& pPoint3::operator-=(const pVector3& v)
{
  return *this = *this - v;
}

int pPoint3::operator==(const pPoint3& p) const
{
  return x == p.x && y == p.y && z == p.z;
}
int pPoint3::operator!=(const pPoint3& p) const
{
  return !(*this == p);
}

pPoint3 pPoint3::ProjectXoY() const
{
  return pPoint3(x, y, 0);
}
pPoint3 pPoint3::ProjectYoZ() const
{
  return pPoint3(0, y, z);
}
pPoint3 pPoint3::ProjectXoZ() const
{
  return pPoint3(x, 0, z);
}
pPoint3 pPoint3::MirrorXoY() const
{
  return pPoint3(x, y, -z);
}
pPoint3 pPoint3::MirrorYoZ() const
{
  return pPoint3(-x, y, z);
}
pPoint3 pPoint3::MirrorXoZ() const
{
  return pPoint3(x, -y, z);
}

pPoint3 pPoint3::Project(const pLine& l) const
{
  // The direction is normalised in a copy, so t is the signed distance along the line: for (3, 4,
  // 0) and a line through the origin along (2, 0, 0), t is 3 and the foot (3, 0, 0).
  pVector3 d = l.direction;
  d.Norm();
  float t = (*this - l.origin) * d;
  return l.origin + d * t;
}

pPoint3 pPoint3::Project(const pPlane& pl) const
{
  // The line runs from the point along the normal, so it meets the plane at the perpendicular
  // foot. foot starts as the point itself, which is the result if Intersects leaves it unwritten.
  pPoint3 foot = *this;
  pLine(*this, pl.normal).Intersects(pl, foot, 0.00001f);
  return foot;
}

pPoint3 pPoint3::Mirror(const pLine& l) const
{
  pPoint3 p = Project(l);
  // Twice the foot minus the point: (3, 4, 0) with foot (3, 0, 0) gives (3, -4, 0).
  return p + (p - *this);
}

pPoint3 pPoint3::Mirror(const pPlane& pl) const
{
  pPoint3 p = Project(pl);
  return p + (p - *this);
}

// Tests each axis separately with a strict limit, so a tol of 0 rejects even identical points.
bool pPoint3::Eq(const pPoint3& o, float tol) const
{
  return std::fabs(x - o.x) < tol && std::fabs(y - o.y) < tol && std::fabs(z - o.z) < tol;
}
