// Textures: the UV maps of the layers (VMAP per point, VMAD per polygon
// corner), the image clips (CLIP with a still image) and the surfaces'
// image layers (BLOK with an IMAP header on the colour channel). A surface
// is textured once the whole file is read, and the layers its faces lie in
// get one texture coordinate per vertex, split where corners disagree.
#include "addons/contract/TexturedCorners.h"
#include "addons/lwo2/ParserLwo2.h"

#include <array>
#include <unordered_map>

namespace {

void TraceSkip(QEVtextBufferedOutput& trace, const IffChunk& chunk)
{
  trace << "skip chunk " << IffIdText(chunk.id).c_str() << ' ' << chunk.length << " bytes"
        << QEVbufferEol;
}

bool Repeats(uint16 wrap)
{
  return wrap == lwo2::kWrapRepeat || wrap == lwo2::kWrapMirror;
}

}  // namespace

ParserLwo2::UvMap& ParserLwo2::UvMapNamed(pObject* layer, const std::string& name)
{
  for (UvMap& map : fUvMaps)
    if (map.layer == layer && map.name == name)
      return map;
  fUvMaps.push_back(UvMap{layer, name, {}, {}});
  return fUvMaps.back();
}

// Maps of other kinds (weights, morphs, colours) are skipped as before.
bool ParserLwo2::ReadMapHeader(const IffChunk& chunk, std::string& name, int32& dimension)
{
  uint32 kind = 0;
  uint16 size = 0;
  if (fWalker.Left(chunk) >= 6) {
    ReadInt32(kind);
    ReadInt16(size);
  }
  if (kind != lwo2::kTextureUv || size < 2) {
    SkipBytes(fWalker.Left(chunk));
    TraceSkip(Trace(), chunk);
    return false;
  }
  dimension = size;
  fWalker.ReadName(chunk, name);
  return true;
}

void ParserLwo2::ReadUv(const IffChunk& chunk, int32 dimension, float& u, float& v)
{
  fWalker.Require(chunk, 4 * int64(dimension), "texture coordinates");
  ReadFloat(u);
  ReadFloat(v);
  SkipBytes(4 * int64(dimension - 2));
}

// The kind, dimension and name, then pairs of a point index (into the
// layer's latest PNTS) and its values.
void ParserLwo2::ReadVertexMapChunk(const IffChunk& chunk)
{
  std::string name;
  int32 dimension;
  if (!ReadMapHeader(chunk, name, dimension))
    return;
  Trace() << "ReadVertexMapChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  UvMap* map = fLayer ? &UvMapNamed(fLayer, name) : nullptr;
  int32 read = 0, outside = 0;
  while (fWalker.Left(chunk) > 0) {
    fWalker.Require(chunk, 2, "point index");
    uint32 point = ReadIndex();
    float u, v;
    ReadUv(chunk, dimension, u, v);
    read++;
    if (map != nullptr && point < uint32(fPointCount))
      map->points.push_back(UvPoint{fPointBase + int32(point), u, v});
    else
      outside++;
  }
  Trace() << "TXUV '" << name.c_str() << "': " << read << " points" << QEVbufferEol;
  if (outside > 0)
    Trace() << outside << " values ignored, a point beyond the " << fPointCount << " points"
            << QEVbufferEol;
  Trace() << QEVbufferRetreat;
}

// As VMAP, with a polygon index (into the layer's latest POLS) after each
// point index: the values of that polygon's corner at the point.
void ParserLwo2::ReadCornerMapChunk(const IffChunk& chunk)
{
  std::string name;
  int32 dimension;
  if (!ReadMapHeader(chunk, name, dimension))
    return;
  Trace() << "ReadCornerMapChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  UvMap* map = fLayer ? &UvMapNamed(fLayer, name) : nullptr;
  int32 read = 0, outside = 0;
  while (fWalker.Left(chunk) > 0) {
    fWalker.Require(chunk, 4, "point and polygon indices");
    uint32 point = ReadIndex();
    fWalker.Require(chunk, 2, "polygon index");
    uint32 polygon = ReadIndex();
    float u, v;
    ReadUv(chunk, dimension, u, v);
    read++;
    if (map != nullptr && point < uint32(fPointCount) && polygon < fChunkFaces.size()
        && fChunkFaces[polygon] >= 0)
      map->corners.push_back(UvCorner{fChunkFaces[polygon], fPointBase + int32(point), u, v});
    else
      outside++;
  }
  Trace() << "TXUV '" << name.c_str() << "': " << read << " corners" << QEVbufferEol;
  if (outside > 0)
    Trace() << outside << " values ignored, a point beyond the " << fPointCount
            << " points or a polygon beyond the " << int32(fChunkFaces.size()) << " polygons"
            << QEVbufferEol;
  Trace() << QEVbufferRetreat;
}

// The clip's index, then sub-chunks with 16-bit lengths, of which the still
// image's file name is taken. Image sequences and other sources are not.
void ParserLwo2::ReadClipChunk(const IffChunk& chunk)
{
  Trace() << "ReadClipChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  fWalker.Require(chunk, 4, "clip index");
  uint32 index;
  ReadInt32(index);
  std::string still;
  // A sub-chunk cut short ends the clip: what came before still counts.
  while (fWalker.Left(chunk) >= 6) {
    IffChunk sub;
    sub.offset = GetPosition();
    uint16 length;
    ReadInt32(sub.id);
    ReadInt16(length);
    sub.length = length;
    sub.body = GetPosition();
    if (sub.End() > chunk.End())
      break;
    if (sub.id == lwo2::kStill && still.empty())
      fWalker.ReadName(sub, still);
    SkipBytes(sub.End() - GetPosition());
    if ((sub.length & 1) != 0 && sub.End() < chunk.End())
      SkipBytes(1);
  }
  if (still.empty()) {
    Trace() << "clip " << index << ": no still image" << QEVbufferEol;
  } else {
    fClips[index] = still;
    Trace() << "clip " << index << ": '" << still.c_str() << "'" << QEVbufferEol;
  }
  Trace() << QEVbufferRetreat;
}

// A texture layer of a surface: its header first. Layers other than images
// (procedurals, gradients, shaders) are skipped as before.
void ParserLwo2::ReadBlock(const IffChunk& block, lwo2::SurfaceLevels& levels)
{
  IffChunk header;
  if (fWalker.Left(block) >= 6) {
    header.offset = GetPosition();
    uint16 length;
    ReadInt32(header.id);
    ReadInt16(length);
    header.length = length;
    header.body = GetPosition();
  }
  if (header.id != lwo2::kImageLayer || header.End() > block.End()) {
    SkipBytes(fWalker.Left(block));
    TraceSkip(Trace(), block);
    return;
  }
  std::string ordinal;
  fWalker.ReadName(header, ordinal);
  Trace() << "image block '" << ordinal.c_str() << "'" << QEVbufferEol << QEVbufferAdvance;
  bool colour = false, enabled = true;
  fWalker.Walk(header, IffWalker::kLength16,
               [&](const IffChunk& field) { ReadImageHeader(field, colour, enabled); });
  if ((header.length & 1) != 0 && header.End() < block.End())
    SkipBytes(1);
  lwo2::SurfaceImage image;
  fWalker.Walk(block, IffWalker::kLength16,
               [&](const IffChunk& field) { ReadImageField(field, image); });
  Trace() << QEVbufferRetreat;
  if (colour && enabled && !levels.image)
    levels.image = image;
}

void ParserLwo2::ReadImageHeader(const IffChunk& field, bool& colour, bool& enabled)
{
  if (field.id == lwo2::kChannel) {
    fWalker.Require(field, 4, "channel");
    uint32 channel;
    ReadInt32(channel);
    colour = channel == lwo2::kColorChannel;
    Trace() << "channel: " << IffIdText(channel).c_str() << QEVbufferEol;
  } else if (field.id == lwo2::kEnabled) {
    fWalker.Require(field, 2, "enable flag");
    uint16 on;
    ReadInt16(on);
    enabled = on != 0;
    Trace() << "enabled: " << int32(on) << QEVbufferEol;
  } else {
    SkipChunk(field);
  }
}

void ParserLwo2::ReadImageField(const IffChunk& field, lwo2::SurfaceImage& image)
{
  if (field.id == lwo2::kProjection) {
    fWalker.Require(field, 2, "projection");
    uint16 projection;
    ReadInt16(projection);
    image.projection = projection;
    Trace() << "projection: " << int32(projection) << QEVbufferEol;
  } else if (field.id == lwo2::kImage) {
    fWalker.Require(field, 2, "clip index");
    image.clip = ReadIndex();
    Trace() << "image: clip " << *image.clip << QEVbufferEol;
  } else if (field.id == lwo2::kWrap) {
    fWalker.Require(field, 4, "wrap modes");
    ReadInt16(image.wrapWidth);
    ReadInt16(image.wrapHeight);
    Trace() << "wrap: " << int32(image.wrapWidth) << ", " << int32(image.wrapHeight)
            << QEVbufferEol;
  } else if (field.id == lwo2::kBlockUvMap) {
    fWalker.ReadName(field, image.uvMap);
    Trace() << "uv map: '" << image.uvMap.c_str() << "'" << QEVbufferEol;
  } else {
    SkipChunk(field);
  }
}

// Only images laid on by a UV map are drawn: the projections LightWave
// computes from the points (planar, cylindrical, spherical, cubic, front)
// are not.
void ParserLwo2::TextureSurfaces()
{
  for (const auto& [material, image] : fSurfaceImages) {
    auto clip = image.clip ? fClips.find(*image.clip) : fClips.end();
    if (image.projection != lwo2::kUvProjection) {
      Trace() << "surface '" << material->name << "': image of projection " << image.projection
              << " not drawn" << QEVbufferEol;
    } else if (clip == fClips.end()) {
      Trace() << "*** surface '" << material->name << "': its image names no clip with a still"
              << QEVbufferEol;
    } else {
      material->SetTextureName(clip->second.c_str());
      material->texture.repeatS = Repeats(image.wrapWidth);
      material->texture.repeatT = Repeats(image.wrapHeight);
      fTexturedSurfaces[material] = image.uvMap;
      Trace() << "surface '" << material->name << "': texture '" << clip->second.c_str()
              << "', uv map '" << image.uvMap.c_str() << "'" << QEVbufferEol;
    }
  }
  if (fTexturedSurfaces.empty())
    return;
  for (int32 i = 0; i < scene->objects.CountItems(); i++)
    TextureLayer(*scene->objects[i]);
}

namespace {

// One UV map of a layer, looked up by point and by (face, point).
struct UvLookup {
  std::vector<std::array<float, 2>> points;
  std::vector<bool> given;
  std::unordered_map<uint64, std::array<float, 2>> corners;
};

uint64 CornerKey(int32 face, int32 vertex)
{
  return uint64(uint32(face)) << 32 | uint32(vertex);
}

}  // namespace

void ParserLwo2::TextureLayer(pObject& layer)
{
  int32 vertices = layer.CountVertices();
  // A surface that names no UV map takes the layer's first.
  const UvMap* first = nullptr;
  for (const UvMap& map : fUvMaps)
    if (map.layer == &layer && first == nullptr)
      first = &map;
  if (first == nullptr)
    return;
  std::unordered_map<std::string, UvLookup> lookups;
  auto lookupOf = [&](const std::string& name) -> const UvLookup* {
    const UvMap* map = name.empty() ? first : nullptr;
    for (const UvMap& m : fUvMaps)
      if (map == nullptr && m.layer == &layer && m.name == name)
        map = &m;
    if (map == nullptr)
      return nullptr;
    auto [at, added] = lookups.try_emplace(map->name);
    UvLookup& lookup = at->second;
    if (added) {
      lookup.points.resize(size_t(vertices));
      lookup.given.resize(size_t(vertices), false);
      for (const UvPoint& p : map->points) {
        lookup.points[size_t(p.vertex)] = {p.u, p.v};
        lookup.given[size_t(p.vertex)] = true;
      }
      for (const UvCorner& c : map->corners)
        lookup.corners[CornerKey(c.face, c.vertex)] = {c.u, c.v};
    }
    return &lookup;
  };

  TexturedCorners corners(layer);
  int32 textured = 0;
  for (int32 f = 0; f < layer.faces.CountItems(); f++) {
    const pFace& face = *layer.faces[f];
    auto surface = fTexturedSurfaces.find(face.material);
    const UvLookup* lookup =
        surface != fTexturedSurfaces.end() ? lookupOf(surface->second) : nullptr;
    if (lookup == nullptr)
      continue;
    textured++;
    for (int32 k = 0; k < face.CountVertices(); k++) {
      int32 v = face[k];
      auto corner = lookup->corners.find(CornerKey(f, v));
      if (corner != lookup->corners.end())
        corners.Set(f, k, corner->second[0], corner->second[1]);
      else if (v >= 0 && v < vertices && lookup->given[size_t(v)])
        corners.Set(f, k, lookup->points[size_t(v)][0], lookup->points[size_t(v)][1]);
    }
  }
  if (!corners.AnySet())
    return;
  int32 added = corners.Apply(layer);
  Trace() << "'" << layer.name << "': texture coordinates on " << textured << " faces, " << added
          << " vertices added" << QEVbufferEol;
}
