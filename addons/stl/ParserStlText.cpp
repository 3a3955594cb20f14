#include "addons/stl/ParserStlText.h"

#include "addons/stl/LexerStl.h"
#include "addons/stl/StlFormat.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>

ParserStlText::ParserStlText(int32 bufferSize, QEVparser* parent)
{
  SetLexer(new LexerStl(std::max<int32>(bufferSize, 1024)));
  SetTo(parent->GetErrorOutput(), parent->GetTraceOutput(), parent->GetDisplay(), 0);
  // The shared scene's memory budget holds while the text is read.
  GetMonitor().SetCheckpoint([this](uint64 position) { ChargeScene(position); });
}

ParserStlText::~ParserStlText()
{
  scene = nullptr;
}

void ParserStlText::Share(pScene* shared, pMaterial* material)
{
  // The vertex index of the last scene goes; the scene stays its owner's.
  scene = nullptr;
  SorvaneParser::Reset();
  scene = shared;
  fMaterial = material;
}

int32 ParserStlText::_Parse()
{
  fCounts = StlFacetCounts();
  do
    ReadSolid();
  while (GetToken() != QEV_TOKEN_END);
  JoinFaces();
  return QEV_OK;
}

// A solid without facets gives no object: an empty one would still count
// in the scene's bounds. The last solid's "endsolid" may be missing.
void ParserStlText::ReadSolid()
{
  Match(STL_SOLID);
  std::string name = ReadName();
  fSolidCounts = StlFacetCounts();
  pObject* object = nullptr;
  while (Peek(STL_FACET))
    ReadFacet(object, name);
  bool closed = !Peek(QEV_TOKEN_END);
  if (closed) {
    Match(STL_ENDSOLID);
    ReadName();
  }
  Trace() << "solid '" << name.c_str() << "': " << fSolidCounts.read << " facets" << QEVbufferEol;
  TraceFacetCounts(Trace(), fSolidCounts);
  if (object == nullptr)
    Trace() << "*** no facet to draw: no object" << QEVbufferEol;
  if (!closed)
    Trace() << "*** the file ends before its endsolid" << QEVbufferEol;
  fCounts.Add(fSolidCounts);
}

// "facet [normal x y z] outer loop (vertex x y z)... endloop endfacet". A
// loop of more than three corners is kept as the polygon it describes.
void ParserStlText::ReadFacet(pObject*& object, const std::string& name)
{
  Match(STL_FACET);
  float normal[3] = {0.0f, 0.0f, 0.0f};
  if (Peek(STL_NORMAL)) {
    Match(STL_NORMAL);
    for (float& component : normal)
      component = ReadNormalComponent();
  }
  Match(STL_OUTER);
  Match(STL_LOOP);
  fCorners.clear();
  while (Peek(STL_VERTEX)) {
    Match(STL_VERTEX);
    float v[3];
    LexFloats(v, 3);
    fCorners.emplace_back(v[0], v[1], v[2]);
  }
  Match(STL_ENDLOOP);
  Match(STL_ENDFACET);
  int32 n = int32(fCorners.size());
  if (n < 3) {
    fSolidCounts.read++;
    fSolidCounts.degenerate++;
    return;
  }
  if (!KeepFacet(normal, fCorners.data(), n, fSolidCounts))
    return;
  if (object == nullptr)
    object = NewSolidObject(name);
  AddJoinedFace(object, fMaterial, fCorners.data(), n);
}

// A number, or the "nan" or "inf" (with a sign, in any case) that writers
// print for a normal they could not compute.
float ParserStlText::ReadNormalComponent()
{
  QEVtextLexer* lexer = GetLexer();
  SkipSpaces();
  int c = lexer->CurrentChar();
  int first = c == '-' || c == '+' ? lexer->CharAt(1) : c;
  if (lexer->GetCharCode(first) != QEV_CLASS_LETTER) {
    float value;
    LexFloat(value);
    return value;
  }
  std::unique_ptr<char[]> word(LexWord());
  std::string text = word.get();
  bool negative = text[0] == '-';
  std::string bare = text.substr(text[0] == '-' || text[0] == '+' ? 1 : 0);
  for (char& ch : bare)
    ch = char(std::tolower(static_cast<unsigned char>(ch)));
  if (bare == "nan")
    return std::numeric_limits<float>::quiet_NaN();
  if (bare == "inf" || bare == "infinity")
    return negative ? -std::numeric_limits<float>::infinity()
                    : std::numeric_limits<float>::infinity();
  std::string what = "facet normal: expected a number, found \"" + text + "\"";
  throw QEVparserException(QEV_ERR_MISMATCH_LITERAL, what.c_str());
}

// The rest of the line after "solid" or "endsolid", without the blanks
// around it.
std::string ParserStlText::ReadName()
{
  QEVtextLexer* lexer = GetLexer();
  lexer->GetLexemeBuffer()->Reset();
  lexer->ReadLine();
  std::string name = lexer->GetStringLiteral();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
  while (!name.empty() && blank(name.back()))
    name.pop_back();
  size_t first = 0;
  while (first < name.size() && blank(name[first]))
    first++;
  return name.substr(first);
}

// An unnamed solid takes the file's name.
pObject* ParserStlText::NewSolidObject(const std::string& name)
{
  const char* objectName = name.empty() ? GetLexer()->GetInputName() : name.c_str();
  return NewObject(objectName, 1024, 0, 1024, 0);
}
