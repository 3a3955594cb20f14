/*
 * Implements the arithmetic, comparison and clamping of a colour held as three floats. Results may
 * leave the nominal range until Clamp is called, and the compound operators go through the plain
 * ones, so both forms give the same values.
 */
#include "lib/sorvane/FloatColor.h"

#include "lib/sorvane/pColor.h"

#include <cmath>

pSpectra::pSpectra(float r, float g, float b) : r(r), g(g), b(b) {}

pSpectra::pSpectra(const pColor& c)
{
  Set(c);
}

void pSpectra::Set(float nr, float ng, float nb)
{
  r = nr;
  g = ng;
  b = nb;
}

void pSpectra::Set(const pSpectra& c)
{
  *this = c;
}

void pSpectra::Set(const pColor& c)
{
  // The double constant forces a fractional division: 255 becomes 1 and 128 about 0.502.
  Set(c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

bool pSpectra::Eq(const pSpectra& o, float tol) const
{
  // The comparison is strict, so a tolerance of 0 matches nothing, not even the same colour.
  return std::fabs(r - o.r) < tol && std::fabs(g - o.g) < tol && std::fabs(b - o.b) < tol;
}

float pSpectra::ComponentClamp(float c, float min, float max)
{
  if (c > max)
    c = max;
  // Written as a negation because every comparison with NaN is false, which sends NaN to min.
  if (!(c > min))
    c = min;
  return c;
}

void pSpectra::Clamp(float min, float max)
{
  Set(ComponentClamp(r, min, max), ComponentClamp(g, min, max), ComponentClamp(b, min, max));
}

float pSpectra::GreyLevel() const
{
  // The weights add up to 1, so an even grey of 0.5 stays at 0.5.
  return 0.39f * r + 0.5f * g + 0.11f * b;
}

int pSpectra::operator==(const pSpectra& o) const
{
  return r == o.r && g == o.g && b == o.b;
}
int pSpectra::operator!=(const pSpectra& o) const
{
  return !(*this == o);
}

pSpectra pSpectra::operator*(float f) const
{
  return pSpectra(r * f, g * f, b * f);
}
pSpectra pSpectra::operator/(float f) const
{
  return pSpectra(r / f, g / f, b / f);
}
pSpectra& pSpectra::operator*=(float f)
{
  return *this = *this * f;
}
pSpectra& pSpectra::operator/=(float f)
{
  return *this = *this / f;
}
pSpectra pSpectra::operator+(const pSpectra& o) const
{
  return pSpectra(r + o.r, g + o.g, b + o.b);
}
pSpectra pSpectra::operator-(const pSpectra& o) const
{
  return pSpectra(r - o.r, g - o.g, b - o.b);
}
pSpectra& pSpectra::operator+=(const pSpectra& o)
{
  return *this = *this + o;
}
pSpectra& pSpectra::operator-=(const pSpectra& o)
{
  return *this = *this - o;
}
