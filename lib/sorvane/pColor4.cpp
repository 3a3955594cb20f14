/*
 * Gives colours with alpha the conversion, comparison and clamping of pColor, by calling its
 * static byte helpers on each of the four components.
 */
#include "lib/sorvane/pColor4.h"

#include "lib/sorvane/FloatColor4.h"
#include "lib/sorvane/pColor.h"

pColor4::pColor4(uint8 r, uint8 g, uint8 b, uint8 a) : r(r), g(g), b(b), a(a) {}

pColor4::pColor4(const pSpectra4& c)
{
  Set(c);
}

void pColor4::Set(uint8 nr, uint8 ng, uint8 nb, uint8 na)
{
  r = nr;
  g = ng;
  b = nb;
  a = na;
}

void pColor4::Set(const pColor4& c)
{
  *this = c;
}

void pColor4::Set(const pSpectra4& c)
{
  Set(pColor::ByteOf(c.r), pColor::ByteOf(c.g), pColor::ByteOf(c.b), pColor::ByteOf(c.a));
}

bool pColor4::Eq(const pColor4& o, float tol) const
{
  // Alpha counts like a colour here: one component differing by tol or more makes the whole
  // comparison false.
  return pColor::ByteEq(r, o.r, tol) && pColor::ByteEq(g, o.g, tol) && pColor::ByteEq(b, o.b, tol)
         && pColor::ByteEq(a, o.a, tol);
}

void pColor4::Clamp(uint8 min, uint8 max)
{
  // Alpha is clamped too: with max 100, an alpha of 255 becomes 100.
  Set(pColor::ByteClamp(r, min, max), pColor::ByteClamp(g, min, max),
      pColor::ByteClamp(b, min, max), pColor::ByteClamp(a, min, max));
}

int pColor4::operator==(const pColor4& o) const
{
  return r == o.r && g == o.g && b == o.b && a == o.a;
}

int pColor4::operator!=(const pColor4& o) const
{
  return !(*this == o);
}
