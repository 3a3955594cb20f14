/*
 * Implements four-component point arithmetic in which w is treated like the other components until
 * Perspective divides it out.
 */
#include "lib/sorvane/pPoint4.h"

#include "lib/sorvane/pMatrix4.h"
#include "lib/sorvane/pPoint3.h"
#include "lib/sorvane/pVector4.h"

pPoint4::pPoint4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

pPoint4& pPoint4::operator=(const pVector4& v)
{
  Set(v.x, v.y, v.z, v.w);
  return *this;
}

void pPoint4::Set(float nx, float ny, float nz, float nw)
{
  x = nx;
  y = ny;
  z = nz;
  w = nw;
}

void pPoint4::Clear()
{
  Set(0, 0, 0, 0);
}

// Scaling includes w, so with nonzero f and w the position after Perspective stays the same: (1,
// 2, 3, 1) times 2 is (2, 4, 6, 2), which again gives (1, 2, 3).
pPoint4 pPoint4::operator*(float f) const
{
  return pPoint4(x * f, y * f, z * f, w * f);
}
pPoint4 pPoint4::operator/(float f) const
{
  return pPoint4(x / f, y / f, z / f, w / f);
}
pPoint4& pPoint4::operator*=(float f)
{
  return *this = *this * f;
}
pPoint4& pPoint4::operator/=(float f)
{
  return *this = *this / f;
}

float pPoint4::operator*(const pPoint4& p) const
{
  return x * p.x + y * p.y + z * p.z + w * p.w;
}
float pPoint4::operator*(const pVector4& v) const
{
  return x * v.x + y * v.y + z * v.z + w * v.w;
}

pPoint4 pPoint4::operator*(const pMatrix4& m) const
{
  // An affine matrix has the W row (0, 0, 0, 1), so w passes through unchanged. It also multiplies
  // the translation column, which a w of 0 therefore ignores.
  return pPoint4(*this * m.X, *this * m.Y, *this * m.Z, *this * m.W);
}

pPoint4& pPoint4::operator*=(const pMatrix4& m)
{
  return *this = *this * m;
}

pPoint4 pPoint4::operator+(const pPoint4& p) const
{
  return pPoint4(x + p.x, y + p.y, z + p.z, w + p.w);
}
pPoint4 pPoint4::operator+(const pVector4& v) const
{
  return pPoint4(x + v.x, y + v.y, z + v.z, w + v.w);
}
pPoint4 pPoint4::operator-(const pPoint4& p) const
{
  return pPoint4(x - p.x, y - p.y, z - p.z, w - p.w);
}
pPoint4 pPoint4::operator-(const pVector4& v) const
{
  return pPoint4(x - v.x, y - v.y, z - v.z, w - v.w);
}
pPoint4& pPoint4::operator+=(const pPoint4& p)
{
  return *this = *this + p;
}
pPoint4& pPoint4::operator+=(const pVector4& v)
{
  return *this = *this + v;
}
pPoint4& pPoint4::operator-=(const pPoint4& p)
{
  return *this = *this - p;
}
pPoint4& pPoint4::operator-=(const pVector4& v)
{
  return *this = *this - v;
}

// Compares raw components, so (1, 2, 3, 1) and (2, 4, 6, 2) differ although Perspective gives the
// same point.
int pPoint4::operator==(const pPoint4& p) const
{
  return x == p.x && y == p.y && z == p.z && w == p.w;
}

int pPoint4::operator!=(const pPoint4& p) const
{
  return !(*this == p);
}

pPoint3 pPoint4::Perspective() const
{
  // Dividing by a w of 0 gives no finite point, so the components come back as they are; a cleared
  // point takes this path.
  if (w == 0)
    return pPoint3(x, y, z);
  return pPoint3(x / w, y / w, z / w);
}
