/*
 * Represents a file system entry as a resolved parent directory plus a leaf name, so the entry
 * itself need not exist. The public setters reduce their input to an absolute path and pass it to
 * SetToAbsolute, which resolves the directory and, on request, a final link. Queries don't cache
 * anything: each asks the file system again about the joined path. Directories met on the way are
 * recorded in DirectoryPaths, so that refs holding only node numbers can be turned back into
 * paths.
 */
#include "platform/storage/Entry.h"

#include "platform/storage/Directory.h"
#include "platform/storage/DirectoryPaths.h"
#include "platform/storage/Node.h"
#include "platform/storage/Path.h"
#include "platform/storage/PathText.h"

#include <sys/stat.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Resolves links and dots in the directory and fails unless it exists. The result is written only
// at the end, so a caller may pass the same string as input and output.
status_t resolved_directory(const std::string& directory, std::string* result)
{
  char resolved[PATH_MAX];
  if (realpath(directory.c_str(), resolved) == nullptr)
    return status_from_errno(errno);
  struct stat st;
  if (stat(resolved, &st) != 0)
    return status_from_errno(errno);
  if (!S_ISDIR(st.st_mode))
    return B_NOT_A_DIRECTORY;
  *result = resolved;
  DirectoryPaths::Default().Remember(node_ref(st.st_dev, st.st_ino), *result);
  return B_OK;
}

}  // namespace

BEntry::BEntry() : fStatus(B_NO_INIT) {}

BEntry::BEntry(const char* path, bool traverse) : fStatus(B_NO_INIT)
{
  SetTo(path, traverse);
}

BEntry::BEntry(const entry_ref* ref, bool traverse) : fStatus(B_NO_INIT)
{
  SetTo(ref, traverse);
}

BEntry::BEntry(const BDirectory* dir, const char* path, bool traverse) : fStatus(B_NO_INIT)
{
  SetTo(dir, path, traverse);
}

status_t BEntry::SetTo(const char* path, bool traverse)
{
  Unset();
  std::string absolute;
  fStatus = normalized_absolute_path(path, &absolute);
  if (fStatus == B_OK)
    fStatus = SetToAbsolute(absolute, traverse);
  return fStatus;
}

status_t BEntry::SetTo(const entry_ref* ref, bool traverse)
{
  Unset();
  std::string directory = ref != nullptr ? DirectoryPaths::Default().Of(*ref) : std::string();
  // A ref without its own path, whose directory node isn't known either, cannot be located and is
  // rejected here.
  if (ref == nullptr || ref->name == nullptr || directory.empty())
    return fStatus = B_BAD_VALUE;
  return SetTo(join_path(directory, ref->name).c_str(), traverse);
}

status_t BEntry::SetTo(const BDirectory* dir, const char* path, bool traverse)
{
  Unset();
  if (path == nullptr)
    return fStatus = B_BAD_VALUE;
  // An absolute path makes the directory irrelevant, so even an uninitialised one is accepted.
  // With no directory, a relative path is handled by the plain path overload.
  if (path[0] == '/' || dir == nullptr)
    return SetTo(path, traverse);
  if (dir->InitCheck() != B_OK)
    return fStatus = dir->InitCheck();
  return SetTo(join_path(dir->Path(), path).c_str(), traverse);
}

status_t BEntry::SetToAbsolute(const std::string& path, bool traverse)
{
  std::string directory;
  std::string leaf;
  split_path(path, &directory, &leaf);
  // The limit leaves room for the terminating null in the fixed-size buffer that GetName fills.
  if (leaf.size() >= B_FILE_NAME_LENGTH)
    return B_NAME_TOO_LONG;
  status_t status = resolved_directory(directory, &directory);
  if (status != B_OK)
    return status;

  std::string full = join_path(directory, leaf);
  struct stat st;
  // Links in the directory part are already resolved, so traverse matters only for the leaf. A
  // leaf that doesn't exist fails lstat and is kept as named, while a dangling link makes realpath
  // fail and the error is returned.
  if (traverse && lstat(full.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char target[PATH_MAX];
    if (realpath(full.c_str(), target) == nullptr)
      return status_from_errno(errno);
    // realpath has resolved the whole target, so its directory part needs no second pass.
    split_path(target, &directory, &leaf);
  }
  fDirectory = directory;
  fLeaf = leaf;
  return B_OK;
}

void BEntry::Unset()
{
  fDirectory.clear();
  fLeaf.clear();
  fStatus = B_NO_INIT;
}

std::string BEntry::FullPath() const
{
  // A leaf of "." means the directory itself, so the path is returned without a trailing "/.".
  if (fLeaf == ".")
    return fDirectory;
  return join_path(fDirectory, fLeaf);
}

bool BEntry::Exists() const
{
  struct stat st;
  // lstat looks at the link itself, so a dangling link counts as existing. For the same reason a
  // link to a directory isn't reported as a directory.
  return fStatus == B_OK && lstat(FullPath().c_str(), &st) == 0;
}

bool BEntry::IsFile() const
{
  struct stat st;
  return fStatus == B_OK && lstat(FullPath().c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool BEntry::IsDirectory() const
{
  struct stat st;
  return fStatus == B_OK && lstat(FullPath().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool BEntry::IsSymLink() const
{
  struct stat st;
  return fStatus == B_OK && lstat(FullPath().c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

status_t BEntry::GetRef(entry_ref* ref) const
{
  if (ref == nullptr)
    return B_BAD_VALUE;
  if (fStatus != B_OK)
    return fStatus;
  struct stat st;
  // The node numbers are read now, not when the entry was set, so this fails if the directory has
  // since gone. The entry itself isn't checked.
  if (stat(fDirectory.c_str(), &st) != 0)
    return status_from_errno(errno);
  ref->device = st.st_dev;
  ref->directory = st.st_ino;
  ref->set_name(fLeaf.c_str());
  ref->set_directory_path(fDirectory.c_str());
  return B_OK;
}

status_t BEntry::GetPath(BPath* path) const
{
  if (path == nullptr)
    return B_BAD_VALUE;
  if (fStatus != B_OK)
    return fStatus;
  return path->SetTo(FullPath().c_str());
}

status_t BEntry::GetName(char* buffer) const
{
  if (buffer == nullptr)
    return B_BAD_VALUE;
  if (fStatus != B_OK)
    return fStatus;
  std::strncpy(buffer, fLeaf.c_str(), B_FILE_NAME_LENGTH - 1);
  // strncpy adds no terminator when the name fills the space, so the last byte is set explicitly.
  buffer[B_FILE_NAME_LENGTH - 1] = '\0';
  return B_OK;
}

// One body serves both BEntry and BDirectory, since each has a SetTo that takes a path.
template <class Parent>
status_t BEntry::SetToParent(Parent* parent) const
{
  if (parent == nullptr)
    return B_BAD_VALUE;
  if (fStatus != B_OK)
    return fStatus;
  // The entry is its own stored directory here, so that directory cannot be given as its parent.
  if (fLeaf == ".")
    return B_ENTRY_NOT_FOUND;
  return parent->SetTo(fDirectory.c_str());
}

status_t BEntry::GetParent(BEntry* parent) const
{
  return SetToParent(parent);
}

status_t BEntry::GetParent(BDirectory* parent) const
{
  return SetToParent(parent);
}

status_t BEntry::GetNodeRef(node_ref* ref) const
{
  if (ref == nullptr)
    return B_BAD_VALUE;
  if (fStatus != B_OK)
    return fStatus;
  struct stat st;
  std::string path = FullPath();
  if (lstat(path.c_str(), &st) != 0)
    return status_from_errno(errno);
  ref->device = st.st_dev;
  ref->node = st.st_ino;
  // Only directories are recorded, because the map exists to locate the parents of entries. A link
  // has its own node and isn't recorded.
  if (S_ISDIR(st.st_mode))
    DirectoryPaths::Default().Remember(*ref, path);
  return B_OK;
}

status_t BEntry::GetSize(off_t* size) const
{
  if (size == nullptr)
    return B_BAD_VALUE;
  if (fStatus != B_OK)
    return fStatus;
  struct stat st;
  if (lstat(FullPath().c_str(), &st) != 0)
    return status_from_errno(errno);
  *size = st.st_size;
  return B_OK;
}

bool BEntry::operator==(const BEntry& other) const
{
  // Two uninitialised entries are equal even if their error codes differ; an initialised one never
  // equals an uninitialised one.
  if (fStatus != B_OK || other.fStatus != B_OK)
    return fStatus != B_OK && other.fStatus != B_OK;
  // Names are compared, not nodes, so two hard links to one file are different entries.
  return fDirectory == other.fDirectory && fLeaf == other.fLeaf;
}

status_t get_ref_for_path(const char* path, entry_ref* ref)
{
  BEntry entry(path);
  if (entry.InitCheck() != B_OK)
    return entry.InitCheck();
  // The leaf may be missing, but its directory must exist. A null ref is rejected by GetRef.
  return entry.GetRef(ref);
}
