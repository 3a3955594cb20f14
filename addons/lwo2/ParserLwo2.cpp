/*
 * Turns the chunks of an LWO2 form into scene objects, faces and materials. The walk hands chunks
 * to their readers in file order, and these share state: the current layer, the points of the
 * latest PNTS chunk, the polygons of the latest POLS chunk and the tag names. So points must come
 * before the polygons that index them, and polygons before their tags. Surfaces are found or made
 * by name, so tags and SURF chunks may come in either order. What needs the whole file, the
 * default surface and the textures, is done after the walk.
 */
#include "addons/lwo2/ParserLwo2.h"

#include <cmath>

namespace {

// Traced with the object matrices, whose translation is each layer's pivot.
const ReaderFrameValues kFrame{.sizes = kBinaryReaderSizes, .ambientGrey = 0.7f, .traceFlags = 108};

// LightWave's glossiness g stands for the specular exponent 2^(10 g + 2);
// the fixed-function model takes exponents up to 128.
float Shininess(float glossiness)
{
  // Glossiness 0 gives exponent 4, 0.4 gives 64, and from 0.5 on the result stays at 128.
  float exponent = std::exp2(10.0f * glossiness + 2.0f);
  // The comparison is false for a NaN too, so a corrupt float ends as 0; fmin alone would turn it
  // into 128.
  return exponent > 0.0f ? std::fmin(exponent, 128.0f) : 0.0f;
}

bool IsFaceKind(uint32 kind)
{
  return kind == lwo2::kFace || kind == lwo2::kPatch || kind == lwo2::kSubdivision;
}

float Fraction(float v)
{
  // Limits a level to 0..1; a NaN fails the comparison and becomes 0.
  return v > 0.0f ? std::fmin(v, 1.0f) : 0.0f;
}

}  // namespace

// Ids without an entry here are skipped by WalkChunks with a trace line.
const ParserLwo2::ChunkKind ParserLwo2::kChunks[] = {
    {lwo2::kTags, &ParserLwo2::ReadTagsChunk},
    {lwo2::kLayer, &ParserLwo2::ReadLayerChunk},
    {lwo2::kPoints, &ParserLwo2::ReadPointsChunk},
    {lwo2::kPolygons, &ParserLwo2::ReadPolygonsChunk},
    {lwo2::kPolygonTags, &ParserLwo2::ReadPolygonTagsChunk},
    {lwo2::kSurface, &ParserLwo2::ReadSurfaceChunk},
    {lwo2::kVertexMap, &ParserLwo2::ReadVertexMapChunk},
    {lwo2::kCornerMap, &ParserLwo2::ReadCornerMapChunk},
    {lwo2::kClip, &ParserLwo2::ReadClipChunk},
};

ParserLwo2::ParserLwo2(int32 bufferSize) : IffReaderParser(bufferSize, lwo2::kForm, kFrame) {}

void ParserLwo2::ReadMainChunk(const IffChunk& form)
{
  // The form's length counts the four bytes of its type, which are not chunk data.
  Trace() << "ReadMainChunk: " << (form.length - 4) << QEVbufferEol << QEVbufferAdvance;
  fTags.clear();
  fTagSurfaces.clear();
  fSurfaces.clear();
  fLayer = nullptr;
  fPointBase = fPointCount = 0;
  fChunkFaces.clear();
  fChunkKind = lwo2::kFace;
  // Counts the faces still without a material: a new face adds one, its first surface tag takes
  // one off.
  fUntagged = 0;
  fUvMaps.clear();
  fClips.clear();
  fSurfaceImages.clear();
  fTexturedSurfaces.clear();
  WalkChunks(this, form, kChunks);
  // Only after the walk is it known which faces no PTAG chunk reached.
  GiveUntaggedFacesTheDefaultSurface();
  TextureSurfaces();
  Trace() << QEVbufferRetreat;
}

void ParserLwo2::ReadTagsChunk(const IffChunk& chunk)
{
  Trace() << "ReadTagsChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  std::string tag;
  while (fWalker.Left(chunk) > 0) {
    fWalker.ReadName(chunk, tag);
    fTags.push_back(tag);
  }
  // Kept as long as fTags, so one range check on a tag index covers both. Clearing materials
  // already found loses nothing, as SurfaceNamed returns the same ones again.
  fTagSurfaces.assign(fTags.size(), nullptr);
  Trace() << int32(fTags.size()) << " tags" << QEVbufferEol << QEVbufferRetreat;
}

// Number, flags, pivot, name and, when there is room, the parent's number.
void ParserLwo2::ReadLayerChunk(const IffChunk& chunk)
{
  Trace() << "ReadLayerChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  // Two 16-bit words and three floats: 2 + 2 + 12 bytes.
  fWalker.Require(chunk, 16, "layer number, flags and pivot");
  uint16 number, flags;
  ReadInt16(number);
  ReadInt16(flags);
  pPoint3 pivot;
  ReadPoint(pivot);
  std::string name;
  fWalker.ReadName(chunk, name);
  pObject* layer = NewLayer(number, name);
  layer->transform.X.w = pivot.x;
  layer->transform.Y.w = pivot.y;
  layer->transform.Z.w = pivot.z;
  Trace() << "layer " << int32(number) << " '" << layer->name << "', pivot ";
  SorvaneParser::Output(Trace(), pivot);
  // The parent's number is optional, so it is read only when two bytes remain; a negative one
  // means no parent.
  if (fWalker.Left(chunk) >= 2) {
    int16 parent;
    ReadInt16(parent);
    if (parent >= 0)
      Trace() << ", parent " << int32(parent);
  }
  Trace() << QEVbufferEol << QEVbufferRetreat;
}

pObject* ParserLwo2::NewLayer(int32 number, const std::string& name)
{
  std::string objectName = name.empty() ? "layer " + std::to_string(number) : name;
  fLayer = NewObject(objectName.c_str());
  fLayer->faces.SetAlloc(256, 256);
  // Forgets the previous layer's points and polygons, so later indices cannot reach into another
  // object.
  fPointBase = fPointCount = 0;
  fChunkFaces.clear();
  fChunkKind = lwo2::kFace;
  return fLayer;
}

pObject& ParserLwo2::Layer()
{
  // A file may give points or polygons before any LAYR chunk; they go to an object made here,
  // named "layer 0".
  if (fLayer == nullptr)
    NewLayer(0, "");
  return *fLayer;
}

void ParserLwo2::ReadPointsChunk(const IffChunk& chunk)
{
  Trace() << "ReadPointsChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  int64 n = chunk.length / lwo2::kPointSize;
  // The body must be whole points: 30 bytes give n = 2, and 24 differs from 30, so the chunk is
  // refused.
  if (n * lwo2::kPointSize != chunk.length)
    throw QEVmismatchLength("ReadPointsChunk", n * lwo2::kPointSize, chunk.length);
  Trace() << int32(n) << " vertices" << QEVbufferEol;
  pPointsArray& points = *Layer().vertices;
  // Polygon indices count from the start of the latest PNTS chunk. If the layer already holds 100
  // points, index 5 of the next POLS chunk means point 105.
  fPointBase = points.CountItems();
  fPointCount = int32(n);
  if (!points.IsAllocated())
    points.SetAlloc(long(n), 0);
  else
    points.GrowForItems(long(points.CountItems() + n - points.Capacity()));
  pPoint3 point;
  for (int64 i = 0; i < n; i++) {
    ReadPoint(point);
    points.AddItem(point);
  }
  Trace() << QEVbufferRetreat;
}

// The polygon kind, then polygons of a corner count (low 10 bits of a word)
// and that many point indices. LightWave lists corners clockwise seen from
// the visible side in its left-handed frame; with z turned round they go to
// the scene reversed, counter-clockwise.
void ParserLwo2::ReadPolygonsChunk(const IffChunk& chunk)
{
  Trace() << "ReadPolygonsChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  fWalker.Require(chunk, 4, "polygon kind");
  uint32 kind;
  ReadInt32(kind);
  fChunkFaces.clear();
  // Recorded even for a kind that is skipped, so that a following PTAG chunk knows its indices do
  // not mean faces.
  fChunkKind = kind;
  if (!IsFaceKind(kind)) {
    Trace() << "skip " << IffIdText(kind).c_str() << " polygons" << QEVbufferEol
            << QEVbufferRetreat;
    return;
  }
  pObject& layer = Layer();
  // A triangle of short indices takes 8 bytes: room enough for most files.
  int64 estimate = fWalker.Left(chunk) / 8;
  fChunkFaces.reserve(size_t(estimate));
  layer.faces.GrowForItems(long(layer.faces.CountItems() + estimate - layer.faces.Capacity()));
  int32 outside = 0;
  while (fWalker.Left(chunk) > 0) {
    fWalker.Require(chunk, 2, "polygon");
    uint16 word;
    ReadInt16(word);
    // The flags are masked off: a word of 0x0404 means 4 corners.
    int32 count = word & lwo2::kCornerCountMask;
    // An index takes at least two bytes, so this bounds the count before fIndices is sized from
    // it.
    fWalker.Require(chunk, 2 * int64(count), "polygon corners");
    fIndices.resize(size_t(count));
    bool inside = true;
    // Filling from the back reverses the corners: a, b, c in the file are stored as c, b, a. The
    // loop goes on after a bad index, since the remaining ones must be consumed to reach the next
    // polygon.
    for (int32 i = count - 1; i >= 0; i--) {
      uint32 index = ReadIndex();
      // Checked before the base is added, so an index cannot slip into points of an earlier PNTS
      // chunk.
      inside = inside && index < uint32(fPointCount);
      fIndices[size_t(i)] = fPointBase + int32(index);
    }
    // Stays -1 for a polygon that makes no face: one with a bad index, or a point or line of fewer
    // than 3 corners.
    int32 face = -1;
    if (!inside) {
      outside++;
    } else if (count >= 3) {
      face = layer.faces.CountItems();
      layer.faces.AddItem(pFace(nullptr, count, fIndices.data()));
      fUntagged++;
    }
    // Every polygon gets an entry, even without a face, because PTAG counts polygons as the file
    // lists them.
    fChunkFaces.push_back(face);
  }
  Trace() << IffIdText(kind).c_str() << ": " << int32(fChunkFaces.size()) << " polygons"
          << QEVbufferEol;
  if (outside > 0)
    Trace() << outside << " polygons dropped, a point index beyond the " << fPointCount << " points"
            << QEVbufferEol;
  Trace() << QEVbufferRetreat;
}

// The tag kind, then pairs of a polygon index (into the latest POLS chunk)
// and a tag index; the SURF kind names the polygon's surface.
void ParserLwo2::ReadPolygonTagsChunk(const IffChunk& chunk)
{
  Trace() << "ReadPolygonTagsChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  fWalker.Require(chunk, 4, "polygon tag kind");
  uint32 kind;
  ReadInt32(kind);
  if (kind != lwo2::kSurfaceTag) {
    Trace() << "skip " << IffIdText(kind).c_str() << " tags" << QEVbufferEol << QEVbufferRetreat;
    return;
  }
  // Before any POLS chunk the kind is FACE and the list empty, so tags then pass here and are
  // counted as outside below.
  if (!IsFaceKind(fChunkKind)) {
    Trace() << "skip SURF tags of " << IffIdText(fChunkKind).c_str() << " polygons" << QEVbufferEol
            << QEVbufferRetreat;
    return;
  }
  int32 tagged = 0, outside = 0;
  while (fWalker.Left(chunk) > 0) {
    // The smallest pair: a two-byte index and a two-byte tag.
    fWalker.Require(chunk, 4, "polygon tag");
    uint32 polygon = ReadIndex();
    uint16 tag;
    ReadInt16(tag);
    // Both values have been read by now, so skipping the pair leaves the position at the next one.
    if (polygon >= fChunkFaces.size() || tag >= fTags.size()) {
      outside++;
      continue;
    }
    if (fChunkFaces[polygon] < 0)
      continue;
    pFace* face = Layer().faces[fChunkFaces[polygon]];
    // The material is made at a tag's first use, so tags that no face carries add none to the
    // scene.
    if (fTagSurfaces[tag] == nullptr)
      fTagSurfaces[tag] = SurfaceNamed(fTags[tag]);
    // Only a face's first tag lowers the count; a later tag replaces the material without counting
    // again.
    if (face->material == nullptr)
      fUntagged--;
    face->material = fTagSurfaces[tag];
    tagged++;
  }
  Trace() << "SURF: " << tagged << " polygons" << QEVbufferEol;
  if (outside > 0)
    Trace() << outside << " tags ignored, a polygon beyond the " << int32(fChunkFaces.size())
            << " polygons or a tag beyond the " << int32(fTags.size()) << " tags" << QEVbufferEol;
  Trace() << QEVbufferRetreat;
}

pMaterial* ParserLwo2::SurfaceNamed(const std::string& name)
{
  // Whichever of PTAG and SURF names a surface first creates its material; the other then gets the
  // same one, so faces tagged early still receive the levels read later.
  auto found = fSurfaces.find(name);
  if (found != fSurfaces.end())
    return found->second;
  pMaterial* material = NewMaterial(name.c_str());
  fSurfaces.emplace(name, material);
  return material;
}

void ParserLwo2::GiveUntaggedFacesTheDefaultSurface()
{
  // Leaving here keeps an unused default material out of the scene.
  if (fUntagged == 0)
    return;
  // If the file has a SURF chunk of this name, the faces take that surface's material.
  pMaterial* fallback = SurfaceNamed(lwo2::kDefaultSurface);
  for (int32 i = 0; i < scene->objects.CountItems(); i++) {
    pObject& object = *scene->objects[i];
    for (int32 f = 0; f < object.faces.CountItems(); f++) {
      pFace& face = *object.faces[f];
      if (face.material == nullptr)
        face.material = fallback;
    }
  }
}

// The surface's name, the name of the surface it derives from, then
// sub-chunks with 16-bit lengths.
void ParserLwo2::ReadSurfaceChunk(const IffChunk& chunk)
{
  Trace() << "ReadSurfaceChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  std::string name, source;
  fWalker.ReadName(chunk, name);
  fWalker.ReadName(chunk, source);
  Trace() << "surface name: '" << name.c_str() << "'" << QEVbufferEol;
  if (!source.empty())
    Trace() << "source: '" << source.c_str() << "'" << QEVbufferEol;
  pMaterial* material = SurfaceNamed(name);
  lwo2::SurfaceLevels levels;
  fWalker.Walk(chunk, IffWalker::kLength16,
               [this, &levels](const IffChunk& field) { ReadSurfaceField(field, levels); });
  ApplySurface(levels, *material);
  // Set aside with its material until TextureSurfaces runs, when the clips and vertex maps of the
  // whole file have been read.
  if (levels.image)
    fSurfaceImages.emplace_back(material, *levels.image);
  Trace() << QEVbufferRetreat;
}

void ParserLwo2::ReadSurfaceField(const IffChunk& field, lwo2::SurfaceLevels& levels)
{
  if (field.id == lwo2::kBlock) {
    ReadBlock(field, levels);
    return;
  }
  const lwo2::SurfaceField* kind = lwo2::FindSurfaceField(field.id);
  if (kind == nullptr) {
    SkipChunk(field);
    return;
  }
  Trace() << kind->label;
  switch (kind->value) {
    case lwo2::FieldValue::Color: {
      // Fails on a short field before any read. Bytes left over, such as the envelope index, need
      // no reading, as the walk resumes at the field's declared end.
      fWalker.Require(field, 12, kind->label);
      pSpectra color;
      ReadFloat(color.r);
      ReadFloat(color.g);
      ReadFloat(color.b);
      SorvaneParser::Output(Trace(), color);
      levels.color = color;
      break;
    }
    case lwo2::FieldValue::Float: {
      fWalker.Require(field, 4, kind->label);
      float value;
      ReadFloat(value);
      Trace() << value;
      if (kind->level != nullptr)
        levels.*(kind->level) = value;
      break;
    }
    case lwo2::FieldValue::UShort: {
      fWalker.Require(field, 2, kind->label);
      uint16 number;
      ReadInt16(number);
      Trace() << int32(number);
      if (field.id == lwo2::kSides && number == lwo2::kDoubleSided)
        Trace() << " (double-sided)";
      break;
    }
  }
  Trace() << QEVbufferEol;
}

// Diffuse: the colour times the diffuse level; emission: the colour times
// the luminosity; the other levels as they are. What the surface does not
// give keeps the material's value.
void ParserLwo2::ApplySurface(const lwo2::SurfaceLevels& levels, pMaterial& material)
{
  material.ambient.Set(0.2f, 0.2f, 0.2f);
  // Taken before diffuse is overwritten, so emission uses the undimmed colour. Colour (1, 0.5, 0)
  // with diffuse 0.8 and luminosity 0.5 gives diffuse (0.8, 0.4, 0) and emission (0.5, 0.25, 0).
  pSpectra color = levels.color.value_or(material.diffuse);
  if (levels.color || levels.diffuse)
    material.diffuse = color * levels.diffuse.value_or(1.0f);
  if (levels.luminosity)
    material.emission = color * *levels.luminosity;
  if (levels.specular)
    material.specular.Set(*levels.specular, *levels.specular, *levels.specular);
  if (levels.glossiness)
    material.shininess = Shininess(*levels.glossiness);
  // Transparency 0.25 becomes opacity 0.75; values outside 0..1 are limited first.
  if (levels.transparency)
    material.opacity = 1.0f - Fraction(*levels.transparency);
}

uint32 ParserLwo2::ReadIndex()
{
  uint16 high;
  ReadInt16(high);
  if (high < lwo2::kLongIndexMark)
    return high;
  uint16 low;
  ReadInt16(low);
  // The mark byte is dropped and the other three joined: FF 01 00 02 gives 0x010002, or 65538,
  // while 00 05 has already returned 5.
  return uint32(high & 0x00FF) << 16 | low;
}

// LightWave's frame is left-handed (z points away from the viewer of the
// front view): z turns round into the scene's right-handed frame (as 0 - z,
// so that a zero stays a plain zero in the traces).
void ParserLwo2::ReadPoint(pPoint3& point)
{
  ReadFloat(point.x);
  ReadFloat(point.y);
  ReadFloat(point.z);
  point.z = 0.0f - point.z;
}
