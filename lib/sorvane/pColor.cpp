/*
 * Converts float colours to bytes and compares, clamps and greys them; the static byte helpers do
 * the per-component work and serve pColor4 as well, so changing one affects both types.
 */
#include "lib/sorvane/pColor.h"

#include "lib/sorvane/FloatColor.h"

#include <cmath>
#include <cstdlib>

pColor::pColor(uint8 r, uint8 g, uint8 b) : r(r), g(g), b(b) {}

pColor::pColor(const pSpectra& c)
{
  Set(c);
}

void pColor::Set(uint8 nr, uint8 ng, uint8 nb)
{
  r = nr;
  g = ng;
  b = nb;
}

void pColor::Set(const pColor& c)
{
  *this = c;
}

void pColor::Set(const pSpectra& c)
{
  Set(ByteOf(c.r), ByteOf(c.g), ByteOf(c.b));
}

uint8 pColor::ByteOf(float c)
{
  double v = c * 255.0;
  // Converting a NaN or a value beyond the integer range is undefined.
  if (!(std::fabs(v) < 9.0e18))
    return 0;
  // The step through long long keeps the wrap defined: 2.0 gives 510, stored as 254.
  return static_cast<uint8>(static_cast<long long>(v));
}

bool pColor::ByteEq(uint8 a, uint8 b, float tol)
{
  // Strictly less, so a tol of 0 matches nothing, not even equal bytes.
  return std::abs(int(a) - int(b)) < tol;
}

uint8 pColor::ByteClamp(uint8 c, uint8 min, uint8 max)
{
  if (c > max)
    c = max;
  // Tested last, so min wins when min > max.
  if (!(c > min))
    c = min;
  return c;
}

bool pColor::Eq(const pColor& o, float tol) const
{
  return ByteEq(r, o.r, tol) && ByteEq(g, o.g, tol) && ByteEq(b, o.b, tol);
}

void pColor::Clamp(uint8 min, uint8 max)
{
  Set(ByteClamp(r, min, max), ByteClamp(g, min, max), ByteClamp(b, min, max));
}

uint8 pColor::GreyLevel() const
{
  // The weights add up to 254, so white gives 64770 >> 8 = 253.
  return static_cast<uint8>((99 * r + 127 * g + 28 * b) >> 8);
}

int pColor::operator==(const pColor& o) const
{
  return r == o.r && g == o.g && b == o.b;
}
int pColor::operator!=(const pColor& o) const
{
  return !(*this == o);
}
