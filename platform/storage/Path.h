#pragma once

#include "platform/support/SupportDefs.h"

#include <string>

class BEntry;
struct entry_ref;

// An absolute path. Relative paths are taken from the current directory and
// "." and ".." components are resolved as text; normalize also resolves links.
class BPath {
public:
  BPath();
  explicit BPath(const char* dir, const char* leaf = nullptr, bool normalize = false);
  explicit BPath(const entry_ref* ref);
  explicit BPath(const BEntry* entry);
  BPath(const BPath& other) = default;
  BPath& operator=(const BPath& other) = default;
  ~BPath() = default;

  status_t SetTo(const char* dir, const char* leaf = nullptr, bool normalize = false);
  status_t SetTo(const entry_ref* ref);
  status_t SetTo(const BEntry* entry);
  status_t Append(const char* path, bool normalize = false);
  void Unset();
  status_t InitCheck() const { return fStatus; }

  // NULL when not initialised.
  const char* Path() const;
  const char* Leaf() const;
  status_t GetParent(BPath* parent) const;

  bool operator==(const BPath& other) const;
  bool operator==(const char* path) const;

private:
  std::string fPath;
  status_t fStatus;
};
