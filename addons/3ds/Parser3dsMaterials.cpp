/*
 * Turns a material chunk into a scene material. ReadEditMaterialChunk walks the sub-chunks and
 * hands the known ones to a reader; the name chunk creates the material, and the other readers
 * write into it through a pointer that is null until then. Colours and percentages sit one level
 * deeper, so ReadColorChunk and ReadAmountChunk walk nested chunks of their own. ReadColorChunk
 * also serves the background and the ambient light.
 */
#include "addons/3ds/Parser3ds.h"

// The specular colour is weighed by the shininess strength once the whole
// material is read, whatever the order of its chunks: 3D Studio draws no
// highlight at a strength of 0, whatever the colour.
void Parser3ds::ReadEditMaterialChunk(const Chunk3ds& chunk)
{
  BeginChunk("ReadEditMaterialChunk", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  pMaterial* current = nullptr;
  bool coloured = false;
  // Negative means that no strength was read, and the specular colour is then left as it is; a
  // strength that was read lies between 0 and 1.
  float strength = -1.0f;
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
      case MAT_SPECULARCOLOR: ReadMaterialColor(sub, current); coloured = true; return true;
      case MAT_SHININESS:
      case MAT_TRANSPARENCY: ReadMaterialAmount(sub, current); return true;
      case MAT_SHIN2PCT: ReadShininessStrength(sub, current, strength); return true;
      case MAT_TEXTUREMAP: ReadTextureMapChunk(sub, current); return true;
      default: return false;
    }
    // clang-format on
  });
  if (current != nullptr && strength >= 0.0f)
    current->specular *= strength;
  // ReplaceBlackMaterials fills these in once the whole file is walked. It overwrites the specular
  // colour too, so a strength applied above does not outlast it.
  if (current != nullptr && !coloured)
    fColourless.push_back(current);
  EndChunk("ReadEditMaterialChunk", chunk, count);
}

// As a share, 0 to 1.
void Parser3ds::ReadShininessStrength(const Chunk3ds& chunk, pMaterial* material, float& strength)
{
  float amount = 0.0f;
  bool found = ReadAmountChunk(chunk, amount);
  if (!material) {
    Trace() << "*** " << ChunkName(chunk.id) << " before MAT_NAME ignored" << QEVbufferEol;
    return;
  }
  // A percentage of 50 gives 0.5, and 130 is clamped to 1. Without a percentage, strength keeps
  // the value the caller had.
  if (found)
    strength = pSpectra::ComponentClamp(amount * 0.01f, 0.0f, 1.0f);
}

void Parser3ds::ReadMaterialName(const Chunk3ds& chunk, std::string& name)
{
  BeginChunk("ReadMaterialName", chunk);
  uint32 count = CHUNK_HEADER_SIZE;
  // ReadName adds the name and its NUL to count, so the walk below starts right behind them: "Red"
  // takes count from 6 to 10.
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
  // Shininess takes the percentage as it stands, capped at 128, while transparency is turned
  // round: 25 gives an opacity of 0.75.
  if (chunk.id == MAT_SHININESS)
    material->shininess = pSpectra::ComponentClamp(amount, 0.0f, 128.0f);
  else
    material->opacity = float(1.0 - double(amount) * 0.01);
}

// Only a colour sub-chunk writes to color, so without one it keeps the caller's value; with
// several, the last one read wins.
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
  // The count is fixed at 6 + 12 = 18, so a chunk declaring another length gets the mismatch line
  // in the trace.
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
    // Reached only by the two percentage forms, so the caller can tell an amount of 0 in the file
    // from no amount.
    found = true;
    return true;
  });
  EndChunk("ReadAmountChunk", chunk, count);
  return found;
}
