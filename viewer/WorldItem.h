#pragma once

#include "platform/storage/Entry.h"
#include "viewer/lists/LoiItem.h"
#include "viewer/render/RenderModes.h"

class World;
class pScene;

// A row of the worlds list: shows a world, which it does not own.
class WorldItem : public LoiItem {
public:
  explicit WorldItem(World* world);
  virtual ~WorldItem();

  World* Shown() const { return fWorld; }
  entry_ref GetRef() const;
  pScene* Scene() const;
  RenderModes* Modes() const;

private:
  World* fWorld;
};
