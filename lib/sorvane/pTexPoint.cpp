/*
 * Stores and compares four-component texture coordinates; equality is exact, component by
 * component, so (1, 0, 0, 1) and (2, 0, 0, 2) differ.
 */
#include "lib/sorvane/pTexPoint.h"

pTexPoint::pTexPoint(float s, float t, float r, float q) : s(s), t(t), r(r), q(q) {}

void pTexPoint::Set(float ns, float nt, float nr, float nq)
{
  s = ns;
  t = nt;
  r = nr;
  q = nq;
}

void pTexPoint::Set(const pTexPoint& o)
{
  *this = o;
}

void pTexPoint::Clear()
{
  Set(0, 0, 0, 1);
}

int pTexPoint::operator==(const pTexPoint& o) const
{
  return s == o.s && t == o.t && r == o.r && q == o.q;
}

int pTexPoint::operator!=(const pTexPoint& o) const
{
  return !(*this == o);
}
