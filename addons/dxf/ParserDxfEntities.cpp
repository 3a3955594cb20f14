#include "addons/dxf/DxfFormat.h"
#include "addons/dxf/ParserDxf.h"

// Each entity reads its groups up to the next group of code 0, passing over
// those it does not know. A point the entity does not give is the origin,
// except a 3DFACE's fourth corner, which repeats the third (a triangle).

void ParserDxf::ReadLine()
{
  Match(DXF_CODE_ENTITY, DXF_LINE);
  pPoint3 start(0, 0, 0), end(0, 0, 0);
  std::string layer = kDxfDefaultLayer;
  while (!IsGroup(DXF_CODE_ENTITY)) {
    switch (long code = GroupCode()) {
      case 10:
        MatchPoint(code, start);
        break;
      case 11:
        MatchPoint(code, end);
        break;
      case DXF_CODE_LAYER:
        MatchName(code, layer);
        break;
      default:
        SkipGroup();
    }
  }
  AddLine(LayerObject(layer), start, end);
}

void ParserDxf::ReadPoint()
{
  Match(DXF_CODE_ENTITY, DXF_POINT);
  pPoint3 point(0, 0, 0);
  std::string layer = kDxfDefaultLayer;
  while (!IsGroup(DXF_CODE_ENTITY)) {
    switch (long code = GroupCode()) {
      case 10:
        MatchPoint(code, point);
        break;
      case DXF_CODE_LAYER:
        MatchName(code, layer);
        break;
      default:
        SkipGroup();
    }
  }
  AddDot(LayerObject(layer), point);
}

// A face on a layer takes the layer's colour; one without a layer goes to
// "default" with its own colour.
void ParserDxf::Read3dFace()
{
  Match(DXF_CODE_ENTITY, DXF_3DFACE);
  pPoint3 corners[4] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
  bool fourthGiven = false;
  std::string layer;
  bool hasLayer = false;
  long color = -1, flags = 0;
  while (!IsGroup(DXF_CODE_ENTITY)) {
    switch (long code = GroupCode()) {
      case 10:
      case 11:
      case 12:
      case 13:
        MatchPoint(code, corners[code - 10]);
        fourthGiven |= code == 13;
        break;
      case DXF_CODE_LAYER:
        MatchName(code, layer);
        hasLayer = true;
        break;
      case DXF_CODE_COLOR:
        MatchGroup(code, color);
        break;
      case DXF_CODE_FLAGS:
        MatchGroup(code, flags);
        break;
      default:
        SkipGroup();
    }
  }
  if (!fourthGiven)
    corners[3] = corners[2];
  long object = LayerObject(hasLayer ? layer : kDxfDefaultLayer);
  uint8 faceColor = DXF_DEFAULT_COLOR;
  if (hasLayer)
    faceColor = fLayerColors[object];
  else if (color >= 0)
    faceColor = uint8(color & 255);
  AddFace(object, MaterialForColor(faceColor), corners, corners[3] == corners[2] ? 3 : 4);
}

void ParserDxf::ReadPolyline()
{
  Match(DXF_CODE_ENTITY, DXF_POLYLINE);
  pPoint3 elevation(0, 0, 0), extrusion(0, 0, 1);
  std::string layer = kDxfDefaultLayer;
  long color = -1, follow = 0, flags = 0, m = 0, n = 0, smoothM = 0, smoothN = 0;
  while (!IsGroup(DXF_CODE_ENTITY)) {
    switch (long code = GroupCode()) {
      case 10:
        MatchPoint(code, elevation);
        break;
      case DXF_CODE_EXTRUSION:
        MatchPoint(code, extrusion);
        break;
      case DXF_CODE_COLOR:
        MatchGroup(code, color);
        break;
      case DXF_CODE_VERTICES_FOLLOW:
        MatchGroup(code, follow);
        break;
      case DXF_CODE_LAYER:
        MatchName(code, layer);
        break;
      case DXF_CODE_FLAGS:
        MatchGroup(code, flags);
        break;
      case DXF_CODE_MESH_M:
        MatchGroup(code, m);
        break;
      case DXF_CODE_MESH_N:
        MatchGroup(code, n);
        break;
      case DXF_CODE_SMOOTH_M:
        MatchGroup(code, smoothM);
        break;
      case DXF_CODE_SMOOTH_N:
        MatchGroup(code, smoothN);
        break;
      default:
        SkipGroup();
    }
  }
  if (smoothM != 0 && smoothN != 0) {
    m = smoothM;
    n = smoothN;
  }
  long object = LayerObject(layer);
  if (color < 0)
    color = fLayerColors[object];
  pMaterial* material = MaterialForColor(uint8(color & 255));
  std::vector<long> mesh;
  mesh.reserve(16);
  // A file cut short ends the vertex list as well as the entity.
  while (!IsGroup(DXF_CODE_ENTITY, DXF_SEQEND) && !IsGroup(DXF_CODE_ENTITY, DXF_EOF)) {
    if (IsGroup(DXF_CODE_ENTITY, DXF_VERTEX))
      ReadVertex(flags, object, mesh);
    else
      SkipGroup();
  }
  Match(DXF_CODE_ENTITY, DXF_SEQEND);
  if (!(flags & DXF_POLY_3D) && (flags & DXF_POLY_MESH))
    AddMesh(object, material, mesh, m, n, flags);
}

// A mesh vertex goes to the polyline's own object, whatever layer it names,
// so that the mesh's faces index the list that holds their corners.
void ParserDxf::ReadVertex(long polylineFlags, long polylineLayer, std::vector<long>& mesh)
{
  Match(DXF_CODE_ENTITY, DXF_VERTEX);
  pPoint3 point(0, 0, 0);
  std::string layer = kDxfDefaultLayer;
  long flags = 0, faceRecord = 0;
  while (!IsGroup(DXF_CODE_ENTITY)) {
    switch (long code = GroupCode()) {
      case 10:
        MatchPoint(code, point);
        break;
      case DXF_CODE_LAYER:
        MatchName(code, layer);
        break;
      case DXF_CODE_FLAGS:
        MatchGroup(code, flags);
        break;
      case 71:
      case 72:
      case 73:
      case 74:
        MatchGroup(code, faceRecord);
        break;
      default:
        SkipGroup();
    }
  }
  if (polylineFlags & DXF_POLY_3D) {
    pObject* object = scene->objects[LayerObject(layer)];
    LinePoint(object, point);
  } else if (polylineFlags & DXF_POLY_MESH) {
    mesh.push_back(NewVertex(scene->objects[polylineLayer], point));
  } else if (flags & DXF_VERTEX_POLYFACE) {
    NewVertex(scene->objects[LayerObject(layer)], point);
  }
}
