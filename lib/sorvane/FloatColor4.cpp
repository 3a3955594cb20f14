/*
 * Converts, compares, clamps and scales four-float colours, treating alpha like the other three
 * components throughout. The compound operators assign the result of the plain ones to *this, so
 * the arithmetic of each operation stands in one place.
 */
#include "lib/sorvane/FloatColor4.h"

#include "lib/sorvane/FloatColor.h"
#include "lib/sorvane/pColor4.h"

#include <cmath>

pSpectra4::pSpectra4(float r, float g, float b, float a) : r(r), g(g), b(b), a(a) {}

pSpectra4::pSpectra4(const pColor4& c)
{
  Set(c);
}

void pSpectra4::Set(float nr, float ng, float nb, float na)
{
  r = nr;
  g = ng;
  b = nb;
  a = na;
}

void pSpectra4::Set(const pSpectra4& c)
{
  *this = c;
}

void pSpectra4::Set(const pColor4& c)
{
  // The divisor is a double, so a component of 51 becomes 0.2 and 255 becomes 1.0 before narrowing
  // to float.
  Set(c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

bool pSpectra4::Eq(const pSpectra4& o, float tol) const
{
  // The bounds are strict: with tol 0 even identical colours differ, and a NaN component matches
  // nothing.
  return std::fabs(r - o.r) < tol && std::fabs(g - o.g) < tol && std::fabs(b - o.b) < tol
         && std::fabs(a - o.a) < tol;
}

void pSpectra4::Clamp(float min, float max)
{
  Set(pSpectra::ComponentClamp(r, min, max), pSpectra::ComponentClamp(g, min, max),
      pSpectra::ComponentClamp(b, min, max), pSpectra::ComponentClamp(a, min, max));
}

int pSpectra4::operator==(const pSpectra4& o) const
{
  // Exact comparison; Eq() suits values that went through arithmetic.
  return r == o.r && g == o.g && b == o.b && a == o.a;
}

int pSpectra4::operator!=(const pSpectra4& o) const
{
  return !(*this == o);
}

pSpectra4 pSpectra4::operator*(float f) const
{
  return pSpectra4(r * f, g * f, b * f, a * f);
}
pSpectra4 pSpectra4::operator/(float f) const
{
  return pSpectra4(r / f, g / f, b / f, a / f);
}
pSpectra4& pSpectra4::operator*=(float f)
{
  return *this = *this * f;
}
pSpectra4& pSpectra4::operator/=(float f)
{
  return *this = *this / f;
}
pSpectra4 pSpectra4::operator+(const pSpectra4& o) const
{
  return pSpectra4(r + o.r, g + o.g, b + o.b, a + o.a);
}
pSpectra4 pSpectra4::operator-(const pSpectra4& o) const
{
  return pSpectra4(r - o.r, g - o.g, b - o.b, a - o.a);
}
pSpectra4& pSpectra4::operator+=(const pSpectra4& o)
{
  return *this = *this + o;
}
pSpectra4& pSpectra4::operator-=(const pSpectra4& o)
{
  return *this = *this - o;
}
