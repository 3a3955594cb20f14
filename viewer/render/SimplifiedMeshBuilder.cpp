/*
 * Runs SimplifyScene on a thread and holds the copy until it is taken. fReading covers each slice
 * of reading, so that Cancel can wait for one to end, while fMutex covers the handing over of the
 * copy.
 */
#include "viewer/render/SimplifiedMeshBuilder.h"

#include <new>

SimplifiedMeshBuilder::SimplifiedMeshBuilder(pScene* scene, const SimplifySettings& settings)
    : fScene(scene), fSettings(settings)
{
  fThread = spawn_thread(Run, "simplifier", B_LOW_PRIORITY, this);
  // Without a thread the work counts as finished at once, with no copy and the result still
  // kCancelled, so an owner does not wait in vain.
  if (fThread >= 0)
    resume_thread(fThread);
  else
    fFinished = true;
}

SimplifiedMeshBuilder::~SimplifiedMeshBuilder()
{
  Cancel();
  if (fThread >= 0) {
    status_t result;
    wait_for_thread(fThread, &result);
  }
}

void SimplifiedMeshBuilder::Cancel()
{
  std::lock_guard<std::mutex> reading(fReading);
  fCancel = true;
}

std::unique_ptr<SimplifiedMesh> SimplifiedMeshBuilder::Take()
{
  std::lock_guard<std::mutex> guard(fMutex);
  return std::move(fMesh);
}

// A copy that cannot have the memory it needs is given up like one too large.
int32 SimplifiedMeshBuilder::Run(void* data)
{
  auto* builder = static_cast<SimplifiedMeshBuilder*>(data);
  auto mesh = std::make_unique<SimplifiedMesh>();
  SimplifyResult result;
  try {
    result = SimplifyScene(builder->fScene, builder->fSettings, builder->fCancel, mesh.get(),
                           &builder->fReading);
  } catch (const std::bad_alloc&) {
    result = SimplifyResult::kTooLarge;
  }
  {
    std::lock_guard<std::mutex> guard(builder->fMutex);
    builder->fResult = result;
    if (result == SimplifyResult::kDone)
      builder->fMesh = std::move(mesh);
  }
  // Set last: whoever sees it true finds the result and the copy in place.
  builder->fFinished = true;
  return 0;
}
