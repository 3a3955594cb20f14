/*
 * Turns a directory and leaf, an entry_ref or a BEntry into one absolute path string plus a
 * status. The constructors and Append hand over to SetTo, whose text form does the real work
 * through the PathText helpers. A failed SetTo leaves the text empty and the reason in fStatus,
 * which the accessors check before they touch fPath.
 */
#include "platform/storage/Path.h"

#include "platform/storage/DirectoryPaths.h"
#include "platform/storage/Entry.h"
#include "platform/storage/PathText.h"
#include "platform/storage/StorageDefs.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

BPath::BPath() : fStatus(B_NO_INIT) {}

BPath::BPath(const char* dir, const char* leaf, bool normalize) : fStatus(B_NO_INIT)
{
  SetTo(dir, leaf, normalize);
}

BPath::BPath(const entry_ref* ref) : fStatus(B_NO_INIT)
{
  SetTo(ref);
}

BPath::BPath(const BEntry* entry) : fStatus(B_NO_INIT)
{
  SetTo(entry);
}

status_t BPath::SetTo(const char* dir, const char* leaf, bool normalize)
{
  Unset();
  if (dir == nullptr)
    return fStatus = B_BAD_VALUE;
  if (leaf != nullptr && leaf[0] == '/')
    return fStatus = B_BAD_VALUE;
  std::string text = dir;
  if (leaf != nullptr && leaf[0] != '\0')
    text = join_path(text, leaf);

  std::string absolute;
  fStatus = normalized_absolute_path(text.c_str(), &absolute);
  if (fStatus != B_OK)
    return fStatus;
  if (normalize) {
    char resolved[PATH_MAX];
    // realpath needs the path to exist, so normalize fails for a file not yet created, while the
    // textual form accepts it.
    if (realpath(absolute.c_str(), resolved) == nullptr)
      return fStatus = status_from_errno(errno);
    absolute = resolved;
  }
  fPath = absolute;
  return fStatus;
}

status_t BPath::SetTo(const entry_ref* ref)
{
  Unset();
  std::string directory = ref != nullptr ? DirectoryPaths::Default().Of(*ref) : std::string();
  if (ref == nullptr || ref->name == nullptr || directory.empty())
    return fStatus = B_BAD_VALUE;
  return SetTo(directory.c_str(), ref->name);
}

status_t BPath::SetTo(const BEntry* entry)
{
  Unset();
  if (entry == nullptr)
    return fStatus = B_BAD_VALUE;
  return fStatus = entry->GetPath(this);
}

status_t BPath::Append(const char* path, bool normalize)
{
  if (fStatus != B_OK)
    return fStatus;
  // A refused argument leaves the current path and fStatus as they were; a failure inside SetTo
  // below clears the path.
  if (path == nullptr || path[0] == '/')
    return B_BAD_VALUE;
  // SetTo clears fPath before it reads dir, so passing fPath.c_str() directly would lose the base.
  std::string base = fPath;
  return SetTo(base.c_str(), path, normalize);
}

void BPath::Unset()
{
  fPath.clear();
  fStatus = B_NO_INIT;
}

const char* BPath::Path() const
{
  return fStatus == B_OK ? fPath.c_str() : nullptr;
}

const char* BPath::Leaf() const
{
  if (fStatus != B_OK)
    return nullptr;
  // In "/tmp/a" the last slash is at 4 and the leaf starts at 5. The root gives an empty leaf.
  size_t slash = fPath.rfind('/');
  return fPath.c_str() + slash + 1;
}

status_t BPath::GetParent(BPath* parent) const
{
  if (parent == nullptr)
    return B_BAD_VALUE;
  if (fStatus != B_OK)
    return fStatus;
  if (fPath == "/")
    return B_ENTRY_NOT_FOUND;
  std::string directory;
  std::string leaf;
  split_path(fPath, &directory, &leaf);
  // directory is a separate string, so parent may be this very object.
  return parent->SetTo(directory.c_str());
}

bool BPath::operator==(const BPath& other) const
{
  return fStatus == other.fStatus && fPath == other.fPath;
}

bool BPath::operator==(const char* path) const
{
  // An unset or failed path equals a null text and no other.
  if (fStatus != B_OK || path == nullptr)
    return fStatus != B_OK && path == nullptr;
  return fPath == path;
}
