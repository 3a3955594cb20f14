#include "lib/sorvane/pObject.h"

#include "lib/sorvane/SorvaneRanges.h"
#include "lib/sorvane/SorvaneString.h"
#include "lib/sorvane/pMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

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

bool pObject::HasVertices() const
{
  return CountVertices() > 0;
}

bool pObject::HasGeometry() const
{
  return HasVertices() || linePoints.CountItems() > 0;
}

int32 pObject::CountVertices() const
{
  return vertices != nullptr ? vertices->CountItems() : 0;
}

// The passes below run over whole lists on plain floats: a million
// triangles are a few tight loops, with the same arithmetic, in the same
// order, as the vector operators.

bool pObject::KeepsNormals() const
{
  return givenNormals && normals != nullptr && normals->CountItems() == CountVertices();
}

void pObject::ClearNormals()
{
  if (!fOwnVertices || KeepsNormals())
    return;
  // Given normals that do not fit the vertices are replaced by computed ones.
  givenNormals = false;
  normals->AssignZeros(CountVertices());
}

namespace {

// Faces come in runs of one material: a run is counted, then added once.
class MaterialRun {
public:
  ~MaterialRun() { Flush(); }
  void Add(pMaterial* m)
  {
    if (m != fMaterial) {
      Flush();
      fMaterial = m;
    }
    fLength++;
  }

private:
  void Flush()
  {
    if (fMaterial != nullptr)
      fMaterial->faceCount += fLength;
    fLength = 0;
  }

  pMaterial* fMaterial = nullptr;
  int32 fLength = 0;
};

}  // namespace

void pObject::CountMaterials()
{
  MaterialRun run;
  for (int32 f = 0; f < faces.CountItems(); f++)
    run.Add(faces[f]->material);
}

// Corners outside the lists are skipped, and a face of fewer than three
// corners adds nothing: no read or write may leave the lists.
void pObject::SetNormals(bool countMaterials)
{
  if (!HasVertices() || normals == nullptr || faces.CountItems() == 0 || KeepsNormals()) {
    if (countMaterials)
      CountMaterials();
    return;
  }
  MaterialRun run;
  const pPoint3* p = vertices->Items();
  pVector3* normal = normals->Items();
  uint32 nv = uint32(vertices->CountItems());
  uint32 nn = uint32(normals->CountItems());
  const pFace* face = faces[0];
  const pFace* end = face + faces.CountItems();
  for (; face < end; face++) {
    if (countMaterials)
      run.Add(face->material);
    int32 corners = face->CountVertices();
    if (corners < 3)
      continue;
    const int32* c = face->Indices();
    // Negative indices wrap to large ones and fail the test too.
    uint32 i0 = uint32(c[0]), i1 = uint32(c[1]), i2 = uint32(c[2]);
    if (i0 >= nv || i1 >= nv || i2 >= nv)
      continue;
    pPoint3 a = p[i0], b = p[i1], d = p[i2];
    float ax = b.x - a.x, ay = b.y - a.y, az = b.z - a.z;
    float bx = d.x - a.x, by = d.y - a.y, bz = d.z - a.z;
    // Not normalised: larger faces weigh more.
    float nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    auto add = [&](uint32 i) {
      pVector3& t = normal[i];
      t.x = t.x + nx;
      t.y = t.y + ny;
      t.z = t.z + nz;
    };
    // A triangle's corners were checked against the vertices, which have
    // their normals: no test left.
    if (corners == 3 && nv <= nn) {
      add(i0);
      add(i1);
      add(i2);
      continue;
    }
    for (int32 k = 0; k < corners; k++)
      if (uint32(c[k]) < nn)
        add(uint32(c[k]));
  }
}

// The per-point passes below run on several threads for long lists: each
// point on its own, or minima and maxima, which come out the same however
// the list is cut (ties keep the earlier point, a NaN stays where it is).

void pObject::NormNormals()
{
  if (!fOwnVertices)
    return;
  pVector3* n = normals->Items();
  SorvaneRanges(size_t(normals->CountItems())).Run([n](int32, size_t from, size_t to) {
    for (size_t i = from; i < to; i++) {
      // A vertex no face uses keeps its zero normal.
      float length = std::sqrt(n[i].x * n[i].x + n[i].y * n[i].y + n[i].z * n[i].z);
      if (length != 0) {
        n[i].x /= length;
        n[i].y /= length;
        n[i].z /= length;
      }
    }
  });
}

namespace {

// In locals: through the references the compiler would store at each point.
void WidenOver(pPoint3& min, pPoint3& max, const pPoint3* p, size_t from, size_t to)
{
  float x0 = min.x, y0 = min.y, z0 = min.z, x1 = max.x, y1 = max.y, z1 = max.z;
  for (size_t i = from; i < to; i++) {
    x0 = std::min(x0, p[i].x);
    y0 = std::min(y0, p[i].y);
    z0 = std::min(z0, p[i].z);
    x1 = std::max(x1, p[i].x);
    y1 = std::max(y1, p[i].y);
    z1 = std::max(z1, p[i].z);
  }
  min.Set(x0, y0, z0);
  max.Set(x1, y1, z1);
}

// Each range starts from the box so far, and the ranges' boxes widen it in
// order: the same as one walk.
void Widen(pPoint3& min, pPoint3& max, const pPointsArray& list)
{
  const pPoint3* p = list.Items();
  SorvaneRanges ranges(size_t(list.CountItems()));
  std::vector<pPoint3> mins(size_t(ranges.Count()), min), maxes(size_t(ranges.Count()), max);
  ranges.Run([&](int32 k, size_t from, size_t to) { WidenOver(mins[k], maxes[k], p, from, to); });
  for (int32 k = 0; k < ranges.Count(); k++) {
    min.x = std::min(min.x, mins[k].x);
    min.y = std::min(min.y, mins[k].y);
    min.z = std::min(min.z, mins[k].z);
    max.x = std::max(max.x, maxes[k].x);
    max.y = std::max(max.y, maxes[k].y);
    max.z = std::max(max.z, maxes[k].z);
  }
}

float FarthestSquared(const pPoint3& c, const pPointsArray& list, float r2)
{
  const pPoint3* p = list.Items();
  SorvaneRanges ranges(size_t(list.CountItems()));
  std::vector<float> far(size_t(ranges.Count()), r2);
  ranges.Run([&](int32 k, size_t from, size_t to) {
    float r = far[k];
    for (size_t i = from; i < to; i++) {
      float x = p[i].x - c.x, y = p[i].y - c.y, z = p[i].z - c.z;
      r = std::max(r, x * x + y * y + z * z);
    }
    far[k] = r;
  });
  for (float r : far)
    r2 = std::max(r2, r);
  return r2;
}

double FarthestSquaredInDouble(const pPoint3& c, const pPointsArray& list, double r2)
{
  const pPoint3* p = list.Items();
  int32 count = list.CountItems();
  for (int32 i = 0; i < count; i++) {
    double x = double(p[i].x) - c.x, y = double(p[i].y) - c.y, z = double(p[i].z) - c.z;
    r2 = std::max(r2, x * x + y * y + z * z);
  }
  return r2;
}

void MovePoints(pPointsArray& list, const pVector3& v)
{
  pPoint3* p = list.Items();
  SorvaneRanges(size_t(list.CountItems())).Run([p, v](int32, size_t from, size_t to) {
    for (size_t i = from; i < to; i++) {
      p[i].x = p[i].x + v.x;
      p[i].y = p[i].y + v.y;
      p[i].z = p[i].z + v.z;
    }
  });
}

void ScalePoints(pPointsArray& list, float f)
{
  pPoint3* p = list.Items();
  SorvaneRanges(size_t(list.CountItems())).Run([p, f](int32, size_t from, size_t to) {
    for (size_t i = from; i < to; i++) {
      p[i].x *= f;
      p[i].y *= f;
      p[i].z *= f;
    }
  });
}

}  // namespace

// Dots and lines are part of the object's extent as much as its faces, so a
// drawing made only of lines is fitted like any other.
void pObject::SetBounds()
{
  const pPointsArray* lists[2] = {vertices, &linePoints};
  const pPointsArray* first = nullptr;
  for (const pPointsArray* list : lists)
    if (first == nullptr && list != nullptr && list->CountItems() > 0)
      first = list;
  if (first == nullptr) {
    sphere.Set(box.Center(), 0);
    return;
  }
  pPoint3 min = (*first)[0], max = (*first)[0];
  for (const pPointsArray* list : lists)
    if (list != nullptr)
      Widen(min, max, *list);
  box.Set(min, max);
  pPoint3 c = box.Center();
  float r2 = 0;
  for (const pPointsArray* list : lists)
    if (list != nullptr)
      r2 = FarthestSquared(c, *list, r2);
  // Squares overflow beyond about 1e19 and vanish below 1e-19: in double.
  if (!std::isfinite(r2) || (r2 == 0 && box.min != box.max)) {
    double far2 = 0;
    for (const pPointsArray* list : lists)
      if (list != nullptr)
        far2 = FarthestSquaredInDouble(c, *list, far2);
    sphere.Set(c, float(std::sqrt(far2)));
    return;
  }
  sphere.Set(c, std::sqrt(r2));
}

void pObject::MoveBy(const pVector3& v)
{
  // The line points are always the object's own.
  MovePoints(linePoints, v);
  if (!fOwnVertices)
    return;
  MovePoints(*vertices, v);
  vertices->Touch();
}

void pObject::ScaleBy(float f)
{
  transform.X.w *= f;
  transform.Y.w *= f;
  transform.Z.w *= f;
  ScalePoints(linePoints, f);
  if (!fOwnVertices)
    return;
  ScalePoints(*vertices, f);
  vertices->Touch();
}

static float Row(const pVector4& r, float x, float y, float z)
{
  return x * r.x + y * r.y + z * r.z + 1.0f * r.w;
}

// (x, y, z, 1) times the matrix rows, then the perspective divide, as
// pPoint4 does it. A w of 1 (any affine matrix) divides by 1, which changes
// nothing, so the division is left out there.
static void TransformPoints(pPointsArray& points, const pMatrix4& m)
{
  pPoint3* p = points.Items();
  SorvaneRanges(size_t(points.CountItems())).Run([p, &m](int32, size_t from, size_t to) {
    for (size_t i = from; i < to; i++) {
      float x = p[i].x, y = p[i].y, z = p[i].z;
      float tx = Row(m.X, x, y, z), ty = Row(m.Y, x, y, z), tz = Row(m.Z, x, y, z);
      float w = Row(m.W, x, y, z);
      bool divide = w != 0 && w != 1;
      p[i].x = divide ? tx / w : tx;
      p[i].y = divide ? ty / w : ty;
      p[i].z = divide ? tz / w : tz;
    }
  });
}

void pObject::Transform(const pMatrix4& m)
{
  TransformPoints(linePoints, m);
  if (!fOwnVertices)
    return;
  TransformPoints(*vertices, m);
  vertices->Touch();
}
