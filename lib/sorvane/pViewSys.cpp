/*
 * Keeps a camera's eye, target, distance and axes, and turns them into a viewing matrix on
 * request. The placing and moving methods leave the matrix alone, so one of the build methods must
 * run after them before GetMatrix reflects the change.
 */
#include "lib/sorvane/pViewSys.h"

#include "lib/sorvane/pMatrix3.h"

#include <cmath>

pViewSys::pViewSys()
{
  for (float& m : matrix)
    m = 0;
  SetDefault();
}

void pViewSys::SetDefault()
{
  SetTo(1.5f, pPoint3(0, 0, 0));
}

void pViewSys::SetFrame(const pVector3& direction)
{
  n = direction;
  // An eye on its target has no direction to look along: look down +Z.
  if (n.Length2() == 0)
    n.Set(0, 0, 1);
  n.Norm();
  pVector3 up(0, 1, 0);
  // Removes from up its part along n, leaving a vector at right angles to n; it is zero when the
  // two are parallel.
  v = up - n * (up * n);
  // Looking straight up or down: take the up vector from Z instead.
  if (v.Length2() == 0) {
    pVector3 back(0, 0, 1);
    v = back - n * (back * n);
  }
  v.Norm();
  // With n (0, 0, 1) and v (0, 1, 0) this gives u (1, 0, 0).
  u = v ^ n;
}

void pViewSys::SetTo(float d, const pPoint3& target)
{
  distance = d;
  to = target;
  from.Set(0, 0, -d);
  SetFrame(pVector3(from, to));
}

void pViewSys::SetTo(const pPoint3& eye, const pPoint3& target, float roll)
{
  distance = pVector3(eye, target).Length();
  from = eye;
  to = target;
  SetFrame(pVector3(from, to));
  v *= pMatrix3::RotateZ(std::sin(roll), std::cos(roll));
  u = v ^ n;
}

void pViewSys::Rotate(const pVector3& axis, float angle)
{
  pMatrix3 a = pMatrix3::RotateToZ(axis);
  pMatrix3 q = a * pMatrix3::RotateZ(std::sin(angle), std::cos(angle)) * ~a;
  v *= q;
  n *= q;
  u = v ^ n;
  // The target stays put and the eye is placed again from the turned n, which must keep unit
  // length for distance to hold.
  from = to - n * distance;
}

void pViewSys::RotateU(float angle)
{
  // Passes a copy, so the axis does not refer to the frame that Rotate is rewriting.
  Rotate(pVector3(u), angle);
}
void pViewSys::RotateV(float angle)
{
  Rotate(pVector3(v), angle);
}
void pViewSys::RotateN(float angle)
{
  Rotate(pVector3(n), angle);
}

void pViewSys::Zoom(float dz)
{
  distance += dz;
  from = to - n * distance;
}

void pViewSys::BuildMatrix()
{
  const float m[16] = {u.x, v.x, n.x, 0, u.y,      v.y,      n.y,      0,
                       u.z, v.z, n.z, 0, from * u, from * v, from * n, 1};
  for (int i = 0; i < 16; i++)
    matrix[i] = m[i];
}

void pViewSys::BuildMatrix2()
{
  // Writes the same array as BuildMatrix, transposed, so whichever build ran last decides the
  // layout a reader of the matrix finds.
  const float m[16] = {u.x, u.y, u.z, from * u, v.x, v.y, v.z, from * v,
                       n.x, n.y, n.z, from * n, 0,   0,   0,   1};
  for (int i = 0; i < 16; i++)
    matrix[i] = m[i];
}
