/*
 * Reads an MTL library into a table of material definitions and, later, applies a definition to a
 * scene material. _Parse takes statements one by one from the lexer; "newmtl" picks the table
 * entry that the following statements fill. A statement that cannot be read is thrown as LeftOut
 * by Refuse, caught in _Parse and traced, and reading goes on with the next; other exceptions end
 * the library. Values go into the entry only after they have been read, so a refused statement
 * changes nothing in it.
 */
#include "addons/obj/ParserMtl.h"

#include "addons/obj/LexerObj.h"
#include "addons/obj/ObjFormat.h"
#include "addons/obj/ObjStatement.h"
#include "lib/sorvane/pMaterial.h"

#include <algorithm>
#include <string>

namespace {

// A statement that cannot be read: it is left out, the rest of the library
// is read.
struct LeftOut {
  std::string text;
};

// Texture options and how many arguments each takes (at least, at most).
struct TextureOption {
  std::string_view name;
  int32 least, most;
  // True: the arguments must be numbers, and reading stops at the first word that is not one;
  // false: words are taken as they come.
  bool numbers;
};

// clang-format off
constexpr TextureOption kTextureOptions[] = {
    {"-blendu", 1, 1, false}, {"-blendv", 1, 1, false}, {"-cc", 1, 1, false},
    {"-clamp", 1, 1, false},  {"-imfchan", 1, 1, false}, {"-type", 1, 1, false},
    {"-boost", 1, 1, true},   {"-texres", 1, 1, true},  {"-bm", 1, 1, true},
    {"-mm", 2, 2, true},      {"-o", 1, 3, true},       {"-s", 1, 3, true},
    {"-t", 1, 3, true},
};
// clang-format on

const TextureOption* FindOption(std::string_view word)
{
  for (const TextureOption& option : kTextureOptions)
    if (option.name == word)
      return &option;
  return nullptr;
}

// ReadStatement tests "map_Kd" first, since it matches here too and its image would then be
// dropped.
bool IsTexture(std::string_view keyword)
{
  return keyword.substr(0, 4) == "map_" || keyword == "bump" || keyword == "disp"
         || keyword == "decal" || keyword == "refl" || keyword == "norm";
}

}  // namespace

// Fields the library left out are not touched, so m should come with its defaults set. The
// illumination model is looked at after the specular colour, because models 0 and 1 must override
// a "Ks" given with them.
void MtlMaterial::ApplyTo(pMaterial& m) const
{
  if (hasAmbient)
    m.ambient = ambient;
  if (hasDiffuse)
    m.diffuse = diffuse;
  if (hasSpecular)
    m.specular = specular;
  if (hasEmission)
    m.emission = emission;
  if (hasShininess)
    m.shininess = shininess;
  if (hasOpacity)
    m.opacity = opacity;
  // Models 0 and 1 have no highlights.
  if (illumination == 0 || illumination == 1)
    m.specular.Set(0.0f, 0.0f, 0.0f);
  if (!diffuseMap.name.empty()) {
    m.SetTextureName(diffuseMap.name.c_str());
    m.texture.repeatS = m.texture.repeatT = !diffuseMap.clamp;
    for (int i = 0; i < 2; i++) {
      m.texture.offset[i] = diffuseMap.offset[i];
      m.texture.scale[i] = diffuseMap.scale[i];
    }
  }
}

ParserMtl::ParserMtl(QEVparser* parent, MtlLibrary& library, const std::string& name)
    : fLibrary(library), fName(name)
{
  SetLexer(new LexerObj(1024));
  SetTo(nullptr, parent->GetTraceOutput(), parent->GetDisplay(), 0);
  GetErrorOutput()->SetOutputs(QEV_OUTPUT_KEEP);
  // The definitions count in the load's budget too.
  GetMonitor().SetCheckpoint([this](uint64) {
    // Thrown from within the parse; _Parse catches only LeftOut, so this ends the library.
    if (uint64(fLibrary.size()) * (sizeof(MtlMaterial) + 64) > SorvaneParser::LoadLimit())
      throw QEVparserException(
          QEV_ERR_NO_MEMORY, "the materials take more than the load limit (VELURN_LOAD_LIMIT_MB)");
  });
}

int32 ParserMtl::_Parse()
{
  auto* lexer = static_cast<LexerObj*>(GetLexer());
  QEVlexemeBuffer* text = lexer->GetLexemeBuffer();
  while (lexer->NextToken() != QEV_TOKEN_END) {
    // Control characters: not a text of statements (an image named by
    // mistake, say). Nothing more is read of it.
    const char* data = text->Data();
    // The uint8 cast keeps bytes from 0x80 on, as in UTF-8 names, from counting as negative and so
    // as control characters.
    for (size_t i = 0; i < text->Length(); i++)
      if (uint8(data[i]) < 0x20 && data[i] != '\t')
        throw QEVillegalCharacter("ParserMtl::_Parse", uint8(data[i]));
    ObjStatement statement(data, text->Length());
    std::string_view keyword = statement.TakeKeyword();
    try {
      ReadStatement(keyword, statement);
    } catch (const LeftOut& out) {
      Trace() << lexer->GetInputName() << ':' << long(lexer->StatementLine()) << ": "
              << out.text.c_str() << ": left out" << QEVbufferEol;
    }
  }
  Trace() << "material library " << fName.c_str() << ": " << long(fDefined) << " materials"
          << QEVbufferEol;
  return QEV_OK;
}

// Statements before the first "newmtl", and those of a name defined before,
// are read and not kept.
void ParserMtl::ReadStatement(std::string_view keyword, ObjStatement& statement)
{
  // A view into the lexeme, good until the next token is read; ReadNumber and ReadTexture use it
  // in their messages.
  fKeyword = keyword;
  if (keyword == "newmtl") {
    std::string_view name = statement.Rest();
    if (name.empty())
      Refuse(keyword, "a material name", statement);
    // Nothing is added for a name already in the table, and fMaterial is then null. The pointer
    // kept otherwise stays good as the table grows, since an unordered_map does not move its
    // elements on a rehash.
    auto [at, added] = fLibrary.try_emplace(std::string(name));
    fMaterial = added ? &at->second : nullptr;
    fDefined += added;
    return;
  }
  // Takes the values that are not kept, so that such statements are still checked and traced.
  MtlMaterial scratch;
  MtlMaterial& m = fMaterial != nullptr ? *fMaterial : scratch;
  if (keyword == "Ka") {
    ReadColor(statement, m.ambient, m.hasAmbient);
  } else if (keyword == "Kd") {
    ReadColor(statement, m.diffuse, m.hasDiffuse);
  } else if (keyword == "Ks") {
    ReadColor(statement, m.specular, m.hasSpecular);
  } else if (keyword == "Ke") {
    ReadColor(statement, m.emission, m.hasEmission);
  } else if (keyword == "Ns") {
    // "Ns 500" gives 500 * 0.128 = 64.
    m.shininess = std::clamp(ReadNumber(statement) * obj::kShininessScale, 0.0f, 128.0f);
    m.hasShininess = true;
  } else if (keyword == "d") {
    // A copy looks ahead; the statement moves on only if the word is "-halo".
    ObjStatement ahead = statement;
    if (ahead.Word() == "-halo")
      statement = ahead;
    m.opacity = std::clamp(ReadNumber(statement), 0.0f, 1.0f);
    m.hasOpacity = true;
  } else if (keyword == "Tr") {
    // Transparency, the complement of "d", which wins when both are given.
    float opacity = std::clamp(1.0f - ReadNumber(statement), 0.0f, 1.0f);
    // "d" sets the opacity whatever was there, "Tr" only when none is set, so "d" wins in either
    // order.
    if (!m.hasOpacity) {
      m.opacity = opacity;
      m.hasOpacity = true;
    }
  } else if (keyword == "illum") {
    int64 model;
    if (!statement.Integer(model))
      Refuse(keyword, "an illumination model number", statement);
    // The clamp keeps -1 free for "not given".
    m.illumination = int32(std::clamp<int64>(model, 0, 10));
  } else if (keyword == "map_Kd") {
    ReadTexture(statement, &m.diffuseMap);
  } else if (IsTexture(keyword)) {
    ReadTexture(statement, nullptr);
  }
}

// "r [g b]": one number is a grey. Spectral and CIE XYZ colours are passed
// over.
void ParserMtl::ReadColor(ObjStatement& statement, pSpectra& color, bool& given)
{
  ObjStatement ahead = statement;
  std::string_view word = ahead.Word();
  if (word == "spectral" || word == "xyz")
    return;
  float r = ReadNumber(statement);
  float g = r, b = r;
  if (!statement.AtEnd()) {
    g = ReadNumber(statement);
    b = ReadNumber(statement);
  }
  color.Set(r, g, b);
  given = true;
}

float ParserMtl::ReadNumber(ObjStatement& statement)
{
  float value;
  if (!statement.Float(value))
    Refuse(fKeyword, "a number", statement);
  return value;
}

// "[-option arguments ...] file name": the name is the rest of the line, so
// it may hold blanks.
void ParserMtl::ReadTexture(ObjStatement& statement, MtlTexture* texture)
{
  // Filled here first and copied at the end, so a statement refused halfway leaves the earlier
  // texture as it was.
  MtlTexture read;
  for (;;) {
    ObjStatement ahead = statement;
    const TextureOption* option = FindOption(ahead.Word());
    if (option == nullptr)
      break;
    statement = ahead;
    float numbers[3] = {0, 0, 0};
    int32 count = 0;
    std::string_view word;
    // In "-o 1 2 wood.png" Float refuses "wood.png" without moving past it: two numbers are taken
    // and the name is left for Rest.
    while (count < option->most) {
      if (option->numbers ? !statement.Float(numbers[count]) : (word = statement.Word()).empty())
        break;
      count++;
    }
    if (count < option->least)
      Refuse(option->name, option->numbers ? "a number" : "on or off", statement);
    if (option->name == "-clamp")
      read.clamp = word == "on";
    // A v left out keeps its default.
    if (option->name == "-o") {
      read.offset[0] = numbers[0];
      read.offset[1] = count > 1 ? numbers[1] : 0.0f;
    } else if (option->name == "-s") {
      read.scale[0] = numbers[0];
      read.scale[1] = count > 1 ? numbers[1] : 1.0f;
    }
  }
  read.name = std::string(statement.Rest());
  if (read.name.empty())
    Refuse(fKeyword, "a texture file name", statement);
  if (texture != nullptr)
    *texture = read;
}

void ParserMtl::Refuse(std::string_view keyword, const char* expected, ObjStatement& statement)
{
  std::string text(keyword);
  if (!text.empty())
    text += ": ";
  throw LeftOut{text + "expected " + expected + ", found " + statement.Found()};
}
