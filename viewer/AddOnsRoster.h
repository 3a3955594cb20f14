#pragma once

#include "viewer/lists/ListOfItems.h"

#include <functional>

class AddOnInfo;
class BEntry;
class BListView;
class VelurnAddOn;
struct entry_ref;
struct node_ref;

// The add-ons list of the main window, kept in step with the add-ons
// directory. Changes come from the application thread and lock the window.
class AddOnsRoster : public ListOfItems {
public:
  typedef AddOnInfo* (*ItemFactory)(const char* path, uint32 outlineLevel, bool expanded);
  typedef bool (*HandlerMatch)(VelurnAddOn* addOn, const entry_ref& ref);
  // Whether to list a directory entry, by its name and full path.
  typedef std::function<bool(const char* name, const char* path)> EntryFilter;

  AddOnsRoster(BListView* list, const char* name, uint32 bars);
  virtual ~AddOnsRoster();

  // Lists the add-ons of the directory (those the filter accepts) and
  // watches it; true when the directory is missing (no readers) or watching
  // could start.
  bool ScanDirectory(const char* path, ItemFactory factory, const EntryFilter& accept = {});
  bool AddAddOn(const entry_ref& ref, ItemFactory factory);
  bool AddEntry(const BEntry& entry, ItemFactory factory);
  bool AddPath(const char* path, ItemFactory factory);
  // The caller deletes the removed item.
  AddOnInfo* RemoveByNode(const node_ref& node);
  bool DeleteByRef(const entry_ref& ref);
  VelurnAddOn* FindHandler(HandlerMatch match, const entry_ref& ref) const;
  // The item of that file (a ref after following links), or null.
  AddOnInfo* FindByRef(const entry_ref& ref) const;
  void Clear();

  // The factory of the viewer's own items.
  static AddOnInfo* MakeVelurnAddOn(const char* path, uint32 outlineLevel, bool expanded);
};
