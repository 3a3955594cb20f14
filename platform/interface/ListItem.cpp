/*
 * Sizes and paints the rows of a list. Update has to run before the height is of use, as it starts
 * at 0, and again after a font change; drawing then centres the text in whatever frame the owner
 * passes.
 */
#include "platform/interface/ListItem.h"

#include "platform/interface/ControlLook.h"
#include "platform/interface/Font.h"
#include "platform/interface/View.h"

#include <cmath>

BListItem::BListItem(uint32 outlineLevel, bool expanded)
    : fOutlineLevel(outlineLevel), fExpanded(expanded)
{
}

BListItem::~BListItem() = default;

void BListItem::Update(BView* owner, const BFont* font)
{
  font_height height;
  font->GetHeight(&height);
  fWidth = owner->Bounds().Width();
  // Rounded up to whole pixels: 9.5 + 2.25 + 0.5 gives 13, not 12.25.
  fHeight = std::ceil(height.ascent + height.descent + height.leading);
}

BStringItem::BStringItem(const char* text, uint32 outlineLevel, bool expanded)
    : BListItem(outlineLevel, expanded), fText(text != nullptr ? text : "")
{
}

BStringItem::~BStringItem() = default;

void BStringItem::SetText(const char* text)
{
  fText = text != nullptr ? text : "";
}

void BStringItem::Update(BView* owner, const BFont* font)
{
  BListItem::Update(owner, font);
  // A pixel of air above and below the text.
  SetHeight(Height() + 2);
}

void BStringItem::DrawItem(BView* owner, BRect frame, bool complete)
{
  rgb_color background = owner->ViewColor();
  if (IsSelected())
    background = tint_color(background, B_HIGHLIGHT_BACKGROUND_TINT);
  // A selected row fills its frame even when complete is false, since its background differs from
  // the view's.
  if (complete || IsSelected()) {
    owner->SetHighColor(background);
    owner->FillRect(frame);
  }
  owner->SetLowColor(background);
  owner->SetHighColor(platform::label_color(IsEnabled(), background));
  // Each outline level moves the text 10 pixels right: level 2 starts at 24.
  float indent = 4 + 10 * float(OutlineLevel());
  owner->DrawString(fText.c_str(),
                    BPoint(frame.left + indent, platform::centred_baseline(owner, frame)));
}
