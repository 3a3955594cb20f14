/*
 * Supplies the drawing and text measuring that the controls share. The measuring functions only
 * read the view's font, while the drawing ones also change the view's high colour and do not
 * restore it, so callers set their own colour afterwards. The plain bevel is the exception, as its
 * lines carry their own colours.
 */
#include "platform/interface/ControlLook.h"

#include "platform/graphics/InterfaceDefs.h"
#include "platform/interface/View.h"
#include "platform/interface/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

void draw_bevel(BView* view, BRect frame, bool raised)
{
  rgb_color light = ui_color(B_SHINE_COLOR);
  rgb_color dark = tint_color(ui_color(B_PANEL_BACKGROUND_COLOR), B_DARKEN_3_TINT);
  rgb_color topLeft = raised ? light : dark;
  rgb_color bottomRight = raised ? dark : light;
  // The count is the most lines the array may take, so it has to grow with any AddLine added.
  view->BeginLineArray(4);
  view->AddLine(frame.LeftTop(), frame.RightTop(), topLeft);
  view->AddLine(frame.LeftTop(), frame.LeftBottom(), topLeft);
  view->AddLine(frame.LeftBottom(), frame.RightBottom(), bottomRight);
  view->AddLine(frame.RightTop(), frame.RightBottom(), bottomRight);
  view->EndLineArray();
}

void draw_bevel(BView* view, BRect frame, bool raised, rgb_color fill)
{
  view->SetHighColor(fill);
  view->FillRect(frame.InsetByCopy(1, 1));
  draw_bevel(view, frame, raised);
}

float line_height(const BView* view)
{
  font_height height;
  view->GetFontHeight(&height);
  // Leading is left out: an ascent of 11.2 and a descent of 2.9 give 15.
  return std::ceil(height.ascent + height.descent);
}

float centred_baseline(const BView* view, BRect frame)
{
  font_height height;
  view->GetFontHeight(&height);
  // Height() is one less than the rows covered, hence the + 1. With height 19, ascent 11 and
  // descent 3, the text starts at row 3 and the baseline is row 13.
  float top = frame.top + std::floor((frame.Height() + 1 - height.ascent - height.descent) / 2);
  return top + std::ceil(height.ascent) - 1;
}

std::string fit_text(const BView* view, const char* text, float width)
{
  std::string result = text != nullptr ? text : "";
  if (view->StringWidth(result.c_str()) <= width)
    return result;
  const char* ellipsis = "\xe2\x80\xa6";
  // May be negative in a narrow view; no prefix fits then and the ellipsis is returned alone, even
  // if it is wider than width.
  float room = width - view->StringWidth(ellipsis);
  // The longest prefix that fits, found by halving: a long text (a message
  // quoting a huge token) costs a few measures, not one per character.
  size_t fits = 0, tooLong = result.size();
  // The prefix of fits bytes fits (or is empty) and that of tooLong bytes does not. With 10 bytes
  // of which 6 fit, the middles 5, 7 and 6 settle it in three measures.
  while (tooLong - fits > 1) {
    size_t middle = fits + (tooLong - fits) / 2;
    if (view->StringWidth(result.c_str(), int32(middle)) <= room)
      fits = middle;
    else
      tooLong = middle;
  }
  // Cut whole UTF-8 characters: continuation bytes go with their lead byte.
  while (fits > 0 && (uint8(result[fits]) & 0xc0) == 0x80)
    fits--;
  // The loop above looked at the first byte to be dropped: in a two-byte character after "a", fits
  // 2 moves back to 1 and only "a" stays.
  result.resize(fits);
  return result + ellipsis;
}

rgb_color label_color(bool enabled, rgb_color background)
{
  // The disabled colour is derived from the background, so it follows a pressed or tinted face.
  return enabled ? ui_color(B_CONTROL_TEXT_COLOR) : tint_color(background, B_DISABLED_LABEL_TINT);
}

void draw_down_arrow(BView* view, BRect frame, rgb_color color)
{
  float cx = std::floor((frame.left + frame.right) / 2);
  float cy = std::floor((frame.top + frame.bottom) / 2);
  view->SetHighColor(color);
  // Seven pixels wide at the top and four rows high, whatever the size of frame.
  view->FillTriangle(BPoint(cx - 3, cy - 1), BPoint(cx + 3, cy - 1), BPoint(cx, cy + 2));
}

bool shows_focus(const BView* view)
{
  // A view not attached to a window has none to ask and shows no focus.
  return view->IsFocus() && view->Window() != nullptr && view->Window()->FocusShown();
}

void draw_focus_line(BView* view, float x, float width, float baseline)
{
  view->SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
  // Held at the view's last row, where a low baseline would push the line out of sight.
  float y = std::min(baseline + 2, view->Bounds().bottom);
  // The end is inclusive: x 10 and width 40 run from 10 to 49. An empty label still gets one
  // pixel.
  view->StrokeLine(BPoint(x, y), BPoint(x + std::max(width, 1.0f) - 1, y));
}

void draw_focus_frame(BView* view, BRect frame)
{
  view->SetHighColor(ui_color(B_KEYBOARD_NAVIGATION_COLOR));
  view->StrokeRect(frame);
}

}  // namespace platform
