#include "addons/stl/ParserStlText.h"

#include "addons/stl/LexerStl.h"
#include "addons/stl/StlFormat.h"
#include "qev/QEVnumber.h"
#include "qev/QEVparallel.h"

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
  // A large file's facets are joined on other threads while it is read.
  const QEVparallelSettings& parallel = QEVparallelSettings::Get();
  if (parallel.Parallel(GetLexer()->GetInputSize()))
    JoinOnThreads(parallel.threads);
  do
    ReadSolid();
  while (GetToken() != QEV_TOKEN_END);
  JoinFaces();
  ChargeJoinedScene();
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
}

// "facet [normal x y z] outer loop (vertex x y z)... endloop endfacet". A
// loop of more than three corners is kept as the polygon it describes.
// "facet" comes through the lexer, which runs the read checks (progress,
// abort, the memory budget) at each facet; the rest is taken as the
// expected text where it is, and otherwise through the lexer's tokens,
// which raise the error that names what was found.
void ParserStlText::ReadFacet(pObject*& object, const std::string& name)
{
  Match(STL_FACET);
  float normal[3] = {0.0f, 0.0f, 0.0f};
  if (TakeWord("normal")) {
    for (float& component : normal)
      component = ReadNormalComponent();
  }
  Expect("outer", STL_OUTER);
  Expect("loop", STL_LOOP);
  fCorners.clear();
  while (fCorners.size() < 3 && TakeWord("vertex"))
    ReadCorner();
  if (fCorners.size() == 3 && TakeWord("vertex")) {
    // A polygon: its further corners come through the lexer's tokens, so
    // that the read checks run however long it is.
    ReadCorner();
    while (Peek(STL_VERTEX)) {
      Match(STL_VERTEX);
      ReadCorner();
    }
    Match(STL_ENDLOOP);
  } else {
    Expect("endloop", STL_ENDLOOP);
  }
  Expect("endfacet", STL_ENDFACET);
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

// The few blanks between the words of a facet, counting lines. Only called
// where no token was read ahead: the fast path never peeks.
inline void ParserStlText::SkipBlanks(QEVtextLexer& lexer)
{
  while (lexer.GetCharCode(lexer.CurrentChar()) == QEV_CLASS_BLANK)
    lexer.Skip();
}

// After blanks, `word` in any case and then a blank or the end: taken.
// Otherwise only the blanks are.
bool ParserStlText::TakeWord(const char* word)
{
  QEVtextLexer& lexer = *GetLexer();
  SkipBlanks(lexer);
  size_t n = 0;
  for (; word[n] != '\0'; n++)
    if ((lexer.CharAt(n) | 0x20) != word[n])
      return false;
  int after = lexer.CharAt(n);
  if (after >= 0 && lexer.GetCharCode(after) != QEV_CLASS_BLANK)
    return false;
  QEVtextMark mark = lexer.GetMark();
  lexer.SetMark(QEVtextMark{mark.position + n, mark.line});
  return true;
}

void ParserStlText::Expect(const char* word, int32 token)
{
  if (!TakeWord(word))
    Match(token);
}

// A decimal with an optional fraction and exponent, as writers print them:
// taken with the framework's exact conversion. Anything else, and any
// number that conversion cannot give exactly, is left to the lexer.
bool ParserStlText::TakeNumber(float& value)
{
  QEVtextLexer& lexer = *GetLexer();
  SkipBlanks(lexer);
  size_t i = 0;
  int c = lexer.CharAt(0);
  bool negative = c == '-';
  if (c == '-' || c == '+')
    c = lexer.CharAt(++i);
  uint64 mantissa = 0;
  int32 exponent = 0;
  int32 digits = 0;
  bool any = false;
  bool fraction = false;
  for (;; c = lexer.CharAt(++i)) {
    if (c == '.' && !fraction) {
      fraction = true;
      continue;
    }
    if (uint32(c - '0') > 9)
      break;
    any = true;
    if (mantissa != 0 || c != '0')
      digits++;
    if (digits > 19)
      return false;
    mantissa = mantissa * 10 + uint64(c - '0');
    if (fraction)
      exponent--;
  }
  if (!any)
    return false;
  if (c == 'e' || c == 'E') {
    c = lexer.CharAt(++i);
    bool down = c == '-';
    if (c == '-' || c == '+')
      c = lexer.CharAt(++i);
    if (uint32(c - '0') > 9)
      return false;
    int32 power = 0;
    for (; uint32(c - '0') <= 9; c = lexer.CharAt(++i))
      power = std::min(power * 10 + (c - '0'), 1000);
    exponent += down ? -power : power;
  }
  if (c >= 0 && lexer.GetCharCode(c) != QEV_CLASS_BLANK)
    return false;
  double number;
  if (!QEVexactDouble(mantissa, exponent, number))
    return false;
  value = float(negative ? -number : number);
  QEVtextMark mark = lexer.GetMark();
  lexer.SetMark(QEVtextMark{mark.position + i, mark.line});
  return true;
}

void ParserStlText::ReadCorner()
{
  pPoint3 p;
  p.x = ReadNumber();
  p.y = ReadNumber();
  p.z = ReadNumber();
  fCorners.push_back(p);
}

float ParserStlText::ReadNumber()
{
  float value;
  if (!TakeNumber(value))
    LexFloat(value);
  return value;
}

// A number, or the "nan" or "inf" (with a sign, in any case) that writers
// print for a normal they could not compute.
float ParserStlText::ReadNormalComponent()
{
  float value;
  if (TakeNumber(value))
    return value;
  QEVtextLexer* lexer = GetLexer();
  int c = lexer->CurrentChar();
  int first = c == '-' || c == '+' ? lexer->CharAt(1) : c;
  if (lexer->GetCharCode(first) != QEV_CLASS_LETTER) {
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
