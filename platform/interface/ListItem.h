#pragma once

#include "platform/graphics/Rect.h"

#include <string>

class BFont;
class BView;

// A row of a BListView. The list calls Update when the item joins it (and
// when its font changes) so the item can size itself, and DrawItem to paint
// it in its frame. An item of height h covers h + 1 pixel rows.
class BListItem {
public:
  BListItem(uint32 outlineLevel = 0, bool expanded = true);
  BListItem(const BListItem&) = delete;
  BListItem& operator=(const BListItem&) = delete;
  virtual ~BListItem();

  float Height() const { return fHeight; }
  float Width() const { return fWidth; }
  void SetHeight(float height) { fHeight = height; }
  void SetWidth(float width) { fWidth = width; }
  bool IsSelected() const { return fSelected; }
  void Select() { fSelected = true; }
  void Deselect() { fSelected = false; }
  virtual void SetEnabled(bool enabled) { fEnabled = enabled; }
  bool IsEnabled() const { return fEnabled; }
  void SetExpanded(bool expanded) { fExpanded = expanded; }
  bool IsExpanded() const { return fExpanded; }
  uint32 OutlineLevel() const { return fOutlineLevel; }

  // complete: the item paints its background too, not only what changed.
  virtual void DrawItem(BView* owner, BRect frame, bool complete = false) = 0;
  // The default: the owner's width, the font's line height.
  virtual void Update(BView* owner, const BFont* font);

private:
  float fWidth = 0;
  float fHeight = 0;
  uint32 fOutlineLevel;
  bool fSelected = false;
  bool fEnabled = true;
  bool fExpanded;
};

// One line of text.
class BStringItem : public BListItem {
public:
  BStringItem(const char* text, uint32 outlineLevel = 0, bool expanded = true);
  virtual ~BStringItem();

  void DrawItem(BView* owner, BRect frame, bool complete = false) override;
  void Update(BView* owner, const BFont* font) override;

  virtual void SetText(const char* text);
  const char* Text() const { return fText.c_str(); }

private:
  std::string fText;
};
