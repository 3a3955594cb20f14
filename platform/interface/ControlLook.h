#pragma once

#include "platform/graphics/GraphicsDefs.h"
#include "platform/graphics/Rect.h"

#include <string>

class BView;

// Drawing shared by the widgets: the bevels, text placement and colours of
// the classic grey desktop.
namespace platform {

// Light top and left edges with dark bottom and right ones (raised), or the
// reverse (sunken), one pixel wide; frame is filled with fill when given.
void draw_bevel(BView* view, BRect frame, bool raised);
void draw_bevel(BView* view, BRect frame, bool raised, rgb_color fill);

// The baseline that centres one line of the view's font in frame.
float centred_baseline(const BView* view, BRect frame);
// The line height of the view's font, in whole pixels.
float line_height(const BView* view);

// The text, cut at the end with an ellipsis when it is wider than width.
std::string fit_text(const BView* view, const char* text, float width);

// Label colours over a background.
rgb_color label_color(bool enabled, rgb_color background);

// Whether the view has the focus and shows it (see BWindow::FocusShown).
bool shows_focus(const BView* view);
// The keyboard focus: a line in the navigation colour under a label from
// x to x + width, or a frame just inside the rectangle.
void draw_focus_line(BView* view, float x, float width, float baseline);
void draw_focus_frame(BView* view, BRect frame);

// A small filled triangle pointing down, centred in frame.
void draw_down_arrow(BView* view, BRect frame, rgb_color color);

}  // namespace platform
