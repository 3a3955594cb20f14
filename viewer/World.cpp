#include "viewer/World.h"

#include "lib/sorvane/pScene.h"

namespace {

entry_ref target_of(const entry_ref& ref)
{
  BEntry entry(&ref, true);
  entry_ref target;
  return entry.GetRef(&target) == B_OK ? target : ref;
}

}  // namespace

World::World(pScene* scene, const entry_ref& ref)
    : fRef(target_of(ref)),
      fScene(scene),
      fName(scene->name != nullptr ? scene->name : ""),
      fTextures(fRef)
{
}

World::~World() = default;
