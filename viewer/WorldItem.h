#pragma once

#include "viewer/lists/LoiItem.h"
#include "viewer/render/RenderModes.h"
#include "platform/storage/Entry.h"

class pScene;

// A row of the worlds list: a scene read from a file, owned, with its own
// render options.
class WorldItem : public LoiItem {
public:
  WorldItem(pScene* scene, const entry_ref& ref, uint32 outlineLevel, bool expanded);
  virtual ~WorldItem();

  entry_ref GetRef() const { return ref; }
  pScene* Scene() const { return scene; }
  RenderModes* Modes() { return &modes; }

private:
  entry_ref ref;
  pScene* scene;
  RenderModes modes;
};
