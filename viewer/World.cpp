/*
 * Ties a scene to the file it was read from and lets a fresh read take the scene's place, while
 * the ref, order and render options stay as they were.
 */
#include "viewer/World.h"

#include "lib/sorvane/pScene.h"
#include "platform/support/Autolock.h"

namespace {

entry_ref target_of(const entry_ref& ref)
{
  // The true makes BEntry follow links, so two links to one file end in the same ref and
  // Worlds::Has finds the second.
  BEntry entry(&ref, true);
  entry_ref target;
  return entry.GetRef(&target) == B_OK ? target : ref;
}

}  // namespace

World::World(pScene* scene, const entry_ref& ref, int64 order)
    : fRef(target_of(ref)),
      fScene(scene),
      fName(scene->name != nullptr ? scene->name : ""),
      fOrder(order),
      fTextures(fRef)
{
}

World::~World() = default;

std::unique_ptr<pScene> World::ReplaceScene(pScene* scene)
{
  // Moved out first, so the reset below deletes nothing and the old scene lives on for the view
  // copy and the caller.
  std::unique_ptr<pScene> old = std::move(fScene);
  fScene.reset(scene);
  {
    BAutolock lock(old.get());
    if (lock.IsLocked())
      scene->view = old->view;
  }
  fName = scene->name != nullptr ? scene->name : "";
  // The fresh read looks for its textures afresh: one missing before may be
  // there now.
  fTextures.Forget();
  return old;
}
