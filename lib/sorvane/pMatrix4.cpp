/*
 * Implements 4x4 matrix arithmetic on four row vectors. Sums and scalar products go row by row to
 * the vector operators, while the matrix product works column by column through Column and
 * SetColumn. Compound operators finish a temporary before assigning it, so the right operand may
 * be the matrix itself.
 */
#include "lib/sorvane/pMatrix4.h"

#include "lib/sorvane/pMatrix3.h"
#include "lib/sorvane/pVector3.h"

#include <utility>

pMatrix4::pMatrix4(const pVector4& x, const pVector4& y, const pVector4& z, const pVector4& w)
    : X(x), Y(y), Z(z), W(w)
{
}

pMatrix4::pMatrix4(const pMatrix3& m) : pMatrix4(m, pVector3(0, 0, 0)) {}

// Each row takes its component of t as fourth entry, so (x, y, z, 1) maps to m times (x, y, z),
// plus t, and the W row keeps w at 1.
pMatrix4::pMatrix4(const pMatrix3& m, const pVector3& t)
    : X(m.X.x, m.X.y, m.X.z, t.x),
      Y(m.Y.x, m.Y.y, m.Y.z, t.y),
      Z(m.Z.x, m.Z.y, m.Z.z, t.z),
      W(0, 0, 0, 1)
{
}

void pMatrix4::Set0(const pVector4& c)
{
  SetColumn(0, c);
}
void pMatrix4::Set1(const pVector4& c)
{
  SetColumn(1, c);
}
void pMatrix4::Set2(const pVector4& c)
{
  SetColumn(2, c);
}
void pMatrix4::Set3(const pVector4& c)
{
  SetColumn(3, c);
}

// Column j is the j-th component of every row.
static float pVector4::*const kColumn[] = {&pVector4::x, &pVector4::y, &pVector4::z, &pVector4::w};

// j must be 0 to 3, since it indexes kColumn unchecked.
void pMatrix4::SetColumn(int j, const pVector4& c)
{
  float pVector4::*at = kColumn[j];
  X.*at = c.x;
  Y.*at = c.y;
  Z.*at = c.z;
  W.*at = c.w;
}

pVector4 pMatrix4::Column(int j) const
{
  float pVector4::*at = kColumn[j];
  return pVector4(X.*at, Y.*at, Z.*at, W.*at);
}

void pMatrix4::Identity()
{
  X.Set(1, 0, 0, 0);
  Y.Set(0, 1, 0, 0);
  Z.Set(0, 0, 1, 0);
  W.Set(0, 0, 0, 1);
}

// Swaps each of the six pairs across the diagonal once; a second swap would undo the first.
void pMatrix4::Transpose()
{
  std::swap(X.y, Y.x);
  std::swap(X.z, Z.x);
  std::swap(X.w, W.x);
  std::swap(Y.z, Z.y);
  std::swap(Y.w, W.y);
  std::swap(Z.w, W.z);
}

pMatrix4 pMatrix4::operator~() const
{
  pMatrix4 t = *this;
  t.Transpose();
  return t;
}

pMatrix4 pMatrix4::operator-() const
{
  return *this * -1;
}
pMatrix4 pMatrix4::operator+(const pMatrix4& m) const
{
  return pMatrix4(X + m.X, Y + m.Y, Z + m.Z, W + m.W);
}
pMatrix4 pMatrix4::operator-(const pMatrix4& m) const
{
  return pMatrix4(X - m.X, Y - m.Y, Z - m.Z, W - m.W);
}
pMatrix4& pMatrix4::operator+=(const pMatrix4& m)
{
  return *this = *this + m;
}
pMatrix4& pMatrix4::operator-=(const pMatrix4& m)
{
  return *this = *this - m;
}
pMatrix4 pMatrix4::operator*(float f) const
{
  return pMatrix4(X * f, Y * f, Z * f, W * f);
}
pMatrix4 pMatrix4::operator/(float f) const
{
  return pMatrix4(X / f, Y / f, Z / f, W / f);
}
pMatrix4& pMatrix4::operator*=(float f)
{
  return *this = *this * f;
}
pMatrix4& pMatrix4::operator/=(float f)
{
  return *this = *this / f;
}

pMatrix4 pMatrix4::operator*(const pMatrix4& m) const
{
  // Result column j is column j of this matrix transformed by m, which is what makes this matrix
  // act first.
  pMatrix4 r;
  for (int j = 0; j < 4; j++)
    r.SetColumn(j, Column(j) * m);
  return r;
}

pMatrix4& pMatrix4::operator*=(const pMatrix4& m)
{
  return *this = *this * m;
}

// Multiplies the diagonal entries only; the translation in X.w, Y.w and Z.w keeps its value.
void pMatrix4::Scale(float a, float b, float c)
{
  X.x *= a;
  Y.y *= b;
  Z.z *= c;
}

void pMatrix4::Scale(float a, float b, float c, float d)
{
  Scale(a, b, c);
  W.w *= d;
}

// Adds to the last column, so with a W row of (0, 0, 0, 1) the shift follows the existing
// transform: X.w of 5 and a of 2 give 7.
void pMatrix4::Translate(float a, float b, float c)
{
  X.w += a;
  Y.w += b;
  Z.w += c;
}

pMatrix4 pMatrix4::RotateX4(float s, float c)
{
  return pMatrix4(pMatrix3::RotateX(s, c));
}
pMatrix4 pMatrix4::RotateY4(float s, float c)
{
  return pMatrix4(pMatrix3::RotateY(s, c));
}
pMatrix4 pMatrix4::RotateZ4(float s, float c)
{
  return pMatrix4(pMatrix3::RotateZ(s, c));
}
