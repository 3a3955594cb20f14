#pragma once

#include "platform/storage/StorageDefs.h"
#include "platform/support/SupportDefs.h"

#include <string>

class BDirectory;
class BPath;
struct node_ref;

// Names an entry by its directory (device and inode) and its leaf name. It
// also remembers the directory's path, since Linux cannot open a directory
// by inode; a ref made without one (from a node monitor message) is opened
// through the path of its directory when the program has named it.
struct entry_ref {
  entry_ref();
  entry_ref(dev_t dev, ino_t dir, const char* name);
  entry_ref(const entry_ref& other);
  entry_ref& operator=(const entry_ref& other);
  ~entry_ref();

  status_t set_name(const char* name);
  status_t set_directory_path(const char* path);
  // The directory's absolute path, or NULL when unknown.
  const char* directory_path() const { return fDirectoryPath; }

  bool operator==(const entry_ref& other) const;
  bool operator!=(const entry_ref& other) const { return !(*this == other); }

  dev_t device;
  ino_t directory;
  char* name;

private:
  char* fDirectoryPath;
};

// An entry of the file system, possibly one that does not exist yet (its
// directory must exist).
class BEntry {
public:
  BEntry();
  explicit BEntry(const char* path, bool traverse = false);
  explicit BEntry(const entry_ref* ref, bool traverse = false);
  BEntry(const BDirectory* dir, const char* path, bool traverse = false);
  BEntry(const BEntry& other) = default;
  BEntry& operator=(const BEntry& other) = default;
  ~BEntry() = default;

  status_t SetTo(const char* path, bool traverse = false);
  status_t SetTo(const entry_ref* ref, bool traverse = false);
  status_t SetTo(const BDirectory* dir, const char* path, bool traverse = false);
  void Unset();
  status_t InitCheck() const { return fStatus; }

  bool Exists() const;
  bool IsFile() const;
  bool IsDirectory() const;
  bool IsSymLink() const;

  status_t GetRef(entry_ref* ref) const;
  status_t GetPath(BPath* path) const;
  // buffer holds at least B_FILE_NAME_LENGTH bytes.
  status_t GetName(char* buffer) const;
  status_t GetParent(BEntry* parent) const;
  status_t GetParent(BDirectory* parent) const;
  status_t GetNodeRef(node_ref* ref) const;
  status_t GetSize(off_t* size) const;

  bool operator==(const BEntry& other) const;
  bool operator!=(const BEntry& other) const { return !(*this == other); }

private:
  template <class Parent>
  status_t SetToParent(Parent* parent) const;
  status_t SetToAbsolute(const std::string& path, bool traverse);
  std::string FullPath() const;

  std::string fDirectory;  // resolved absolute path of the parent directory
  std::string fLeaf;
  status_t fStatus;
};

// The ref of the entry at path (not following a final link).
status_t get_ref_for_path(const char* path, entry_ref* ref);
