#pragma once

#include "platform/interface/View.h"

class BListItem;
class BListView;
class BMessage;
class BScrollBar;

// A list view with optional scroll bars whose ranges follow the items.
// Derived rosters say what identifies an item by the predicates they pass.
class ListOfItems : public BView {
public:
  // Whether a listed item and a given one stand for the same thing.
  typedef bool (*ItemMatch)(const BListItem* listed, const BListItem* item);

  enum { kHorizontalBar = 1, kVerticalBar = 2 };

  // Takes the list's frame, resizing mode and flags; the list becomes a child.
  ListOfItems(BListView* list, const char* name, uint32 bars);
  virtual ~ListOfItems();

  void AttachedToWindow() override;
  // A list that grew or shrank with its window scrolls over its new size.
  void FrameResized(float width, float height) override;

  int32 CountItems() const;
  BListItem* ItemAt(int32 index) const;
  int32 CurrentSelection(int32 n = 0) const;
  void Select(int32 index, bool extend = false);
  void SetSelectionMessage(BMessage* message);
  BListView* List() const { return list; }

  int32 IndexOf(ItemMatch match, const BListItem* item) const;
  bool HasItem(ItemMatch match, const BListItem* item) const;
  bool AddItem(ItemMatch match, BListItem* item);
  bool AddItem(ItemMatch match, BListItem* item, int32 index);
  // The caller owns the removed item.
  BListItem* RemoveItem(int32 index);
  BListItem* RemoveItem(ItemMatch match, const BListItem* item);
  bool DeleteItem(ItemMatch match, const BListItem* item);
  // Empties the list and deletes what it held.
  void DeleteItems();

  float ContentHeight() const { return contentHeight; }
  float ContentWidth() const { return contentWidth; }

private:
  void UpdateRanges();

  BScrollBar* hScrollBar = nullptr;
  BScrollBar* vScrollBar = nullptr;
  BListView* list;
  float contentHeight = 0;
  float contentWidth = 0;
};
