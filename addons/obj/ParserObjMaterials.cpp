// The materials of an OBJ file: its libraries, the names faces use, and the
// colours of its vertices.
#include "addons/contract/SiblingFile.h"
#include "addons/obj/LexerObj.h"
#include "addons/obj/ObjFormat.h"
#include "addons/obj/ObjStatement.h"
#include "addons/obj/ParserMtl.h"
#include "addons/obj/ParserObj.h"

#include <strings.h>
#include <cmath>
#include <cstdio>

namespace {

bool EndsInMtl(std::string_view word)
{
  return word.size() >= 4 && strncasecmp(word.data() + word.size() - 4, ".mtl", 4) == 0;
}

// "a.mtl b.mtl" names two libraries, "my materials.mtl" one: a name runs
// to the first word that ends in ".mtl", or to the end of the line.
std::vector<std::string> LibraryNames(ObjStatement& statement)
{
  std::vector<std::string> names;
  std::string name;
  for (std::string_view word = statement.Word(); !word.empty(); word = statement.Word()) {
    if (!name.empty())
      name += ' ';
    name.append(word);
    if (EndsInMtl(word)) {
      names.push_back(name);
      name.clear();
    }
  }
  if (!name.empty())
    names.push_back(name);
  return names;
}

const char* SiblingReason(const SiblingFile& file)
{
  switch (file.fault) {
    case SiblingFault::kNotBeside:
      return "not a file name in or below the model's directory";
    case SiblingFault::kLinkOut:
      return "a link out of the model's directory";
    default:
      return status_text(file.status);
  }
}

}  // namespace

void ParserObj::ReadMaterialLibraries(ObjStatement& statement)
{
  std::string text = TakeName(statement, "mtllib");
  ObjStatement names(text.data(), text.size());
  for (const std::string& name : LibraryNames(names))
    if (fLibrariesRead.insert(name).second)
      ReadLibrary(name);
}

// A library that cannot be read costs its materials only: the faces that
// name them get the default material.
void ParserObj::ReadLibrary(const std::string& name)
{
  SiblingFile file = FindSibling(Lexer()->GetInputRef(), name.c_str(), SiblingNames::kBelow);
  std::string reason;
  if (!file.Found()) {
    reason = SiblingReason(file);
  } else {
    ParserMtl library(this, fLibrary, name);
    int32 result = library.SetInput(file.ref, 0);
    if (result == QEV_OK) {
      result = library.Parse();
      library.Terminate();
    }
    if (result != QEV_OK) {
      reason = library.GetErrorOutput()->String();
      while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
      delete[] library.GetErrorOutput()->Detach();
      if (result == QEV_ERR_NO_MEMORY)
        throw QEVparserException(QEV_ERR_NO_MEMORY, reason.c_str());
    }
  }
  if (!reason.empty())
    TraceLine(Line()) << "material library '" << name.c_str() << "' not read: " << reason.c_str()
                      << QEVbufferEol;
}

void ParserObj::ReadUseMaterial(ObjStatement& statement)
{
  std::string name = TakeName(statement, "usemtl");
  if (name.empty()) {
    fMaterial = nullptr;
    return;
  }
  auto [at, added] = fMaterials.try_emplace(name, nullptr);
  if (added) {
    auto defined = fLibrary.find(name);
    if (defined != fLibrary.end()) {
      at->second = NewMaterial(name.c_str());
      defined->second.ApplyTo(*at->second);
    } else {
      TraceLine(Line()) << "material '" << name.c_str()
                        << "' is not defined: its faces get the default material" << QEVbufferEol;
    }
  }
  fMaterial = at->second;
}

pMaterial* ParserObj::DefaultMaterial()
{
  if (fDefault == nullptr)
    fDefault = NewMaterial(obj::kDefaultMaterial);
  return fDefault;
}

// The mean of the corners' colours, one material per colour to 8 bits a
// channel (the first face of a colour gives the material its exact value).
pMaterial* ParserObj::ColorMaterial(const int32* positions, uint32 count)
{
  float r = 0, g = 0, b = 0;
  for (uint32 i = 0; i < count; i++) {
    const pSpectra& c = fColors[size_t(positions[i])];
    if (c.r < 0)
      return nullptr;
    r += c.r;
    g += c.g;
    b += c.b;
  }
  pSpectra mean(r / float(count), g / float(count), b / float(count));
  auto level = [](float v) { return uint32(std::lround(v * 255.0f)); };
  uint32 key = level(mean.r) << 16 | level(mean.g) << 8 | level(mean.b);
  auto [at, added] = fColorMaterials.try_emplace(key, nullptr);
  if (added) {
    char name[32];
    std::snprintf(name, sizeof name, "vertex colour %06x", unsigned(key));
    at->second = NewMaterial(name, mean);
  }
  return at->second;
}
