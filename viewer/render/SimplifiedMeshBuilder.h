#pragma once

#include "platform/kernel/OS.h"
#include "viewer/render/SimplifiedMesh.h"

#include <atomic>
#include <memory>
#include <mutex>

class pScene;

// Makes the simplified copy of one world on a low-priority thread of its
// own, started at construction. The scene must outlive the reading: Cancel
// (or the destructor) before it goes.
class SimplifiedMeshBuilder {
public:
  SimplifiedMeshBuilder(pScene* scene, const SimplifySettings& settings);
  // Cancels, and waits for the thread: at most the piece under way.
  ~SimplifiedMeshBuilder();

  SimplifiedMeshBuilder(const SimplifiedMeshBuilder&) = delete;
  SimplifiedMeshBuilder& operator=(const SimplifiedMeshBuilder&) = delete;

  // Returns once the thread reads the scene no more; from any thread.
  void Cancel();
  bool Finished() const { return fFinished.load(); }
  // Once finished.
  SimplifyResult Result() const { return fResult; }
  // The copy once made, handed over once; null before and after.
  std::unique_ptr<SimplifiedMesh> Take();

private:
  static int32 Run(void* data);

  pScene* fScene;
  SimplifySettings fSettings;
  std::atomic<bool> fCancel{false};
  std::mutex fReading;
  std::mutex fMutex;
  std::unique_ptr<SimplifiedMesh> fMesh;
  SimplifyResult fResult = SimplifyResult::kCancelled;
  std::atomic<bool> fFinished{false};
  thread_id fThread = -1;
};
