#include "lib/sorvane/pMatrix4.h"

#include "lib/sorvane/pMatrix3.h"
#include "lib/sorvane/pVector3.h"

#include <utility>

pMatrix4::pMatrix4(const pVector4& x, const pVector4& y, const pVector4& z, const pVector4& w)
    : X(x), Y(y), Z(z), W(w)
{
}

pMatrix4::pMatrix4(const pMatrix3& m) : pMatrix4(m, pVector3(0, 0, 0)) {}

pMatrix4::pMatrix4(const pMatrix3& m, const pVector3& t)
    : X(m.X.x, m.X.y, m.X.z, t.x),
      Y(m.Y.x, m.Y.y, m.Y.z, t.y),
      Z(m.Z.x, m.Z.y, m.Z.z, t.z),
      W(0, 0, 0, 1)
{
}

void pMatrix4::Set0(const pVector4& c)
{
  X.x = c.x;
  Y.x = c.y;
  Z.x = c.z;
  W.x = c.w;
}

void pMatrix4::Set1(const pVector4& c)
{
  X.y = c.x;
  Y.y = c.y;
  Z.y = c.z;
  W.y = c.w;
}

void pMatrix4::Set2(const pVector4& c)
{
  X.z = c.x;
  Y.z = c.y;
  Z.z = c.z;
  W.z = c.w;
}

void pMatrix4::Set3(const pVector4& c)
{
  X.w = c.x;
  Y.w = c.y;
  Z.w = c.z;
  W.w = c.w;
}

pVector4 pMatrix4::Column(int j) const
{
  if (j == 0)
    return pVector4(X.x, Y.x, Z.x, W.x);
  if (j == 1)
    return pVector4(X.y, Y.y, Z.y, W.y);
  if (j == 2)
    return pVector4(X.z, Y.z, Z.z, W.z);
  return pVector4(X.w, Y.w, Z.w, W.w);
}

void pMatrix4::Identity()
{
  X.Set(1, 0, 0, 0);
  Y.Set(0, 1, 0, 0);
  Z.Set(0, 0, 1, 0);
  W.Set(0, 0, 0, 1);
}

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
  pMatrix4 r;
  r.Set0(Column(0) * m);
  r.Set1(Column(1) * m);
  r.Set2(Column(2) * m);
  r.Set3(Column(3) * m);
  return r;
}

pMatrix4& pMatrix4::operator*=(const pMatrix4& m)
{
  return *this = *this * m;
}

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
