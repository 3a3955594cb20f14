/*
 * Implements a 3x3 matrix stored as the rows X, Y and Z. Columns are reached through a table of
 * member pointers, which SetColumn and Column share. Products transform the left matrix column by
 * column, so in a * b the effect of a comes first.
 */
#include "lib/sorvane/pMatrix3.h"

#include <cmath>
#include <utility>

pMatrix3::pMatrix3(const pVector3& x, const pVector3& y, const pVector3& z) : X(x), Y(y), Z(z) {}

void pMatrix3::Set0(const pVector3& c)
{
  SetColumn(0, c);
}
void pMatrix3::Set1(const pVector3& c)
{
  SetColumn(1, c);
}
void pMatrix3::Set2(const pVector3& c)
{
  SetColumn(2, c);
}

// Column j is the j-th component of every row.
static float pVector3::*const kColumn[] = {&pVector3::x, &pVector3::y, &pVector3::z};

// j must be 0, 1 or 2, as it indexes the table unchecked.
void pMatrix3::SetColumn(int j, const pVector3& c)
{
  float pVector3::*at = kColumn[j];
  X.*at = c.x;
  Y.*at = c.y;
  Z.*at = c.z;
}

pVector3 pMatrix3::Column(int j) const
{
  float pVector3::*at = kColumn[j];
  return pVector3(X.*at, Y.*at, Z.*at);
}

void pMatrix3::Identity()
{
  X.Set(1, 0, 0);
  Y.Set(0, 1, 0);
  Z.Set(0, 0, 1);
}

void pMatrix3::Transpose()
{
  std::swap(X.y, Y.x);
  std::swap(X.z, Z.x);
  std::swap(Y.z, Z.y);
}

// For a pure rotation the transpose is also the inverse.
pMatrix3 pMatrix3::operator~() const
{
  pMatrix3 t = *this;
  t.Transpose();
  return t;
}

pMatrix3 pMatrix3::operator-() const
{
  return pMatrix3(X * -1, Y * -1, Z * -1);
}
pMatrix3 pMatrix3::operator+(const pMatrix3& m) const
{
  return pMatrix3(X + m.X, Y + m.Y, Z + m.Z);
}
pMatrix3 pMatrix3::operator-(const pMatrix3& m) const
{
  return pMatrix3(X - m.X, Y - m.Y, Z - m.Z);
}
pMatrix3& pMatrix3::operator+=(const pMatrix3& m)
{
  return *this = *this + m;
}
pMatrix3& pMatrix3::operator-=(const pMatrix3& m)
{
  return *this = *this - m;
}
pMatrix3 pMatrix3::operator*(float f) const
{
  return pMatrix3(X * f, Y * f, Z * f);
}
pMatrix3 pMatrix3::operator/(float f) const
{
  return pMatrix3(X / f, Y / f, Z / f);
}
pMatrix3& pMatrix3::operator*=(float f)
{
  return *this = *this * f;
}
pMatrix3& pMatrix3::operator/=(float f)
{
  return *this = *this / f;
}

pMatrix3 pMatrix3::operator*(const pMatrix3& m) const
{
  // A separate result keeps the columns of this matrix unchanged while they are read, so m *= m
  // works.
  pMatrix3 r;
  for (int j = 0; j < 3; j++)
    r.SetColumn(j, Column(j) * m);
  return r;
}

pMatrix3& pMatrix3::operator*=(const pMatrix3& m)
{
  return *this = *this * m;
}

// Multiplies diagonal entries only; the others stay as they are.
void pMatrix3::Scale(float a, float b)
{
  X.x *= a;
  Y.y *= b;
}

void pMatrix3::Scale(float a, float b, float c)
{
  Scale(a, b);
  Z.z *= c;
}

// Adds to the third column, which shifts x and y for a vector whose z is 1.
void pMatrix3::Translate(float a, float b)
{
  X.z += a;
  Y.z += b;
}

// The rotations take the sine and cosine, not an angle; negating s turns the other way.
pMatrix3 pMatrix3::RotateX(float s, float c)
{
  return pMatrix3(pVector3(1, 0, 0), pVector3(0, c, -s), pVector3(0, s, c));
}

pMatrix3 pMatrix3::RotateY(float s, float c)
{
  return pMatrix3(pVector3(c, 0, s), pVector3(0, 1, 0), pVector3(-s, 0, c));
}

pMatrix3 pMatrix3::RotateZ(float s, float c)
{
  return pMatrix3(pVector3(c, -s, 0), pVector3(s, c, 0), pVector3(0, 0, 1));
}

// Builds a rotation that carries v onto +Z. The length h is a divisor, so v must not be zero.
pMatrix3 pMatrix3::RotateToZ(const pVector3& v)
{
  float g = std::sqrt(v.x * v.x + v.z * v.z);
  float h = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  float sy = 0, cy = 1;
  // A v along Y has g = 0 and no heading in the XZ plane, so the turn about Y stays the identity.
  // For v = (3,0,4), g is 5, sy 0.6 and cy 0.8, which takes v to (0,0,5).
  if (g != 0) {
    sy = v.x / g;
    cy = v.z / g;
  }
  // About Y into the YZ plane, then about X onto +Z.
  return RotateY(-sy, cy) * RotateX(v.y / h, g / h);
}
