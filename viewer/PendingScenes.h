#pragma once

#include <mutex>
#include <set>

class pScene;

// Scenes travelling in SCENE_LOADED messages. A loader registers the scene
// it posts and the application takes it back when it handles the message;
// whatever is still registered when the application ends was never handled
// (the message was dropped at quit) and is deleted then.
class PendingScenes {
public:
  static PendingScenes& Default();

  void Add(pScene* scene);
  // Whether the scene was registered; it is not any more.
  bool Take(pScene* scene);
  void DeleteAll();

private:
  std::mutex fLock;
  std::set<pScene*> fScenes;
};
