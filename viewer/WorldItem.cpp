#include "viewer/WorldItem.h"

#include "lib/sorvane/pScene.h"

namespace {

entry_ref target_of(const entry_ref& ref)
{
  BEntry entry(&ref, true);
  entry_ref target;
  return entry.GetRef(&target) == B_OK ? target : ref;
}

}  // namespace

WorldItem::WorldItem(pScene* s, const entry_ref& r, uint32 outlineLevel, bool expanded)
    : LoiItem(s->name, outlineLevel, expanded), ref(target_of(r)), scene(s)
{
}

WorldItem::~WorldItem()
{
  delete scene;
}
