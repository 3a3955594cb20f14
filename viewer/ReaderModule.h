#pragma once

#include "addons/contract/ReaderHost.h"
#include "platform/storage/Entry.h"
#include "platform/storage/Node.h"

#include <memory>
#include <string>

// A reader add-on loaded from a file: the file (links followed), its node,
// which survives renames, and the image with its four symbols bound. Which
// folder it was listed from, and under what name, decides what it hides.
class ReaderModule {
public:
  // Loads the reader at the path (links followed); null when it is none.
  static std::unique_ptr<ReaderModule> Open(const char* path, size_t folder,
                                            const std::string& entryName);

  entry_ref GetRef() const { return fRef; }
  node_ref GetNodeRef() const { return fNode; }
  // The name of the add-on file: what the add-ons list shows.
  const char* Name() const { return fRef.name != nullptr ? fRef.name : ""; }
  size_t Folder() const { return fFolder; }
  const std::string& EntryName() const { return fEntryName; }
  // The image, held for as long as the caller keeps it: a parser's holder
  // keeps it loaded after the module is gone.
  ReaderImageUse Image() const { return fImage; }

private:
  ReaderModule() = default;

  entry_ref fRef;
  node_ref fNode;
  size_t fFolder = 0;
  std::string fEntryName;
  ReaderImageUse fImage;
};
