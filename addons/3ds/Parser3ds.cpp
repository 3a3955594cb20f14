#include "addons/3ds/Parser3ds.h"

#include <cstdio>
#include <vector>

namespace {

ReaderFrameValues FrameValues()
{
  ReaderFrameValues values;
  values.lightsInitial = 8;
  values.lightsStep = 4;
  values.materialsInitial = 16;
  values.materialsStep = 8;
  values.objectsInitial = 16;
  values.objectsStep = 16;
  // The scene starts black and the file's ambient chunk may change it.
  values.setsAmbient = false;
  values.traceFlags = 44;
  return values;
}

}  // namespace

Parser3ds::Parser3ds(int32 bufferSize) : ReaderParser<QEVbinParser>(bufferSize)
{
  for (int32 i = 0; i < kChunkNames3dsCount; i++)
    chunkNames.AddItem(QEVlexeme(kChunkNames3ds[i].name, kChunkNames3ds[i].id));
  GetInput()->SetInputEndianness(QEV_LITTLE_ENDIAN);
}

int32 Parser3ds::_CheckInput()
{
  GetInput()->SetInputEndianness(QEV_LITTLE_ENDIAN);
  if (GetInputSize() < CHUNK_HEADER_SIZE)
    return QEV_ERR_WRONG_FORMAT;
  return ReadChunkHeader().id == MAIN_3DS ? 0 : QEV_ERR_WRONG_FORMAT;
}

int32 Parser3ds::_Parse()
{
  SorvaneParser::Reset();
  if (GetInputSize() < CHUNK_HEADER_SIZE)
    return QEV_ERR_WRONG_FORMAT;
  Chunk3ds main = ReadChunkHeader();
  if (main.id != MAIN_3DS)
    return QEV_ERR_WRONG_FORMAT;
  CheckExtent(main, int64(GetInputSize()), "the file");

  ReaderFrameValues values = FrameValues();
  BeginScene(values);
  scene->ambientLight.Set(0.0f, 0.0f, 0.0f);
  defaultMaterial = NewMaterial("default material");
  defaultMaterial->ambient.Set(0.1f, 0.1f, 0.1f);
  defaultMaterial->diffuse.Set(0.25f, 0.25f, 0.25f);
  defaultMaterial->specular.Set(0.4f, 0.4f, 0.4f);
  defaultMaterial->shininess = 40.0f;

  ReadMainChunk(main);
  ReplaceBlackMaterials();
  return FinishScene(values);
}

void Parser3ds::ReplaceBlackMaterials()
{
  pSpectra black(0.0f, 0.0f, 0.0f);
  pSpectra blue(0.3f, 0.4f, 0.6f);
  for (int32 i = 0; i < scene->materials.CountItems(); i++) {
    pMaterial* m = scene->materials[i];
    if (m->ambient == black && m->diffuse == black) {
      m->SetAmbientAndDiffuse(blue);
      m->specular.Set(0.6f, 0.6f, 0.6f);
      m->shininess = 40.0f;
    }
  }
}

Chunk3ds Parser3ds::ReadChunkHeader()
{
  Chunk3ds chunk;
  chunk.start = GetPosition();
  ReadInt16(chunk.id);
  ReadInt32(chunk.length);
  return chunk;
}

// A chunk must cover its own header and end inside its parent; only then
// can the walk resume at its declared end whatever its reader made of it.
void Parser3ds::CheckExtent(const Chunk3ds& chunk, int64 limit, const std::string& within) const
{
  if (chunk.length < CHUNK_HEADER_SIZE)
    Fail(chunk, "expected a length of at least 6 bytes, found " + std::to_string(chunk.length));
  if (chunk.End() > limit)
    Fail(chunk, "expected a length within " + within + " (at most " +
                    std::to_string(limit - chunk.start) + " bytes), found " +
                    std::to_string(chunk.length));
}

Chunk3ds Parser3ds::ReadSubChunkHeader(const Chunk3ds& parent)
{
  Chunk3ds chunk = ReadChunkHeader();
  CheckExtent(chunk, parent.End(), Describe(parent));
  return chunk;
}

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

void Parser3ds::BeginChunk(const char* reader, const Chunk3ds& chunk)
{
  Trace() << reader << ": " << int32(chunk.length) << QEVbufferEol << QEVbufferAdvance;
}

// The mismatch line reports where the reader stopped; the caller's walk then
// resumes at the chunk's declared end.
void Parser3ds::EndChunk(const char* reader, const Chunk3ds& chunk, uint32 count)
{
  Trace() << QEVbufferRetreat;
  if (count != chunk.length)
    Trace() << "*** " << reader << " at offset " << GetPosition() << ", currLen = " << count
            << ", " << chunk.length << QEVbufferEol;
}

void Parser3ds::SkipChunk(const Chunk3ds& chunk)
{
  SkipBytes(int64(chunk.length) - CHUNK_HEADER_SIZE);
  Trace() << "skip chunk " << chunk.id << ' ';
  if (const char* name = ChunkName(chunk.id))
    Trace() << name << ' ';
  Trace() << int32(chunk.length) << " bytes" << QEVbufferEol;
}

void Parser3ds::SeekTo(int64 offset)
{
  int64 position = GetPosition();
  if (offset < position) {
    GetInput()->Rewind();
    position = 0;
  }
  SkipBytes(offset - position);
}

// A name runs through its NUL, which must come before the chunk ends.
std::string Parser3ds::ReadName(const Chunk3ds& chunk, uint32& count)
{
  int64 left = chunk.End() - GetPosition();
  std::string name;
  for (int64 i = 0; i < left; i++) {
    uint8 c;
    ReadInt8(c);
    if (c == 0) {
      count += uint32(name.size() + 1);
      return name;
    }
    name += char(c);
  }
  Fail(chunk, "expected a NUL-terminated name within its last " + std::to_string(left) +
                  " bytes, found none");
}

pPoint3 Parser3ds::ReadPoint()
{
  pPoint3 p;
  ReadFloat(p.x);
  ReadFloat(p.y);
  ReadFloat(p.z);
  return p;
}

void Parser3ds::CheckRecords(const Chunk3ds& chunk, uint32 count, uint32 size, const char* what)
{
  int64 left = chunk.End() - GetPosition();
  if (int64(count) > left / size)
    Fail(chunk, "expected at most " + std::to_string(left / size) + " " + what + " in its last " +
                    std::to_string(left) + " bytes, found a count of " + std::to_string(count));
}

const char* Parser3ds::ChunkName(uint16 id) const
{
  return chunkNames.GetName(id);
}

std::string Parser3ds::Describe(const Chunk3ds& chunk) const
{
  char id[16];
  std::snprintf(id, sizeof(id), "0x%04X", unsigned(chunk.id));
  std::string text = "chunk ";
  if (const char* name = ChunkName(chunk.id))
    text += std::string(name) + " (" + id + ")";
  else
    text += id;
  return text + " at offset " + std::to_string(chunk.start);
}

void Parser3ds::Fail(const Chunk3ds& chunk, const std::string& what) const
{
  std::string where = Describe(chunk) + ": " + what;
  throw QEVparserException(QEV_ERR_MISMATCH_LENGTH, where.c_str());
}

void Parser3ds::ReadMainChunk(const Chunk3ds& chunk)
{
  BeginChunk("ReadMainChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    switch (sub.id) {
      case EDIT3DS: ReadEditChunk(sub); return true;
      case KEYF3DS: ReadKeyfChunk(sub); return true;
      default: return false;
    }
  });
  EndChunk("ReadMainChunk", chunk, count);
}

void Parser3ds::ReadEditChunk(const Chunk3ds& chunk)
{
  BeginChunk("ReadEditChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    switch (sub.id) {
      case EDIT_BACKGR: ReadColorChunk(sub, scene->background); return true;
      case EDIT_AMBIENT: ReadColorChunk(sub, scene->ambientLight); return true;
      case EDIT_OBJECT: ReadObjectChunk(sub); return true;
      case EDIT_MATERIAL: ReadEditMaterialChunk(sub); return true;
      default: return false;
    }
  });
  EndChunk("ReadEditChunk", chunk, count);
}

void Parser3ds::ReadKeyfChunk(const Chunk3ds& chunk)
{
  BeginChunk("ReadKeyfChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  ReadSubChunks(chunk, count, [](const Chunk3ds&) { return false; });
  EndChunk("ReadKeyfChunk", chunk, count);
}

void Parser3ds::ReadEditMaterialChunk(const Chunk3ds& chunk)
{
  BeginChunk("ReadEditMaterialChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  pMaterial* current = nullptr;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    switch (sub.id) {
      case MAT_NAME: {
        std::string name;
        ReadMaterialName(sub, name);
        current = NewMaterial(name.c_str());
        Trace() << "material name '" << name.c_str() << "'" << QEVbufferEol;
        return true;
      }
      case MAT_AMBIENTCOLOR:
      case MAT_DIFFUSECOLOR:
      case MAT_SPECULARCOLOR: ReadMaterialColor(sub, current); return true;
      case MAT_SHININESS:
      case MAT_TRANSPARENCY: ReadMaterialAmount(sub, current); return true;
      default: return false;
    }
  });
  EndChunk("ReadEditMaterialChunk", chunk, count);
}

void Parser3ds::ReadMaterialName(const Chunk3ds& chunk, std::string& name)
{
  BeginChunk("ReadMaterialName", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  name = ReadName(chunk, count);
  ReadSubChunks(chunk, count, [](const Chunk3ds&) { return false; });
  EndChunk("ReadMaterialName", chunk, count);
}

// Before MAT_NAME there is no material to give the colour to: it is read
// for the walk and dropped.
void Parser3ds::ReadMaterialColor(const Chunk3ds& chunk, pMaterial* material)
{
  pSpectra dropped(0.0f, 0.0f, 0.0f);
  pSpectra* target = &dropped;
  if (material && chunk.id == MAT_AMBIENTCOLOR)
    target = &material->ambient;
  else if (material && chunk.id == MAT_DIFFUSECOLOR)
    target = &material->diffuse;
  else if (material)
    target = &material->specular;
  ReadColorChunk(chunk, *target);
  if (!material)
    Trace() << "*** " << ChunkName(chunk.id) << " before MAT_NAME ignored" << QEVbufferEol;
}

void Parser3ds::ReadMaterialAmount(const Chunk3ds& chunk, pMaterial* material)
{
  float amount = 0.0f;
  bool found = ReadAmountChunk(chunk, amount);
  if (!material) {
    Trace() << "*** " << ChunkName(chunk.id) << " before MAT_NAME ignored" << QEVbufferEol;
    return;
  }
  if (!found)
    return;
  if (chunk.id == MAT_SHININESS)
    material->shininess = pSpectra::ComponentClamp(amount, 0.0f, 128.0f);
  else
    material->opacity = float(1.0 - double(amount) * 0.01);
}

void Parser3ds::ReadObjectChunk(const Chunk3ds& chunk)
{
  BeginChunk("ReadObjectChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  std::string name = ReadName(chunk, count);
  Trace() << "object '" << name.c_str() << "'" << QEVbufferEol;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    switch (sub.id) {
      case OBJ_TRIMESH: ReadTriMeshChunk(sub, name); return true;
      case OBJ_LIGHT: ReadLightChunk(sub, name); return true;
      case OBJ_CAMERA: ReadCameraChunk(sub); return true;
      default: return false;
    }
  });
  EndChunk("ReadObjectChunk", chunk, count);
}

void Parser3ds::ReadTriMeshChunk(const Chunk3ds& chunk, const std::string& name)
{
  BeginChunk("ReadTriMeshChunk", chunk);
  pObject* object = NewObject(name.c_str());
  uint32 count = CHUNK_HEADER_SIZE;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    switch (sub.id) {
      case TRI_VERTLIST: ReadVerticesChunk(sub, object); return true;
      case TRI_FACELIST: ReadFacesChunk(sub, object); return true;
      case TRI_LOCALAXIS: ReadTransfoChunk(sub, object); return true;
      default: return false;
    }
  });
  // Only now are both lists final: a later vertex list replaces an earlier one.
  DropBadFaces(object);
  EndChunk("ReadTriMeshChunk", chunk, count);
}

void Parser3ds::ReadVerticesChunk(const Chunk3ds& chunk, pObject* object)
{
  BeginChunk("ReadVerticesChunk", chunk);
  uint16 n;
  ReadInt16(n);
  Trace() << n << " vertices" << QEVbufferEol;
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
  for (int32 i = 0; i < faces.CountItems(); i++)
    delete faces[i];
  faces.SetAlloc(n, 0);
  for (uint32 i = 0; i < n; i++) {
    uint16 a, b, c, flags;
    ReadInt16(a);
    ReadInt16(b);
    ReadInt16(c);
    ReadInt16(flags);
    faces.AddItem(new pFace(defaultMaterial, a, b, c));
  }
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
  SorvanePtrArray<pFace*>& faces = object->faces;
  int32 vertexCount = object->CountVertices();
  std::vector<pFace*> kept;
  kept.reserve(faces.CountItems());
  for (int32 i = 0; i < faces.CountItems(); i++) {
    pFace* face = faces[i];
    int32 bad = -1;
    for (int32 k = 0; k < face->CountVertices() && bad < 0; k++)
      if ((*face)[k] < 0 || (*face)[k] >= vertexCount)
        bad = (*face)[k];
    if (bad < 0) {
      kept.push_back(face);
      continue;
    }
    Trace() << "*** face " << i << " dropped: vertex index " << bad << " not below "
            << vertexCount << " vertices" << QEVbufferEol;
    delete face;
  }
  if (int32(kept.size()) == faces.CountItems())
    return;
  faces.SetAlloc(long(kept.size()), 0);
  for (pFace* face : kept)
    faces.AddItem(face);
}

void Parser3ds::ReadTransfoChunk(const Chunk3ds& chunk, pObject*)
{
  BeginChunk("ReadTransfoChunk", chunk);
  for (int row = 0; row < 4; row++)
    ReadPoint();
  EndChunk("ReadTransfoChunk", chunk, CHUNK_HEADER_SIZE + LOCAL_AXIS_SIZE);
}

void Parser3ds::ReadLightChunk(const Chunk3ds& chunk, const std::string& name)
{
  BeginChunk("ReadLightChunk", chunk);
  pPoint3 position = ReadPoint();
  uint32 count = CHUNK_HEADER_SIZE + VERTEX_SIZE;
  pSpectra color(0.0f, 0.0f, 0.0f);
  bool hasColor = false, on = true, spot = false;
  pPoint3 target(0.0f, 0.0f, 0.0f);
  float hotspot = 0.0f, falloff = 0.0f;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    switch (sub.id) {
      case COLOR_RGBFLOAT: ReadRgbFloatChunk(sub, color); hasColor = true; return true;
      case COLOR_RGBBYTE: ReadRgbByteChunk(sub, color); hasColor = true; return true;
      case LIGHT_SPOT: ReadSpotChunk(sub, target, hotspot, falloff); spot = true; return true;
      case LIGHT_OFF: on = false; return true;
      default: return false;
    }
  });
  pLight* light;
  if (spot)
    light = NewSpotlight(name.c_str(), position, pVector3(position, target), hotspot, falloff);
  else
    light = NewPositionalLight(name.c_str(), position);
  // Without a colour chunk the light keeps the library's black.
  if (hasColor)
    light->diffuse = color;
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

void Parser3ds::ReadCameraChunk(const Chunk3ds& chunk)
{
  BeginChunk("ReadCameraChunk", chunk);
  ReadPoint();
  ReadPoint();
  float bank, lens;
  ReadFloat(bank);
  ReadFloat(lens);
  uint32 count = CHUNK_HEADER_SIZE + CAMERA_SIZE;
  ReadSubChunks(chunk, count, [](const Chunk3ds&) { return false; });
  EndChunk("ReadCameraChunk", chunk, count);
}

void Parser3ds::ReadColorChunk(const Chunk3ds& chunk, pSpectra& color)
{
  BeginChunk("ReadColorChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    switch (sub.id) {
      case COLOR_RGBFLOAT: ReadRgbFloatChunk(sub, color); return true;
      case COLOR_RGBBYTE: ReadRgbByteChunk(sub, color); return true;
      default: return false;
    }
  });
  EndChunk("ReadColorChunk", chunk, count);
}

void Parser3ds::ReadRgbFloatChunk(const Chunk3ds& chunk, pSpectra& color)
{
  BeginChunk("ReadRgbFloatChunk", chunk);
  ReadFloat(color.r);
  ReadFloat(color.g);
  ReadFloat(color.b);
  EndChunk("ReadRgbFloatChunk", chunk, CHUNK_HEADER_SIZE + RGB_FLOAT_SIZE);
}

void Parser3ds::ReadRgbByteChunk(const Chunk3ds& chunk, pSpectra& color)
{
  BeginChunk("ReadRgbByteChunk", chunk);
  pColor bytes;
  ReadInt8(bytes.r);
  ReadInt8(bytes.g);
  ReadInt8(bytes.b);
  color.Set(bytes);
  uint32 count = CHUNK_HEADER_SIZE + RGB_BYTE_SIZE;
  ReadSubChunks(chunk, count, [](const Chunk3ds&) { return false; });
  EndChunk("ReadRgbByteChunk", chunk, count);
}

bool Parser3ds::ReadAmountChunk(const Chunk3ds& chunk, float& amount)
{
  BeginChunk("ReadAmountChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  bool found = false;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    if (sub.id == INT_PERCENTAGE) {
      int16 value;
      ReadInt16(value);
      amount = float(value);
      Trace() << value << QEVbufferEol;
    } else if (sub.id == FLOAT_PERCENTAGE) {
      ReadFloat(amount);
      Trace() << amount << QEVbufferEol;
    } else {
      return false;
    }
    found = true;
    return true;
  });
  EndChunk("ReadAmountChunk", chunk, count);
  return found;
}
