#include "addons/dxf/DxfFormat.h"
#include "addons/dxf/LexerDxf.h"
#include "addons/dxf/ParserDxf.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace {

// A double beyond float range becomes an infinity rather than undefined.
float ToFloat(double value)
{
  if (value > FLT_MAX)
    return HUGE_VALF;
  if (value < -FLT_MAX)
    return -HUGE_VALF;
  return float(value);
}

std::string GroupCodeName(long code)
{
  return "<group code " + std::to_string(code) + ">";
}

}  // namespace

bool ParserDxf::IsGroup(long code, int32 token)
{
  return GroupCode() == code && GetToken() == token;
}

void ParserDxf::SkipGroup()
{
  QEVtextParser::Match(GetToken());
}

void ParserDxf::SkipComments()
{
  while (IsGroup(DXF_CODE_COMMENT))
    SkipGroup();
}

void ParserDxf::MatchCode(const char* where, long code)
{
  if (GroupCode() == code)
    return;
  std::string expected = GroupCodeName(code);
  std::string found = GroupCodeName(fGroupCode);
  throw QEVmismatchToken(where, DXF_NUMBER, expected.c_str(), DXF_NUMBER, found.c_str(),
                         Lexer()->GetStringLiteral());
}

void ParserDxf::Match(long code)
{
  MatchCode("ParserDxf::Match", code);
  SkipGroup();
}

void ParserDxf::Match(long code, int32 token)
{
  MatchCode("ParserDxf::Match", code);
  MatchToken("ParserDxf::Match", token);
  SkipGroup();
}

void ParserDxf::MatchGroup(long code, long& value)
{
  MatchCode("ParserDxf::Match", code);
  TakeInteger(value);
}

void ParserDxf::MatchNumber(long code, double& value)
{
  MatchCode("ParserDxf::Match", code);
  TakeNumber(value);
}

void ParserDxf::MatchNumber(long code, float& value)
{
  MatchCode("ParserDxf::Match", code);
  TakeNumber(value);
}

void ParserDxf::TakeInteger(long& value)
{
  MatchToken("ParserDxf::Match", DXF_NUMBER);
  if (Lexer()->GetLiteralType() != QEV_LITERAL_INTEGER)
    GenerateMismatchLiteral("ParserDxf::MatchGroup", QEV_LITERAL_INTEGER, GetToken());
  value = long(Lexer()->GetIntegerLiteral());
  QEVtextParser::Match(DXF_NUMBER);
}

void ParserDxf::TakeNumber(float& value)
{
  double number;
  TakeNumber(number);
  value = ToFloat(number);
}

// A word whose text spells a keyword (a layer called "LINE") is still a word.
bool ParserDxf::IsText()
{
  int32 token = GetToken();
  return token == DXF_WORD || (token >= DXF_SECTION && token <= DXF_LAST_KEYWORD);
}

void ParserDxf::MatchString(long code, std::string& value)
{
  MatchCode("ParserDxf::Match", code);
  if (!IsText())
    GenerateMismatchToken("ParserDxf::Match", DXF_WORD, GetToken());
  // Names end at a NUL byte, as the scene's C strings do.
  value = Lexer()->GetStringLiteral();
  SkipGroup();
}

void ParserDxf::MatchName(long code, std::string& value)
{
  MatchCode("ParserDxf::Match", code);
  if (IsText()) {
    MatchString(code, value);
    return;
  }
  // A number given as a name reads as "%d" or "%f" would print it.
  if (Lexer()->GetLiteralType() == QEV_LITERAL_INTEGER)
    value = std::to_string(Lexer()->GetIntegerLiteral());
  else
    value = std::to_string(Lexer()->GetFloatLiteral());
  SkipGroup();
}

// The layer a group names, without copying the name it has been seen by.
long ParserDxf::MatchLayer(long code)
{
  MatchCode("ParserDxf::Match", code);
  if (!IsText()) {
    std::string name;
    MatchName(code, name);
    return LayerId(name);
  }
  // Entities come in runs on one layer: the last layer saves the lookup.
  std::string_view name(Lexer()->GetStringLiteral());
  if (fLastLayer < 0 || fLayers[size_t(fLastLayer)].name != name)
    fLastLayer = LayerId(name);
  SkipGroup();
  return fLastLayer;
}

// "{NAME" opens a group of the application NAME that runs to "}"; it never
// runs past the entry's end.
void ParserDxf::SkipApplicationGroup()
{
  bool opens = IsText() && Lexer()->GetStringLiteral()[0] == '{';
  SkipGroup();
  if (!opens)
    return;
  while (!IsGroup(DXF_CODE_ENTITY)) {
    bool closes =
        fGroupCode == DXF_CODE_APPLICATION && IsText() && Lexer()->GetStringLiteral()[0] == '}';
    SkipGroup();
    if (closes)
      return;
  }
}

void ParserDxf::ReadEntityGroups(DxfEntity& entity)
{
  ReadGroups([&](long code) { return TakeEntityGroup(entity, code); });
}

// Group codes have one meaning across entities: what an entity does not use
// is read and left unused. Coordinates may come in any order. `code` is the
// current group's.
bool ParserDxf::TakeEntityGroup(DxfEntity& e, long code)
{
  if (e.vertexList && (code == 10 || code == 20 || code == DXF_CODE_BULGE)) {
    double value;
    TakeNumber(value);
    if (code == 10 || e.vertices.empty())
      e.vertices.push_back({0, 0, 0});
    (code == 10   ? e.vertices.back().x
     : code == 20 ? e.vertices.back().y
                  : e.vertices.back().bulge) = value;
    return true;
  }
  if (code >= 10 && code < 40 && code % 10 < DxfEntity::kPoints) {
    int point = int(code % 10), axis = int(code / 10 - 1);
    TakeNumber(e.point[point][axis]);
    e.given[point] |= uint8(1 << axis);
    return true;
  }
  if (code >= DXF_CODE_REAL && code < DXF_CODE_REAL + DxfEntity::kReals) {
    TakeNumber(e.real[code - DXF_CODE_REAL]);
    e.realGiven |= 1u << (code - DXF_CODE_REAL);
    return true;
  }
  if (code >= DXF_CODE_FLAGS && code < DXF_CODE_FLAGS + DxfEntity::kIntegers) {
    TakeInteger(e.integer[code - DXF_CODE_FLAGS]);
    e.integerGiven |= 1u << (code - DXF_CODE_FLAGS);
    return true;
  }
  switch (code) {
    case DXF_CODE_LAYER:
      e.layer = MatchLayer(code);
      return true;
    case DXF_CODE_NAME:
      MatchName(code, e.name);
      return true;
    case DXF_CODE_COLOR:
      TakeInteger(e.color);
      return true;
    case DXF_CODE_TRUE_COLOR:
      TakeInteger(e.trueColor);
      return true;
    case DXF_CODE_VERTICES_FOLLOW:
      TakeInteger(e.follow);
      return true;
    case DXF_CODE_ELEVATION:
      TakeNumber(e.elevation);
      return true;
    case DXF_CODE_EXTRUSION:
    case DXF_CODE_EXTRUSION + 10:
    case DXF_CODE_EXTRUSION + 20:
      TakeNumber(e.extrusion[(code - DXF_CODE_EXTRUSION) / 10]);
      return true;
    default:
      return false;
  }
}

void ParserDxf::ParseTo(long code, int32 token)
{
  while (!IsGroup(code, token) && !IsGroup(DXF_CODE_ENTITY, DXF_EOF))
    SkipGroup();
  MatchCode("ParserDxf::ParseTo", code);
  MatchToken("ParserDxf::ParseTo", token);
}
