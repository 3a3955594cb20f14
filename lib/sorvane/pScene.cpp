#include "lib/sorvane/pScene.h"

#include "lib/sorvane/SorvaneProgress.h"
#include "lib/sorvane/SorvaneString.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// The share done of all, from `from` to `to`: added up step by step in
// float, many steps went past `to`.
static float Between(float from, float to, int32 done, int32 all)
{
  return from + float((double(to) - from) * done / all);
}

static void Report(SorvaneProgress* progress, float value)
{
  if (progress != nullptr)
    progress->Progress(value);
}

pScene::pScene(const char* n, long lightInitial, long lightStep, long materialInitial,
               long materialStep, long objectInitial, long objectStep)
    : name(SorvaneString::Copy(n)),
      background(0, 0, 0),
      ambientLight(0.2f, 0.2f, 0.2f),
      lights(lightInitial, lightStep),
      materials(materialInitial, materialStep),
      objects(objectInitial, objectStep)
{
}

pScene::~pScene()
{
  std::free(name);
}

void pScene::ClearMaterialCounts()
{
  for (int32 i = 0; i < materials.CountItems(); i++)
    if (materials[i] != nullptr)
      materials[i]->faceCount = 0;
}

void pScene::SetMaterialCounts()
{
  // CountMaterials adds to the counters, so they must start at zero.
  ClearMaterialCounts();
  for (int32 i = 0; i < objects.CountItems(); i++)
    if (objects[i] != nullptr)
      objects[i]->CountMaterials();
}

void pScene::SetNormals(SorvaneProgress* progress, float from, float to)
{
  SetNormals(progress, from, to, false);
}

void pScene::SetNormals(SorvaneProgress* progress, float from, float to, bool countMaterials)
{
  int32 n = objects.CountItems();
  Report(progress, from);
  // All clear before any accumulates, all accumulate before any normalises,
  // so objects sharing a vertex list are smoothed across each other.
  for (int32 i = 0; i < n; i++)
    if (objects[i] != nullptr)
      objects[i]->ClearNormals();
  for (int32 i = 0; i < n; i++) {
    if (objects[i] != nullptr)
      objects[i]->SetNormals(countMaterials);
    Report(progress, Between(from, to, i + 1, 2 * n));
  }
  for (int32 i = 0; i < n; i++) {
    if (objects[i] != nullptr)
      objects[i]->NormNormals();
    Report(progress, Between(from, to, n + i + 1, 2 * n));
  }
}

void pScene::SetBounds(SorvaneProgress* progress, float from, float to)
{
  int32 n = objects.CountItems();
  Report(progress, from);
  for (int32 i = 0; i < n; i++) {
    if (objects[i] != nullptr)
      objects[i]->SetBounds();
    Report(progress, Between(from, to, i + 1, 2 * n));
  }
  // An object with nothing in it has no place: letting its empty box join
  // would pull the fit towards the origin.
  bool first = true;
  for (int32 i = 0; i < n; i++) {
    if (objects[i] != nullptr && objects[i]->HasGeometry()) {
      box = first ? objects[i]->box : box | objects[i]->box;
      first = false;
    }
    Report(progress, Between(from, to, n + i + 1, 2 * n));
  }
  pPoint3 c = box.Center();
  float r = 0;
  for (int32 i = 0; i < n; i++) {
    pObject* o = objects[i];
    if (o != nullptr && o->HasGeometry())
      r = std::max(r, pVector3(c, o->sphere.center).Length() + o->sphere.radius);
  }
  // Squares of coordinates beyond about 1e19 overflow a float.
  if (!std::isfinite(r)) {
    double far = 0;
    for (int32 i = 0; i < n; i++) {
      pObject* o = objects[i];
      if (o != nullptr && o->HasGeometry()) {
        double x = o->sphere.center.x - c.x, y = o->sphere.center.y - c.y;
        double z = o->sphere.center.z - c.z;
        far = std::max(far, std::sqrt(x * x + y * y + z * z) + o->sphere.radius);
      }
    }
    r = float(far);
  }
  sphere.Set(c, r);
  FitBoundsToBulk();
}

void pScene::MoveBy(const pVector3& t, SorvaneProgress* progress, float from, float to)
{
  int32 n = objects.CountItems();
  Report(progress, from);
  for (int32 i = 0; i < lights.CountItems(); i++)
    if (lights[i] != nullptr)
      lights[i]->MoveBy(t);
  view.to += t;
  view.from += t;
  // The file's camera is kept as the matrix reads it: its eye and target
  // are the negated from and to.
  fileView.to -= t;
  fileView.from -= t;
  for (int32 k = 1; k <= n; k++) {
    if (objects[k - 1] != nullptr)
      objects[k - 1]->MoveBy(t);
    Report(progress, from + k * (to - from) / n);
  }
}

void pScene::ScaleBy(float f, SorvaneProgress* progress, float from, float to)
{
  int32 n = objects.CountItems();
  Report(progress, from);
  for (int32 i = 0; i < lights.CountItems(); i++)
    if (lights[i] != nullptr)
      lights[i]->ScaleBy(f);
  view.distance *= f;
  fileView.distance *= f;
  fileView.to *= f;
  fileView.from *= f;
  for (int32 k = 1; k <= n; k++) {
    if (objects[k - 1] != nullptr)
      objects[k - 1]->ScaleBy(f);
    Report(progress, from + k * (to - from) / n);
  }
}

float pScene::ScaleFactor(float radius) const
{
  // A scene without extent (no vertex, or a single distinct one) has no
  // finite factor: it is moved but not scaled.
  float f = radius / sphere.radius;
  // A radius of 1 over a sphere radius of 4 gives 0.25; a sphere radius of 0 gives infinity or
  // NaN, which becomes 1.
  return std::isfinite(f) ? f : 1.0f;
}

void pScene::MoveTo(const pPoint3& center, SorvaneProgress* progress, float from, float to)
{
  MoveBy(pVector3(sphere.center, center), progress, from, to);
}

void pScene::ScaleTo(float radius, SorvaneProgress* progress, float from, float to)
{
  ScaleBy(ScaleFactor(radius), progress, from, to);
}

void pScene::NormalizeTo(const pSphere& target, SorvaneProgress* progress, float from, float to)
{
  float middle = from + (to - from) * 0.5f;
  MoveTo(target.center, progress, from, middle);
  ScaleTo(target.radius, progress, middle, to);
}

namespace {

const float kFloatSafeRadius = 1e15f;

}  // namespace

void pScene::Preprocess(const pSphere* target, SorvaneProgress* progress, float from, float to)
{
  float s = (to - from) * 0.2f;
  // The material counts are taken in the normals' walk over the faces.
  ClearMaterialCounts();
  SetNormals(progress, from, from + s, true);
  SetBounds(progress, from + s, from + 2 * s);
  unnormalizedSphere = sphere;
  if (target == nullptr)
    return;
  NormalizeTo(*target, progress, from + 2 * s, from + 4 * s);
  // Points far out of a small bulk, fitted with it, can pass what a float
  // holds, or what the view can compute with: their faces go as those of a
  // point that was no number, the points to the middle of the bulk.
  DropNonFiniteVertices(kFloatSafeRadius * std::max(1.0f, target->radius), &target->center);
  // Face normals are cross products of edges: far beyond 1e19 or below
  // 1e-19 they overflow or vanish in float, so they are made again at the
  // fitted size.
  float r = unnormalizedSphere.radius;
  if (r > kFloatSafeRadius || (r > 0 && r < 1 / kFloatSafeRadius)) {
    SetNormals(progress, from + 4 * s, from + 4.5f * s, false);
    SetBounds(progress, from + 4.5f * s, from + 5 * s);
    return;
  }
  SetBounds(progress, from + 4 * s, from + 5 * s);
}

// Compares spheres and keeps no flag, so a fit that changes nothing counts as not normalised.
bool pScene::IsNormalized() const
{
  return sphere != unnormalizedSphere;
}

void pScene::Unnormalize()
{
  // Scaling is about the origin, so the centre goes there first.
  pSphere original = unnormalizedSphere;
  float f = ScaleFactor(original.radius);
  pVector3 toOrigin(sphere.center, pPoint3(0, 0, 0));
  MoveBy(toOrigin, nullptr, 0, 1);
  ScaleBy(f, nullptr, 0, 1);
  pVector3 back(pPoint3(0, 0, 0), original.center);
  MoveBy(back, nullptr, 0, 1);
  // The box goes through the same three steps: with the centre at the origin, f of 5 and an
  // original centre of (10, 0, 0), corner (1, 0, 0) becomes (15, 0, 0).
  box.Set((box.min + toOrigin) * f + back, (box.max + toOrigin) * f + back);
  sphere = original;
}

void pScene::ReverseFaces()
{
  for (int32 i = 0; i < objects.CountItems(); i++) {
    pObject* o = objects[i];
    for (int32 f = 0; o != nullptr && f < o->faces.CountItems(); f++)
      if (o->faces[f] != nullptr)
        o->faces[f]->Reverse();
  }
}

bool pScene::HasTransparentFaces() const
{
  for (int32 i = 0; i < objects.CountItems(); i++) {
    const pObject* o = objects[i];
    for (int32 f = 0; o != nullptr && f < o->faces.CountItems(); f++) {
      const pFace* face = o->faces[f];
      // A face without a material counts as opaque.
      if (face != nullptr && face->material != nullptr && face->material->opacity < 1)
        return true;
    }
  }
  return false;
}

void pScene::SetDefaultView()
{
  // Reads the measured sphere, so SetBounds must have run first.
  view.SetTo(sphere.radius * 1.5f, sphere.center);
}

void pScene::Merge(pScene* other)
{
  // Merging a scene into itself would append to the list being walked, and the loop would not end.
  if (other == nullptr || other == this)
    return;
  materials.GrowForItems(other->materials.CountItems());
  for (int32 i = 0; i < other->materials.CountItems(); i++)
    if (other->materials[i] != nullptr)
      materials.AddItem(other->materials[i]);
  // Emptying the source list keeps the moved materials from being held by both scenes; lights are
  // not moved.
  other->materials.ClearItems();
  objects.GrowForItems(other->objects.CountItems());
  for (int32 i = 0; i < other->objects.CountItems(); i++)
    if (other->objects[i] != nullptr)
      objects.AddItem(other->objects[i]);
  other->objects.ClearItems();
}
