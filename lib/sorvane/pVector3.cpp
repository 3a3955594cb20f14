/*
 * Tests two vectors for colinearity by a single ratio, and for orthogonality by their dot product.
 */
#include "lib/sorvane/pVector3.h"

#include <cmath>

pVector3::pVector3(float x, float y, float z) : x(x), y(y), z(z) {}

bool pVector3::Colinear(const pVector3& o, float tol) const
{
  // With x 0 the ratio is infinite or NaN, and neither comparison can hold.
  float k = o.x / x;
  return std::fabs(k * y - o.y) < tol && std::fabs(k * z - o.z) < tol;
}

bool pVector3::Orthogonal(const pVector3& o, float tol) const
{
  return std::fabs(*this * o) < tol;
}
