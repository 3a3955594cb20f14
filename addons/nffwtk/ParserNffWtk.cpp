#include "addons/nffwtk/ParserNffWtk.h"

#include "addons/contract/RecordRoom.h"
#include "addons/nffwtk/LexerNffWtk.h"
#include "addons/nffwtk/NffWtkFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const ReaderFrameValues kFrame{.ambientGrey = 0.5f, .traceFlags = 620};

}  // namespace

ParserNffWtk::ParserNffWtk(int32 bufferSize)
{
  SetLexer(new LexerNffWtk(std::max<int32>(bufferSize, 1024)));
}

int32 ParserNffWtk::_CheckInput()
{
  return Silently([this] {
    ReadHeader();
    return 0;
  });
}

int32 ParserNffWtk::_Parse()
{
  BeginScene(kFrame);
  fColorMaterials.clear();
  ReadHeader();
  while (GetToken() != QEV_TOKEN_END)
    ReadObject();
  fColorMaterials.clear();
  return FinishScene(kFrame);
}

// The header's values are read for their syntax only: the scene keeps its
// own default view.
void ParserNffWtk::ReadHeader()
{
  if (Peek(NFFWTK_NFF))
    Match(NFFWTK_NFF);
  else
    Match(NFFWTK_S8);
  if (Peek(NFFWTK_VERSION)) {
    Match(NFFWTK_VERSION);
    ReadFloat();
  }
  for (int32 keyword : {NFFWTK_VIEWPOS, NFFWTK_VIEWDIR}) {
    if (Peek(keyword)) {
      Match(keyword);
      ReadFloat();
      ReadFloat();
      ReadFloat();
    }
  }
}

// Version 3.0 files may name their colours through a material table, whose
// layout this reader does not know: such a file is refused rather than read
// with its polygons taken for garbage.
void ParserNffWtk::ReadObject()
{
  std::unique_ptr<char[]> name(LexIdentifier());
  if (std::strcmp(name.get(), kNffWtkMaterialTable) == 0)
    throw QEVparserException(QEV_ERR_MISMATCH_TOKEN,
                             "ParserNffWtk::ReadObject: material tables (mtable) are not read; "
                             "expected an object name");
  pObject* object = NewObject(name.get());
  ReadVertices(object);
  ReadPolygons(object);
}

// Vertices are kept as listed, equal ones included: polygons number them.
void ParserNffWtk::ReadVertices(pObject* object)
{
  long count = ReadCount("vertex count", kNffWtkVertexBytes);
  object->vertices->SetAlloc(count, 0);
  for (long i = 0; i < count; i++) {
    float x = ReadFloat();
    float y = ReadFloat();
    float z = ReadFloat();
    SkipLine();
    object->vertices->AddItem(pPoint3(x, y, z));
  }
}

void ParserNffWtk::ReadPolygons(pObject* object)
{
  long count = ReadCount("polygon count", kNffWtkPolygonBytes);
  object->faces.SetAlloc(count, 0);
  for (long i = 0; i < count; i++)
    ReadPolygon(object);
}

// A polygon that names a vertex the object does not have, or has fewer than
// three corners to compute a normal from, is read and dropped.
void ParserNffWtk::ReadPolygon(pObject* object)
{
  long count = ReadCount("polygon vertex count", kNffWtkIndexBytes);
  int32 line = Line();
  long vertices = object->vertices->CountItems();
  bool fits = true;
  long outside = 0;  // the first vertex number the object does not have
  fIndices.clear();
  for (long i = 0; i < count; i++) {
    long index;
    LexInt(index);
    if (fits && (index < 0 || index >= vertices)) {
      fits = false;
      outside = index;
    }
    fIndices.push_back(fits ? int32(index) : 0);
  }
  SkipColorIndex();
  std::unique_ptr<char[]> word(LexWord());
  SkipLine();
  if (count < 3) {
    TraceLine(line) << "polygon of " << count << " vertices dropped, 3 needed" << QEVbufferEol;
    return;
  }
  if (!fits) {
    TraceLine(line) << "polygon dropped: no vertex " << outside << " among the " << vertices
                    << " of the object" << QEVbufferEol;
    return;
  }
  object->faces.AddItem(pFace(MaterialFor(ColorOf(word.get())), count, fIndices.data()));
}

// Files write the colour word right after the vertex numbers, or an integer
// (not used) and then the colour word: a word starting "0x" is the colour.
void ParserNffWtk::SkipColorIndex()
{
  SkipSpaces();
  QEVtextLexer* lexer = GetLexer();
  if (lexer->CurrentChar() == '0' && (lexer->CharAt(1) == 'x' || lexer->CharAt(1) == 'X'))
    return;
  long unused;
  LexInt(unused);
}

pMaterial* ParserNffWtk::MaterialFor(const pSpectra& color)
{
  auto key = std::make_tuple(color.r, color.g, color.b);
  auto found = fColorMaterials.find(key);
  if (found != fColorMaterials.end())
    return found->second;
  char name[32];
  std::snprintf(name, sizeof name, "material %d", int(scene->materials.CountItems()));
  pMaterial* material = NewMaterial(name);
  material->ambient.Set(0.1f, 0.1f, 0.1f);
  material->diffuse = color;
  material->specular.Set(0.5f, 0.5f, 0.5f);
  material->shininess = 40.0f;
  fColorMaterials.emplace(key, material);
  return material;
}

// 0xRGB has 4-bit channels (f is 0.9375, not 1); any other length 8-bit ones.
pSpectra ParserNffWtk::ColorOf(const char* word)
{
  unsigned int v = 0;
  if (std::sscanf(word, "%x", &v) != 1)
    v = 0;
  if (std::strlen(word) == kNffWtkShortColorLength)
    return pSpectra(((v >> 8) & 15) / 16.0f, ((v >> 4) & 15) / 16.0f, (v & 15) / 16.0f);
  return pSpectra(((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f);
}

QEVtextBufferedOutput& ParserNffWtk::TraceLine(int32 line)
{
  return Trace() << "line " << long(line) << ": ";
}

float ParserNffWtk::ReadFloat()
{
  float value;
  ParseFloat(value);
  return value;
}

// A count sizes a list: it may not promise more records than the rest of the
// input can hold.
long ParserNffWtk::ReadCount(const char* what, long recordBytes)
{
  long count;
  LexInt(count);
  RequireRoom(*GetLexer(), what, count, recordBytes);
  return count;
}
