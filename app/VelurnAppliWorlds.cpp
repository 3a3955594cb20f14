// Worlds: selecting, deleting, and making them of loaded scenes.
#include "app/VelurnAppli.h"

#include "app/LoaderItem.h"
#include "app/LoadersRoster.h"
#include "app/PendingScenes.h"
#include "app/FrameCountingView.h"
#include "app/VelurnLoadWindow.h"
#include "app/VelurnWindow.h"
#include "app/WorldItem.h"
#include "app/WorldsRoster.h"
#include "lib/sorvane/pScene.h"
#include "qev/QEVtextBufferedOutput.h"

#include <cstdio>

void VelurnAppli::SelectWorld(int32 index)
{
  worldsRoster->Select(index);
  if (WorldItem* world = worldsRoster->WorldAt(index)) {
    framesAtShow = openGLView->Frames();
    openGLView->SetScene(world->Scene(), world->Modes());
  }
}

void VelurnAppli::DeleteWorld(int32 index)
{
  if (mainWindow == nullptr || !mainWindow->Lock())
    return;
  // The selection changes in the window's thread: read under its lock.
  int32 selected = worldsRoster->CurrentSelection();
  if (worldsRoster->WorldAt(index) == nullptr) {
    mainWindow->Unlock();
    return;
  }
  // Loaders that were to merge into the world make worlds of their own;
  // without the load window there is no telling, and nothing is deleted.
  if (loadWindow == nullptr || !loadWindow->Lock()) {
    mainWindow->Unlock();
    return;
  }
  WorldItem* world = worldsRoster->RemoveWorld(index);
  if (LoadersRoster* roster = loadWindow->Roster())
    roster->ForgetMergeTarget(world->Scene());
  loadWindow->Unlock();
  if (index < selected)
    selected--;
  if (selected >= worldsRoster->CountItems())
    selected = worldsRoster->CountItems() - 1;
  if (worldsRoster->CountItems() == 0)
    openGLView->SetScene(nullptr, nullptr);
  else
    SelectWorld(selected);
  std::printf("-- %s\n", QEVprintable(world->Text()).c_str());
  std::fflush(stdout);
  delete world;
  mainWindow->Unlock();
}

void VelurnAppli::SceneLoaded(const void* source, pScene* scene, int64 serial)
{
  bool pending = PendingScenes::Default().Take(scene);
  LoaderItem* loader = TakeLoader(source, serial);
  if (loader == nullptr) {
    // The loader is gone (quit, or a second report of it): only the scene
    // is left to dispose of.
    if (pending)
      delete scene;
    return;
  }
  if (scene != nullptr)
    AddWorld(loader, scene);
  else if (loader->MergedInto() != nullptr)
    ShowMerge(loader->MergedInto());
  else if (KeepFailedRow(loader))
    loader = nullptr;
  delete loader;
  ContinueStart();
  CheckSnapshot();
}

// A file that could not be read keeps its row, at the end of the list and
// showing why, until the user dismisses it.
bool VelurnAppli::KeepFailedRow(LoaderItem* loader)
{
  if (loadWindow == nullptr || !loadWindow->Lock())
    return false;
  LoadersRoster* roster = loadWindow->Roster();
  bool kept = roster != nullptr && loader->ShowFailure() && roster->AddLoader(loader);
  loadWindow->Unlock();
  return kept;
}

// Removes the loader from its roster when it is still there.
LoaderItem* VelurnAppli::TakeLoader(const void* source, int64 serial)
{
  if (source == nullptr || loadWindow == nullptr || !loadWindow->Lock())
    return nullptr;
  LoadersRoster* roster = loadWindow->Roster();
  LoaderItem* loader = roster != nullptr ? roster->FindLoader(source) : nullptr;
  if (loader != nullptr && loader->Serial() != serial)
    loader = nullptr;
  if (loader != nullptr)
    roster->RemoveLoader(loader);
  loadWindow->Unlock();
  return loader;
}

// A merge into the world on show appears at once, not at the next key.
void VelurnAppli::ShowMerge(pScene* target)
{
  if (mainWindow == nullptr || !mainWindow->Lock())
    return;
  if (openGLView->Scene() == target)
    SelectWorld(worldsRoster->CurrentSelection());
  mainWindow->Unlock();
}

void VelurnAppli::StartWorldsWith(bool lighting, bool smooth)
{
  startLighting = lighting;
  startSmooth = smooth;
}

void VelurnAppli::AddWorld(LoaderItem* loader, pScene* scene)
{
  auto* world = new WorldItem(scene, loader->GetRef(), 0, true);
  if (startLighting)
    world->Modes()->lighting &= ~RenderModes::kLightingOff;
  if (startSmooth)
    world->Modes()->shading = RenderModes::kSmooth;
  bool added = false;
  if (mainWindow != nullptr && mainWindow->Lock()) {
    openGLView->FrameScene(scene);
    added = worldsRoster->AddWorld(world);
    if (added && worldsRoster->CountItems() == 1)
      SelectWorld(0);
    mainWindow->Unlock();
  }
  if (!added)
    delete world;
}
