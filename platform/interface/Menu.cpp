/*
 * Holds the items of a menu, lays them out as a column or a row, and lets the user pick one.
 * Changes to the items mark the layout stale, and drawing, hit tests and size queries rebuild it
 * through LayoutItems when they next need it. Track runs the menu in a MenuWindow; mouse and keys
 * there move the single highlight and pass the choice, or null, to Finish, which hands it to that
 * window. The menu owns its items and deletes them, unless they are removed first.
 */
#include "platform/interface/Menu.h"

#include "platform/graphics/InterfaceDefs.h"
#include "platform/interface/ControlLook.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/MenuWindow.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

// Column of marks on the left, air on the right, padding around each label.
const float kMarkWidth = 16;
const float kRightMargin = 12;
const float kItemPadding = 2;
const float kBorder = 1;
const float kRowPadding = 8;

}  // namespace

BMenu::BMenu(const char* name, menu_layout layout)
    : BView(BRect(0, 0, 10, 10), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW | B_NAVIGABLE),
      fLayout(layout)
{
  SetViewColor(ui_color(B_MENU_BACKGROUND_COLOR));
  SetLowColor(ViewColor());
}

BMenu::~BMenu()
{
  for (BMenuItem* item : fItems) {
    // Cleared first, so the item no longer points at this menu while its destructor runs.
    item->fMenu = nullptr;
    delete item;
  }
}

bool BMenu::AddItem(BMenuItem* item)
{
  return AddItem(item, CountItems());
}

bool BMenu::AddItem(BMenuItem* item, int32 index)
{
  // An item that already has a menu is refused, since both menus would delete it.
  if (item == nullptr || item->fMenu != nullptr || index < 0 || index > CountItems())
    return false;
  fItems.insert(fItems.begin() + index, item);
  item->fMenu = this;
  // A marked item joining a radio menu takes the mark from the others. Either branch makes the
  // layout stale.
  if (item->IsMarked())
    ItemMarked(item);
  else
    ItemChanged();
  return true;
}

bool BMenu::AddItem(BMenu* submenu)
{
  auto* item = new BMenuItem(submenu);
  if (AddItem(item))
    return true;
  // The submenu stays the caller's.
  item->fSubmenu = nullptr;
  delete item;
  return false;
}

BMenuItem* BMenu::FindShortcut(char key, uint32 modifiers) const
{
  // These four keys must match exactly and other modifier bits are ignored: a Command shortcut is
  // not found while Shift is held as well.
  const uint32 kMask = B_SHIFT_KEY | B_CONTROL_KEY | B_COMMAND_KEY | B_OPTION_KEY;
  // tolower is undefined for negative values other than EOF, hence the cast for characters above
  // 127.
  int lower = std::tolower(static_cast<unsigned char>(key));
  for (BMenuItem* item : fItems) {
    if (BMenu* sub = item->Submenu()) {
      // Submenus are searched in place, at any depth. A match inside a disabled submenu is dropped
      // and the search goes on with the next item.
      if (BMenuItem* found = sub->FindShortcut(key, modifiers); found != nullptr && sub->fEnabled)
        return found;
      continue;
    }
    uint32 wanted = 0;
    char shortcut = item->Shortcut(&wanted);
    if (shortcut != 0 && item->IsEnabled()
        && std::tolower(static_cast<unsigned char>(shortcut)) == lower
        && (modifiers & kMask) == (wanted & kMask))
      return item;
  }
  return nullptr;
}

bool BMenu::AddSeparatorItem()
{
  return AddItem(new BSeparatorItem);
}

bool BMenu::RemoveItem(BMenuItem* item)
{
  return RemoveItem(IndexOf(item)) != nullptr;
}

BMenuItem* BMenu::RemoveItem(int32 index)
{
  BMenuItem* item = ItemAt(index);
  if (item == nullptr)
    return nullptr;
  fItems.erase(fItems.begin() + index);
  // The item now belongs to the caller and, having no menu, can be added again.
  item->fMenu = nullptr;
  item->fSelected = false;
  // The caller may delete the item, so the highlight must not keep pointing at it.
  if (fHighlight == item)
    fHighlight = nullptr;
  ItemChanged();
  return item;
}

bool BMenu::RemoveItems(int32 index, int32 count, bool deleteItems)
{
  // Written as a subtraction so that a huge count cannot overflow; an index past the end makes the
  // right side negative and fails too.
  if (index < 0 || count < 0 || count > CountItems() - index)
    return false;
  for (int32 i = 0; i < count; i++) {
    BMenuItem* item = RemoveItem(index);
    // Without deleteItems the caller needs its own pointers to the items, as none are returned.
    if (deleteItems)
      delete item;
  }
  return true;
}

BMenuItem* BMenu::ItemAt(int32 index) const
{
  return index >= 0 && index < CountItems() ? fItems[index] : nullptr;
}

int32 BMenu::IndexOf(const BMenuItem* item) const
{
  auto found = std::find(fItems.begin(), fItems.end(), item);
  return found == fItems.end() ? -1 : int32(found - fItems.begin());
}

BMenuItem* BMenu::FindItem(const char* label) const
{
  if (label == nullptr)
    return nullptr;
  for (BMenuItem* item : fItems) {
    // The match is exact, including case, and covers this menu without its submenus.
    if (std::strcmp(item->Label(), label) == 0)
      return item;
  }
  return nullptr;
}

BMenuItem* BMenu::FindItem(uint32 command) const
{
  for (BMenuItem* item : fItems) {
    // An item without a message never matches, not even for command 0.
    if (item->Message() != nullptr && item->Command() == command)
      return item;
  }
  return nullptr;
}

BMenuItem* BMenu::FindMarked() const
{
  for (BMenuItem* item : fItems) {
    if (item->IsMarked())
      return item;
  }
  return nullptr;
}

void BMenu::SetRadioMode(bool on)
{
  fRadioMode = on;
  // If several items are marked when the mode is turned on, the first keeps its mark.
  if (BMenuItem* marked = FindMarked(); on && marked != nullptr)
    ItemMarked(marked);
}

void BMenu::SetLabelFromMarked(bool on)
{
  fLabelFromMarked = on;
  ItemChanged();
}

void BMenu::SetEnabled(bool enabled)
{
  if (enabled == fEnabled)
    return;
  fEnabled = enabled;
  ItemChanged();
}

status_t BMenu::SetTargetForItems(BHandler* target)
{
  status_t result = B_OK;
  for (BMenuItem* item : fItems) {
    status_t status = item->SetTarget(target);
    // A failure does not stop the loop: the remaining items still get the target, and the last
    // error is returned.
    if (status != B_OK)
      result = status;
  }
  return result;
}

status_t BMenu::SetTargetForItems(BMessenger messenger)
{
  for (BMenuItem* item : fItems)
    item->SetTarget(messenger);
  return B_OK;
}

// In radio mode the newly marked item unmarks the others.
void BMenu::ItemMarked(BMenuItem* item)
{
  // Unmarking an item leaves the others alone, so a radio menu can have no mark at all. The flags
  // are written directly, which keeps this from being called again for each item.
  if (fRadioMode && item->IsMarked()) {
    for (BMenuItem* other : fItems) {
      if (other != item)
        other->fMarked = false;
    }
  }
  ItemChanged();
}

void BMenu::ItemChanged()
{
  // Nothing is measured here, so adding many items costs one layout, at the next use.
  fLaidOut = false;
  Invalidate();
  if (fOwner != nullptr)
    fOwner->Invalidate();
}

float BMenu::ContentLeft() const
{
  return kBorder + kMarkWidth;
}

void BMenu::LayoutItems() const
{
  if (fLaidOut)
    return;
  if (fLayout == B_ITEMS_IN_ROW) {
    LayoutRow();
    return;
  }
  // Frames include their last pixel. Two labels 15 high give rows of 19, at 1 to 19 and 20 to 38,
  // and the bottom border lies at 39, which is fHeight. A widest label of 80 gives fWidth 109.
  float width = 0;
  float y = kBorder;
  for (BMenuItem* item : fItems) {
    float w = 0;
    float h = 0;
    item->GetContentSize(&w, &h);
    width = std::max(width, std::ceil(w));
    float height = std::ceil(h) + 2 * kItemPadding;
    // The right edge stays 0 until the widest label is known; the second loop fills it in.
    item->fFrame = BRect(kBorder, y, 0, y + height - 1);
    y += height;
  }
  fWidth = kBorder + kMarkWidth + width + kRightMargin + kBorder - 1;
  // With no items y is still 1, and the minimum keeps room for both borders.
  fHeight = std::max(y + kBorder - 1, 2 * kBorder);
  for (BMenuItem* item : fItems)
    item->fFrame.right = fWidth - kBorder;
  fLaidOut = true;
}

// Titles side by side, each as wide as its label and some air.
void BMenu::LayoutRow() const
{
  // The first title starts at 3. A label 30 wide gets 8 on each side and ends at 48, so the next
  // begins at 49.
  float x = kBorder + 2;
  float height = 0;
  for (BMenuItem* item : fItems) {
    float w = 0;
    float h = 0;
    item->GetContentSize(&w, &h);
    height = std::max(height, std::ceil(h) + 2 * kItemPadding + 2);
    item->fFrame = BRect(x, kBorder, x + std::ceil(w) + 2 * kRowPadding - 1, 0);
    x = item->fFrame.right + 1;
  }
  // All titles share the height of the tallest, so the bottoms wait for a second pass.
  for (BMenuItem* item : fItems)
    item->fFrame.bottom = kBorder + height - 1;
  fWidth = x + kBorder;
  fHeight = height + 2 * kBorder - 1;
  fLaidOut = true;
}

void BMenu::GetPreferredSize(float* width, float* height)
{
  LayoutItems();
  if (width != nullptr)
    *width = fWidth;
  if (height != nullptr)
    *height = fHeight;
}

void BMenu::AttachedToWindow()
{
  LayoutItems();
}

BMenuItem* BMenu::ItemAt(BPoint point) const
{
  // The frames may be stale after a change, so they are brought up to date before the test.
  LayoutItems();
  for (BMenuItem* item : fItems) {
    if (item->fFrame.Contains(point))
      return item;
  }
  return nullptr;
}

void BMenu::Draw(BRect)
{
  LayoutItems();
  rgb_color base = ViewColor();
  platform::draw_bevel(this, Bounds(), true);
  for (BMenuItem* item : fItems) {
    // A disabled menu draws all its items as disabled.
    bool enabled = fEnabled && item->IsEnabled();
    rgb_color background = base;
    if (item->fSelected && enabled) {
      background = tint_color(base, B_DARKEN_2_TINT);
      SetHighColor(background);
      FillRect(item->fFrame);
    }
    // The content is drawn with the low colour matching what lies behind it, highlighted or not.
    SetLowColor(background);
    if (item->IsMarked()) {
      // A tick in the column of marks.
      BRect f = item->fFrame;
      float cy = std::floor((f.top + f.bottom) / 2);
      float x = f.left + 4;
      SetHighColor(platform::label_color(enabled, background));
      // Two passes one pixel apart make the tick two pixels thick. In a frame from 1 to 19 with
      // its left at 1, the first pass runs from (5, 9) to (7, 11) and up to (12, 6), inside the
      // column of marks.
      for (float dy = 0; dy <= 1; dy++) {
        StrokeLine(BPoint(x, cy + dy - 1), BPoint(x + 2, cy + dy + 1));
        StrokeLine(BPoint(x + 2, cy + dy + 1), BPoint(x + 7, cy + dy - 4));
      }
    }
    // Set for every item, because the fill above leaves the background as the high colour and
    // unmarked items skip the tick.
    SetHighColor(platform::label_color(enabled, background));
    item->DrawContent();
  }
}

void BMenu::SetHighlight(BMenuItem* item)
{
  // A disabled item counts as none, so moving onto it clears the highlight.
  if (item != nullptr && !(item->IsEnabled() && fEnabled))
    item = nullptr;
  // Mouse moves within one item redraw nothing; a change repaints the two frames concerned.
  if (item == fHighlight)
    return;
  if (fHighlight != nullptr) {
    fHighlight->fSelected = false;
    Invalidate(fHighlight->fFrame);
  }
  fHighlight = item;
  if (item != nullptr) {
    item->fSelected = true;
    Invalidate(item->fFrame);
  }
}

void BMenu::MoveHighlight(int32 direction)
{
  int32 count = CountItems();
  int32 index = IndexOf(fHighlight);
  for (int32 step = 0; step < count; step++) {
    // Without a highlight, down starts at the first item and up at the last. Adding count keeps
    // the remainder from going negative: from 0 upwards among 5 items gives 4. The loop ends after
    // one full round if no item is enabled.
    index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
    if (fItems[index]->IsEnabled()) {
      SetHighlight(fItems[index]);
      return;
    }
  }
}

void BMenu::MouseDown(BPoint where)
{
  if (!Bounds().Contains(where)) {
    // A press outside the menu closes it without a choice. A press inside just highlights; the
    // release chooses.
    Finish(nullptr);
    return;
  }
  SetHighlight(ItemAt(where));
}

void BMenu::MouseMoved(BPoint where, uint32, const BMessage*)
{
  SetHighlight(ItemAt(where));
}

// A release over an enabled item chooses it; elsewhere the menu stays open.
void BMenu::MouseUp(BPoint where)
{
  BMenuItem* item = ItemAt(where);
  if (item != nullptr && item->IsEnabled() && fEnabled)
    Finish(item);
}

void BMenu::KeyDown(const char* bytes, int32 numBytes)
{
  if (numBytes < 1)
    return;
  switch (bytes[0]) {
    case B_UP_ARROW:
      MoveHighlight(-1);
      break;
    case B_DOWN_ARROW:
      MoveHighlight(1);
      break;
    case B_RETURN:
    case B_SPACE:
      // Without a highlight these keys do nothing and the menu stays open.
      if (fHighlight != nullptr)
        Finish(fHighlight);
      break;
    case B_ESCAPE:
      Finish(nullptr);
      break;
    default:
      break;
  }
}

void BMenu::Finish(BMenuItem* item)
{
  // A menu placed in some other kind of window has nothing to finish, so the call has no effect
  // there.
  if (auto* window = dynamic_cast<platform::MenuWindow*>(Window()))
    window->Finish(item);
}

BMenuItem* BMenu::Track(BPoint screenWhere)
{
  // A menu that already sits in a window cannot be run in another. Null is also what a cancelled
  // menu returns.
  if (!fEnabled || Window() != nullptr)
    return nullptr;
  // Cleared before and after the run, so no item starts out highlighted or keeps its selected
  // flag.
  SetHighlight(nullptr);
  BMenuItem* item = platform::MenuWindow::Run(this, screenWhere);
  SetHighlight(nullptr);
  // A submenu of a column opens beside its item, in place of its menu.
  if (item != nullptr && item->Submenu() != nullptr && fLayout != B_ITEMS_IN_ROW)
    return item->Submenu()->Track(screenWhere + BPoint(item->Frame().right + 1, item->Frame().top));
  if (item != nullptr && fRadioMode)
    item->SetMarked(true);
  return item;
}
