#pragma once

#include "platform/graphics/Rect.h"
#include "platform/interface/ListItem.h"

class BFont;
class BView;

// One line of text in a list: the rows of the add-ons and worlds lists.
class LoiItem : public BListItem {
public:
  LoiItem(const char* text, uint32 outlineLevel = 0, bool expanded = true);
  virtual ~LoiItem();

  void DrawItem(BView* owner, BRect frame, bool complete = false) override;
  void Update(BView* owner, const BFont* font) override;
  // Where the text line goes: left in the frame, centred vertically.
  virtual BRect TextFrame(BRect frame, const BFont* font);

  void SetText(const char* text);
  const char* Text() const { return text; }

private:
  char* text;
};
