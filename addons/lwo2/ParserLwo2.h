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

  // Texture coordinates, clips and image layers, kept until the whole file
  // is read: a surface names its UV map and clip before or after them.
  void ReadVertexMapChunk(const IffChunk& chunk);
  void ReadCornerMapChunk(const IffChunk& chunk);
  // The kind, the dimension and the name of a VMAP or VMAD; false when it is
  // not two-dimensional texture coordinates.
  bool ReadMapHeader(const IffChunk& chunk, std::string& name, int32& dimension);
  // The two coordinates of a value of that dimension (its others skipped).
  void ReadUv(const IffChunk& chunk, int32 dimension, float& u, float& v);
  void ReadClipChunk(const IffChunk& chunk);
  void ReadBlock(const IffChunk& block, lwo2::SurfaceLevels& levels);
  void ReadImageHeader(const IffChunk& header, bool& colour, bool& enabled);
  void ReadImageField(const IffChunk& field, lwo2::SurfaceImage& image);
  void TextureSurfaces();
  void TextureLayer(pObject& layer);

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

  struct UvPoint {
    int32 vertex;  // in the layer's vertex list
    float u, v;
  };
  struct UvCorner {
    int32 face;  // in the layer's face list
    int32 vertex;
    float u, v;
  };
  // One TXUV map of one layer: VMAP values per point, VMAD per corner.
  struct UvMap {
    pObject* layer;
    std::string name;
    std::vector<UvPoint> points;
    std::vector<UvCorner> corners;
  };
  UvMap& UvMapNamed(pObject* layer, const std::string& name);
  std::vector<UvMap> fUvMaps;
  std::unordered_map<uint32, std::string> fClips;
  // The image layers of the surfaces, in the order the surfaces were read.
  std::vector<std::pair<pMaterial*, lwo2::SurfaceImage>> fSurfaceImages;
  // The UV map each textured surface takes its coordinates from.
  std::unordered_map<const pMaterial*, std::string> fTexturedSurfaces;
  // Faces no polygon tag has given a surface yet.
  int64 fUntagged = 0;
};
