/*
 * Reads the data of the binary chunks and turns polygon objects and materials into scene content;
 * the other kinds are read to reach their end and to be traced. Faces are created with the default
 * material while their material indices and texture vertices wait in a PolygonsRecord. Once END is
 * reached, ResolveFaceMaterials replaces the placeholder and ApplyTextureCoordinates then uses the
 * result to decide which faces need coordinates. The record's lists run parallel to the object's
 * faces, so both steps depend on AddFace extending them together.
 */
#include "addons/cob/ParserCob.h"

#include "addons/contract/TexturedCorners.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

void ParserCob::ReadGroupChunk(const CobChunkHeader& header)
{
  Trace() << "ReadGroupChunk" << QEVbufferEol << QEVbufferAdvance;
  Match(header, COB_GROUP, 0, COB_GROUP_LIMIT);
  std::string name = ReadCobName();
  // Neither matrix is kept: reading them moves past twelve floats each and puts the position in
  // the trace.
  pMatrix4 axes, position;
  ParseLocalAxis(axes);
  ParsePosition(position);
  Trace() << "'" << name.c_str() << "'" << QEVbufferEol << QEVbufferRetreat;
}

void ParserCob::ReadUnitChunk(const CobChunkHeader& header)
{
  Trace() << "ReadUnitChunk" << QEVbufferEol << QEVbufferAdvance;
  Match(header, COB_UNIT, 0, 256);
  // The length has to be exactly 2, so a longer chunk is refused here instead of having its rest
  // skipped by FinishChunk.
  if (header.length != 2)
    throw QEVmismatchLength("ParserCob::ReadUnitChunk", 2, header.length);
  int16 unit;
  ReadInt16(unit);
  Trace() << unit << QEVbufferEol << QEVbufferRetreat;
}

void ParserCob::ReadPolyDataChunk(const CobChunkHeader& header)
{
  Trace() << "ReadPolyDataChunk" << QEVbufferEol << QEVbufferAdvance;
  Match(header, COB_POLYGONS, 0, COB_POLYGONS_LIMIT);
  std::string name = ReadCobName();
  Trace() << "'" << name.c_str() << "'" << QEVbufferEol;
  pObject* object = NewObject(name.c_str());
  // The record is added before the data is read, so the calls below can fill it through
  // fPolygons.back(); nothing they do adds another record, which keeps that reference valid.
  fPolygons.push_back(PolygonsRecord{header.chunkId, object, {}, {}, {}});
  pMatrix4 axes, position;
  // The axes are read just to get to the position matrix, the one that places the object.
  ParseLocalAxis(axes);
  ParsePosition(position);
  ReadVerticesChunk(object);
  ReadMapVerticesChunk(fPolygons.back());
  ReadFacesChunk(object, fPolygons.back());
  // Has to follow ReadVerticesChunk, as there are no points to move before it.
  object->Transform(position);
  Trace() << QEVbufferRetreat;
}

void ParserCob::ReadVerticesChunk(pObject* object)
{
  int32 count;
  ReadInt32(count);
  Trace() << count << " vertices" << QEVbufferEol << QEVbufferAdvance;
  // Comes before SetAlloc, so the count is known to fit the chunk when memory is reserved for it.
  CheckRecords(count, COB_VERTEX_SIZE, "vertices");
  pPointsArray& vertices = *object->vertices;
  vertices.SetAlloc(count, 0);
  for (int32 i = 0; i < count; i++)
    vertices.AddItem(ReadPoint());
  Trace() << QEVbufferRetreat;
}

void ParserCob::ReadMapVerticesChunk(PolygonsRecord& record)
{
  int32 count;
  ReadInt32(count);
  Trace() << count << " map vertices" << QEVbufferEol << QEVbufferAdvance;
  CheckRecords(count, COB_MAP_VERTEX_SIZE, "map vertices");
  record.mapVertices.resize(size_t(count));
  for (pTexPoint& st : record.mapVertices) {
    ReadFloat(st.s);
    ReadFloat(st.t);
    // The file holds u and v only; 0 and 1 complete them to a plain two-dimensional coordinate.
    st.r = 0.0f;
    st.q = 1.0f;
  }
  Trace() << QEVbufferRetreat;
}

void ParserCob::ReadFacesChunk(pObject* object, PolygonsRecord& record)
{
  int32 count;
  ReadInt32(count);
  Trace() << count << " faces" << QEVbufferEol << QEVbufferAdvance;
  // Three bytes is the least a face can take, so this is a first bound: 9 bytes left let a count
  // of 3 through. The corners of each face are checked again below.
  CheckRecords(count, COB_FACE_MIN_SIZE, "faces");
  object->faces.SetAlloc(count, 0);
  record.faceMaterials.reserve(size_t(count));
  for (int32 f = 0; f < count; f++) {
    uint8 flags;
    int16 corners, material = -1;
    ReadInt8(flags);
    ReadInt16(corners);
    // A hole has no material index in the file. Reading one anyway would take two bytes of its
    // corners and shift everything after it.
    if (!(flags & COB_FACE_HOLE))
      ReadInt16(material);
    CheckRecords(corners, COB_CORNER_SIZE, "face corners");
    // Both lists are members reused from face to face, so they are emptied before each one.
    fCorners.clear();
    fCornerTextures.clear();
    for (int16 k = 0; k < corners; k++) {
      int32 vertex, texture;
      ReadInt32(vertex);
      ReadInt32(texture);
      fCorners.push_back(vertex);
      fCornerTextures.push_back(texture);
    }
    AddFace(object, record, f, flags, material);
  }
  Trace() << QEVbufferRetreat;
}

// Holes are dropped, so the face they are cut from is drawn filled and never
// twice; so are faces that cannot be drawn: fewer than three corners, or a
// corner the object does not have. The corners wait in fCorners, their
// texture vertices in fCornerTextures.
// trueSpace lists corners clockwise seen from outside, in a right-handed frame
// whose matrices do not mirror: they go to the scene reversed, first corner
// kept, so that computed normals point out.
void ParserCob::AddFace(pObject* object, PolygonsRecord& record, int32 face, uint8 flags,
                        int16 material)
{
  // Returns before any list grows, so a hole leaves no gap between the faces and their recorded
  // materials.
  if (flags & COB_FACE_HOLE)
    return;
  int32 corners = int32(fCorners.size());
  int32 vertexCount = object->CountVertices();
  int32 bad = -1;
  // Stops at the first index outside 0 to vertexCount - 1, which is the one the trace names.
  for (int32 k = 0; k < corners && bad < 0; k++)
    if (fCorners[size_t(k)] < 0 || fCorners[size_t(k)] >= vertexCount)
      bad = k;
  if (corners < 3)
    Trace() << "*** face " << face << " dropped: " << corners << " vertices" << QEVbufferEol;
  else if (bad >= 0)
    Trace() << "*** face " << face << " dropped: vertex index " << fCorners[size_t(bad)]
            << " not below " << vertexCount << " vertices" << QEVbufferEol;
  else {
    // Corners 0, 1, 2, 3 become 0, 3, 2, 1. At least three corners are present in this branch, so
    // begin() + 1 is within the list.
    std::reverse(fCorners.begin() + 1, fCorners.end());
    // The same reversal keeps each texture vertex beside the corner it belongs to.
    std::reverse(fCornerTextures.begin() + 1, fCornerTextures.end());
    // The default material is a placeholder until ResolveFaceMaterials runs after END.
    object->faces.AddItem(pFace(fDefaultMaterial, corners, fCorners.data()));
    // One material index per face kept and one texture vertex per corner kept, in face order. The
    // steps after END find their entries by position, so a dropped face must add to neither list.
    record.faceMaterials.push_back(material);
    record.cornerTextures.insert(record.cornerTextures.end(), fCornerTextures.begin(),
                                 fCornerTextures.end());
  }
}

void ParserCob::ReadMaterialChunk(const CobChunkHeader& header)
{
  Trace() << "ReadMaterialChunk" << QEVbufferEol << QEVbufferAdvance;
  Match(header, COB_MATERIAL, 0, COB_MATERIAL_LIMIT);
  ReadMaterial(header);
  // Up to three extensions in this order; another tag ends the chunk.
  char tag[2];
  // Each extension that matches is read and followed by the next tag. A tag that matches nothing
  // has already been consumed, and FinishChunk skips what follows it. ReadTag fills tag only when
  // it returns true, so more is tested before each comparison.
  bool more = ReadTag(tag);
  if (more && std::memcmp(tag, "e:", 2) == 0) {
    ReadEnvMapData();
    more = ReadTag(tag);
  }
  if (more && std::memcmp(tag, "t:", 2) == 0) {
    // The last record is the material that ReadMaterial has just added through AddMaterial.
    ReadTextureData(fMaterials.back().material);
    more = ReadTag(tag);
  }
  if (more && std::memcmp(tag, "b:", 2) == 0)
    ReadBumpData();
  Trace() << QEVbufferRetreat;
}

int32 ParserCob::ReadMaterial(const CobChunkHeader& header)
{
  Trace() << "ReadMaterial" << QEVbufferEol << QEVbufferAdvance;
  MaterialFields m;
  ReadInt16(m.index);
  ReadBytes(&m.shader, 1);
  ReadBytes(&m.facet, 1);
  ReadInt8(m.angle);
  ReadFloat(m.color.r);
  ReadFloat(m.color.g);
  ReadFloat(m.color.b);
  ReadFloat(m.opacity);
  ReadFloat(m.ambient);
  ReadFloat(m.specular);
  ReadFloat(m.highlight);
  ReadFloat(m.refraction);
  AddMaterial(header, m);
  Trace() << QEVbufferRetreat;
  // The fixed part is a 2-byte index, three single bytes and eight floats: 2 + 3 + 32 = 37.
  return COB_MATERIAL_SIZE;
}

// Named by order of arrival; the index in the file binds faces to it.
void ParserCob::AddMaterial(const CobChunkHeader& header, const MaterialFields& m)
{
  char name[32];
  // The count is taken before the new material exists. With just the default material in the list
  // it is 1, so the file's first one is called "material 1".
  std::snprintf(name, sizeof(name), "material %d", int(scene->materials.CountItems()));
  pMaterial* material = NewMaterial(name);
  // The chunk's own id, its parent's id and the index are kept because MaterialOf needs them to
  // bind faces once the whole file has been read.
  fMaterials.push_back(MaterialRecord{header.chunkId, header.parentId, m.index, material});
  material->diffuse = m.color;
  material->opacity = m.opacity;
  // The file has a single ambient number, which is spread over the three colour channels as a
  // grey.
  material->ambient.Set(m.ambient, m.ambient, m.ambient);
  Trace() << "matIndex=" << m.index << ", '" << m.shader << "', '" << m.facet
          << "', angle=" << int(m.angle) << QEVbufferEol << "color ";
  SorvaneParser::Output(Trace(), m.color);
  Trace() << QEVbufferEol << "opacity=" << m.opacity << ", ambient=" << m.ambient
          << ", specular=" << m.specular << QEVbufferEol << "highlight=" << m.highlight
          << ", refractionIndex=" << m.refraction << QEVbufferEol;
}

int32 ParserCob::ReadEnvMapData()
{
  Trace() << "ReadEnvMapData" << QEVbufferEol;
  int8 flags;
  ReadInt8(flags);
  std::string file = ReadShortString();
  // Flags, length field and characters: a 7-letter file name gives 1 + 2 + 7 = 10.
  return int32(1 + 2 + file.size());
}

// The image's file, then its offset and repeats across the faces (u, v).
int32 ParserCob::ReadTextureData(pMaterial* material)
{
  Trace() << "ReadTextureData" << QEVbufferEol;
  int8 flags;
  ReadInt8(flags);
  std::string file = ReadShortString();
  float place[4];
  for (float& value : place)
    ReadFloat(value);
  SetTexture(material, file, place);
  return int32(1 + 2 + file.size() + 4 * 4);
}

void ParserCob::SetTexture(pMaterial* material, const std::string& file, const float place[4])
{
  // Without a file name the material is left as it was, so the offset and repeats just read have
  // no effect.
  if (file.empty())
    return;
  material->SetTextureName(file.c_str());
  material->texture.offset[0] = place[0];
  material->texture.offset[1] = place[1];
  material->texture.scale[0] = place[2];
  material->texture.scale[1] = place[3];
}

int32 ParserCob::ReadBumpData()
{
  Trace() << "ReadBumpData" << QEVbufferEol;
  int8 flags;
  ReadInt8(flags);
  std::string file = ReadShortString();
  // These 20 bytes are passed over unread; they still count in the size returned.
  SkipBytes(5 * 4);
  return int32(1 + 2 + file.size() + 5 * 4);
}

void ParserCob::ReadCameraChunk(const CobChunkHeader& header)
{
  Trace() << "ReadCameraChunk" << QEVbufferEol << QEVbufferAdvance;
  Match(header, COB_CAMERA, 0, 2);
  std::string name = ReadCobName();
  pMatrix4 axes, position;
  ParseLocalAxis(axes);
  ParsePosition(position);
  Trace() << "camera '" << name.c_str() << "'" << QEVbufferEol << QEVbufferRetreat;
}

void ParserCob::ReadCalImageChunk(const CobChunkHeader& header)
{
  Trace() << "ReadCalImageChunk" << QEVbufferEol << QEVbufferAdvance;
  Match(header, COB_IMAGE, 0, 2);
  int32 width, height;
  ReadInt32(width);
  ReadInt32(height);
  // CheckRecords tests the sign of the height alone, since the width goes into it as part of the
  // row size, so a negative width has to be refused here.
  if (width < 0)
    Fail(header, "expected a picture width of 0 or more, found " + std::to_string(width));
  CheckRecords(height, int64(width) * COB_PIXEL_SIZE, "rows");
  // The product is formed in 64 bits because a large picture overflows 32: 40000 by 40000 pixels
  // take 6,400,000,000 bytes.
  SkipBytes(int64(width) * height * COB_PIXEL_SIZE);
  Trace() << "calimage " << width << "x" << height << QEVbufferEol << QEVbufferRetreat;
}

// Only read to pass over it: no light of the file reaches the scene.
void ParserCob::ReadLightChunk(const CobChunkHeader& header)
{
  Trace() << "ReadLightChunk" << QEVbufferEol << QEVbufferAdvance;
  Match(header, COB_LIGHT, 0, 5);
  std::string name = ReadCobName();
  pMatrix4 axes, position;
  ParseLocalAxis(axes);
  ParsePosition(position);
  // Some of these fields are present only for certain values of others, and reading one too many
  // or too few would shift the floats below. If second is 1, third is 2 and the minor version is
  // 4, all five are read, 10 bytes; if second is 0 and the minor version is 3, just two are, 4
  // bytes.
  int16 first, second, third = 0, fourth, fifth;
  ReadInt16(first);
  ReadInt16(second);
  if (second != 0)
    ReadInt16(third);
  if (second != 0 && (third == 2 || third == 4))
    ReadInt16(fourth);
  if (header.minor > 3)
    ReadInt16(fifth);
  ReadPoint();  // the colour
  ReadPoint();  // three more floats
  Trace() << QEVbufferRetreat;
}

// After END every face gets its material. A polygon object with material
// chunks of its own (parent id) takes the one of the face's index; one
// without takes the index-th material chunk of the file.
void ParserCob::ResolveFaceMaterials()
{
  for (const PolygonsRecord& record : fPolygons) {
    SorvanePtrArray<pFace*>& faces = record.object->faces;
    int32 unresolved = 0;
    // Faces come in runs of one material index: it is looked up once a run,
    // not once a face across every material chunk of the file.
    int16 index = 0;
    pMaterial* material = nullptr;
    bool resolved = true;
    for (int32 f = 0; f < faces.CountItems(); f++) {
      // The null material forces a lookup for the first face, so the starting value of index does
      // not matter.
      if (material == nullptr || record.faceMaterials[size_t(f)] != index) {
        index = record.faceMaterials[size_t(f)];
        // MaterialOf sets the flag to false on failure and never back to true, so it is reset
        // before each lookup.
        resolved = true;
        material = MaterialOf(record, index, resolved);
      }
      faces[f]->material = material;
      // The flag holds for the whole run, so five faces sharing one missing index count as five.
      unresolved += resolved ? 0 : 1;
    }
    if (unresolved > 0)
      Trace() << "*** '" << record.object->name << "': " << unresolved
              << " faces name no material, given 'default material'" << QEVbufferEol;
  }
}

pMaterial* ParserCob::MaterialOf(const PolygonsRecord& record, int16 index, bool& resolved) const
{
  // An index of -1 is not counted as unresolved: the default material is the expected result for
  // it.
  if (index == -1)
    return fDefaultMaterial;
  bool hasChildren = false;
  for (const MaterialRecord& m : fMaterials) {
    if (m.parentId != record.chunkId)
      continue;
    // Set even when the index differs, which rules out the lookup by file order below. An object
    // with materials 0 and 1 of its own and a face index of 2 therefore gets the default material
    // and is reported.
    hasChildren = true;
    if (m.index == index)
      return m.material;
  }
  // The + 1 steps over the default material at the front. With it and two materials from the file
  // the list has 3 entries: index 1 gives entry 2, while index 2 would need entry 3 and fails.
  if (!hasChildren && index >= 0 && index + 1 < scene->materials.CountItems())
    return scene->materials[index + 1];
  resolved = false;
  return fDefaultMaterial;
}

// Only objects with a textured material get coordinates, and only the
// corners of its textured faces take part in splitting their vertices.
void ParserCob::ApplyTextureCoordinates(PolygonsRecord& record)
{
  pObject& object = *record.object;
  if (record.mapVertices.empty())
    return;
  TexturedCorners corners(object);
  int32 textured = 0, outside = 0;
  // Where the current face's corners begin in record.cornerTextures, which holds the corners of
  // all kept faces in one run.
  size_t first = 0;
  for (int32 f = 0; f < object.faces.CountItems(); f++) {
    const pFace& face = *object.faces[f];
    size_t at = first;
    // Advanced before the test below, so that untextured faces are stepped over as well. After a
    // triangle and a quad the faces start at 0 and 3, and the next one at 7.
    first += size_t(face.CountVertices());
    if (face.material == nullptr || face.material->texture.name == nullptr)
      continue;
    textured++;
    for (int32 k = 0; k < face.CountVertices(); k++) {
      int32 texture = record.cornerTextures[at + size_t(k)];
      // A corner without a valid map vertex is left unset and counted, while the other corners of
      // the face still get theirs.
      if (texture < 0 || size_t(texture) >= record.mapVertices.size()) {
        outside++;
        continue;
      }
      const pTexPoint& st = record.mapVertices[size_t(texture)];
      corners.Set(f, k, st.s, st.t);
    }
  }
  if (outside > 0)
    Trace() << "*** '" << object.name << "': " << outside << " corners name no map vertex of the "
            << int32(record.mapVertices.size()) << QEVbufferEol;
  // With no corner set, the object is left without texture coordinates and its vertices stay as
  // they are.
  if (!corners.AnySet())
    return;
  // Runs after the loop, when the coordinates of all corners are known, because a vertex is split
  // according to what its different corners ask for.
  int32 added = corners.Apply(object);
  Trace() << "'" << object.name << "': texture coordinates on " << textured << " faces, " << added
          << " vertices added" << QEVbufferEol;
}
