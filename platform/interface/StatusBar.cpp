/*
 * Keeps a value between 0 and a maximum and draws it as a partly filled bar along the bottom edge,
 * with one line of text at the top. SetTo, Update and SetMaxValue pass the value through SetValue
 * for clamping, then ask for a redraw. Draw reads the stored state and takes its rectangles from
 * BarFrame and FilledFrame.
 */
#include "platform/interface/StatusBar.h"

#include "platform/interface/ControlLook.h"

#include <algorithm>
#include <cmath>

namespace {

const rgb_color kDefaultBarColor = {50, 150, 255, 255};
const float kDefaultBarHeight = 16;
// Serves both as the space between left and right text and as the space between text line and bar.
const float kTextGap = 2;

}  // namespace

BStatusBar::BStatusBar(BRect frame, const char* name, const char* label, const char* trailingLabel)
    : BView(frame, name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW),
      fLabel(label != nullptr ? label : ""),
      fTrailingLabel(trailingLabel != nullptr ? trailingLabel : ""),
      fBarColor(kDefaultBarColor),
      fBarHeight(kDefaultBarHeight)
{
}

BStatusBar::~BStatusBar() = default;

void BStatusBar::AttachedToWindow()
{
  // Parent() is null for a view placed directly in the window, so the panel colour stands in.
  rgb_color panel =
      Parent() != nullptr ? Parent()->ViewColor() : ui_color(B_PANEL_BACKGROUND_COLOR);
  SetViewColor(panel);
  SetLowColor(panel);
}

void BStatusBar::SetValue(float value)
{
  // The upper limit is at least 0, because std::clamp needs ordered limits even with a negative
  // maximum.
  fValue = std::clamp(value, 0.0f, std::max(fMax, 0.0f));
}

void BStatusBar::Update(float delta, const char* text, const char* trailingText)
{
  // Goes through the virtual SetTo, so an override of SetTo sees updates as well.
  SetTo(fValue + delta, text, trailingText);
}

void BStatusBar::SetTo(float value, const char* text, const char* trailingText)
{
  SetValue(value);
  if (text != nullptr)
    fText = text;
  if (trailingText != nullptr)
    fTrailingText = trailingText;
  Invalidate();
}

void BStatusBar::Reset(const char* label, const char* trailingLabel)
{
  fLabel = label != nullptr ? label : "";
  fTrailingLabel = trailingLabel != nullptr ? trailingLabel : "";
  fText.clear();
  fTrailingText.clear();
  fValue = 0;
  fMax = 100;
  Invalidate();
}

void BStatusBar::SetText(const char* text)
{
  fText = text != nullptr ? text : "";
  Invalidate();
}

void BStatusBar::SetTrailingText(const char* text)
{
  fTrailingText = text != nullptr ? text : "";
  Invalidate();
}

void BStatusBar::SetMaxValue(float max)
{
  fMax = max;
  // A lower maximum pulls the value down with it: 80 becomes 50 when the maximum drops to 50.
  SetValue(fValue);
  Invalidate();
}

void BStatusBar::SetBarColor(rgb_color color)
{
  fBarColor = color;
  Invalidate();
}

void BStatusBar::SetBarHeight(float height)
{
  fBarHeight = std::max(std::round(height), 1.0f);
  Invalidate();
}

// The bar lies along the bottom edge; the text line above it.
BRect BStatusBar::BarFrame() const
{
  BRect bounds = Bounds();
  // The last row counts, hence the + 1: bottom 40 and height 16 give rows 25 to 40. A view lower
  // than the bar clips it at its own top.
  float top = std::max(bounds.bottom - fBarHeight + 1, bounds.top);
  return BRect(bounds.left, top, bounds.right, bounds.bottom);
}

BRect BStatusBar::FilledFrame() const
{
  BRect inside = BarFrame().InsetByCopy(1, 1);
  float fraction = fMax > 0 ? std::clamp(fValue / fMax, 0.0f, 1.0f) : 0;
  // Counts pixels inside the one pixel border: 100 columns at a quarter fill 25. At zero the right
  // edge falls left of the left edge, and Draw skips the invalid rectangle.
  float width = std::round((inside.Width() + 1) * fraction);
  return BRect(inside.left, inside.top, inside.left + width - 1, inside.bottom);
}

void BStatusBar::Draw(BRect)
{
  DrawTexts();
  BRect bar = BarFrame();
  platform::draw_bevel(this, bar, false, tint_color(ViewColor(), B_LIGHTEN_2_TINT));
  BRect filled = FilledFrame();
  if (filled.IsValid()) {
    SetHighColor(fBarColor);
    FillRect(filled);
  }
}

void BStatusBar::DrawTexts()
{
  BRect bounds = Bounds();
  font_height height;
  GetFontHeight(&height);
  float baseline = bounds.top + std::ceil(height.ascent);
  SetHighColor(ui_color(B_PANEL_TEXT_COLOR));
  SetLowColor(ViewColor());
  std::string left = fLabel + fText;
  std::string right = fTrailingText + fTrailingLabel;
  // The right text is measured first and drawn whole; the left text is fitted into what remains.
  float rightWidth = std::ceil(StringWidth(right.c_str()));
  if (!left.empty()) {
    float room = bounds.Width() - rightWidth - kTextGap;
    DrawString(platform::fit_text(this, left.c_str(), room).c_str(), BPoint(bounds.left, baseline));
  }
  if (!right.empty())
    DrawString(right.c_str(), BPoint(bounds.right - rightWidth, baseline));
}

void BStatusBar::GetPreferredSize(float* width, float* height)
{
  if (width != nullptr)
    *width = Bounds().Width();
  // The - 1 turns a number of rows into a BRect height, which is one less.
  if (height != nullptr)
    *height = platform::line_height(this) + kTextGap + fBarHeight - 1;
}
