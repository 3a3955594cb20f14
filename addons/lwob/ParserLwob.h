#pragma once

#include "addons/iff/IffReaderParser.h"
#include "addons/lwob/LwobFormat.h"

#include <string>
#include <unordered_map>
#include <vector>

// Reads a LightWave object (LWOB) into one object "main": the points of
// PNTS, the polygons of POLS and PCHS, one material per SRFS name with its
// SURF properties.
class ParserLwob : public IffReaderParser {
public:
  explicit ParserLwob(int32 bufferSize);

private:
  typedef void (ParserLwob::*ChunkReader)(const IffChunk& chunk);
  struct ChunkKind {
    uint32 id;
    ChunkReader read;
  };
  static const ChunkKind kChunks[];

  // What one SURF sub-chunk held.
  struct FieldValues {
    pSpectra color;
    pPoint3 point;
    float scalar = 0.0f;
    int32 numbers[3] = {0, 0, 0};
    std::string name;
  };

  void ReadMainChunk(const IffChunk& form) override;
  void ReadPointsChunk(const IffChunk& chunk);
  void ReadSurfacesListChunk(const IffChunk& chunk);
  void ReadFacesListChunk(const IffChunk& chunk);
  void ReadPolygon(const IffChunk& chunk, int32 depth);
  int32 ReadDetailPolygonChunk(const IffChunk& chunk, int32 depth);
  pFace* MakeFace(int32 surface);
  void ReadSurfaceChunk(const IffChunk& chunk);
  void ReadSurfaceField(const IffChunk& field, pMaterial* material);
  void ReadFieldValues(const lwob::SurfaceField& kind, const IffChunk& field, FieldValues& v);
  void WriteField(const lwob::SurfaceField& kind, const IffChunk& field, const FieldValues& v);
  static void ApplyField(const lwob::SurfaceField& kind, const FieldValues& v, pMaterial* material);
  int32 ReadName(const IffChunk& within, std::string& name);
  void ReadColor(pSpectra& color);
  void ReadLevel(float& level);
  void ReadPoint(pPoint3& point);

  pObject* fMain = nullptr;
  // SURF names a surface: the first material of each SRFS name.
  std::unordered_map<std::string, pMaterial*> fSurfaces;
  std::vector<int32> fIndices;
  // Polygons of the current polygon chunk naming no surface of the file.
  int32 fUnknownSurfaces = 0;
};
