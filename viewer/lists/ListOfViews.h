#pragma once

#include "platform/interface/View.h"

class BScrollBar;

// A column of stacked item views in a container, with optional scroll bars
// and alternating row colours.
class ListOfViews : public BView {
public:
  // Whether a listed view stands for the key.
  typedef bool (*ViewMatch)(BView* listed, const void* key);

  enum { kHorizontalBar = 1, kVerticalBar = 2 };

  // Takes the container's frame, resizing mode and flags; the container
  // becomes a child.
  ListOfViews(BView* container, const char* name, uint32 bars);
  virtual ~ListOfViews();

  void AttachedToWindow() override;

  int32 CountItems() const;
  BView* ItemAt(int32 index) const;
  int32 IndexOf(const BView* view) const;
  int32 IndexOf(ViewMatch match, const void* key) const;
  bool HasItem(ViewMatch match, const void* key) const;
  // Stacks the view under the last one.
  bool AddItem(ViewMatch match, BView* view);
  // The caller owns the removed view; the views below move up.
  BView* RemoveItem(int32 index);

  rgb_color RowColour(int32 index) const;
  rgb_color RowColourOf(const BView* view) const;
  BView* Container() const { return container; }

  // A row changed its width (a long text shown whole): the scroll range
  // follows the widest.
  void ItemsResized();

private:
  void UpdateRanges();

  rgb_color oddColour;
  rgb_color evenColour;
  float contentHeight = 0;
  float contentWidth = 0;
  BScrollBar* hScrollBar = nullptr;
  BScrollBar* vScrollBar = nullptr;
  BView* container;
};
