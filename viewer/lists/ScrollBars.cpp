/*
 * Places scroll bars beside a view in a container, then sets how far they step and range.
 * add_scroll_bars hands back null for a bar not asked for, and the two setters skip null, so its
 * results can be passed on unchecked.
 */
#include "viewer/lists/ScrollBars.h"

#include "platform/interface/ScrollBar.h"

#include <string>

void add_scroll_bars(BView* container, BView* wrapped, uint32 bars, BScrollBar** horizontal,
                     BScrollBar** vertical)
{
  // Bit 1 asks for the horizontal bar and bit 2 for the vertical, so 3 gives both.
  bool hasH = (bars & 1) != 0;
  bool hasV = (bars & 2) != 0;
  wrapped->ResizeBy(-2, -2);
  if (hasH)
    wrapped->ResizeBy(0, -B_H_SCROLL_BAR_HEIGHT);
  if (hasV)
    wrapped->ResizeBy(-B_V_SCROLL_BAR_WIDTH, 0);
  wrapped->MoveTo(0, 0);
  // The wrapped view fills what the bars leave when the container grows.
  wrapped->SetResizingMode(B_FOLLOW_ALL_SIDES);
  container->AddChild(wrapped);

  // Read after the shrinking and the move to the origin, so these bounds serve as container
  // coordinates: a right edge of 100 puts the vertical bar at 101 to 115.
  BRect l = wrapped->Bounds();
  std::string name = wrapped->Name() != nullptr ? wrapped->Name() : "";
  *horizontal = nullptr;
  *vertical = nullptr;
  if (hasH) {
    *horizontal = new BScrollBar(BRect(l.left, l.bottom + 1, l.right + 1, l.bottom + 15),
                                 (name + "_hSbar").c_str(), wrapped, 0, 0, B_HORIZONTAL);
    container->AddChild(*horizontal);
  }
  if (hasV) {
    *vertical = new BScrollBar(BRect(l.right + 1, l.top, l.right + 15, l.bottom + 1),
                               (name + "_vSbar").c_str(), wrapped, 0, 0, B_VERTICAL);
    container->AddChild(*vertical);
  }
}

void set_scroll_steps(BView* wrapped, BScrollBar* horizontal, BScrollBar* vertical)
{
  // The steps are taken from the size at this moment, so a resized view needs another call.
  BRect b = wrapped->Bounds();
  if (horizontal != nullptr)
    horizontal->SetSteps(b.Width() * 0.25f, b.Width());
  if (vertical != nullptr)
    vertical->SetSteps(b.Height() * 0.25f, b.Height());
}

void set_scroll_range(BScrollBar* bar, float maximum, float visible, float content)
{
  if (bar == nullptr)
    return;
  bar->SetRange(0, maximum > 0 ? maximum : 0);
  // Empty content would divide by zero, so the bar's proportion is left as it was; 50 visible of
  // 200 gives 0.25.
  if (content != 0)
    bar->SetProportion(visible / content);
}
