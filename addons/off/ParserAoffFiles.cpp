/*
 * Turns a file name found in a header into an entry of the header's own directory and runs a
 * sub-parser on it. The name is tested as text first, then the path it leads to is tested again
 * with links followed. Failures there leave as QEVfileException. RunSubParser hands the shared
 * scene to the sub-parser and turns a result other than QEV_OK into SubFileFailed.
 */
#include "addons/off/ParserAoff.h"

#include "addons/off/ParserGeom.h"
#include "addons/off/ParserIpcol.h"
#include "platform/storage/Path.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Only a plain name stays in the header's directory.
bool IsSiblingName(const char* name)
{
  return name[0] != '\0' && std::strchr(name, '/') == nullptr && std::strcmp(name, ".") != 0
         && std::strcmp(name, "..") != 0;
}

// Whether path, links followed, lies inside directory (links followed).
bool LiesInside(const char* path, const char* directory)
{
  char file[PATH_MAX];
  char folder[PATH_MAX];
  if (realpath(path, file) == nullptr || realpath(directory, folder) == nullptr)
    return false;
  std::string prefix = folder;
  // The closing slash keeps /a/b from matching /a/bc/x; the root directory already ends in one.
  if (prefix.back() != '/')
    prefix += '/';
  return std::strncmp(file, prefix.c_str(), prefix.size()) == 0;
}

}  // namespace

// The file of this name in the header's directory.
entry_ref ParserAoff::ResolveSibling(const char* name, const char* where)
{
  if (!IsSiblingName(name))
    throw QEVfileException(QEV_ERR_FILE, where, name, "not a file name in the header's directory");
  BEntry header(&GetLexer()->GetInputRef());
  BPath path;
  BPath directory;
  status_t status = header.GetPath(&path);
  if (status == B_OK)
    status = path.GetParent(&directory);
  // Copied now, because Append below turns directory into the path of the file itself.
  std::string folder = status == B_OK ? directory.Path() : "";
  if (status == B_OK)
    status = directory.Append(name);
  BEntry entry;
  if (status == B_OK)
    status = entry.SetTo(directory.Path());
  if (status == B_OK && !entry.Exists())
    status = B_ENTRY_NOT_FOUND;
  // A link may point anywhere: the file it names must still be one of the
  // header's directory.
  if (status == B_OK && !LiesInside(directory.Path(), folder.c_str()))
    throw QEVfileException(QEV_ERR_FILE, where, name, "a link out of the header's directory");
  entry_ref ref;
  if (status == B_OK)
    status = entry.GetRef(&ref);
  if (status != B_OK)
    throw QEVfileException(QEV_ERR_FILE, where, name, status_text(status));
  return ref;
}

template <class SubParser>
void ParserAoff::RunSubParser(const entry_ref& ref)
{
  auto sub = std::make_unique<SubParser>(1024, this, scene);
  int32 result = sub->SetInput(ref, 0);
  if (result == QEV_OK) {
    result = sub->Parse();
    sub->Terminate();
  }
  sub.reset();
  QEVtextLexer* lexer = GetLexer();
  // Done once the sub-parser is gone and before the throw, so that messages name this lexer's
  // input and line on both outcomes.
  GetErrorOutput()->SetHeader(lexer->GetInputName(), lexer->GetLineNumberPointer());
  if (result != QEV_OK)
    throw SubFileFailed{result};
}

// The template's body is in this source, so a new sub-parser type needs its own line here to link
// from elsewhere.
template void ParserAoff::RunSubParser<ParserGeom>(const entry_ref& ref);
template void ParserAoff::RunSubParser<ParserIpcol>(const entry_ref& ref);
