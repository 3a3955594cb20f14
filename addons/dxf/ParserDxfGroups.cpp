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

LexerDxf* ParserDxf::Lexer() const
{
  return static_cast<LexerDxf*>(GetLexer());
}

long ParserDxf::GroupCode()
{
  GetToken();
  fGroupCode = Lexer()->GetGroupCode();
  return fGroupCode;
}

bool ParserDxf::IsGroup(long code)
{
  return GroupCode() == code;
}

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

void ParserDxf::MatchToken(const char* where, int32 token)
{
  if (GetToken() != token)
    GenerateMismatchToken(where, token, GetToken());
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
  MatchToken("ParserDxf::Match", DXF_NUMBER);
  if (Lexer()->GetLiteralType() != QEV_LITERAL_INTEGER)
    GenerateMismatchLiteral("ParserDxf::MatchGroup", QEV_LITERAL_INTEGER, GetToken());
  value = long(Lexer()->GetIntegerLiteral());
  SkipGroup();
}

void ParserDxf::MatchGroup(long code, float& value)
{
  MatchCode("ParserDxf::Match", code);
  MatchToken("ParserDxf::Match", DXF_NUMBER);
  if (Lexer()->GetLiteralType() != QEV_LITERAL_FLOAT)
    GenerateMismatchLiteral("ParserDxf::MatchGroup", QEV_LITERAL_FLOAT, GetToken());
  value = ToFloat(Lexer()->GetFloatLiteral());
  SkipGroup();
}

void ParserDxf::MatchNumber(long code, float& value)
{
  MatchCode("ParserDxf::Match", code);
  MatchToken("ParserDxf::Match", DXF_NUMBER);
  value = ToFloat(Lexer()->GetFloatLiteral());
  SkipGroup();
}

// A word whose text spells a keyword (a layer called "LINE") is still a word.
bool ParserDxf::IsText()
{
  int32 token = GetToken();
  return token == DXF_WORD || (token >= DXF_SECTION && token <= DXF_EOF);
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

void ParserDxf::MatchPoint(long code, pPoint3& p)
{
  MatchNumber(code, p.x);
  MatchNumber(code + 10, p.y);
  MatchNumber(code + 20, p.z);
}

void ParserDxf::ParseTo(long code, int32 token)
{
  while (!IsGroup(code, token) && !IsGroup(DXF_CODE_ENTITY, DXF_EOF))
    SkipGroup();
  MatchCode("ParserDxf::ParseTo", code);
  MatchToken("ParserDxf::ParseTo", token);
}
