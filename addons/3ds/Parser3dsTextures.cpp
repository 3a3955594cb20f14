#include "addons/3ds/Parser3ds.h"

#include <numbers>

// The diffuse map: its file and how it is laid on. Only a map with a file
// name textures the material; its strength is not used.
void Parser3ds::ReadTextureMapChunk(const Chunk3ds& chunk, pMaterial* material)
{
  BeginChunk("ReadTextureMapChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  pTextureMap map;
  std::string file;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    if (sub.id == MAT_MAPFILE) {
      BeginChunk("ReadMapFileChunk", sub);
      uint32 used = CHUNK_HEADER_SIZE;
      file = ReadName(sub, used);
      Trace() << "map file '" << file.c_str() << "'" << QEVbufferEol;
      ReadSubChunks(sub, used, [](const Chunk3ds&) { return false; });
      EndChunk("ReadMapFileChunk", sub, used);
      return true;
    }
    bool tiling = sub.id == MAT_MAP_TILING;
    bool parameter = tiling || sub.id == MAT_MAP_USCALE || sub.id == MAT_MAP_VSCALE
                     || sub.id == MAT_MAP_UOFFSET || sub.id == MAT_MAP_VOFFSET
                     || sub.id == MAT_MAP_ANGLE;
    // A parameter chunk too short for its value is skipped like any other.
    if (!parameter || sub.length < CHUNK_HEADER_SIZE + (tiling ? 2 : 4))
      return false;
    ReadMapParameter(sub, map);
    return true;
  });
  EndChunk("ReadTextureMapChunk", chunk, count);
  if (!material) {
    Trace() << "*** " << ChunkName(chunk.id) << " before MAT_NAME ignored" << QEVbufferEol;
    return;
  }
  if (file.empty())
    return;
  material->SetTextureName(file.c_str());
  pTextureMap& texture = material->texture;
  texture.repeatS = map.repeatS;
  texture.repeatT = map.repeatT;
  for (int i = 0; i < 2; i++) {
    texture.offset[i] = map.offset[i];
    texture.scale[i] = map.scale[i];
  }
  texture.rotation = map.rotation;
}

void Parser3ds::ReadMapParameter(const Chunk3ds& chunk, pTextureMap& map)
{
  if (chunk.id == MAT_MAP_TILING) {
    uint16 flags;
    ReadInt16(flags);
    map.repeatS = map.repeatT = (flags & (MAP_DECAL | MAP_NO_TILE)) == 0;
    Trace() << "tiling: " << flags << QEVbufferEol;
    return;
  }
  float value;
  ReadFloat(value);
  // clang-format off
  switch (chunk.id) {
    case MAT_MAP_USCALE: map.scale[0] = value; Trace() << "u scale: "; break;
    case MAT_MAP_VSCALE: map.scale[1] = value; Trace() << "v scale: "; break;
    case MAT_MAP_UOFFSET: map.offset[0] = value; Trace() << "u offset: "; break;
    case MAT_MAP_VOFFSET: map.offset[1] = value; Trace() << "v offset: "; break;
    default: map.rotation = float(value * std::numbers::pi / 180.0); Trace() << "angle: "; break;
  }
  // clang-format on
  Trace() << value << QEVbufferEol;
}

// One (u, v) per vertex of the mesh, v up from the image's bottom row as the
// scene takes it. A later list replaces an earlier one.
void Parser3ds::ReadMapCoordsChunk(const Chunk3ds& chunk, pObject* object)
{
  BeginChunk("ReadMapCoordsChunk", chunk);
  uint16 n;
  ReadInt16(n);
  Trace() << n << " mapping coordinates" << QEVbufferEol;
  CheckRecords(chunk, n, MAP_COORD_SIZE, "mapping coordinates");
  pTexPointsArray& coords = object->texPoints;
  coords.SetAlloc(n, 0);
  for (uint32 i = 0; i < n; i++) {
    float u, v;
    ReadFloat(u);
    ReadFloat(v);
    coords.AddItem(pTexPoint(u, v, 0.0f, 1.0f));
  }
  EndChunk("ReadMapCoordsChunk", chunk, CHUNK_HEADER_SIZE + 2 + n * MAP_COORD_SIZE);
}

// Coordinates are parallel to the vertices or of no use.
void Parser3ds::DropUnmatchedMapCoords(pObject* object)
{
  int32 coords = object->texPoints.CountItems();
  if (coords == 0 || coords == object->CountVertices())
    return;
  Trace() << "*** " << coords << " mapping coordinates for " << object->CountVertices()
          << " vertices ignored" << QEVbufferEol;
  object->texPoints.DelAlloc();
}
