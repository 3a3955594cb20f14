#pragma once

#include "addons/cob/CobFormat.h"
#include "addons/contract/ReaderFrame.h"

#include <string>
#include <vector>

// Reads a trueSpace file, binary or text, of release 2.0 and later: every
// polygon object becomes an object placed by its position matrix, every
// material chunk a material. Groups, cameras, units, lights and pictures are
// read for the trace only (text files skip them).
class ParserCob : public ReaderParser<QEVbinParser> {
public:
  explicit ParserCob(int32 bufferSize);

protected:
  int32 _CheckInput() override;
  int32 _Parse() override;
  int32 _Terminate() override { return 0; }

private:
  typedef void (ParserCob::*ChunkReader)(const CobChunkHeader& header);
  struct ChunkKind {
    uint32 type;
    int32 minorLimit;
    ChunkReader read;
  };
  static const ChunkKind kChunkKinds[7];
  static const ChunkKind kTextChunkKinds[3];
  template <size_t N>
  static const ChunkKind* FindKind(const ChunkKind (&kinds)[N], uint32 type);

  // Faces hold material indices until END; the indices wait here.
  struct PolygonsRecord {
    int32 chunkId;
    pObject* object;
    std::vector<int16> faceMaterials;
    // The texture vertices, and the one each corner of the faces names, in
    // the faces' order, kept until the faces' materials are known.
    std::vector<pTexPoint> mapVertices;
    std::vector<int32> cornerTextures;
  };
  // A material chunk's fields, binary or text.
  struct MaterialFields {
    int16 index = 0;
    char shader = 0, facet = 0;
    uint8 angle = 0;
    pSpectra color;
    float opacity = 1.0f, ambient = 0.0f, specular = 0.0f, highlight = 0.0f, refraction = 1.0f;
  };
  struct MaterialRecord {
    int32 chunkId;
    int32 parentId;
    int16 index;
    pMaterial* material;
  };

  int32 CheckHeader();
  void ReadMainChunk();
  void ReadGroupChunk(const CobChunkHeader& header);
  void ReadUnitChunk(const CobChunkHeader& header);
  void ReadPolyDataChunk(const CobChunkHeader& header);
  void ReadVerticesChunk(pObject* object);
  void ReadMapVerticesChunk(PolygonsRecord& record);
  void ReadFacesChunk(pObject* object, PolygonsRecord& record);
  void ReadMaterialChunk(const CobChunkHeader& header);
  int32 ReadMaterial(const CobChunkHeader& header);
  int32 ReadEnvMapData();
  int32 ReadTextureData(pMaterial* material);
  static void SetTexture(pMaterial* material, const std::string& file, const float place[4]);
  int32 ReadBumpData();
  void ReadCameraChunk(const CobChunkHeader& header);
  void ReadCalImageChunk(const CobChunkHeader& header);
  void ReadLightChunk(const CobChunkHeader& header);
  void AddMaterial(const CobChunkHeader& header, const MaterialFields& fields);
  void AddFace(pObject* object, PolygonsRecord& record, int32 face, uint8 flags, int16 material);

  // The text form: the same chunks, the same scene.
  CobChunkHeader ReadTextChunkHeader();
  std::string ReadTextLine();
  std::string ReadChunkText(const CobChunkHeader& header);
  void ReadTextPolygons(const CobChunkHeader& header);
  void ReadTextMaterial(const CobChunkHeader& header);
  void ReadTextShader(const CobChunkHeader& header);
  void ParseLocalAxis(pMatrix4& m);
  void ParsePosition(pMatrix4& m);
  void ResolveFaceMaterials();
  void ApplyTextureCoordinates(PolygonsRecord& record);
  pMaterial* MaterialOf(const PolygonsRecord& record, int16 index, bool& resolved) const;

  // The walking rules.
  CobChunkHeader ReadChunkHeader();
  void CheckLength(const CobChunkHeader& header);
  void TraceChunkHeader(const CobChunkHeader& header);
  void Match(const CobChunkHeader& header, uint32 type, int32 majorLimit, int32 minorLimit);
  void SkipChunk(const CobChunkHeader& header);
  void FinishChunk(const CobChunkHeader& header);
  int64 BytesLeft() const { return fChunk.DataEnd() - GetPosition(); }
  void CheckRecords(int64 count, int64 size, const char* what);
  bool ReadTag(char tag[2]);
  std::string ReadCobName();
  std::string ReadShortString();
  pPoint3 ReadPoint();
  std::string Describe(const CobChunkHeader& header) const;
  [[noreturn]] void Fail(const CobChunkHeader& header, const std::string& what) const;

  CobChunkHeader fChunk{};  // the chunk being read
  pMaterial* fDefaultMaterial = nullptr;
  std::vector<PolygonsRecord> fPolygons;
  std::vector<MaterialRecord> fMaterials;
  std::vector<int32> fCorners;
  std::vector<int32> fCornerTextures;  // beside fCorners
  bool fText = false;                  // the chunks are text
};
