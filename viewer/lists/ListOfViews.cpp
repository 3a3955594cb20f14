/*
 * Stacks views in a container and fits the scroll ranges to their total height and greatest width.
 * The container's children are themselves the rows, so a row's index is its child index and no
 * second list has to be kept in step. AddItem places a view at the running contentHeight;
 * RemoveItem closes the gap and colours the moved rows again.
 */
#include "viewer/lists/ListOfViews.h"

#include "platform/interface/ScrollBar.h"
#include "viewer/lists/ScrollBars.h"

#include <algorithm>

ListOfViews::ListOfViews(BView* c, const char* name, uint32 bars)
    : BView(c->Frame(), name, c->ResizingMode(), c->Flags()),
      oddColour(make_color(240, 240, 240, 0)),
      evenColour(make_color(230, 230, 230, 0)),
      container(c)
{
  add_scroll_bars(this, container, bars, &hScrollBar, &vScrollBar);
}

ListOfViews::~ListOfViews() = default;

void ListOfViews::AttachedToWindow()
{
  if (Parent() != nullptr)
    SetViewColor(Parent()->ViewColor());
  set_scroll_steps(container, hScrollBar, vScrollBar);
  UpdateRanges();
  BView::AttachedToWindow();
}

int32 ListOfViews::CountItems() const
{
  return container->CountChildren();
}

BView* ListOfViews::ItemAt(int32 index) const
{
  return container->ChildAt(index);
}

int32 ListOfViews::IndexOf(const BView* view) const
{
  for (int32 i = 0; i < CountItems(); i++) {
    if (ItemAt(i) == view)
      return i;
  }
  return -1;
}

int32 ListOfViews::IndexOf(ViewMatch match, const void* key) const
{
  for (int32 i = 0; i < CountItems(); i++) {
    if (match(ItemAt(i), key))
      return i;
  }
  return -1;
}

bool ListOfViews::HasItem(ViewMatch match, const void* key) const
{
  return IndexOf(match, key) >= 0;
}

bool ListOfViews::AddItem(ViewMatch match, BView* view)
{
  // The key here is the new view itself, so the predicate passed in must read its key as a BView.
  if (view == nullptr || HasItem(match, view))
    return false;
  // A view with top 0 and height 20, added at contentHeight 40, ends with its bottom at 60, which
  // becomes the new contentHeight.
  view->MoveBy(0, contentHeight);
  container->AddChild(view);
  contentHeight = view->Frame().bottom;
  contentWidth = std::max(contentWidth, view->Frame().Width());
  UpdateRanges();
  return true;
}

BView* ListOfViews::RemoveItem(int32 index)
{
  BView* view = ItemAt(index);
  if (view == nullptr)
    return nullptr;
  // Rows of height 20, 30 and 20 end at 20, 50 and 70. Without the middle one the last moves up by
  // 30 to end at 40, the new contentHeight.
  float height = view->Bounds().Height();
  container->RemoveChild(view);
  // The next row now has the removed one's index, so the loop starts there. Each moved row changes
  // between odd and even, hence the new colour.
  for (int32 i = index; i < CountItems(); i++) {
    ItemAt(i)->MoveBy(0, -height);
    ItemAt(i)->SetViewColor(RowColour(i));
  }
  contentHeight -= height;
  contentWidth = 0;
  for (int32 i = 0; i < CountItems(); i++)
    contentWidth = std::max(contentWidth, ItemAt(i)->Frame().Width());
  UpdateRanges();
  return view;
}

void ListOfViews::ItemsResized()
{
  // Starts from zero, since the widest row may have become narrower.
  contentWidth = 0;
  for (int32 i = 0; i < CountItems(); i++)
    contentWidth = std::max(contentWidth, ItemAt(i)->Frame().Width());
  UpdateRanges();
}

rgb_color ListOfViews::RowColour(int32 index) const
{
  return index % 2 != 0 ? oddColour : evenColour;
}

rgb_color ListOfViews::RowColourOf(const BView* view) const
{
  // A view that is not in the container has index -1, and -1 % 2 is -1, so it gets oddColour.
  return RowColour(IndexOf(view));
}

void ListOfViews::UpdateRanges()
{
  BRect b = container->Bounds();
  // Content 300 high in a view of height 100 scrolls over 200; the difference is negative when
  // everything fits.
  set_scroll_range(vScrollBar, contentHeight - b.Height(), b.Height(), contentHeight);
  set_scroll_range(hScrollBar, contentWidth - b.Width(), b.Width(), contentWidth);
}
