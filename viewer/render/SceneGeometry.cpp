#include "viewer/render/SceneGeometry.h"

#include "lib/sorvane/pScene.h"

ObjectGeometry& SceneGeometry::Find(const pScene& scene, int32 index)
{
  if (fObjects.size() != size_t(scene.objects.CountItems()))
    fObjects.resize(scene.objects.CountItems());
  const pObject& object = *scene.objects[index];
  std::unique_ptr<ObjectGeometry>& slot = fObjects[index];
  if (slot == nullptr || !slot->Matches(object)) {
    slot.reset();  // the old form goes first: never both at once
    slot = std::make_unique<ObjectGeometry>(object);
  }
  return *slot;
}

void SceneGeometry::Clear()
{
  fObjects.clear();
}
