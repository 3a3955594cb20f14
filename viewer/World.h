#pragma once

#include "platform/kernel/OS.h"
#include "platform/storage/Entry.h"
#include "viewer/render/RenderModes.h"
#include "viewer/render/TextureCache.h"

#include <memory>
#include <string>

class pScene;

// A scene read from a file and not merged into another, with its own render
// options. The scene is written only under its lock (merges) or on the
// application thread with the main window locked; the options are the main
// window's (its render panel edits them).
class World {
public:
  // Adopts the scene. The file is known by its ref after following links,
  // or as passed when no entry can be made of it.
  World(pScene* scene, const entry_ref& ref, int64 order = 0);
  ~World();

  entry_ref GetRef() const { return fRef; }
  pScene* Scene() const { return fScene.get(); }
  RenderModes* Modes() { return &fModes; }
  // The scene's name, as the worlds list shows it.
  const char* Name() const { return fName.c_str(); }
  // Where its file came among the files given or dropped: the list shows
  // worlds in that order, whatever order their loads end in.
  int64 Order() const { return fOrder; }

  // Where the scene came from, for the facts shown of it.
  struct Origin {
    std::string reader;
    int64 fileSize = -1;
    bigtime_t loadTime = 0;
  };
  const Origin& From() const { return fOrigin; }
  void SetOrigin(const Origin& origin) { fOrigin = origin; }
  // A fresh read of the file takes the scene's place, with the camera of
  // the scene it replaces; the caller owns the old scene, which it deletes
  // once no view shows it. Its textures are looked for again: call it with
  // the view that shows the world locked, and show the new scene.
  std::unique_ptr<pScene> ReplaceScene(pScene* scene);
  // Its materials' textures, found beside its file and decoded once.
  TextureCache& Textures() { return fTextures; }

private:
  entry_ref fRef;
  std::unique_ptr<pScene> fScene;
  RenderModes fModes;
  std::string fName;
  int64 fOrder;
  Origin fOrigin;
  TextureCache fTextures;
};
