/*
 * Implements the three-component vector arithmetic behind the geometry and camera code. Operators
 * without assignment return a new vector; those with it change this one and return it, so calls
 * can be chained. Norm, Length and the tolerance tests build on the same dot product and squared
 * length, all in single precision.
 */
#include "lib/sorvane/pVector3.h"

#include "lib/sorvane/pMatrix3.h"
#include "lib/sorvane/pPoint3.h"

#include <cmath>

pVector3::pVector3(float x, float y, float z) : x(x), y(y), z(z) {}

pVector3::pVector3(const pPoint3& a, const pPoint3& b)
{
  Set(a, b);
}

pVector3& pVector3::operator=(const pPoint3& p)
{
  Set(p.x, p.y, p.z);
  return *this;
}

void pVector3::Set(float nx, float ny, float nz)
{
  x = nx;
  y = ny;
  z = nz;
}

void pVector3::Set(const pPoint3& a, const pPoint3& b)
{
  Set(b.x - a.x, b.y - a.y, b.z - a.z);
}

void pVector3::Clear()
{
  Set(0, 0, 0);
}

pVector3 pVector3::operator*(float f) const
{
  return pVector3(x * f, y * f, z * f);
}
pVector3 pVector3::operator/(float f) const
{
  return pVector3(x / f, y / f, z / f);
}

pVector3& pVector3::operator*=(float f)
{
  x *= f;
  y *= f;
  z *= f;
  return *this;
}

pVector3& pVector3::operator/=(float f)
{
  // There is no check for a zero divisor, which yields infinities or NaN; Norm tests the length
  // before it comes here.
  x /= f;
  y /= f;
  z /= f;
  return *this;
}

float pVector3::operator*(const pPoint3& p) const
{
  // Treats the point as the vector from the origin to it, which is how the camera projects its eye
  // position on the frame axes.
  return x * p.x + y * p.y + z * p.z;
}
float pVector3::operator*(const pVector3& v) const
{
  return x * v.x + y * v.y + z * v.z;
}

pVector3 pVector3::operator*(const pMatrix3& m) const
{
  // Each component of the result is the dot product with one of X, Y and Z, so swapping in the
  // transposed matrix would turn the vector the other way for a rotation.
  return pVector3(*this * m.X, *this * m.Y, *this * m.Z);
}

pVector3& pVector3::operator*=(const pMatrix3& m)
{
  // The whole product is computed before the assignment, so no component is overwritten while
  // another still needs it.
  return *this = *this * m;
}

pVector3 pVector3::operator^(const pVector3& v) const
{
  // The order of the operands sets the sign: (1, 0, 0) ^ (0, 1, 0) is (0, 0, 1), and the reverse
  // is (0, 0, -1).
  return pVector3(y * v.z - z * v.y, z * v.x - x * v.z, x * v.y - y * v.x);
}

pVector3 pVector3::operator+(const pPoint3& p) const
{
  return pVector3(x + p.x, y + p.y, z + p.z);
}
pVector3 pVector3::operator+(const pVector3& v) const
{
  return pVector3(x + v.x, y + v.y, z + v.z);
}
pVector3 pVector3::operator-(const pPoint3& p) const
{
  return pVector3(x - p.x, y - p.y, z - p.z);
}
pVector3 pVector3::operator-(const pVector3& v) const
{
  return pVector3(x - v.x, y - v.y, z - v.z);
}

pVector3& pVector3::operator+=(const pPoint3& p)
{
  return *this = *this + p;
}
pVector3& pVector3::operator+=(const pVector3& v)
{
  return *this = *this + v;
}
pVector3& pVector3::operator-=(const pPoint3& p)
{
  return *this = *this - p;
}
pVector3& pVector3::operator-=(const pVector3& v)
{
  return *this = *this - v;
}

int pVector3::operator==(const pVector3& v) const
{
  return x == v.x && y == v.y && z == v.z;
}
int pVector3::operator!=(const pVector3& v) const
{
  return !(*this == v);
}

pVector3 pVector3::ProjectXoY() const
{
  return pVector3(x, y, 0);
}
pVector3 pVector3::ProjectYoZ() const
{
  return pVector3(0, y, z);
}
pVector3 pVector3::ProjectXoZ() const
{
  return pVector3(x, 0, z);
}
pVector3 pVector3::MirrorXoY() const
{
  return pVector3(x, y, -z);
}
pVector3 pVector3::MirrorYoZ() const
{
  return pVector3(-x, y, z);
}
pVector3 pVector3::MirrorXoZ() const
{
  return pVector3(x, -y, z);
}

bool pVector3::Eq(const pVector3& o, float tol) const
{
  // The limits are strict and apply per component, not to the distance: with tol 1, a difference
  // of (0.9, 0.9, 0.9) passes though its length is about 1.56.
  return std::fabs(x - o.x) < tol && std::fabs(y - o.y) < tol && std::fabs(z - o.z) < tol;
}

float pVector3::Length2() const
{
  return x * x + y * y + z * z;
}

float pVector3::Length() const
{
  return std::sqrt(Length2());
}

pVector3& pVector3::Norm()
{
  // A vertex no face uses has a zero normal; it must stay zero, not turn NaN.
  float length = Length();
  if (length != 0)
    *this /= length;
  return *this;
}

bool pVector3::Colinear(const pVector3& o, float tol) const
{
  float k = o.x / x;
  return std::fabs(k * y - o.y) < tol && std::fabs(k * z - o.z) < tol;
}

bool pVector3::Orthogonal(const pVector3& o, float tol) const
{
  // The dot product is not divided by the lengths, so tol has to suit the size of the vectors:
  // (1000, 0, 0) and (0.001, 1, 0) give about 1.
  return std::fabs(*this * o) < tol;
}
