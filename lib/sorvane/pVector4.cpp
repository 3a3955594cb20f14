/*
 * Implements four-component vector arithmetic, with w treated like the other three components
 * everywhere except in Perspective, which divides by it to return to three dimensions. The
 * compound operators are written through the plain ones, so each pair shares one formula and the
 * old value is read in full before it is replaced.
 */
#include "lib/sorvane/pVector4.h"

#include "lib/sorvane/pMatrix4.h"
#include "lib/sorvane/pPoint4.h"
#include "lib/sorvane/pVector3.h"

#include <cmath>

pVector4::pVector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

pVector4::pVector4(const pPoint4& a, const pPoint4& b)
{
  Set(a, b);
}

pVector4& pVector4::operator=(const pPoint4& p)
{
  Set(p.x, p.y, p.z, p.w);
  return *this;
}

void pVector4::Set(float nx, float ny, float nz, float nw)
{
  x = nx;
  y = ny;
  z = nz;
  w = nw;
}

void pVector4::Set(const pPoint4& a, const pPoint4& b)
{
  // Two points with w of 1 give a direction with w of 0: from (1, 2, 3, 1) to (4, 6, 8, 1) is (3,
  // 4, 5, 0).
  Set(b.x - a.x, b.y - a.y, b.z - a.z, b.w - a.w);
}

void pVector4::Clear()
{
  Set(0, 0, 0, 0);
}

pVector4 pVector4::operator*(float f) const
{
  return pVector4(x * f, y * f, z * f, w * f);
}
pVector4 pVector4::operator/(float f) const
{
  return pVector4(x / f, y / f, z / f, w / f);
}
pVector4& pVector4::operator*=(float f)
{
  return *this = *this * f;
}
pVector4& pVector4::operator/=(float f)
{
  return *this = *this / f;
}

float pVector4::operator*(const pPoint4& p) const
{
  return x * p.x + y * p.y + z * p.z + w * p.w;
}
float pVector4::operator*(const pVector4& v) const
{
  return x * v.x + y * v.y + z * v.z + w * v.w;
}

pVector4 pVector4::operator*(const pMatrix4& m) const
{
  // One dot product per row of the matrix, so the vector acts as a column to the right of m
  // despite being written on the left.
  return pVector4(*this * m.X, *this * m.Y, *this * m.Z, *this * m.W);
}

pVector4& pVector4::operator*=(const pMatrix4& m)
{
  return *this = *this * m;
}

pVector4 pVector4::operator+(const pPoint4& p) const
{
  return pVector4(x + p.x, y + p.y, z + p.z, w + p.w);
}
pVector4 pVector4::operator+(const pVector4& v) const
{
  return pVector4(x + v.x, y + v.y, z + v.z, w + v.w);
}
pVector4 pVector4::operator-(const pPoint4& p) const
{
  return pVector4(x - p.x, y - p.y, z - p.z, w - p.w);
}
pVector4 pVector4::operator-(const pVector4& v) const
{
  return pVector4(x - v.x, y - v.y, z - v.z, w - v.w);
}
pVector4& pVector4::operator+=(const pPoint4& p)
{
  return *this = *this + p;
}
pVector4& pVector4::operator+=(const pVector4& v)
{
  return *this = *this + v;
}
pVector4& pVector4::operator-=(const pPoint4& p)
{
  return *this = *this - p;
}
pVector4& pVector4::operator-=(const pVector4& v)
{
  return *this = *this - v;
}

int pVector4::operator==(const pVector4& v) const
{
  return x == v.x && y == v.y && z == v.z && w == v.w;
}

int pVector4::operator!=(const pVector4& v) const
{
  // Defined as the negation of ==, so a vector holding a NaN differs even from itself.
  return !(*this == v);
}

float pVector4::Length2() const
{
  return x * x + y * y + z * z + w * w;
}

float pVector4::Length() const
{
  return std::sqrt(Length2());
}

pVector4& pVector4::Norm()
{
  float length = Length();
  // Dividing a zero vector would fill it with NaN. The division covers w as well, so for a nonzero
  // w the point Perspective gives stays the same, up to rounding.
  if (length != 0)
    *this /= length;
  return *this;
}

pVector3 pVector4::Perspective() const
{
  // A w of 0 marks a direction, which has no finite point to divide down to; (2, 4, 6, 2) becomes
  // (1, 2, 3), while (2, 4, 6, 0) keeps its (2, 4, 6).
  if (w == 0)
    return pVector3(x, y, z);
  return pVector3(x / w, y / w, z / w);
}
