/*
 * Wraps a list view with its scroll bars and fits their ranges to the rows. AddItem and RemoveItem
 * keep the summed height and the greatest width of the rows, from which UpdateRanges works out how
 * far the bars go. Rows are compared only through the predicate a caller passes, so what counts as
 * a duplicate is the caller's choice. Rows still listed at destruction are deleted.
 */
#include "viewer/lists/ListOfItems.h"

#include "platform/interface/ListItem.h"
#include "platform/interface/ListView.h"
#include "platform/interface/ScrollBar.h"
#include "viewer/lists/ScrollBars.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The base class is built before the members, so it has to read the parameter and not the member
// list.
ListOfItems::ListOfItems(BListView* l, const char* name, uint32 bars)
    : BView(l->Frame(), name, l->ResizingMode(), l->Flags()), list(l)
{
  add_scroll_bars(this, list, bars, &hScrollBar, &vScrollBar);
}

ListOfItems::~ListOfItems()
{
  // The list is a child view, deleted by the BView destructor after this body, so it can still be
  // emptied here.
  DeleteItems();
}

// The list lets go of its items before they are deleted: emptying it
// still looks at them.
void ListOfItems::DeleteItems()
{
  // MakeEmpty drops the pointers without deleting the items, so they are gathered first.
  std::vector<BListItem*> items;
  for (int32 i = 0; i < list->CountItems(); i++)
    items.push_back(list->ItemAt(i));
  list->MakeEmpty();
  for (BListItem* item : items)
    delete item;
}

void ListOfItems::AttachedToWindow()
{
  if (Parent() != nullptr)
    SetViewColor(Parent()->ViewColor());
  // Steps come before ranges: UpdateRanges then replaces the vertical steps with whole rows, if
  // there are any rows.
  set_scroll_steps(list, hScrollBar, vScrollBar);
  UpdateRanges();
  BView::AttachedToWindow();
}

void ListOfItems::FrameResized(float width, float height)
{
  set_scroll_steps(list, hScrollBar, vScrollBar);
  UpdateRanges();
  BView::FrameResized(width, height);
}

int32 ListOfItems::CountItems() const
{
  return list->CountItems();
}

BListItem* ListOfItems::ItemAt(int32 index) const
{
  return list->ItemAt(index);
}

int32 ListOfItems::CurrentSelection(int32 n) const
{
  return list->CurrentSelection(n);
}

void ListOfItems::Select(int32 index, bool extend)
{
  list->Select(index, extend);
}

void ListOfItems::SetSelectionMessage(BMessage* message)
{
  list->SetSelectionMessage(message);
}

int32 ListOfItems::IndexOf(ItemMatch match, const BListItem* item) const
{
  for (int32 i = 0; i < list->CountItems(); i++) {
    if (match(list->ItemAt(i), item))
      return i;
  }
  return -1;
}

bool ListOfItems::HasItem(ItemMatch match, const BListItem* item) const
{
  return IndexOf(match, item) >= 0;
}

bool ListOfItems::AddItem(ItemMatch match, BListItem* item)
{
  return AddItem(match, item, list->CountItems());
}

bool ListOfItems::AddItem(ItemMatch match, BListItem* item, int32 index)
{
  // On false the item still belongs to the caller, which has to delete it or keep it.
  if (item == nullptr || HasItem(match, item) || !list->AddItem(item, index))
    return false;
  contentHeight += item->Height();
  contentWidth = std::max(contentWidth, item->Width());
  UpdateRanges();
  return true;
}

BListItem* ListOfItems::RemoveItem(int32 index)
{
  BListItem* item = list->RemoveItem(index);
  if (item == nullptr)
    return nullptr;
  // The row that left may have been the widest, so the width is found again from those that
  // remain; the height needs only a subtraction.
  contentWidth = 0;
  for (int32 i = 0; i < list->CountItems(); i++)
    contentWidth = std::max(contentWidth, list->ItemAt(i)->Width());
  contentHeight -= item->Height();
  UpdateRanges();
  return item;
}

BListItem* ListOfItems::RemoveItem(ItemMatch match, const BListItem* item)
{
  int32 index = IndexOf(match, item);
  return index >= 0 ? RemoveItem(index) : nullptr;
}

bool ListOfItems::DeleteItem(ItemMatch match, const BListItem* item)
{
  // Null when nothing matched, and deleting null does nothing.
  BListItem* removed = RemoveItem(match, item);
  delete removed;
  return removed != nullptr;
}

// Each row covers its height plus one pixel, hence the item count.
void ListOfItems::UpdateRanges()
{
  BRect b = list->Bounds();
  // Ten rows of height 14 in a view of height 99 give 10 + 140 - 99 = 51.
  set_scroll_range(vScrollBar, CountItems() + contentHeight - b.Height(), b.Height(),
                   contentHeight);
  set_scroll_range(hScrollBar, contentWidth - b.Width() + 4, b.Width(), contentWidth);
  // The list shows whole rows: an arrow moves one row, a page the rows shown.
  if (vScrollBar != nullptr && CountItems() > 0) {
    // The first row's height stands for that of all rows. At height 14 a row takes 15 pixels; a
    // view of height 99 has 100, so 6 whole rows fit and a page is 90. The max keeps a page at one
    // row when the view is lower than that.
    float row = ItemAt(0)->Height() + 1;
    vScrollBar->SetSteps(row, std::max(row, std::floor((b.Height() + 1) / row) * row));
  }
}
