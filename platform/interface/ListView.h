#pragma once

#include "platform/interface/Invoker.h"
#include "platform/interface/View.h"

#include <vector>

class BListItem;
class BScrollBar;

enum list_view_type { B_SINGLE_SELECTION_LIST, B_MULTIPLE_SELECTION_LIST };

// A column of BListItems. A click on an enabled item selects it; a double
// click sends the invocation message (BInvoker's). Every change of the
// selection by click, key or Select/Deselect calls SelectionChanged and
// sends the selection message with "when", "source" and one "index" per
// selected row; removing items does not. Without a target both go to the
// window. The list does not own its items.
class BListView : public BView, public BInvoker {
public:
  BListView(BRect frame, const char* name, list_view_type type = B_SINGLE_SELECTION_LIST,
            uint32 resizingMode = B_FOLLOW_LEFT | B_FOLLOW_TOP,
            uint32 flags = B_WILL_DRAW | B_FRAME_EVENTS | B_NAVIGABLE);
  virtual ~BListView();

  void AttachedToWindow() override;
  void Draw(BRect updateRect) override;
  void MouseDown(BPoint where) override;
  void KeyDown(const char* bytes, int32 numBytes) override;
  void MessageReceived(BMessage* message) override;
  void SetFont(const BFont* font, uint32 mask = B_FONT_ALL) override;
  // Keeps the scroll bars that target the list in step.
  void ScrollTo(BPoint where) override;
  using BView::ScrollTo;

  virtual bool AddItem(BListItem* item);
  virtual bool AddItem(BListItem* item, int32 index);
  virtual bool RemoveItem(BListItem* item);
  virtual BListItem* RemoveItem(int32 index);
  virtual bool RemoveItems(int32 index, int32 count);
  virtual void MakeEmpty();
  int32 CountItems() const { return int32(fItems.size()); }
  bool IsEmpty() const { return fItems.empty(); }
  BListItem* ItemAt(int32 index) const;
  BListItem* FirstItem() const { return ItemAt(0); }
  BListItem* LastItem() const { return ItemAt(CountItems() - 1); }
  int32 IndexOf(const BListItem* item) const;
  // The row under a point in the list's coordinates, or -1.
  int32 IndexOf(BPoint point) const;
  bool HasItem(const BListItem* item) const { return IndexOf(item) >= 0; }

  // In a single-selection list, extend is ignored: the item replaces the
  // selection. Indices without an item change nothing.
  void Select(int32 index, bool extend = false);
  void Select(int32 from, int32 to, bool extend = false);
  void Deselect(int32 index);
  void DeselectAll();
  bool IsItemSelected(int32 index) const;
  // The index of the n-th selected row, or -1.
  int32 CurrentSelection(int32 n = 0) const;
  virtual void SelectionChanged();

  // Take the message; NULL clears it.
  virtual void SetSelectionMessage(BMessage* message);
  BMessage* SelectionMessage() const { return fSelectionMessage; }
  uint32 SelectionCommand() const;
  virtual void SetInvocationMessage(BMessage* message) { SetMessage(message); }
  BMessage* InvocationMessage() const { return Message(); }
  uint32 InvocationCommand() const { return Command(); }
  // Adds "when", "source" and the "index" of each selected row.
  status_t Invoke(BMessage* message = nullptr) override;

  // The rectangle of a row in the list's coordinates; invalid without one.
  BRect ItemFrame(int32 index) const;
  void InvalidateItem(int32 index);
  void ScrollToSelection();
  virtual void SetListType(list_view_type type);
  list_view_type ListType() const { return fType; }

private:
  bool SelectOne(int32 index, bool extend);
  bool DeselectRange(int32 from, int32 to, int32 except);
  void NotifySelection();
  void UpdateItems();
  float RowTopFrom(float y) const;
  bool ShowsWhole(BRect frame) const;

  std::vector<BListItem*> fItems;
  list_view_type fType;
  BMessage* fSelectionMessage = nullptr;
};
