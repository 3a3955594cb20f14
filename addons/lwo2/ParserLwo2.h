#pragma once

#include "addons/iff/IffReaderParser.h"
#include "addons/lwo2/Lwo2Format.h"

#include <string>
#include <unordered_map>
#include <vector>

// Reads a LightWave object of release 6 and later (LWO2): one object per
// layer with the points of its PNTS and the faces of its POLS, and one
// material per surface, named by the tags that PTAG gives the polygons.
class ParserLwo2 : public IffReaderParser {
public:
  explicit ParserLwo2(int32 bufferSize);

private:
  typedef void (ParserLwo2::*ChunkReader)(const IffChunk& chunk);
  struct ChunkKind {
    uint32 id;
    ChunkReader read;
  };
  static const ChunkKind kChunks[];

  void ReadMainChunk(const IffChunk& form) override;
  void ReadTagsChunk(const IffChunk& chunk);
  void ReadLayerChunk(const IffChunk& chunk);
  void ReadPointsChunk(const IffChunk& chunk);
  void ReadPolygonsChunk(const IffChunk& chunk);
  void ReadPolygonTagsChunk(const IffChunk& chunk);
  void ReadSurfaceChunk(const IffChunk& chunk);
  void ReadSurfaceField(const IffChunk& field, lwo2::SurfaceLevels& levels);
  static void ApplySurface(const lwo2::SurfaceLevels& levels, pMaterial& material);

  // The current layer's object; a file without LAYR has one layer 0.
  pObject& Layer();
  pObject* NewLayer(int32 number, const std::string& name);
  // The material of a surface name, made with the library defaults the first
  // time the name is met (by a polygon's tag or a SURF chunk).
  pMaterial* SurfaceNamed(const std::string& name);
  void GiveUntaggedFacesTheDefaultSurface();

  uint32 ReadIndex();
  void ReadPoint(pPoint3& point);

  std::vector<std::string> fTags;
  // The material of each tag once a polygon was given it.
  std::vector<pMaterial*> fTagSurfaces;
  std::unordered_map<std::string, pMaterial*> fSurfaces;
  std::vector<pObject*> fLayers;
  pObject* fLayer = nullptr;
  // Polygon indices name points of the layer's latest PNTS chunk: its first
  // vertex and its count.
  int32 fPointBase = 0;
  int32 fPointCount = 0;
  // The faces of the layer's latest POLS chunk by polygon index, as indices
  // into the layer's faces (-1 for a polygon that gave none), which its PTAG
  // chunks tag. Indices, as a face moves when its list grows.
  std::vector<int32> fChunkFaces;
  // The kind of that chunk: tags of polygons that are not read name nothing.
  uint32 fChunkKind = 0;
  std::vector<int32> fIndices;
  // Faces no polygon tag has given a surface yet.
  int64 fUntagged = 0;
};
