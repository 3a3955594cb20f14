/*
 * Turns a name read from a model into an entry_ref for a file under the model's directory.
 * FindSibling splits the name into components and walks them on disk one at a time, taking a name
 * that differs in case where the exact one is missing. The path it reaches is then resolved
 * through links and compared with the directory before the ref is made. The result starts out as a
 * failure and becomes kNone only in the last step, so every early return reports one.
 */
#include "addons/contract/SiblingFile.h"

#include "platform/storage/Directory.h"
#include "platform/storage/Path.h"

#include <strings.h>
#include <sys/stat.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The components of a usable name, or false.
bool SplitName(const char* name, SiblingNames names, std::vector<std::string>& parts)
{
  if (name == nullptr || name[0] == '\0' || name[0] == '/')
    return false;
  if (names == SiblingNames::kLeaf) {
    if (std::strchr(name, '/') != nullptr || std::strcmp(name, ".") == 0
        || std::strcmp(name, "..") == 0)
      return false;
    parts.emplace_back(name);
    return true;
  }
  std::string part;
  // The terminating NUL closes the last component just as a slash closes the others. Empty and "."
  // components drop out, so "maps//./a.png" gives "maps" and "a.png".
  for (const char* c = name;; c++) {
    if (*c != '/' && *c != '\0') {
      part += *c;
      continue;
    }
    // Refused wherever it stands, even in "a/../b", which would end inside the directory.
    if (part == "..")
      return false;
    if (!part.empty() && part != ".")
      parts.push_back(part);
    part.clear();
    if (*c == '\0')
      break;
  }
  return !parts.empty();
}

bool Exists(const std::string& path)
{
  // lstat looks at the link itself, so a dangling link counts as present; realpath then fails on
  // it in LiesInside and the answer is kLinkOut.
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The first entry of directory, in name order, whose name equals name but
// for letter case; empty when there is none.
std::string SameButForCase(const std::string& directory, const std::string& name)
{
  BDirectory folder(directory.c_str());
  entry_ref ref;
  while (folder.InitCheck() == B_OK && folder.GetNextRef(&ref) == B_OK)
    if (strcasecmp(ref.name, name.c_str()) == 0)
      return ref.name;
  return "";
}

// Whether path, links followed, lies inside directory (links followed).
bool LiesInside(const std::string& path, const std::string& directory)
{
  char file[PATH_MAX];
  char folder[PATH_MAX];
  if (realpath(path.c_str(), file) == nullptr || realpath(directory.c_str(), folder) == nullptr)
    return false;
  std::string prefix = folder;
  // Without the closing slash, "/m/cat" would also match "/m/cat2/x". The root directory already
  // ends in one.
  if (prefix.back() != '/')
    prefix += '/';
  return std::strncmp(file, prefix.c_str(), prefix.size()) == 0;
}

}  // namespace

SiblingFile FindSibling(const entry_ref& model, const char* name, SiblingNames names)
{
  SiblingFile found;
  std::vector<std::string> parts;
  if (!SplitName(name, names, parts)) {
    found.fault = SiblingFault::kNotBeside;
    return found;
  }
  BEntry entry(&model);
  BPath path;
  BPath directory;
  status_t status = entry.GetPath(&path);
  if (status == B_OK)
    status = path.GetParent(&directory);
  if (status != B_OK) {
    found.status = status;
    return found;
  }
  std::string folder = directory.Path();
  std::string at = folder;
  for (const std::string& part : parts) {
    std::string next = at + "/" + part;
    if (!Exists(next)) {
      // Searched in the path corrected so far, so each component of "Maps/A.PNG" can differ in
      // case by itself.
      std::string other = SameButForCase(at, part);
      if (other.empty()) {
        found.status = B_ENTRY_NOT_FOUND;
        return found;
      }
      next = at + "/" + other;
    }
    at = next;
  }
  // A link may point anywhere: the file it names must still be one of the
  // model's directory.
  if (!LiesInside(at, folder)) {
    found.fault = SiblingFault::kLinkOut;
    return found;
  }
  BEntry file;
  status = file.SetTo(at.c_str());
  if (status == B_OK)
    status = file.GetRef(&found.ref);
  found.status = status;
  if (status == B_OK)
    found.fault = SiblingFault::kNone;
  return found;
}
