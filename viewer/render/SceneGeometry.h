#pragma once

#include "viewer/render/ObjectGeometry.h"

#include <atomic>
#include <memory>
#include <vector>

class pScene;

// The compiled objects of the scene on display, by object position. An
// object is compiled when first drawn and again when it no longer matches
// what was compiled, so objects merged into the scene are picked up by the
// next pass. Every call needs the GL context locked (and
// the scene's lock, for Find).
// Once cancelled, from any thread, compiles stop at their next look and
// nothing more is drawn: the view is going away, or its picture is no
// longer wanted.
class SceneGeometry {
public:
  SceneGeometry();
  SceneGeometry(const SceneGeometry&) = delete;
  SceneGeometry& operator=(const SceneGeometry&) = delete;

  // The compiled form of the scene's object at that position.
  ObjectGeometry& Find(const pScene& scene, int32 index);
  // Forgets everything (another scene is shown, or the view goes away).
  void Clear();

  void Cancel() { fCancelled->store(true); }
  bool Cancelled() const { return fCancelled->load(); }
  // The flag Cancel sets, for a thread that may outlive the geometry.
  std::shared_ptr<std::atomic<bool>> CancelFlag() const { return fCancelled; }

private:
  std::vector<std::unique_ptr<ObjectGeometry>> fObjects;
  std::shared_ptr<std::atomic<bool>> fCancelled;
};
