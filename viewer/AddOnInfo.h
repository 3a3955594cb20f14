#pragma once

#include "addons/contract/ReaderHost.h"
#include "platform/storage/Entry.h"
#include "platform/storage/Node.h"
#include "viewer/lists/LoiItem.h"

// A row of the add-ons list: an add-on file and its loaded reader image.
class AddOnInfo : public LoiItem {
public:
  AddOnInfo(const char* text, uint32 outlineLevel, bool expanded);
  virtual ~AddOnInfo();

  // Loads the reader at the path (links followed); true when it loaded and
  // publishes the reader symbols.
  virtual bool Load(const char* path);
  // Lets go of the image; it stays loaded while a parser of it lives.
  void Unload();

  entry_ref GetRef() const { return ref; }
  node_ref GetNodeRef() const { return node; }
  image_id Image() const { return fReader ? fReader->Id() : -1; }
  // The reader, held for as long as the caller keeps it; null once unloaded.
  ReaderImageUse ImageUse() const { return fReader; }

private:
  entry_ref ref;
  node_ref node;
  ReaderImageUse fReader;
};
