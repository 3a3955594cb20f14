/*
 * Shows a column of items that the caller owns and lets mouse and keys select and invoke them. No
 * row positions are stored: drawing, hit tests and scrolling add up the item heights each time,
 * counting h + 1 pixels for a height of h. The selection lives in the items' own flags. SelectOne
 * and DeselectRange change those flags and report whether anything changed, and the public methods
 * then call NotifySelection once for the whole operation. Selection and invocation messages both
 * leave through Invoke, to the same target.
 */
#include "platform/interface/ListView.h"

#include "platform/app/Message.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/ListItem.h"
#include "platform/interface/ScrollBar.h"
#include "platform/interface/Window.h"

#include <algorithm>

// Starts with neither message nor target; AttachedToWindow supplies the window as the target if
// none is set by then.
BListView::BListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
                     uint32 flags)
    : BView(frame, name, resizingMode, flags), BInvoker(nullptr, nullptr), fType(type)
{
  SetViewColor(ui_color(B_DOCUMENT_BACKGROUND_COLOR));
  SetLowColor(ViewColor());
}

BListView::~BListView()
{
  // The invocation message belongs to BInvoker, and the items stay with the caller.
  delete fSelectionMessage;
}

void BListView::AttachedToWindow()
{
  if (!HasTarget())
    SetTarget(Window());
  // Rows may have joined before the list had a window, so they are measured again here.
  UpdateItems();
}

void BListView::SetFont(const BFont* font, uint32 mask)
{
  BView::SetFont(font, mask);
  UpdateItems();
  Invalidate();
}

void BListView::UpdateItems()
{
  BFont font;
  GetFont(&font);
  for (BListItem* item : fItems)
    item->Update(this, &font);
}

bool BListView::AddItem(BListItem* item)
{
  return AddItem(item, CountItems());
}

bool BListView::AddItem(BListItem* item, int32 index)
{
  // An index equal to the count appends. An item already in the list is refused, since two rows
  // would share one selection flag.
  if (item == nullptr || index < 0 || index > CountItems() || HasItem(item))
    return false;
  // A single-selection list keeps at most one selected row.
  if (item->IsSelected() && (fType == B_SINGLE_SELECTION_LIST && CurrentSelection() >= 0))
    item->Deselect();
  fItems.insert(fItems.begin() + index, item);
  BFont font;
  GetFont(&font);
  // The item must know its height before positions are added up. The whole view is redrawn because
  // later rows move down.
  item->Update(this, &font);
  Invalidate();
  return true;
}

bool BListView::RemoveItem(BListItem* item)
{
  // An unknown item has index -1, for which the other overload returns null, so the result is
  // false.
  return RemoveItem(IndexOf(item)) != nullptr;
}

BListItem* BListView::RemoveItem(int32 index)
{
  BListItem* item = ItemAt(index);
  if (item == nullptr)
    return nullptr;
  fItems.erase(fItems.begin() + index);
  // The flag travels with the item, so it is cleared here; otherwise the item would arrive
  // selected in the next list it joins. No selection message is sent.
  item->Deselect();
  Invalidate();
  return item;
}

bool BListView::RemoveItems(int32 index, int32 count)
{
  // Subtracting instead of adding index and count avoids overflow for a huge count. With 5 rows
  // and index 3, at most 2 can go.
  if (index < 0 || count < 0 || count > CountItems() - index)
    return false;
  // The index stays put because the following rows move up into it.
  for (int32 i = 0; i < count; i++)
    RemoveItem(index);
  return true;
}

void BListView::MakeEmpty()
{
  // The items are released, not deleted, so the caller must still hold pointers to them.
  for (BListItem* item : fItems)
    item->Deselect();
  fItems.clear();
  Invalidate();
}

BListItem* BListView::ItemAt(int32 index) const
{
  return index >= 0 && index < CountItems() ? fItems[index] : nullptr;
}

int32 BListView::IndexOf(const BListItem* item) const
{
  auto found = std::find(fItems.begin(), fItems.end(), item);
  return found == fItems.end() ? -1 : int32(found - fItems.begin());
}

int32 BListView::IndexOf(BPoint point) const
{
  float top = 0;
  for (int32 i = 0; i < CountItems(); i++) {
    float bottom = top + fItems[i]->Height();
    // A row of height 14 at the top covers y from 0 up to but not including 15, where the next row
    // begins. Fractional points therefore fall into no gap.
    if (point.y >= top && point.y < bottom + 1)
      return i;
    top = bottom + 1;
  }
  return -1;
}

BRect BListView::ItemFrame(int32 index) const
{
  if (ItemAt(index) == nullptr)
    return BRect();
  float top = 0;
  for (int32 i = 0; i < index; i++)
    top += fItems[i]->Height() + 1;
  BRect bounds = Bounds();
  return BRect(bounds.left, top, bounds.right, top + fItems[index]->Height());
}

void BListView::InvalidateItem(int32 index)
{
  BRect frame = ItemFrame(index);
  if (frame.IsValid())
    Invalidate(frame);
}

// Rows show whole: a row cut by the bottom edge is left out, unless it is
// the top row of a list too short for one.
bool BListView::ShowsWhole(BRect frame) const
{
  // With bounds from 0 to 99, a row from 90 to 104 is not shown. The second test keeps a top row
  // that is taller than the view.
  BRect bounds = Bounds();
  return frame.bottom <= bounds.bottom || frame.top <= bounds.top;
}

// Where scrolling to y stops so the top row shows whole: the top of the
// first row at or below y, but no further than the row that brings the
// last one whole into view.
float BListView::RowTopFrom(float y) const
{
  float total = 0;
  for (BListItem* item : fItems)
    total += item->Height() + 1;
  // The smallest offset that shows the last row whole. Ten rows of height 14 total 150, so in a
  // view of height 99 it is 50: y = 20 stops at row top 30, and y = 100 stops at 60. If all rows
  // fit, last is negative or zero and the first row top, 0, is returned.
  float last = total - 1 - Bounds().Height();
  float top = 0;
  for (BListItem* item : fItems) {
    if (top >= y || top >= last)
      return top;
    top += item->Height() + 1;
  }
  // Reached with an empty list.
  return y;
}

void BListView::Draw(BRect updateRect)
{
  BRect bounds = Bounds();
  float top = 0;
  for (BListItem* item : fItems) {
    BRect frame(bounds.left, top, bounds.right, top + item->Height());
    // Advanced before the tests, so that a row skipped by continue still counts towards the next
    // position.
    top = frame.bottom + 1;
    // Rows run downwards, so once one lies below the update area or is cut by the bottom edge,
    // none after it can show.
    if (frame.top > updateRect.bottom || !ShowsWhole(frame))
      break;
    if (!frame.Intersects(updateRect))
      continue;
    // Keeps colours and other state set by one item from leaking into the next.
    PushState();
    item->DrawItem(this, frame, true);
    PopState();
  }
  if (platform::shows_focus(this))
    platform::draw_focus_frame(this, bounds);
}

bool BListView::IsItemSelected(int32 index) const
{
  BListItem* item = ItemAt(index);
  return item != nullptr && item->IsSelected();
}

int32 BListView::CurrentSelection(int32 n) const
{
  for (int32 i = 0; i < CountItems(); i++) {
    // n counts down on selected rows alone: with rows 1 and 4 selected, n = 1 returns 4.
    if (fItems[i]->IsSelected() && n-- == 0)
      return i;
  }
  return -1;
}

// Deselects the rows from..to except one; true when any changed.
bool BListView::DeselectRange(int32 from, int32 to, int32 except)
{
  bool changed = false;
  // Both ends are clamped, so callers may pass bounds outside the list or an empty range.
  // Notifying is left to them.
  for (int32 i = std::max(from, 0); i <= to && i < CountItems(); i++) {
    if (i != except && fItems[i]->IsSelected()) {
      fItems[i]->Deselect();
      InvalidateItem(i);
      changed = true;
    }
  }
  return changed;
}

// Needs a valid index, which the callers check. The row itself is spared from the deselection, so
// choosing the sole selected row again reports no change.
bool BListView::SelectOne(int32 index, bool extend)
{
  bool changed = false;
  if (fType == B_SINGLE_SELECTION_LIST || !extend)
    changed = DeselectRange(0, CountItems() - 1, index);
  if (!fItems[index]->IsSelected()) {
    fItems[index]->Select();
    InvalidateItem(index);
    changed = true;
  }
  return changed;
}

void BListView::Select(int32 index, bool extend)
{
  if (ItemAt(index) != nullptr && SelectOne(index, extend))
    NotifySelection();
}

void BListView::Select(int32 from, int32 to, bool extend)
{
  // A range means nothing here, so its first row alone is selected.
  if (fType == B_SINGLE_SELECTION_LIST) {
    Select(from, false);
    return;
  }
  from = std::max(from, 0);
  to = std::min(to, CountItems() - 1);
  if (from > to)
    return;
  bool changed = false;
  if (!extend) {
    changed = DeselectRange(0, from - 1, -1);
    // The call stands before the || so that it runs even when changed is already true. The loop
    // below depends on the same order.
    changed = DeselectRange(to + 1, CountItems() - 1, -1) || changed;
  }
  for (int32 i = from; i <= to; i++)
    changed = SelectOne(i, true) || changed;
  if (changed)
    NotifySelection();
}

void BListView::Deselect(int32 index)
{
  if (DeselectRange(index, index, -1))
    NotifySelection();
}

void BListView::DeselectAll()
{
  if (DeselectRange(0, CountItems() - 1, -1))
    NotifySelection();
}

void BListView::SelectionChanged() {}

void BListView::NotifySelection()
{
  SelectionChanged();
  if (fSelectionMessage != nullptr)
    Invoke(fSelectionMessage);
}

void BListView::SetSelectionMessage(BMessage* message)
{
  // Setting the same message again must not delete it.
  if (message != fSelectionMessage)
    delete fSelectionMessage;
  fSelectionMessage = message;
}

uint32 BListView::SelectionCommand() const
{
  return fSelectionMessage != nullptr ? fSelectionMessage->what : 0;
}

status_t BListView::Invoke(BMessage* message)
{
  BMessage* source = message != nullptr ? message : Message();
  if (source == nullptr)
    return B_BAD_VALUE;
  // Fields are added to a copy, so the stored message does not gather old indices with each use.
  BMessage copy(*source);
  copy.AddInt64("when", system_time());
  // The list has two base classes, so the pointer is stored as a BView* and must be read back as
  // that type.
  copy.AddPointer("source", static_cast<BView*>(this));
  for (int32 i = 0; i < CountItems(); i++) {
    if (fItems[i]->IsSelected())
      copy.AddInt32("index", i);
  }
  return BInvoker::Invoke(&copy);
}

void BListView::SetListType(list_view_type type)
{
  fType = type;
  // A switch to single selection keeps the first selected row and drops the rest.
  int32 first = CurrentSelection();
  if (type == B_SINGLE_SELECTION_LIST && first >= 0
      && DeselectRange(first + 1, CountItems() - 1, -1))
    NotifySelection();
}

void BListView::MouseDown(BPoint where)
{
  if (Flags() & B_NAVIGABLE)
    MakeFocus(true);
  int32 index = IndexOf(where);
  BListItem* item = ItemAt(index);
  // A click below the rows, on a disabled item or on a row that is not shown leaves the selection
  // alone.
  if (item == nullptr || !item->IsEnabled() || !ShowsWhole(ItemFrame(index)))
    return;
  BMessage* current = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
  int32 clicks = current != nullptr ? current->GetInt32("clicks", 1) : 1;
  // The keys held at the click, not at the time it is handled.
  uint32 keys =
      current != nullptr ? uint32(current->GetInt32("modifiers", int32(modifiers()))) : modifiers();
  bool extend = fType == B_MULTIPLE_SELECTION_LIST && (keys & (B_SHIFT_KEY | B_COMMAND_KEY));
  // With Shift or Command held, a click toggles one row and keeps the others.
  if (extend && item->IsSelected())
    Deselect(index);
  else
    Select(index, extend);
  // The row must still be selected: if the second click of a Command double click has just
  // deselected it, nothing is invoked.
  if (clicks > 1 && item->IsSelected() && Message() != nullptr)
    Invoke();
}

void BListView::KeyDown(const char* bytes, int32 numBytes)
{
  if (numBytes < 1) {
    BView::KeyDown(bytes, numBytes);
    return;
  }
  int32 current = CurrentSelection();
  // Shift extends a selection of several rows from its last row.
  BMessage* key = Window() != nullptr ? Window()->CurrentMessage() : nullptr;
  uint32 keys =
      key != nullptr ? uint32(key->GetInt32("modifiers", int32(modifiers()))) : modifiers();
  bool extend = fType == B_MULTIPLE_SELECTION_LIST && (keys & B_SHIFT_KEY);
  // With rows 2 to 4 selected, current is 2 and last is 4, so Shift with the down arrow adds row
  // 5, and with the up arrow row 1.
  int32 last = current;
  for (int32 i = current; extend && i >= 0 && i < CountItems(); i++) {
    if (fItems[i]->IsSelected())
      last = i;
  }
  switch (bytes[0]) {
    case B_UP_ARROW:
      Select(current > 0 ? current - 1 : 0, extend);
      ScrollToSelection();
      break;
    case B_DOWN_ARROW:
      // With no selection the first row is taken. At the end the index stays on the last row, and
      // in an empty list Select finds no item.
      Select(current < 0 ? 0 : std::min((extend ? last : current) + 1, CountItems() - 1), extend);
      ScrollToSelection();
      break;
    case B_RETURN:
      if (current >= 0 && Message() != nullptr)
        Invoke();
      break;
    default:
      BView::KeyDown(bytes, numBytes);
      break;
  }
}

void BListView::ScrollToSelection()
{
  BRect frame = ItemFrame(CurrentSelection());
  // Without a selection the index is -1 and the frame is invalid.
  if (!frame.IsValid())
    return;
  BRect bounds = Bounds();
  if (frame.top < bounds.top)
    ScrollTo(bounds.left, frame.top);
  else if (frame.bottom > bounds.bottom)
    ScrollTo(bounds.left, frame.bottom - bounds.Height());
}

void BListView::ScrollTo(BPoint where)
{
  where.y = RowTopFrom(where.y);
  // The position is rounded to a row first, so the bars below are compared with the offset the
  // view was given.
  BView::ScrollTo(where);
  // A bar clamps the value and scrolls back here with it; equal values end
  // the exchange.
  if (BScrollBar* bar = ScrollBar(B_HORIZONTAL); bar != nullptr && bar->Value() != where.x)
    bar->SetValue(where.x);
  if (BScrollBar* bar = ScrollBar(B_VERTICAL); bar != nullptr && bar->Value() != where.y)
    bar->SetValue(where.y);
}

void BListView::MessageReceived(BMessage* message)
{
  BScrollBar* bar = ScrollBar(B_VERTICAL);
  float delta;
  if (message->what == B_MOUSE_WHEEL_CHANGED && bar != nullptr
      && message->FindFloat("be:wheel_delta_y", &delta) == B_OK) {
    // The bar handles the wheel on the list's behalf. Without a vertical bar or a vertical delta,
    // the message goes to BView.
    bar->MessageReceived(message);
    return;
  }
  BView::MessageReceived(message);
}
