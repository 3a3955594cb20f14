/*
 * Turns a profile of points about the local Y axis into rings of vertices, joins neighbouring
 * rings with faces, and places the result on the solid's own axis and origin. The sphere, cone and
 * torus builders take position and profile from the shape and pass them to one of two ring
 * builders. Faces name vertices by computed index, so the order in which vertices are added must
 * match the face loops.
 */
#include "lib/sorvane/SorvaneParser.h"

#include "lib/sorvane/pCone.h"
#include "lib/sorvane/pMatrix3.h"
#include "lib/sorvane/pMatrix4.h"
#include "lib/sorvane/pTorus.h"

#include <cmath>
#include <cstdio>
#include <memory>

// Whether n rings of `perRing` items each (plus a few) fit in an array;
// when they do not, nothing is built.
static bool RingsFit(long n, long perRing)
{
  // The 2 leaves room for the two end vertices of BuildSpinObject. perRing must not be 0, so
  // callers test the profile length first.
  return n >= 1 && n <= (0x7fffffffL - 2) / perRing;
}

// Local Y onto the axis direction, then the move to origin.
static pMatrix4 SpinPlacement(const pPoint3& origin, const pVector3& axis)
{
  pVector3 direction = axis;
  // A flat solid has no axis to turn onto; keep the local frame upright.
  if (direction.Length2() == 0)
    direction.Set(0, 1, 0);
  pMatrix3 rotation = pMatrix3::RotateX(1, 0) * ~pMatrix3::RotateToZ(direction);
  return pMatrix4(rotation, pVector3(origin.x, origin.y, origin.z));
}

// Profile point p turned about the local Y axis by angle a.
static pPoint3 SpinPoint(const pPoint3& p, double a)
{
  double c = std::cos(a), s = std::sin(a);
  return pPoint3(p.x * c + p.z * s, p.y, p.z * c - p.x * s);
}

static double RingAngle(long ring, long steps)
{
  // With 4 steps the rings stand at 0, 90, 180 and 270 degrees; none is made at 360, because the
  // last ring's faces join back to the first.
  return ring * 2 * M_PI / steps;
}

pObject* SorvaneParser::NewSpinObject()
{
  char name[32];
  std::snprintf(name, sizeof(name), "spin %d", int(scene->objects.CountItems()));
  return NewObject(name);
}

pObject* SorvaneParser::BuildSpinObject(const pPointsArray* profile, pMaterial* m,
                                        const pPoint3& origin, const pVector3& axis, long steps)
{
  pObject* o = NewSpinObject();
  long k = profile != nullptr ? profile->CountItems() : 0;
  long n = steps;
  if (k < 3 || !RingsFit(n, k - 1))
    return o;
  ChargeGeometry(uint64(n) * uint64(k - 2) + 2, uint64(n) * uint64(k - 1));
  const pPointsArray& p = *profile;
  o->vertices->SetAlloc(n * (k - 2) + 2, 0);
  // The profile's ends are added once, unturned, as vertices 0 and 1, so ring i starts at 2 + i *
  // (k - 2).
  o->vertices->AddItem(p[0]);
  o->vertices->AddItem(p[k - 1]);
  for (long i = 0; i < n; i++)
    for (long j = 1; j <= k - 2; j++)
      o->vertices->AddItem(SpinPoint(p[j], RingAngle(i, n)));
  o->Transform(SpinPlacement(origin, axis));

  o->faces.SetAlloc(n * (k - 1), 0);
  for (long i = 0; i < n; i++) {
    long e = 2 + i * (k - 2);
    long f = i == n - 1 ? 2 : 2 + (i + 1) * (k - 2);
    // With k = 5 and n = 8, ring 0 has e = 2 and f = 5 and gives (0, 2, 5), (2, 3, 6, 5), (3, 4,
    // 7, 6) and (1, 7, 4).
    o->faces.AddItem(pFace(m, 0, e, f));
    for (long j = 1; j <= k - 3; j++, e++, f++)
      o->faces.AddItem(pFace(m, e, e + 1, f + 1, f));
    o->faces.AddItem(pFace(m, 1, f, e));
  }
  return o;
}

pObject* SorvaneParser::BuildSpinObject2(const pPointsArray* profile, pMaterial* m,
                                         const pPoint3& origin, const pVector3& axis, long steps)
{
  pObject* o = NewSpinObject();
  long k = profile != nullptr ? profile->CountItems() : 0;
  long n = steps;
  if (k < 2 || !RingsFit(n, k))
    return o;
  ChargeGeometry(uint64(n) * uint64(k), uint64(n) * uint64(k - 1));
  const pPointsArray& p = *profile;
  o->vertices->SetAlloc(n * k, 0);
  for (long i = 0; i < n; i++)
    for (long j = 0; j < k; j++)
      o->vertices->AddItem(SpinPoint(p[j], RingAngle(i, n)));
  o->Transform(SpinPlacement(origin, axis));

  o->faces.SetAlloc(n * (k - 1), 0);
  for (long i = 0; i < n; i++) {
    long a = i * k;
    long d = i == n - 1 ? 0 : (i + 1) * k;
    // The profile's last point is not joined to its first, so a closed outline has to repeat its
    // starting point.
    for (long j = 0; j <= k - 2; j++, a++, d++)
      o->faces.AddItem(pFace(m, a, d, d + 1, a + 1));
  }
  return o;
}

pObject* SorvaneParser::BuildSphere(const pSphere& sphere, pMaterial* m, long segments, long steps)
{
  pPoint3 origin;
  pVector3 axis;
  sphere.GetPosition(origin, axis);
  std::unique_ptr<pPointsArray> profile(sphere.GenerateSpinDesc(segments));
  return BuildSpinObject(profile.get(), m, origin, axis, steps);
}

pObject* SorvaneParser::BuildCone(const pCone& cone, pMaterial* m, long steps)
{
  pPoint3 origin;
  pVector3 axis;
  cone.GetPosition(origin, axis);
  std::unique_ptr<pPointsArray> profile(cone.GenerateSpinDesc(1));
  return BuildSpinObject(profile.get(), m, origin, axis, steps);
}

pObject* SorvaneParser::BuildTorus(const pTorus& torus, pMaterial* m, long segments, long steps)
{
  pPoint3 origin;
  pVector3 axis;
  torus.GetPosition(origin, axis);
  std::unique_ptr<pPointsArray> profile(torus.GenerateSpinDesc(segments));
  return BuildSpinObject2(profile.get(), m, origin, axis, steps);
}
