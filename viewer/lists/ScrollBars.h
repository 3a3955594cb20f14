#pragma once

#include "platform/support/SupportDefs.h"

class BScrollBar;
class BView;

// The layout both list containers share: the wrapped view is made room for
// the bars asked for and moved to the container's origin; the bars, named
// after it, are added to the container.
void add_scroll_bars(BView* container, BView* wrapped, uint32 bars, BScrollBar** horizontal,
                     BScrollBar** vertical);

// Steps of a quarter and a whole of the wrapped view's size.
void set_scroll_steps(BView* wrapped, BScrollBar* horizontal, BScrollBar* vertical);

// A range from 0 to max(0, maximum), and the visible share of the content
// when there is content.
void set_scroll_range(BScrollBar* bar, float maximum, float visible, float content);
