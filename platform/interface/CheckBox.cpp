/*
 * Draws a check box with its label and flips its value on a click. BControl tracks the mouse and
 * keys and calls Clicked, which stores the new value and then sends the message. BoxFrame places
 * the box for Draw, and GetPreferredSize repeats the same measures, so the two must change
 * together.
 */
#include "platform/interface/CheckBox.h"

#include "platform/interface/ControlLook.h"

#include <algorithm>
#include <cmath>

namespace {

// Room between the box and the label.
const float kLabelGap = 5;

}  // namespace

BCheckBox::BCheckBox(BRect frame, const char* name, const char* label, BMessage* message,
                     uint32 resizingMode, uint32 flags)
    : BControl(frame, name, label, message, resizingMode, flags)
{
}

BCheckBox::~BCheckBox() = default;

BRect BCheckBox::BoxFrame() const
{
  BRect bounds = Bounds();
  // At least 9, but no taller than the view. A line height of 14 gives side 13; in a view of
  // height 19 the top is then 3, and the box spans 1 to 14 across.
  float side = std::min(std::max(platform::line_height(this) - 1, 9.0f), bounds.Height());
  float top = bounds.top + std::floor((bounds.Height() - side) / 2);
  return BRect(bounds.left + 1, top, bounds.left + 1 + side, top + side);
}

void BCheckBox::Draw(BRect)
{
  BRect box = BoxFrame();
  bool enabled = IsEnabled();
  rgb_color panel = ViewColor();
  // A sunken well: dark outer edge, darker inner edge, white inside.
  platform::draw_bevel(this, box, false);
  BRect well = box.InsetByCopy(1, 1);
  // A disabled box shows the panel colour inside, and a press overrides either colour.
  rgb_color inside = enabled ? ui_color(B_DOCUMENT_BACKGROUND_COLOR) : panel;
  if (IsPressed())
    inside = tint_color(panel, B_DARKEN_1_TINT);
  SetHighColor(tint_color(panel, enabled ? B_DARKEN_4_TINT : B_DARKEN_2_TINT));
  StrokeRect(well);
  SetHighColor(inside);
  FillRect(well.InsetByCopy(1, 1));
  // Any value other than B_CONTROL_OFF shows the mark, not just B_CONTROL_ON.
  if (Value() != B_CONTROL_OFF) {
    BRect mark = well.InsetByCopy(2, 2);
    SetHighColor(enabled ? ui_color(B_KEYBOARD_NAVIGATION_COLOR)
                         : tint_color(panel, B_DARKEN_2_TINT));
    // Two pixels thick: each diagonal doubled one pixel to the right.
    for (float dx = 0; dx <= 1; dx++) {
      // The right end stops one short so that the second stroke stays within the mark: from 4 to
      // 11, the strokes run 4 to 10 and 5 to 11.
      StrokeLine(BPoint(mark.left + dx, mark.top), BPoint(mark.right + dx - 1, mark.bottom));
      StrokeLine(BPoint(mark.left + dx, mark.bottom), BPoint(mark.right + dx - 1, mark.top));
    }
  }
  if (Label() != nullptr) {
    SetHighColor(platform::label_color(enabled, panel));
    SetLowColor(panel);
    float x = box.right + kLabelGap;
    std::string text = platform::fit_text(this, Label(), Bounds().right - x);
    DrawString(text.c_str(), BPoint(x, LabelBaseline()));
    if (platform::shows_focus(this) && enabled)
      platform::draw_focus_line(this, x, StringWidth(text.c_str()), LabelBaseline());
  } else if (platform::shows_focus(this) && enabled) {
    // With no label to underline, the frame goes one pixel outside the box, in the column BoxFrame
    // leaves free at the left.
    platform::draw_focus_frame(this, box.InsetByCopy(-1, -1));
  }
}

void BCheckBox::GetPreferredSize(float* width, float* height)
{
  float side = std::max(platform::line_height(this) - 1, 9.0f);
  // The terms follow Draw: margin, box, gap and label, plus one spare pixel.
  if (width != nullptr)
    *width = 1 + side + kLabelGap + std::ceil(StringWidth(Label() != nullptr ? Label() : "")) + 1;
  if (height != nullptr)
    *height = std::max(side + 2, platform::line_height(this) + 2);
}

void BCheckBox::Clicked()
{
  // The value changes before Invoke, which copies it into "be:value".
  SetValue(Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
  Invoke();
}
