/*
 * SetLines measures the text, picks the font size and the start of the right column, and sizes the
 * box. Draw then relies on that same font and fColumn, so the text has to be changed through
 * SetLines for the columns to line up.
 */
#include "viewer/TextOverlay.h"

#include "platform/interface/ControlLook.h"
#include "platform/interface/Font.h"

#include <algorithm>
#include <cmath>

namespace {

const float kMargin = 5;
const float kGap = 12;
const float kFontSize = 10;
const float kSmallestFontSize = 7;

}  // namespace

TextOverlay::TextOverlay(const char* name)
    : BView(BRect(0, 0, 10, 10), name, B_FOLLOW_LEFT | B_FOLLOW_TOP, B_WILL_DRAW)
{
  SetViewColor(40, 44, 52);
  SetLowColor(40, 44, 52);
}

TextOverlay::~TextOverlay() = default;

// The font shrinks, to a point, until the box fits over the view.
void TextOverlay::SetLines(const std::vector<std::string>& lines)
{
  fLines = lines;
  BView* parent = Parent();
  // The 8 is the 4 pixels kept free on either side, matching the MoveTo below. Without a parent
  // the room is practically endless and the first size fits.
  float room = parent != nullptr ? parent->Bounds().Width() - 8 : 1e9f;
  float roomHeight = parent != nullptr ? parent->Bounds().Height() - 8 : 1e9f;
  float width = 0;
  float height = 0;
  for (float size = kFontSize; size >= kSmallestFontSize; size -= 0.5f) {
    BFont font(be_plain_font);
    font.SetSize(size);
    SetFont(&font);
    float left = 0;
    float right = 0;
    for (const std::string& line : fLines) {
      size_t tab = line.find('\t');
      // Without a tab, substr takes the whole line, so such a line widens the left column too.
      left = std::max(left, StringWidth(line.substr(0, tab).c_str()));
      if (tab != std::string::npos)
        right = std::max(right, StringWidth(line.substr(tab + 1).c_str()));
    }
    // For a left column 60.3 wide and a right one of 40, the right starts 61 + 12 = 73 past the
    // margin and the box is 10 + 73 + 40 = 123 wide.
    fColumn = std::ceil(left) + (right > 0 ? kGap : 0);
    width = kMargin * 2 + fColumn + std::ceil(right);
    height = kMargin * 2 + platform::line_height(this) * float(fLines.size());
    if (width <= room && height <= roomHeight)
      break;
  }
  if (parent != nullptr) {
    // Even the smallest font may be too large; the box is then cut to the room there is.
    width = std::min(width, room);
    height = std::min(height, roomHeight);
    MoveTo(4, 4);
  }
  ResizeTo(width, height);
  Invalidate();
}

void TextOverlay::Draw(BRect)
{
  BRect bounds = Bounds();
  SetHighColor(120, 130, 150);
  StrokeRect(bounds);
  float line = platform::line_height(this);
  font_height metrics;
  GetFontHeight(&metrics);
  // DrawString takes the baseline, so the first row starts one ascent below the margin.
  float y = kMargin + std::ceil(metrics.ascent);
  for (const std::string& text : fLines) {
    size_t tab = text.find('\t');
    SetHighColor(255, 214, 120);
    DrawString(text.substr(0, tab).c_str(), BPoint(kMargin, y));
    if (tab != std::string::npos) {
      SetHighColor(235, 235, 235);
      DrawString(text.substr(tab + 1).c_str(), BPoint(kMargin + fColumn, y));
    }
    y += line;
  }
}

// A click on the box puts it away.
void TextOverlay::MouseDown(BPoint)
{
  Hide();
}
