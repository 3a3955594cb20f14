#pragma once

#include "platform/interface/View.h"

// A view meant to be a row of a ListOfViews: its colour is its children's.
class LovItem : public BView {
public:
  LovItem(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
  virtual ~LovItem();

  void SetViewColor(rgb_color colour) override;
  using BView::SetViewColor;
};
