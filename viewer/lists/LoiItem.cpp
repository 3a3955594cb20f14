#include "viewer/lists/LoiItem.h"

#include "platform/interface/ControlLook.h"
#include "platform/interface/Font.h"
#include "platform/interface/View.h"

#include <cstdlib>
#include <cstring>
#include <string>

LoiItem::LoiItem(const char* t, uint32 outlineLevel, bool expanded)
    : BListItem(outlineLevel, expanded), text(strdup(t != nullptr ? t : ""))
{
}

LoiItem::~LoiItem()
{
  std::free(text);
}

void LoiItem::SetText(const char* t)
{
  char* copy = strdup(t != nullptr ? t : "");
  std::free(text);
  text = copy;
}

BRect LoiItem::TextFrame(BRect frame, const BFont* font)
{
  BRect t;
  t.left = frame.left + 2;
  t.right = t.left + font->StringWidth(text);
  t.top = frame.top + (frame.Height() - font->Size()) * 0.5f;
  t.bottom = t.top + font->Size();
  return t;
}

void LoiItem::Update(BView*, const BFont* font)
{
  SetHeight(font->Size() + 2);
  SetWidth(font->StringWidth(text) + 4);
}

void LoiItem::DrawItem(BView* owner, BRect frame, bool complete)
{
  // Setting a list's font makes it lay out and redraw again: only when
  // it is not the plain font already.
  BFont font;
  owner->GetFont(&font);
  if (font != *be_plain_font) {
    owner->SetFont(be_plain_font);
    owner->GetFont(&font);
  }
  BRect t = TextFrame(frame, &font);
  // A list that cannot scroll sideways ends a text too long for it with an
  // ellipsis rather than cutting through a letter.
  std::string shown = text;
  if (owner->ScrollBar(B_HORIZONTAL) == nullptr && t.right > frame.right - 2) {
    shown = platform::fit_text(owner, text, frame.right - 2 - t.left);
    t.right = t.left + font.StringWidth(shown.c_str());
  }
  owner->SetDrawingMode(B_OP_COPY);
  if (complete) {
    owner->SetHighColor(IsSelected() ? make_color(255, 255, 255) : owner->ViewColor());
    owner->FillRect(frame);
  }
  owner->SetHighColor(IsEnabled() ? make_color(0, 0, 0) : make_color(150, 150, 150));
  owner->SetLowColor(IsSelected() ? make_color(255, 255, 255) : owner->ViewColor());
  owner->DrawString(shown.c_str(), t.LeftBottom());
  if (IsSelected()) {
    // Darkens a box around the text so the selection reads without colour.
    owner->SetDrawingMode(B_OP_SUBTRACT);
    owner->SetHighColor(80, 80, 80);
    owner->FillRect(t.InsetByCopy(-1, -1));
    owner->SetDrawingMode(B_OP_COPY);
  }
}
