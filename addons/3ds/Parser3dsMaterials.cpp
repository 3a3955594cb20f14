#include "addons/3ds/Parser3ds.h"

void Parser3ds::ReadEditMaterialChunk(const Chunk3ds& chunk)
{
  BeginChunk("ReadEditMaterialChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  pMaterial* current = nullptr;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    // clang-format off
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
      case MAT_TEXTUREMAP: ReadTextureMapChunk(sub, current); return true;
      default: return false;
    }
    // clang-format on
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

void Parser3ds::ReadColorChunk(const Chunk3ds& chunk, pSpectra& color)
{
  BeginChunk("ReadColorChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  ReadSubChunks(chunk, count, [&](const Chunk3ds& sub) {
    // clang-format off
    switch (sub.id) {
      case COLOR_RGBFLOAT: ReadRgbFloatChunk(sub, color); return true;
      case COLOR_RGBBYTE: ReadRgbByteChunk(sub, color); return true;
      default: return false;
    }
    // clang-format on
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
