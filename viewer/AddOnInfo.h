#pragma once

#include "viewer/AddOnImage.h"
#include "viewer/lists/LoiItem.h"
#include "platform/storage/Entry.h"
#include "platform/storage/Node.h"

// A row of the add-ons list: an add-on file and its loaded image.
class AddOnInfo : public LoiItem {
public:
  AddOnInfo(const char* text, uint32 outlineLevel, bool expanded);
  virtual ~AddOnInfo();

  // Loads the file at the path (links followed); true when it loaded.
  virtual bool Load(const char* path);
  // Lets go of the image; it stays loaded while a parser of it lives.
  void Unload();

  entry_ref GetRef() const { return ref; }
  node_ref GetNodeRef() const { return node; }
  image_id Image() const { return image; }
  // A hold on the image for as long as the caller keeps it.
  AddOnImageUse ImageUse() const { return fUse; }

private:
  image_id image = -1;
  entry_ref ref;
  node_ref node;
  AddOnImageUse fUse;
};
