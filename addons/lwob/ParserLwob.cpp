/*
 * Turns the chunks of an LWOB form into one scene object with faces and materials. A table sends
 * each known chunk id to its reader. SRFS appends materials that polygons pick by number and SURF
 * chunks by name, so it has to come before both. Points may come before or after the polygons,
 * because vertex indices are checked once the whole form is read. Malformed data ends the parse
 * with an exception, while a polygon that only names a wrong surface or vertex is dropped and
 * counted in the trace.
 */
#include "addons/lwob/ParserLwob.h"

#include "addons/iff/IffMismatchChunk.h"
#include "addons/iff/ObjectLists.h"

#include <algorithm>
#include <memory>

namespace {

// Detail polygons of detail polygons: none in files LightWave writes, so a
// deep chain is a corrupt file.
const int32 kMaxDetailDepth = 8;

const ReaderFrameValues kFrame{.sizes = kBinaryReaderSizes, .ambientGrey = 0.7f, .traceFlags = 44};

}  // namespace

const ParserLwob::ChunkKind ParserLwob::kChunks[] = {
    {lwob::kPoints, &ParserLwob::ReadPointsChunk},
    {lwob::kSurfaces, &ParserLwob::ReadSurfacesListChunk},
    {lwob::kPolygons, &ParserLwob::ReadFacesListChunk},
    {lwob::kPatches, &ParserLwob::ReadFacesListChunk},
    {lwob::kSurface, &ParserLwob::ReadSurfaceChunk},
};

ParserLwob::ParserLwob(int32 bufferSize) : IffReaderParser(bufferSize, lwob::kForm, kFrame) {}

void ParserLwob::ReadMainChunk(const IffChunk& form)
{
  Trace() << "ReadMainChunk: " << (form.length - 4) << QEVbufferEol << QEVbufferAdvance;
  fMain = NewObject("main");
  // A parser reads file after file: a name kept from the last one would make emplace hold on to
  // that scene's material.
  fSurfaces.clear();
  WalkChunks(this, form, kChunks);
  // Only here are the points final, as a later PNTS may have replaced the ones the polygons were
  // read with.
  ObjectLists::DropIndicesOutside(*scene, Trace());
  Trace() << QEVbufferRetreat;
}

void ParserLwob::ReadPointsChunk(const IffChunk& chunk)
{
  Trace() << "ReadPointsChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  // A length of 40 gives n = 3, which accounts for 36 bytes, so the chunk is refused before a
  // point is read.
  uint32 n = uint32(chunk.length / lwob::kPointSize);
  if (int64(n) * lwob::kPointSize != chunk.length)
    throw QEVmismatchLength("ReadPointsChunk", int64(n) * lwob::kPointSize, chunk.length);
  Trace() << n << " vertices" << QEVbufferEol << QEVbufferAdvance;
  fMain->vertices->SetAlloc(long(n), 0);
  pPoint3 point;
  for (uint32 i = 0; i < n; i++) {
    ReadPoint(point);
    // LightWave's frame is left-handed (z points away from the viewer of
    // the front view): z turns round into the scene's right-handed frame
    // (as 0 - z, so that a zero stays a plain zero in the traces).
    point.z = 0.0f - point.z;
    fMain->vertices->AddItem(point);
  }
  Trace() << QEVbufferRetreat << QEVbufferRetreat;
}

void ParserLwob::ReadSurfacesListChunk(const IffChunk& chunk)
{
  Trace() << "ReadSurfacesListChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  std::string name;
  while (fWalker.Left(chunk) > 0) {
    ReadName(chunk, name);
    pMaterial* material = NewMaterial(name.c_str());
    // A repeated name still gets a material of its own, which keeps the surface numbers right, but
    // emplace leaves the first one in the map for SURF to find.
    fSurfaces.emplace(name, material);
  }
  Trace() << QEVbufferRetreat;
}

void ParserLwob::ReadFacesListChunk(const IffChunk& chunk)
{
  Trace() << "ReadFacesListChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  ObjectLists::ResetFaces(*fMain, 256, 256);
  fUnknownSurfaces = 0;
  while (fWalker.Left(chunk) > 0)
    ReadPolygon(chunk, 0);
  if (fUnknownSurfaces > 0)
    Trace() << fUnknownSurfaces << " polygons dropped, their surface number is not one of the "
            << scene->materials.CountItems() << " surfaces" << QEVbufferEol;
  Trace() << QEVbufferRetreat;
}

// A vertex count, that many vertex indices and a surface number; a negative
// surface number is followed by the polygon's detail polygons.
void ParserLwob::ReadPolygon(const IffChunk& chunk, int32 depth)
{
  fWalker.Require(chunk, 2, "polygon");
  uint16 count;
  ReadInt16(count);
  // Checked before the list is sized: a count of 100 needs 202 bytes, 200 for the indices and 2
  // for the surface. The sum is 64-bit and reaches 131072 at most.
  fWalker.Require(chunk, 2 * int64(count) + 2, "polygon vertices and surface");
  fIndices.resize(count);
  for (uint16 i = 0; i < count; i++) {
    uint16 index;
    ReadInt16(index);
    fIndices[i] = index;
  }
  int16 surface;
  ReadInt16(surface);
  // Made before the details are read: they reuse the index list.
  std::unique_ptr<pFace> face(MakeFace(surface < 0 ? -int32(surface) : int32(surface)));
  // The details are read even when this polygon was dropped, since the next polygon starts after
  // their last byte. Should they throw, the unique_ptr frees the face.
  if (surface < 0)
    ReadDetailPolygonChunk(chunk, depth + 1);
  // Added after its details, so a polygon with one detail comes second in the list.
  if (face)
    fMain->faces.AddItem(face.release());
}

// The polygon of the index list, or null when it has fewer than three
// vertices or names no surface of the file.
pFace* ParserLwob::MakeFace(int32 surface)
{
  // Tested before the surface number, so a two-vertex polygon is dropped without being counted as
  // one with an unknown surface.
  if (fIndices.size() <= 2)
    return nullptr;
  // Surface numbers start at 1 and count the materials made so far, so 0 and numbers above that
  // count are refused.
  if (surface < 1 || surface > scene->materials.CountItems()) {
    fUnknownSurfaces++;
    return nullptr;
  }
  // LightWave lists the corners clockwise seen from the visible side; with z
  // turned round they go to the scene reversed, counter-clockwise, so that
  // normals point out.
  std::reverse(fIndices.begin() + 1, fIndices.end());
  // The reversal leaves the first corner in place: 0 1 2 3 becomes 0 3 2 1.
  return new pFace(scene->materials[surface - 1], long(fIndices.size()), fIndices.data());
}

// A count of detail polygons, then the polygons, laid out like the others.
int32 ParserLwob::ReadDetailPolygonChunk(const IffChunk& chunk, int32 depth)
{
  int64 start = GetPosition();
  // Polygons directly in the chunk are read at depth 0 and their details at 1, so eight levels
  // pass and the ninth throws, which bounds the recursion with ReadPolygon.
  if (depth > kMaxDetailDepth)
    throw IffMismatchChunk("detail polygons at offset " + std::to_string(start),
                           "nested deeper than " + std::to_string(kMaxDetailDepth) + " levels");
  Trace() << "ReadDetailPolygonChunk" << QEVbufferEol << QEVbufferAdvance;
  fWalker.Require(chunk, 2, "detail polygon count");
  uint16 count;
  ReadInt16(count);
  for (uint16 i = 0; i < count; i++)
    ReadPolygon(chunk, depth);
  Trace() << QEVbufferRetreat;
  return int32(GetPosition() - start);
}

void ParserLwob::ReadSurfaceChunk(const IffChunk& chunk)
{
  Trace() << "ReadSurfaceChunk: " << chunk.length << QEVbufferEol << QEVbufferAdvance;
  std::string name;
  ReadName(chunk, name);
  Trace() << "surface name: '" << name.c_str() << "'" << QEVbufferEol;
  auto found = fSurfaces.find(name);
  if (found == fSurfaces.end()) {
    // A SURF whose name no SRFS gave is passed over up to its end, leaving the reader at the next
    // chunk.
    SkipBytes(fWalker.Left(chunk));
    Trace() << QEVbufferRetreat;
    return;
  }
  pMaterial* material = found->second;
  // Set by a SURF with a known name even when it has no sub-chunks; materials without a SURF keep
  // the library's ambient.
  material->ambient.Set(0.2f, 0.2f, 0.2f);
  fWalker.Walk(chunk, IffWalker::kLength16,
               [this, material](const IffChunk& field) { ReadSurfaceField(field, material); });
  Trace() << QEVbufferRetreat;
}

void ParserLwob::ReadSurfaceField(const IffChunk& field, pMaterial* material)
{
  const lwob::SurfaceField* kind = lwob::FindSurfaceField(field.id);
  if (kind == nullptr) {
    SkipChunk(field);
    return;
  }
  FieldValues values;
  ReadFieldValues(*kind, field, values);
  WriteField(*kind, field, values);
  ApplyField(*kind, values, material);
}

// Both 16-bit kinds widen into numbers, so that WriteField can print them alike: the bytes FF FF
// give 65535 as UShort and -1 as Short.
void ParserLwob::ReadFieldValues(const lwob::SurfaceField& kind, const IffChunk& field,
                                 FieldValues& v)
{
  using lwob::FieldValue;
  int16 s16;
  uint16 u16;
  int32 s32;
  switch (kind.value) {
    case FieldValue::Color:
      ReadColor(v.color);
      break;
    case FieldValue::UShort:
      ReadInt16(u16);
      v.numbers[0] = u16;
      break;
    case FieldValue::Short:
      ReadInt16(s16);
      v.numbers[0] = s16;
      break;
    case FieldValue::Level:
      ReadLevel(v.scalar);
      break;
    case FieldValue::Float:
      ReadFloat(v.scalar);
      break;
    case FieldValue::Point:
      ReadPoint(v.point);
      break;
    case FieldValue::Name:
      ReadName(field, v.name);
      break;
    case FieldValue::Shorts2:
    case FieldValue::Shorts3:
      for (int i = 0; i < (kind.value == FieldValue::Shorts2 ? 2 : 3); i++) {
        ReadInt16(s16);
        v.numbers[i] = s16;
      }
      break;
    case FieldValue::Longs2:
      for (int i = 0; i < 2; i++) {
        ReadInt32(s32);
        v.numbers[i] = s32;
      }
      break;
    case FieldValue::Bytes:
      SkipBytes(field.length);
      break;
  }
}

void ParserLwob::WriteField(const lwob::SurfaceField& kind, const IffChunk& field,
                            const FieldValues& v)
{
  using lwob::FieldValue;
  QEVtextBufferedOutput& out = Trace();
  out << kind.labels[0];
  // The low four bits of a digit are its value: '3' is 0x33 and prints 3.
  if (kind.numbered)
    out << int32(field.id & 15) << ": ";
  switch (kind.value) {
    case FieldValue::Color:
      SorvaneParser::Output(out, v.color);
      break;
    case FieldValue::UShort:
    case FieldValue::Short:
      out << v.numbers[0];
      break;
    case FieldValue::Level:
    case FieldValue::Float:
      out << v.scalar;
      break;
    case FieldValue::Point:
      SorvaneParser::Output(out, v.point);
      break;
    case FieldValue::Name:
      out << v.name.c_str() << "'";
      break;
    case FieldValue::Shorts2:
    case FieldValue::Longs2:
      out << v.numbers[0] << kind.labels[1] << v.numbers[1];
      break;
    case FieldValue::Shorts3:
      out << v.numbers[0] << kind.labels[1] << v.numbers[1] << kind.labels[2] << v.numbers[2];
      break;
    case FieldValue::Bytes:
      out << field.length << " bytes";
      break;
  }
  out << QEVbufferEol;
}

void ParserLwob::ApplyField(const lwob::SurfaceField& kind, const FieldValues& v,
                            pMaterial* material)
{
  switch (kind.effect) {
    case lwob::FieldEffect::None:
      break;
    case lwob::FieldEffect::Diffuse:
      material->diffuse = v.color;
      break;
    case lwob::FieldEffect::Specular:
      material->specular.Set(v.scalar, v.scalar, v.scalar);
      break;
    case lwob::FieldEffect::Opacity:
      // A TRAN level of 64 reads as 0.25 and leaves an opacity of 0.75.
      material->opacity = 1.0f - v.scalar;
      break;
  }
}

// NUL-terminated, padded to an even length; it must end inside `within`.
int32 ParserLwob::ReadName(const IffChunk& within, std::string& name)
{
  int64 start = GetPosition();
  name.clear();
  for (;;) {
    // Asked before each byte, so a missing NUL ends in this error and the next chunk's bytes never
    // join the name.
    if (fWalker.Left(within) < 1)
      throw IffMismatchChunk("name at offset " + std::to_string(start),
                             "no terminating NUL before the end of " + IffWalker::Place(within));
    uint8 c;
    ReadBytes(&c, 1);
    if (c == 0)
      break;
    name += char(c);
  }
  // Parity counts from the name's own start and includes the NUL: "S" takes 2 bytes, "Skin" takes
  // 5 and a pad. A name that ends its chunk may lack the pad.
  if (((GetPosition() - start) & 1) != 0 && fWalker.Left(within) > 0)
    SkipBytes(1);
  return int32(GetPosition() - start);
}

// The fourth byte is read too, to keep the position right, then dropped. A byte of 128 gives 128 /
// 255 = 0.50196.
void ParserLwob::ReadColor(pSpectra& color)
{
  uint8 bytes[4];
  ReadBytes(bytes, 4);
  color.Set(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f);
}

void ParserLwob::ReadLevel(float& level)
{
  int16 value;
  ReadInt16(value);
  level = value / lwob::kLevelOne;
}

// Leaves z as the file has it: ReadPointsChunk does the turn itself, so points in SURF sub-chunks
// keep the file's sign.
void ParserLwob::ReadPoint(pPoint3& point)
{
  ReadFloat(point.x);
  ReadFloat(point.y);
  ReadFloat(point.z);
}
