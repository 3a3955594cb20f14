/*
 * Reads a list of colours and gives the faces of the scene's first object their materials. _Parse
 * reads the counts and picks one of two forms; both read colours through ReadColor and end in
 * SetFaceMaterial, which counts in fDropped what it cannot place. The geometry has to be parsed
 * before, or there are no faces to colour.
 */
#include "addons/off/ParserIpcol.h"

#include <cstdio>
#include <cstring>

// Three numbers with a blank before each.
const long kColorBytes = 6;

ParserIpcol::ParserIpcol(int32 bufferSize, QEVparser* parent, pScene* shared)
    : AoffSubParser(bufferSize, parent, shared)
{
}

int32 ParserIpcol::_Parse()
{
  long colors, faces = -1;
  LexInt(colors);
  CheckCount("ParserIpcol::_Parse: colour count", colors, kColorBytes);
  // A second number on the first line chooses the palette form.
  SkipSpaces();
  // The line number tells a palette's face count from a colour: in "2", "1", "0 0" on three lines
  // the 1 is the first colour's red and must stay unread here.
  if (GetLexer()->GetLineNumber() == 1 && GetToken() != QEV_TOKEN_END)
    LexInt(faces);
  fDropped = 0;
  scene->materials.GrowForItems(colors);
  Trace() << colors << " materials" << QEVbufferEol << QEVbufferAdvance;
  // A face count of 0 goes the same way as a missing one, which is still -1.
  if (faces > 0)
    ReadPalette(colors, faces);
  else
    ReadFaceColors(colors);
  // Faces and materials that do not exist are not coloured.
  if (fDropped > 0)
    Trace() << fDropped << " face colours dropped: no such face or material" << QEVbufferEol;
  Trace() << QEVbufferRetreat;
  return QEV_OK;
}

void ParserIpcol::ReadPalette(long colors, long faces)
{
  for (long i = 0; i < colors; i++) {
    pSpectra color = ReadColor();
    char name[32];
    // The number is the index the material gets in the scene. With only the default material
    // present the first colour is 1, and a face number of 0 picks the default.
    std::snprintf(name, sizeof(name), "material %d", int(scene->materials.CountItems()));
    pMaterial* material = NewMaterial(name);
    material->ambient.Set(0.1f, 0.1f, 0.1f);
    material->diffuse = color;
    material->specular.Set(0.5f, 0.5f, 0.5f);
    material->shininess = 40.0f;
  }
  Trace() << QEVbufferRetreat << faces << " faces" << QEVbufferEol << QEVbufferAdvance;
  for (long face = 0; face < faces; face++) {
    long number;
    LexInt(number);
    Trace() << number << QEVbufferEol;
    SetFaceMaterial(face, number);
  }
}

void ParserIpcol::ReadFaceColors(long colors)
{
  fByColor.clear();
  // Runs backwards so that the lowest index is written last and wins: equal colours at 0 and 2 end
  // as 0.
  for (int32 i = scene->materials.CountItems() - 1; i >= 0; i--)
    fByColor[KeyOf(scene->materials[i]->diffuse)] = i;
  for (long face = 0; face < colors; face++)
    SetFaceMaterial(face, MaterialFor(ReadColor()));
}

pSpectra ParserIpcol::ReadColor()
{
  pSpectra color;
  LexFloat(color.r);
  LexFloat(color.g);
  LexFloat(color.b);
  Output(Trace(), color);
  Trace() << QEVbufferEol;
  return color;
}

// The first material of this colour, as pMaterialsArray::Search would find
// it, or a new one.
long ParserIpcol::MaterialFor(const pSpectra& color)
{
  // The count is taken before NewMaterial adds to the list, so it is the new material's index;
  // emplace leaves an existing entry alone.
  auto [found, added] = fByColor.emplace(KeyOf(color), scene->materials.CountItems());
  if (added) {
    char name[32];
    std::snprintf(name, sizeof(name), "material %d", int(scene->materials.CountItems()));
    pMaterial* material = NewMaterial(name);
    material->SetAmbientAndDiffuse(color);
    material->shininess = 60.0f;
  }
  return found->second;
}

void ParserIpcol::SetFaceMaterial(long face, long material)
{
  pObject* object = scene->objects.CountItems() > 0 ? scene->objects[0] : nullptr;
  if (object == nullptr || face >= object->faces.CountItems() || material < 0
      || material >= scene->materials.CountItems()) {
    fDropped++;
    return;
  }
  object->faces[face]->material = scene->materials[material];
}

ParserIpcol::ColorKey ParserIpcol::KeyOf(const pSpectra& color)
{
  ColorKey key;
  // Adding 0 turns -0 into 0, whose bits would otherwise give a different key.
  float channels[3] = {color.r + 0.0f, color.g + 0.0f, color.b + 0.0f};
  std::memcpy(key.data(), channels, sizeof(channels));
  return key;
}

size_t ParserIpcol::ColorKeyHash::operator()(const ColorKey& key) const
{
  uint64 h = key[0];
  h = h * 0x9E3779B97F4A7C15ull ^ key[1];
  h = h * 0x9E3779B97F4A7C15ull ^ key[2];
  return size_t(h ^ (h >> 29));
}
