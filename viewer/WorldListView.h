#pragma once

#include "viewer/lists/LoiListView.h"

// The list view of the worlds: its rows' menu deletes a world.
class WorldListView : public LoiListView {
public:
  WorldListView(BRect frame, const char* name, list_view_type type, uint32 resizingMode,
                uint32 flags);
  virtual ~WorldListView();

  void ItemMenu(BPoint screenWhere, int32 index) override;
};
