/*
 * Keeps scene pointers in a locked set, where a successful Take hands a scene to exactly one
 * caller to own.
 */
#include "viewer/PendingScenes.h"

#include "lib/sorvane/pScene.h"

PendingScenes& PendingScenes::Default()
{
  static PendingScenes pending;
  return pending;
}

void PendingScenes::Add(pScene* scene)
{
  if (scene == nullptr)
    return;
  std::lock_guard<std::mutex> guard(fLock);
  fScenes.insert(scene);
}

bool PendingScenes::Take(pScene* scene)
{
  std::lock_guard<std::mutex> guard(fLock);
  return fScenes.erase(scene) > 0;
}

void PendingScenes::DeleteAll()
{
  std::set<pScene*> left;
  {
    std::lock_guard<std::mutex> guard(fLock);
    // Swapped out so that the scenes are deleted without the lock held.
    left.swap(fScenes);
  }
  for (pScene* scene : left)
    delete scene;
}
