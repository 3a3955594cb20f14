/*
 * Turns an object chunk into a mesh, a light or the file's camera. ReadObjectChunk reads the name
 * and passes it to the mesh or light reader, which creates the scene item. Vertices and faces
 * arrive as separate sub-chunks of a mesh, so vertex indices are checked only after its walk. Face
 * material lists are nested in the face list and look materials up by name in the scene, so a
 * material must be read before the faces that use it. The readers pass the bytes they account for
 * to EndChunk, which compares them with the declared length.
 */
#include "addons/3ds/Parser3ds.h"

void Parser3ds::ReadObjectChunk(const Chunk3ds& chunk)
{
  BeginChunk("ReadObjectChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  std::string name = ReadName(chunk, count);
  Trace() << "object '" << name.c_str() << "'" << QEVbufferEol;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    // clang-format off
    switch (sub.id) {
      case OBJ_TRIMESH: ReadTriMeshChunk(sub, name); return true;
      case OBJ_LIGHT: ReadLightChunk(sub, name); return true;
      case OBJ_CAMERA: ReadCameraChunk(sub); return true;
      default: return false;
    }
    // clang-format on
  });
  EndChunk("ReadObjectChunk", chunk, count);
}

void Parser3ds::ReadTriMeshChunk(const Chunk3ds& chunk, const std::string& name)
{
  BeginChunk("ReadTriMeshChunk", chunk);
  pObject* object = NewObject(name.c_str());
  uint32 count = CHUNK_HEADER_SIZE;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    // clang-format off
    switch (sub.id) {
      case TRI_VERTLIST: ReadVerticesChunk(sub, object); return true;
      case TRI_FACELIST: ReadFacesChunk(sub, object); return true;
      case TRI_LOCALAXIS: ReadTransfoChunk(sub, object); return true;
      case TRI_MAPCOORD: ReadMapCoordsChunk(sub, object); return true;
      default: return false;
    }
    // clang-format on
  });
  // Only now are both lists final: a later vertex list replaces an earlier one.
  DropBadFaces(object);
  DropUnmatchedMapCoords(object);
  EndChunk("ReadTriMeshChunk", chunk, count);
}

void Parser3ds::ReadVerticesChunk(const Chunk3ds& chunk, pObject* object)
{
  BeginChunk("ReadVerticesChunk", chunk);
  uint16 n;
  ReadInt16(n);
  Trace() << n << " vertices" << QEVbufferEol;
  // Checked before the list is sized, so a count the chunk cannot hold fails the parse instead of
  // driving an allocation: 10 vertices need 120 bytes.
  CheckRecords(chunk, n, VERTEX_SIZE, "vertices");
  pPointsArray& vertices = *object->vertices;
  vertices.SetAlloc(n, 0);
  for (uint32 i = 0; i < n; i++)
    vertices.AddItem(ReadPoint());
  EndChunk("ReadVerticesChunk", chunk, CHUNK_HEADER_SIZE + 2 + n * VERTEX_SIZE);
}

void Parser3ds::ReadFacesChunk(const Chunk3ds& chunk, pObject* object)
{
  BeginChunk("ReadFacesChunk", chunk);
  uint16 n;
  ReadInt16(n);
  Trace() << n << " faces" << QEVbufferEol;
  CheckRecords(chunk, n, FACE_SIZE, "faces");
  SorvanePtrArray<pFace*>& faces = object->faces;
  // A second face list replaces the first: its faces go with it.
  faces.SetAlloc(n, 0);
  for (uint32 i = 0; i < n; i++) {
    uint16 a, b, c, flags;
    ReadInt16(a);
    ReadInt16(b);
    ReadInt16(c);
    ReadInt16(flags);
    // A face starts with the default material, which a material list below may replace. Its vertex
    // indices are not checked here, as the vertex list may still follow in the file.
    faces.AddItem(pFace(defaultMaterial, a, b, c));
  }
  // Material lists follow the face records directly, so the walk starts behind them: 12 faces put
  // it 6 + 2 + 12 * 8 = 104 bytes into the chunk.
  uint32 count = CHUNK_HEADER_SIZE + 2 + n * FACE_SIZE;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    if (sub.id != TRI_MATERIAL)
      return false;
    ReadFaceMaterialChunk(sub, object);
    return true;
  });
  EndChunk("ReadFacesChunk", chunk, count);
}

void Parser3ds::ReadFaceMaterialChunk(const Chunk3ds& chunk, pObject* object)
{
  BeginChunk("ReadFaceMaterialChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  std::string name = ReadName(chunk, count);
  Trace() << "material '" << name.c_str() << "'" << QEVbufferEol;
  int32 index = scene->materials.Search(name.c_str());
  // With an unknown material the faces keep the one they have. The full length is passed as the
  // count, so the unread indices bring no mismatch line.
  if (index < 0) {
    SeekTo(chunk.End());
    EndChunk("ReadFaceMaterialChunk", chunk, chunk.length);
    return;
  }
  pMaterial* material = scene->materials[index];
  uint16 n;
  ReadInt16(n);
  Trace() << n << " faces" << QEVbufferEol;
  CheckRecords(chunk, n, FACE_INDEX_SIZE, "face indices");
  int32 faceCount = object->faces.CountItems();
  uint32 ignored = 0;
  for (uint32 i = 0; i < n; i++) {
    uint16 face;
    ReadInt16(face);
    // An index equal to faceCount is already out of range: with 12 faces, 0 to 11 are valid. A bad
    // index is only counted, and the rest of the list still applies.
    if (face < faceCount)
      object->faces[face]->material = material;
    else
      ignored++;
  }
  if (ignored > 0)
    Trace() << "*** " << ignored << " face indices not below " << faceCount << " faces ignored"
            << QEVbufferEol;
  count += 2 + n * FACE_INDEX_SIZE;
  ReadSubChunks(chunk, count, [](const Chunk3ds&) { return false; });
  EndChunk("ReadFaceMaterialChunk", chunk, count);
}

// A face naming a vertex the mesh does not have cannot be drawn.
void Parser3ds::DropBadFaces(pObject* object)
{
  int32 vertexCount = object->CountVertices();
  object->faces.RemoveIf([&](const pFace& face, int32 i) {
    const int32* c = face.Indices();
    // Stays at -1 while no bad index is found. The file's indices are unsigned, so a bad one
    // cannot be mistaken for it. With 8 vertices, a face 3, 7, 8 is dropped for its 8.
    int32 bad = -1;
    for (int32 k = 0; k < face.CountVertices() && bad < 0; k++)
      if (c[k] < 0 || c[k] >= vertexCount)
        bad = c[k];
    if (bad < 0)
      return false;
    Trace() << "*** face " << i << " dropped: vertex index " << bad << " not below " << vertexCount
            << " vertices" << QEVbufferEol;
    return true;
  });
}

void Parser3ds::ReadTransfoChunk(const Chunk3ds& chunk, pObject*)
{
  BeginChunk("ReadTransfoChunk", chunk);
  // The four points are read and dropped, so the chunk leaves the object's vertices as they were.
  for (int row = 0; row < 4; row++)
    ReadPoint();
  EndChunk("ReadTransfoChunk", chunk, CHUNK_HEADER_SIZE + LOCAL_AXIS_SIZE);
}

void Parser3ds::ReadLightChunk(const Chunk3ds& chunk, const std::string& name)
{
  BeginChunk("ReadLightChunk", chunk);
  pPoint3 position = ReadPoint();
  uint32 count = CHUNK_HEADER_SIZE + VERTEX_SIZE;
  // The sub-chunks may come in any order, and whether a spot chunk is among them decides the kind
  // of light, so the values are gathered first and the light is made after the walk.
  pSpectra color(0.0f, 0.0f, 0.0f);
  bool hasColor = false, on = true, spot = false;
  pPoint3 target(0.0f, 0.0f, 0.0f);
  float hotspot = 0.0f, falloff = 0.0f;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    // clang-format off
    switch (sub.id) {
      case COLOR_RGBFLOAT: ReadRgbFloatChunk(sub, color); hasColor = true; return true;
      case COLOR_RGBBYTE: ReadRgbByteChunk(sub, color); hasColor = true; return true;
      case LIGHT_SPOT: ReadSpotChunk(sub, target, hotspot, falloff); spot = true; return true;
      // Nothing of this chunk is read; ReadSubChunks seeks to its end in any case.
      case LIGHT_OFF: on = false; return true;
      default: return false;
    }
    // clang-format on
  });
  pLight* light;
  if (spot)
    light = NewSpotlight(name.c_str(), position, pVector3(position, target), hotspot, falloff);
  else
    light = NewPositionalLight(name.c_str(), position);
  // Without a colour chunk the light keeps the library's black. Its one
  // colour makes highlights too.
  if (hasColor)
    light->diffuse = light->specular = color;
  if (!on)
    light->SetOff();
  EndChunk("ReadLightChunk", chunk, count);
}

void Parser3ds::ReadSpotChunk(const Chunk3ds& chunk, pPoint3& target, float& hotspot,
                              float& falloff)
{
  BeginChunk("ReadSpotChunk", chunk);
  target = ReadPoint();
  ReadFloat(hotspot);
  ReadFloat(falloff);
  uint32 count = CHUNK_HEADER_SIZE + SPOT_SIZE;
  ReadSubChunks(chunk, count, [](const Chunk3ds&) { return false; });
  EndChunk("ReadSpotChunk", chunk, count);
}

// The first camera is the file's view, 3D Studio's z up; its bank and lens
// are not kept.
void Parser3ds::ReadCameraChunk(const Chunk3ds& chunk)
{
  BeginChunk("ReadCameraChunk", chunk);
  pPoint3 eye = ReadPoint();
  pPoint3 target = ReadPoint();
  float bank, lens;
  // Read although unused, so that the walk below starts where the fields end, 6 + 32 = 38 bytes
  // into the chunk.
  ReadFloat(bank);
  ReadFloat(lens);
  // _Parse clears the flag, so a new parse takes its own first camera; later cameras are only
  // walked over.
  if (!fCameraRead) {
    fCameraRead = true;
    SetFileCamera(eye, target, pVector3(0, 0, 1));
  }
  uint32 count = CHUNK_HEADER_SIZE + CAMERA_SIZE;
  ReadSubChunks(chunk, count, [](const Chunk3ds&) { return false; });
  EndChunk("ReadCameraChunk", chunk, count);
}
