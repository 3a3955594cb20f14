#include "viewer/render/SceneGeometry.h"

#include "lib/sorvane/pScene.h"

SceneGeometry::SceneGeometry() : fCancelled(std::make_shared<std::atomic<bool>>(false)) {}

// An object whose compile was cut short is compiled again when next asked.
ObjectGeometry& SceneGeometry::Find(const pScene& scene, int32 index)
{
  if (fObjects.size() != size_t(scene.objects.CountItems()))
    fObjects.resize(scene.objects.CountItems());
  const pObject& object = *scene.objects[index];
  std::unique_ptr<ObjectGeometry>& slot = fObjects[index];
  if (slot == nullptr || !slot->Complete() || !slot->Matches(object)) {
    slot.reset();  // the old form goes first: never both at once
    slot = std::make_unique<ObjectGeometry>(object, fCancelled.get());
  }
  return *slot;
}

void SceneGeometry::Clear()
{
  fObjects.clear();
}
