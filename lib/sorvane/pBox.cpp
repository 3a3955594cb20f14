/*
 * Tests and merges axis-aligned boxes by comparing their corners component by component. The
 * in-place unions go through the plain ones, and a point is merged as a box of zero size.
 */
#include "lib/sorvane/pBox.h"

#include <algorithm>

// This is a point at the origin, not an empty box: merging (2, 3, 4) into it spans from 0 to that
// point. Start a union from a real point instead.
pBox::pBox() : min(0, 0, 0), max(0, 0, 0) {}

pBox::pBox(const pPoint3& mn, const pPoint3& mx) : min(mn), max(mx) {}

void pBox::Set(const pPoint3& mn, const pPoint3& mx)
{
  min = mn;
  max = mx;
}

pPoint3 pBox::Center() const
{
  return pPoint3((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, (min.z + max.z) * 0.5f);
}

bool pBox::Contains(const pPoint3& p) const
{
  return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y && min.z <= p.z
         && p.z <= max.z;
}

bool pBox::Contains(const pBox& b) const
{
  return b.min.x >= min.x && b.min.y >= min.y && b.min.z >= min.z && b.max.x <= max.x
         && b.max.y <= max.y && b.max.z <= max.z;
}

bool pBox::Excludes(const pPoint3& p) const
{
  return p.x < min.x || p.y < min.y || p.z < min.z || p.x > max.x || p.y > max.y || p.z > max.z;
}

// One separated axis is enough, and boxes that merely touch are not excluded. Partly overlapping
// boxes neither contain nor exclude each other.
bool pBox::Excludes(const pBox& b) const
{
  return b.max.x < min.x || b.max.y < min.y || b.max.z < min.z || b.min.x > max.x || b.min.y > max.y
         || b.min.z > max.z;
}

bool pBox::Eq(const pBox& b, float tol) const
{
  return min.Eq(b.min, tol) && max.Eq(b.max, tol);
}

int pBox::operator==(const pBox& b) const
{
  return min == b.min && max == b.max;
}
int pBox::operator!=(const pBox& b) const
{
  return !(*this == b);
}

pBox pBox::operator|(const pPoint3& p) const
{
  return *this | pBox(p, p);
}

pBox pBox::operator|(const pBox& b) const
{
  return pBox(
      pPoint3(std::min(min.x, b.min.x), std::min(min.y, b.min.y), std::min(min.z, b.min.z)),
      pPoint3(std::max(max.x, b.max.x), std::max(max.y, b.max.y), std::max(max.z, b.max.z)));
}

pBox& pBox::operator|=(const pPoint3& p)
{
  return *this = *this | p;
}
pBox& pBox::operator|=(const pBox& b)
{
  return *this = *this | b;
}
