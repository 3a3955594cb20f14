#include "addons/dxf/DxfFormat.h"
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
  fLayers.clear();
  fLayerIds.clear();
  fLastLayer = -1;
  fLinePoints.clear();
  std::fill(std::begin(fColorMaterials), std::end(fColorMaterials), -1L);
  fTrueColorMaterials.clear();
  fBlocks.clear();
  fBlock = nullptr;
  // Enough for a drawing of arrays of inserts, not for a file that
  // multiplies a few groups into more than memory holds.
  fInsertLimit =
      std::clamp(16.0 * double(GetLexer()->GetInputSize()), double(1 << 20), double(1 << 26));
  fInsertBudget = fInsertLimit;
  fDefaultLayer = LayerId(kDxfDefaultLayer);
  fBlockLayer = LayerId(kDxfBlockLayer);
}

// Layers are known by number from their first mention; their objects are
// made when the table names them or something is drawn on them.
long ParserDxf::LayerId(std::string_view name)
{
  auto found = fLayerIds.find(name);
  if (found != fLayerIds.end())
    return found->second;
  long id = long(fLayers.size());
  fLayers.push_back({std::string(name)});
  fLayerIds.emplace(std::string(name), id);
  return id;
}

long ParserDxf::LayerObject(long layer)
{
  Layer& entry = fLayers[size_t(layer)];
  if (entry.object < 0) {
    NewObject(entry.name.c_str(), 256, 256, 256, 256);
    entry.object = scene->objects.CountItems() - 1;
  }
  return entry.object;
}

// Table entries always make an object, even for a name seen before; the
// layer keeps the first object and colour, as the scene's search by name
// would find the first.
void ParserDxf::AddLayer(const std::string& name, DxfColor color)
{
  long layer = LayerId(name);
  bool first = fLayers[size_t(layer)].object < 0;
  NewObject(name.c_str(), 256, 256, 256, 256);
  if (first) {
    fLayers[size_t(layer)].object = scene->objects.CountItems() - 1;
    fLayers[size_t(layer)].color = color;
  }
}

// BYBLOCK outside any block draws as BYLAYER.
DxfColor ParserDxf::Resolve(DxfColor color, long layer, const DxfPlacement& at) const
{
  if (color.kind == DxfColor::kByBlock && at.inBlock)
    return at.color;
  if (color.kind == DxfColor::kByLayer || color.kind == DxfColor::kByBlock)
    return fLayers[size_t(layer)].color;
  return color;
}

void ParserDxf::Place(const DxfShape& shape, const DxfPlacement& at)
{
  long layer = at.inBlock && shape.layer == fBlockLayer ? at.layer : shape.layer;
  pObject* object = scene->objects[LayerObject(layer)];
  fIndexes.clear();
  if (shape.kind == DxfShape::kLines) {
    for (const pPoint3& p : shape.points)
      fIndexes.push_back(LinePoint(object, at.transform.Apply(p)));
    if (!shape.segments.empty())
      GiveStorage(object->lines);
    for (const auto& [first, second] : shape.segments)
      object->lines.AddItem(pSegment(fIndexes[size_t(first)], fIndexes[size_t(second)]));
    if (!shape.dots.empty())
      GiveStorage(object->dots);
    for (long dot : shape.dots)
      object->dots.AddItem(int32(fIndexes[size_t(dot)]));
    return;
  }
  pMaterial* material = MaterialFor(Resolve(shape.color, layer, at));
  if (IsOneFaceInOrder(shape)) {
    // A 3DFACE, the bulk of large drawings: joined in the parser's queue.
    fPlaced.clear();
    for (const pPoint3& p : shape.points)
      fPlaced.push_back(at.transform.Apply(p));
    AddJoinedFace(object, material, fPlaced.data(), int32(fPlaced.size()));
    return;
  }
  for (const pPoint3& p : shape.points)
    fIndexes.push_back(NewVertex(object, at.transform.Apply(p)));
  for (const DxfShape::Face& f : shape.faces) {
    long a = fIndexes[size_t(f.index[0])], b = fIndexes[size_t(f.index[1])],
         c = fIndexes[size_t(f.index[2])];
    if (f.count == 3)
      object->faces.AddItem(pFace(material, a, b, c));
    else
      object->faces.AddItem(pFace(material, a, b, c, fIndexes[size_t(f.index[3])]));
  }
}

// One face through the points as listed, so joining its corners joins the
// points in their order.
bool ParserDxf::IsOneFaceInOrder(const DxfShape& shape)
{
  if (shape.faces.size() != 1 || size_t(shape.faces[0].count) != shape.points.size())
    return false;
  for (int i = 0; i < shape.faces[0].count; i++)
    if (shape.faces[0].index[i] != i)
      return false;
  return true;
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

pMaterial* ParserDxf::MaterialFor(DxfColor color)
{
  if (color.kind == DxfColor::kTrue) {
    auto [entry, added] = fTrueColorMaterials.try_emplace(color.value, -1L);
    pSpectra rgb(float((color.value >> 16) & 255) / 255, float((color.value >> 8) & 255) / 255,
                 float(color.value & 255) / 255);
    return MaterialForSpectra(rgb, entry->second);
  }
  uint8 index = uint8(color.value & 255);
  return MaterialForSpectra(fColors[index], fColorMaterials[index]);
}

// Materials are looked up by colour value, so colours with the same RGB
// share one; the cache only saves the search.
pMaterial* ParserDxf::MaterialForSpectra(const pSpectra& color, long& cached)
{
  if (cached < 0) {
    cached = scene->materials.Search(color);
    if (cached < 0) {
      char name[32];
      std::snprintf(name, sizeof(name), "material %d", int(scene->materials.CountItems()));
      NewMaterial(name, color);
      cached = scene->materials.CountItems() - 1;
    }
  }
  return scene->materials[cached];
}
