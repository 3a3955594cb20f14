#pragma once

#include "platform/interface/ListView.h"

// A list view that opens a menu of the row under a secondary-button click.
class LoiListView : public BListView {
public:
  LoiListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
              uint32 flags);
  virtual ~LoiListView();

  void MouseDown(BPoint where) override;
  // The row's menu, at a point in screen coordinates.
  virtual void ItemMenu(BPoint screenWhere, int32 index) = 0;
};
