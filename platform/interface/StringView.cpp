/*
 * Draws one line of text, placed by the alignment and centred vertically. The setters redraw only
 * on a real change, and attaching takes over the parent's colour as background.
 */
#include "platform/interface/StringView.h"

#include <cmath>

BStringView::BStringView(BRect frame, const char* name, const char* text, uint32 resizingMode,
                         uint32 flags)
    : BView(frame, name, resizingMode, flags), fText(text != nullptr ? text : "")
{
}

BStringView::~BStringView() = default;

void BStringView::SetText(const char* text)
{
  std::string newText = text != nullptr ? text : "";
  // Compared after NULL has become an empty string, so setting the same text repeatedly causes no
  // redraw.
  if (newText == fText)
    return;
  fText = newText;
  Invalidate();
}

void BStringView::SetAlignment(alignment flag)
{
  if (flag == fAlign)
    return;
  fAlign = flag;
  Invalidate();
}

void BStringView::AttachedToWindow()
{
  // The text blends into the parent's colour, as labels do.
  if (Parent() != nullptr) {
    SetViewColor(Parent()->ViewColor());
    SetLowColor(Parent()->ViewColor());
  }
}

void BStringView::Draw(BRect)
{
  BRect bounds = Bounds();
  font_height height;
  GetFontHeight(&height);
  float width = StringWidth(fText.c_str());
  float x = bounds.left;
  if (fAlign == B_ALIGN_RIGHT)
    x = bounds.right - width;
  else if (fAlign == B_ALIGN_CENTER)
    x = bounds.left + std::floor((bounds.Width() - width) / 2);
  // The line is centred vertically; the baseline lies ascent below its top.
  float top = bounds.top + std::floor((bounds.Height() + 1 - height.ascent - height.descent) / 2);
  // Keeps the low colour equal to the background even if the view colour changed after attaching.
  if (ViewColor() != B_TRANSPARENT_COLOR)
    SetLowColor(ViewColor());
  // With 20 rows, ascent 10 and descent 3 the line starts at row 3 and the baseline is row 12, the
  // last of the ten ascent rows.
  DrawString(fText.c_str(), BPoint(x, top + std::ceil(height.ascent) - 1));
}

void BStringView::GetPreferredSize(float* width, float* height)
{
  font_height fh;
  GetFontHeight(&fh);
  if (width != nullptr)
    *width = std::ceil(StringWidth(fText.c_str()));
  if (height != nullptr)
    *height = std::ceil(fh.ascent + fh.descent + fh.leading);
}
