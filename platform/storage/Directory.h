#pragma once

#include "platform/support/SupportDefs.h"

#include <string>
#include <vector>

class BEntry;
struct entry_ref;
struct node_ref;

// A directory and a cursor over its entries ("." and ".." left out). Entries
// come in name order so that scans are reproducible.
class BDirectory {
public:
  BDirectory();
  explicit BDirectory(const char* path);
  explicit BDirectory(const entry_ref* ref);
  explicit BDirectory(const BEntry* entry);
  ~BDirectory() = default;

  status_t SetTo(const char* path);
  status_t SetTo(const entry_ref* ref);
  status_t SetTo(const BEntry* entry);
  void Unset();
  status_t InitCheck() const { return fStatus; }
  // The directory's absolute path, NULL when not initialised.
  const char* Path() const;

  status_t GetEntry(BEntry* entry) const;
  status_t GetNodeRef(node_ref* ref) const;

  // B_ENTRY_NOT_FOUND after the last entry.
  status_t GetNextRef(entry_ref* ref);
  status_t GetNextEntry(BEntry* entry, bool traverse = false);
  int32 CountEntries();
  status_t Rewind();

  bool Contains(const char* path) const;
  status_t FindEntry(const char* path, BEntry* entry, bool traverse = false) const;

private:
  status_t LoadNames();

  std::string fPath;
  std::vector<std::string> fNames;
  size_t fNext = 0;
  bool fLoaded = false;
  status_t fStatus;
};
