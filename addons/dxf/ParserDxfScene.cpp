#include "addons/dxf/DxfFormat.h"
#include "addons/dxf/DxfMesh.h"
#include "addons/dxf/ParserDxf.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// The storage every line-point, dot and line list gets before its first item.
template <class List>
void GiveStorage(List& list)
{
  if (!list.IsAllocated())
    list.SetAlloc(16, 16);
}

}  // namespace

void ParserDxf::StartScene()
{
  fLayerColors.clear();
  fLayers.clear();
  fLinePoints.clear();
  std::fill(std::begin(fColorMaterials), std::end(fColorMaterials), -1L);
}

long ParserDxf::LayerObject(const std::string& name)
{
  auto found = fLayers.find(name);
  if (found != fLayers.end())
    return found->second;
  return AddLayer(name, DXF_DEFAULT_COLOR);
}

// Table entries always make an object, even for a name seen before; lookups
// by name find the first, as the scene's own search would.
long ParserDxf::AddLayer(const std::string& name, uint8 color)
{
  NewObject(name.c_str(), 256, 256, 256, 256);
  long index = scene->objects.CountItems() - 1;
  fLayerColors.push_back(color);
  fLayers.emplace(name, index);
  return index;
}

void ParserDxf::AddFace(long layer, pMaterial* material, const pPoint3* corners, int count)
{
  pObject* object = scene->objects[layer];
  long index[4];
  for (int i = 0; i < count; i++)
    index[i] = NewVertex(object, corners[i]);
  if (count == 3)
    object->faces.AddItem(new pFace(material, index[0], index[1], index[2]));
  else
    object->faces.AddItem(new pFace(material, index[0], index[1], index[2], index[3]));
}

void ParserDxf::AddMesh(long layer, pMaterial* material, const std::vector<long>& mesh, long m,
                        long n, long flags)
{
  DxfMesh grid(m, n, flags, long(mesh.size()));
  if (grid.IsShort()) {
    *GetTraceOutput() << "polyline mesh " << m << " x " << n << " has only " << long(mesh.size())
                      << " vertices: faces on the missing ones dropped" << QEVbufferEol;
  }
  pObject* object = scene->objects[layer];
  for (const DxfMesh::Quad& q : grid.Faces())
    object->faces.AddItem(new pFace(material, mesh[q.a], mesh[q.b], mesh[q.c], mesh[q.d]));
}

void ParserDxf::AddLine(long layer, const pPoint3& p1, const pPoint3& p2)
{
  pObject* object = scene->objects[layer];
  long first = LinePoint(object, p1);
  long second = LinePoint(object, p2);
  GiveStorage(object->lines);
  object->lines.AddItem(pSegment(first, second));
}

void ParserDxf::AddDot(long layer, const pPoint3& p)
{
  pObject* object = scene->objects[layer];
  long index = LinePoint(object, p);
  GiveStorage(object->dots);
  object->dots.AddItem(int32(index));
}

long ParserDxf::LinePoint(pObject* object, const pPoint3& p)
{
  GiveStorage(object->linePoints);
  int32 index = fLinePoints[&object->linePoints].Find(object->linePoints, p);
  if (index >= 0)
    return index;
  object->linePoints.AddItem(p);
  return object->linePoints.CountItems() - 1;
}

// Materials are looked up by colour value, so colour numbers with the same
// RGB share one; the cache only saves the search.
pMaterial* ParserDxf::MaterialForColor(uint8 color)
{
  long& cached = fColorMaterials[color];
  if (cached < 0) {
    cached = scene->materials.Search(fColors[color]);
    if (cached < 0) {
      char name[32];
      std::snprintf(name, sizeof(name), "material %d", int(scene->materials.CountItems()));
      NewMaterial(name, fColors[color]);
      cached = scene->materials.CountItems() - 1;
    }
  }
  return scene->materials[cached];
}
