/*
 * Draws a push button and measures its preferred size; tracking and sending are left to BControl,
 * whose IsPressed decides between the raised and the sunken look.
 */
#include "platform/interface/Button.h"

#include "platform/interface/ControlLook.h"

#include <cmath>

BButton::BButton(BRect frame, const char* name, const char* label, BMessage* message,
                 uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BButton::~BButton() = default;

void BButton::Draw(BRect)
{
  rgb_color panel = ViewColor();
  rgb_color face = IsPressed() ? tint_color(panel, B_DARKEN_2_TINT) : panel;
  BRect bounds = Bounds();
  SetHighColor(tint_color(panel, B_DARKEN_4_TINT));
  StrokeRect(bounds);
  // This leaves the high colour set to the face, so the label colour has to be set after it.
  platform::draw_bevel(this, bounds.InsetByCopy(1, 1), !IsPressed(), face);
  if (Label() == nullptr)
    return;
  std::string text = platform::fit_text(this, Label(), bounds.Width() - 8);
  SetHighColor(platform::label_color(IsEnabled(), face));
  SetLowColor(face);
  // Rounded down to a whole pixel: a width of 79 and a text of 40 give an offset of 19.
  float x = bounds.left + std::floor((bounds.Width() - StringWidth(text.c_str())) / 2);
  DrawString(text.c_str(), BPoint(x, LabelBaseline()));
  if (platform::shows_focus(this) && IsEnabled())
    platform::draw_focus_line(this, x, StringWidth(text.c_str()), LabelBaseline());
}

void BButton::GetPreferredSize(float* width, float* height)
{
  // Draw keeps only 8 free, so at this width the label is not cut.
  if (width != nullptr)
    *width = std::ceil(StringWidth(Label() != nullptr ? Label() : "")) + 20;
  if (height != nullptr)
    *height = platform::line_height(this) + 8;
}
