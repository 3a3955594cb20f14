/*
 * Resolves a path, ref or entry to an existing directory and iterates over its names. Every SetTo
 * ends in the BEntry overload, which follows links, checks the type and stores the absolute path.
 * Names are read in one go on first use and sorted, so iteration walks a snapshot with an index
 * rather than an open directory handle. Rewind and CountEntries read the directory again, which
 * refreshes that snapshot.
 */
#include "platform/storage/Directory.h"

#include "platform/storage/DirectoryPaths.h"
#include "platform/storage/Entry.h"
#include "platform/storage/Node.h"
#include "platform/storage/Path.h"
#include "platform/storage/PathText.h"

#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

BDirectory::BDirectory() : fStatus(B_NO_INIT) {}

BDirectory::BDirectory(const char* path) : fStatus(B_NO_INIT)
{
  SetTo(path);
}

BDirectory::BDirectory(const entry_ref* ref) : fStatus(B_NO_INIT)
{
  SetTo(ref);
}

BDirectory::BDirectory(const BEntry* entry) : fStatus(B_NO_INIT)
{
  SetTo(entry);
}

status_t BDirectory::SetTo(const char* path)
{
  Unset();
  BEntry entry(path, true);
  return SetTo(&entry);
}

status_t BDirectory::SetTo(const entry_ref* ref)
{
  Unset();
  BEntry entry(ref, true);
  return SetTo(&entry);
}

status_t BDirectory::SetTo(const BEntry* entry)
{
  Unset();
  if (entry == nullptr)
    return fStatus = B_BAD_VALUE;
  if (entry->InitCheck() != B_OK)
    return fStatus = entry->InitCheck();
  BEntry target(*entry);
  // The caller's entry may have been made without following links, so a copy is resolved again
  // through its path. For a dangling link this leaves the copy uninitialised, and the next check
  // reports B_ENTRY_NOT_FOUND.
  if (target.IsSymLink()) {
    BPath linkPath;
    target.GetPath(&linkPath);
    target.SetTo(linkPath.Path(), true);
  }
  if (!target.Exists())
    return fStatus = B_ENTRY_NOT_FOUND;
  if (!target.IsDirectory())
    return fStatus = B_NOT_A_DIRECTORY;
  BPath path;
  if ((fStatus = target.GetPath(&path)) != B_OK)
    return fStatus;
  fPath = path.Path();
  return fStatus = B_OK;
}

void BDirectory::Unset()
{
  fPath.clear();
  fNames.clear();
  fNext = 0;
  fLoaded = false;
  fStatus = B_NO_INIT;
}

const char* BDirectory::Path() const
{
  return fStatus == B_OK ? fPath.c_str() : nullptr;
}

status_t BDirectory::GetEntry(BEntry* entry) const
{
  if (entry == nullptr)
    return B_BAD_VALUE;
  if (fStatus != B_OK)
    return fStatus;
  return entry->SetTo(fPath.c_str());
}

status_t BDirectory::GetNodeRef(node_ref* ref) const
{
  if (ref == nullptr)
    return B_BAD_VALUE;
  if (fStatus != B_OK)
    return fStatus;
  struct stat st;
  if (stat(fPath.c_str(), &st) != 0)
    return status_from_errno(errno);
  ref->device = st.st_dev;
  ref->node = st.st_ino;
  // Recording the path lets a ref that carries only device and inode numbers find this directory
  // later.
  DirectoryPaths::Default().Remember(*ref, fPath);
  return B_OK;
}

// Replaces the snapshot and puts the cursor at the start, so a caller that wants to keep its
// position must save it first.
status_t BDirectory::LoadNames()
{
  fNames.clear();
  fNext = 0;
  DIR* dir = opendir(fPath.c_str());
  if (dir == nullptr)
    return status_from_errno(errno);
  while (struct dirent* item = readdir(dir)) {
    if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0)
      fNames.emplace_back(item->d_name);
  }
  closedir(dir);
  // readdir returns names in no defined order; sorting makes repeated scans agree.
  std::sort(fNames.begin(), fNames.end());
  fLoaded = true;
  return B_OK;
}

status_t BDirectory::GetNextEntry(BEntry* entry, bool traverse)
{
  if (entry == nullptr)
    return B_BAD_VALUE;
  if (fStatus != B_OK)
    return fStatus;
  if (!fLoaded) {
    status_t status = LoadNames();
    if (status != B_OK)
      return status;
  }
  if (fNext >= fNames.size())
    return B_ENTRY_NOT_FOUND;
  // The cursor moves on even if the entry cannot be set, for example a dangling link with traverse
  // on, so the next call goes on to the following name instead of failing on the same one.
  return entry->SetTo(join_path(fPath, fNames[fNext++]).c_str(), traverse);
}

status_t BDirectory::GetNextRef(entry_ref* ref)
{
  if (ref == nullptr)
    return B_BAD_VALUE;
  BEntry entry;
  status_t status = GetNextEntry(&entry, false);
  if (status != B_OK)
    return status;
  return entry.GetRef(ref);
}

int32 BDirectory::CountEntries()
{
  if (fStatus != B_OK)
    return fStatus;
  size_t next = fNext;
  status_t status = LoadNames();
  // Loading reset the cursor, so the old position is restored, limited to the new length. If it
  // was 5 and only 3 names remain, it becomes 3, which is the end.
  fNext = std::min(next, fNames.size());
  return status == B_OK ? int32(fNames.size()) : status;
}

status_t BDirectory::Rewind()
{
  if (fStatus != B_OK)
    return fStatus;
  return LoadNames();
}

bool BDirectory::Contains(const char* path) const
{
  BEntry entry;
  return FindEntry(path, &entry) == B_OK;
}

status_t BDirectory::FindEntry(const char* path, BEntry* entry, bool traverse) const
{
  if (path == nullptr || entry == nullptr)
    return B_BAD_VALUE;
  if (fStatus != B_OK)
    return fStatus;
  // An absolute path is looked up as it stands, without regard to this directory.
  status_t status = entry->SetTo(this, path, traverse);
  if (status != B_OK)
    return status;
  // An entry can be set for a name that doesn't exist yet, so success above isn't enough. The
  // entry is unset so that the caller isn't left with a usable-looking result.
  if (!entry->Exists()) {
    entry->Unset();
    return B_ENTRY_NOT_FOUND;
  }
  return B_OK;
}
