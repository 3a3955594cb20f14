#pragma once

#include "addons/3ds/Chunks3ds.h"
#include "addons/contract/ReaderFrame.h"

#include <string>
#include <vector>

// Reads a 3D Studio release 3 mesh file: triangle meshes with their material
// lists, materials, point lights and spotlights, the background and the
// ambient light. Everything else is walked over and named in the trace.
class Parser3ds : public ReaderParser<QEVbinParser> {
public:
  explicit Parser3ds(int32 bufferSize);

protected:
  int32 _CheckInput() override;
  int32 _Parse() override;
  int32 _Terminate() override { return 0; }

private:
  void ReadMainChunk(const Chunk3ds& chunk);
  void ReadEditChunk(const Chunk3ds& chunk);
  void ReadKeyfChunk(const Chunk3ds& chunk);
  void ReadEditMaterialChunk(const Chunk3ds& chunk);
  void ReadMaterialName(const Chunk3ds& chunk, std::string& name);
  void ReadMaterialColor(const Chunk3ds& chunk, pMaterial* material);
  void ReadMaterialAmount(const Chunk3ds& chunk, pMaterial* material);
  void ReadShininessStrength(const Chunk3ds& chunk, pMaterial* material, float& strength);
  void ReadTextureMapChunk(const Chunk3ds& chunk, pMaterial* material);
  void ReadMapParameter(const Chunk3ds& chunk, pTextureMap& map);
  void ReadObjectChunk(const Chunk3ds& chunk);
  void ReadTriMeshChunk(const Chunk3ds& chunk, const std::string& name);
  void ReadVerticesChunk(const Chunk3ds& chunk, pObject* object);
  void ReadFacesChunk(const Chunk3ds& chunk, pObject* object);
  void ReadFaceMaterialChunk(const Chunk3ds& chunk, pObject* object);
  void ReadTransfoChunk(const Chunk3ds& chunk, pObject* object);
  void ReadMapCoordsChunk(const Chunk3ds& chunk, pObject* object);
  void ReadLightChunk(const Chunk3ds& chunk, const std::string& name);
  void ReadSpotChunk(const Chunk3ds& chunk, pPoint3& target, float& hotspot, float& falloff);
  void ReadCameraChunk(const Chunk3ds& chunk);
  void ReadColorChunk(const Chunk3ds& chunk, pSpectra& color);
  void ReadRgbFloatChunk(const Chunk3ds& chunk, pSpectra& color);
  void ReadRgbByteChunk(const Chunk3ds& chunk, pSpectra& color);
  // False when the chunk held no percentage.
  bool ReadAmountChunk(const Chunk3ds& chunk, float& amount);

  void ReplaceBlackMaterials();
  void DropBadFaces(pObject* object);
  void DropUnmatchedMapCoords(pObject* object);

  // The walking rules, used by every reader.
  Chunk3ds ReadChunkHeader();
  Chunk3ds ReadSubChunkHeader(const Chunk3ds& parent);
  void CheckExtent(const Chunk3ds& chunk, int64 limit, const std::string& within) const;
  template <class Handler>
  void ReadSubChunks(const Chunk3ds& chunk, uint32& count, Handler&& handle);
  void BeginChunk(const char* reader, const Chunk3ds& chunk);
  void EndChunk(const char* reader, const Chunk3ds& chunk, uint32 count);
  void SkipChunk(const Chunk3ds& chunk);
  void SeekTo(int64 offset);
  std::string ReadName(const Chunk3ds& chunk, uint32& count);
  pPoint3 ReadPoint();
  // Fails unless count records of size bytes fit in what is left of chunk.
  void CheckRecords(const Chunk3ds& chunk, uint32 count, uint32 size, const char* what);
  const char* ChunkName(uint16 id) const;
  std::string Describe(const Chunk3ds& chunk) const;
  [[noreturn]] void Fail(const Chunk3ds& chunk, const std::string& what) const;

  QEVlexemeTable chunkNames;
  pMaterial* defaultMaterial = nullptr;
  // The materials the file gives no colour chunk, in file order.
  std::vector<pMaterial*> fColourless;
  bool fCameraRead = false;
};

// Hands every sub-chunk to handle, skipping those it does not take, and
// resumes at each one's declared end. Counts declared lengths, as the
// mismatch check of the caller expects.
template <class Handler>
void Parser3ds::ReadSubChunks(const Chunk3ds& chunk, uint32& count, Handler&& handle)
{
  while (count < chunk.length && chunk.length - count >= CHUNK_HEADER_SIZE) {
    Chunk3ds sub = ReadSubChunkHeader(chunk);
    if (!handle(sub))
      SkipChunk(sub);
    SeekTo(sub.End());
    count += sub.length;
  }
}
