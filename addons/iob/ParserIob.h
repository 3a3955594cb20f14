#pragma once

#include "addons/iff/IffReaderParser.h"
#include "addons/iob/IobFormat.h"
#include "addons/iob/IobMaterialIndex.h"

// Reads an Imagine object file (TDDD): one object per named description,
// its points and its triangles given as triples of edges, materials from
// the object colour and from the per-face colour, reflectivity and
// transparency lists.
class ParserIob : public IffReaderParser {
public:
  explicit ParserIob(int32 bufferSize);

private:
  typedef void (ParserIob::*ChunkReader)(const IffChunk& chunk);
  struct DescChunk {
    uint32 id;
    ChunkReader read;
    bool needsObject;  // skipped in a description without a NAME before it
  };
  static const DescChunk kDescChunks[];
  typedef pMaterial* (ParserIob::*FaceMaterial)(const pFace& face, const pColor& c);

  void ReadMainChunk(const IffChunk& form) override;
  void ReadObjects(const IffChunk& form);
  void ReadObjectChunk(const IffChunk& chunk);
  void ReadDescChunk(const IffChunk& chunk);
  void ReadDescSubChunk(const IffChunk& chunk);
  void EndObject();

  void BeginFixedChunk(const IffChunk& chunk, const char* reader, uint32 size);
  void ReadNameChunk(const IffChunk& chunk);
  void ReadShapeChunk(const IffChunk& chunk);
  void ReadPositionChunk(const IffChunk& chunk);
  void ReadAxisChunk(const IffChunk& chunk);
  void ReadObjectPropertiesChunk(const IffChunk& chunk);
  void ReadIntensityChunk(const IffChunk& chunk);
  int16 ReadCount(const IffChunk& chunk, const char* reader, int64 recordSize);
  void ReadPointsChunk(const IffChunk& chunk);
  void ReadEdgesChunk(const IffChunk& chunk);
  void ReadFacesChunk(const IffChunk& chunk);
  void ReadColorChunk(const IffChunk& chunk);
  void ReadReflectionChunk(const IffChunk& chunk);
  void ReadTransparencyChunk(const IffChunk& chunk);
  void ReadSpecularChunk(const IffChunk& chunk);
  void ReadFogChunk(const IffChunk& chunk);
  void ReadFacesColorChunk(const IffChunk& chunk);
  void ReadFacesReflectivityChunk(const IffChunk& chunk);
  void ReadFacesTransparencyChunk(const IffChunk& chunk);
  void ReadFacesList(const IffChunk& chunk, const char* reader, FaceMaterial material);

  float ReadFraction();
  void ReadFractionVector(pVector3& v);
  void ReadImagineColor(pColor& c);

  pMaterial* ColorMaterial(const pFace& face, const pColor& c);
  pMaterial* ReflectivityMaterial(const pFace& face, const pColor& c);
  pMaterial* TransparencyMaterial(const pFace& face, const pColor& c);
  pMaterial* MaterialForColor(const pSpectra& d);
  pMaterial* MaterialForColorAndSpecular(const pSpectra& d, const pSpectra& s);
  pMaterial* MaterialForAttributes(const pSpectra& d, const pSpectra& s, const pColor& t);
  pMaterial* NewFaceMaterial(const pSpectra& d, const pSpectra& s, float opacity);
  pMaterial* AddMaterial(const char* name);

  void KeepEdgesAsLines();
  void ApplyObjectMaterials();
  void ResolveMarkers();

  IobMaterialIndex fIndex;
  pMaterial* currentMaterial = nullptr;
  pMaterial* fDefaultMaterial = nullptr;
  // The object of the description being read; null until its NAME.
  pObject* fObject = nullptr;
  // Descriptions of the current OBJ not yet closed by a TOBJ.
  int32 fOpenObjects = 0;
};
