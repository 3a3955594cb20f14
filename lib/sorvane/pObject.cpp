#include "lib/sorvane/pObject.h"

#include "lib/sorvane/SorvaneString.h"
#include "lib/sorvane/pPoint4.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

pObject::pObject(const char* n)
    : name(SorvaneString::Copy(n)),
      vertices(new pPointsArray()),
      normals(new pVectorsArray()),
      fOwnVertices(true)
{
  transform.Identity();
}

pObject::pObject(const char* n, long vertexInitial, long vertexStep, long faceInitial,
                 long faceStep)
    : pObject(n)
{
  vertices->SetAlloc(vertexInitial, vertexStep);
  faces.SetAlloc(faceInitial, faceStep);
}

pObject::pObject(const char* n, pPointsArray* v, pVectorsArray* nl)
    : name(SorvaneString::Copy(n)), vertices(v), normals(nl), fOwnVertices(false)
{
  transform.Identity();
}

pObject::~pObject()
{
  if (fOwnVertices) {
    delete vertices;
    delete normals;
  }
  std::free(name);
}

bool pObject::HasVertices() const { return CountVertices() > 0; }

bool pObject::HasGeometry() const { return HasVertices() || linePoints.CountItems() > 0; }

int32 pObject::CountVertices() const { return vertices != nullptr ? vertices->CountItems() : 0; }

void pObject::ClearNormals()
{
  if (!fOwnVertices)
    return;
  int32 n = CountVertices();
  normals->SetAlloc(n, 0);
  pVector3 zero(0, 0, 0);
  for (int32 i = 0; i < n; i++)
    normals->AddItem(zero);
}

void pObject::AddFaceNormal(const pFace& face)
{
  // Corners outside the lists are skipped, and a face of fewer than three
  // corners adds nothing: no read or write may leave the lists.
  const pPointsArray& p = *vertices;
  int32 nv = p.CountItems();
  int32 nn = normals->CountItems();
  int32 count = face.CountVertices();
  if (count < 3)
    return;
  int32 i0 = face[0], i1 = face[1], i2 = face[2];
  if (i0 < 0 || i0 >= nv || i1 < 0 || i1 >= nv || i2 < 0 || i2 >= nv)
    return;
  // Not normalised: larger faces weigh more.
  pVector3 n = pVector3(p[i0], p[i1]) ^ pVector3(p[i0], p[i2]);
  for (int32 k = 0; k < count; k++) {
    int32 i = face[k];
    if (i >= 0 && i < nn)
      (*normals)[i] += n;
  }
}

void pObject::SetNormals()
{
  if (!HasVertices() || normals == nullptr)
    return;
  for (int32 f = 0; f < faces.CountItems(); f++)
    if (faces[f] != nullptr)
      AddFaceNormal(*faces[f]);
}

void pObject::NormNormals()
{
  if (!fOwnVertices)
    return;
  for (int32 i = 0; i < normals->CountItems(); i++)
    (*normals)[i].Norm();
}

// Dots and lines are part of the object's extent as much as its faces, so a
// drawing made only of lines is fitted like any other.
void pObject::SetBounds()
{
  const pPointsArray* lists[2] = {vertices, &linePoints};
  bool any = false;
  for (const pPointsArray* list : lists)
    for (int32 i = 0; list != nullptr && i < list->CountItems(); i++) {
      if (!any)
        box.Set((*list)[i], (*list)[i]);
      else
        box |= (*list)[i];
      any = true;
    }
  if (!any) {
    sphere.Set(box.Center(), 0);
    return;
  }
  pPoint3 c = box.Center();
  float r2 = 0;
  for (const pPointsArray* list : lists)
    for (int32 i = 0; list != nullptr && i < list->CountItems(); i++)
      r2 = std::max(r2, pVector3(c, (*list)[i]).Length2());
  sphere.Set(c, std::sqrt(r2));
}

void pObject::MoveBy(const pVector3& v)
{
  // The line points are always the object's own.
  for (int32 i = 0; i < linePoints.CountItems(); i++)
    linePoints[i] += v;
  if (!fOwnVertices)
    return;
  for (int32 i = 0; i < vertices->CountItems(); i++)
    (*vertices)[i] += v;
  vertices->Touch();
}

void pObject::ScaleBy(float f)
{
  transform.X.w *= f;
  transform.Y.w *= f;
  transform.Z.w *= f;
  for (int32 i = 0; i < linePoints.CountItems(); i++)
    linePoints[i] *= f;
  if (!fOwnVertices)
    return;
  for (int32 i = 0; i < vertices->CountItems(); i++)
    (*vertices)[i] *= f;
  vertices->Touch();
}

static void TransformPoints(pPointsArray& points, const pMatrix4& m)
{
  for (int32 i = 0; i < points.CountItems(); i++) {
    pPoint3& p = points[i];
    p = (pPoint4(p.x, p.y, p.z, 1) * m).Perspective();
  }
}

void pObject::Transform(const pMatrix4& m)
{
  TransformPoints(linePoints, m);
  if (!fOwnVertices)
    return;
  TransformPoints(*vertices, m);
  vertices->Touch();
}
