/*
 * Copies the world's name as the row's label, and asks the world afresh for its ref, scene and
 * options at each call.
 */
#include "viewer/WorldItem.h"

#include "viewer/World.h"

WorldItem::WorldItem(World* world) : LoiItem(world->Name(), 0, true), fWorld(world) {}

WorldItem::~WorldItem() = default;

entry_ref WorldItem::GetRef() const
{
  return fWorld->GetRef();
}

pScene* WorldItem::Scene() const
{
  return fWorld->Scene();
}

RenderModes* WorldItem::Modes() const
{
  return fWorld->Modes();
}
