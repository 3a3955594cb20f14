#pragma once

#include "addons/contract/ReaderHost.h"
#include "viewer/ReaderModule.h"
#include "viewer/lists/ListObserver.h"

#include <memory>
#include <string>
#include <vector>

// The listed reader add-ons, in the order they are tried on a file: the
// order they were listed in (directory order at start, then arrival order).
// Changed and read on the application thread only.
class ReaderModules {
public:
  ListObservers& Observers() { return fObservers; }

  int32 Count() const { return int32(fModules.size()); }
  const ReaderModule* At(int32 index) const;
  // Refused (and deleted) when a module of the same file is listed.
  bool Add(std::unique_ptr<ReaderModule> module);
  // The caller owns what is removed; null when nothing matched.
  std::unique_ptr<ReaderModule> RemoveAt(int32 index);
  std::unique_ptr<ReaderModule> RemoveByNode(const node_ref& node);
  std::unique_ptr<ReaderModule> RemoveByRef(const entry_ref& ref);

  // The module of that file (a ref after following links), or null.
  const ReaderModule* FindByRef(const entry_ref& ref) const;
  bool ListedFrom(size_t folder, const std::string& entryName) const;
  // The image of the first module that takes the file, or null.
  ReaderImageUse FindHandler(const entry_ref& file) const;

private:
  int32 IndexOfRef(const entry_ref& ref) const;

  std::vector<std::unique_ptr<ReaderModule>> fModules;
  ListObservers fObservers;
};
