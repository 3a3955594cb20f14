/*
 * Hands a row's background colour on to its direct children, so that they follow when ListOfViews
 * colours the row again.
 */
#include "viewer/lists/LovItem.h"

LovItem::LovItem(BRect frame, const char* name, uint32 resizingMode, uint32 flags)
    : BView(frame, name, resizingMode, flags)
{
}

LovItem::~LovItem() = default;

void LovItem::SetViewColor(rgb_color colour)
{
  // Qualified, since a plain call would come back to this override.
  BView::SetViewColor(colour);
  for (int32 i = 0; i < CountChildren(); i++)
    ChildAt(i)->SetViewColor(colour);
}
