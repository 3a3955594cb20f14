// Worlds: selecting, deleting, and making them of loaded scenes.
#include "viewer/VelurnAppli.h"

#include "lib/sorvane/pScene.h"
#include "platform/support/Autolock.h"
#include "qev/QEVtextBufferedOutput.h"
#include "viewer/FrameCountingView.h"
#include "viewer/LoaderItem.h"
#include "viewer/LoadersRoster.h"
#include "viewer/PendingScenes.h"
#include "viewer/VelurnLoadWindow.h"
#include "viewer/VelurnWindow.h"
#include "viewer/WorldItem.h"
#include "viewer/WorldsRoster.h"

#include <cstdio>
#include <memory>

void VelurnAppli::SelectWorld(int32 index)
{
  if (worldsRoster->WorldAt(index) != nullptr && worldsRoster->CurrentSelection() != index)
    fSelectionEchoes++;
  worldsRoster->Select(index);
  if (WorldItem* world = worldsRoster->WorldAt(index)) {
    fFramesAtShow = openGLView->Frames();
    openGLView->SetScene(world->Scene(), world->Modes());
  }
}

// SELECT_WORLD, with the main window locked. The list tells of every change
// of its selection, SelectWorld's own too; such an echo finds its world on
// show already, and showing it again would cost one more pass of the render
// thread, often begun by then.
void VelurnAppli::ShowSelectedWorld()
{
  int32 selected = worldsRoster->CurrentSelection();
  bool echo = fSelectionEchoes > 0;
  if (echo)
    fSelectionEchoes--;
  WorldItem* world = worldsRoster->WorldAt(selected);
  if (echo && world != nullptr && openGLView->Scene() == world->Scene())
    return;
  SelectWorld(selected);
}

void VelurnAppli::DeleteWorld(int32 index)
{
  BAutolock lock(mainWindow);
  if (!lock.IsLocked())
    return;
  // The selection changes in the window's thread: read under its lock.
  int32 selected = worldsRoster->CurrentSelection();
  if (worldsRoster->WorldAt(index) == nullptr)
    return;
  // Loaders that were to merge into the world make worlds of their own;
  // without the load window there is no telling, and nothing is deleted.
  std::unique_ptr<WorldItem> world;
  {
    BAutolock loadLock(loadWindow);
    if (!loadLock.IsLocked())
      return;
    world.reset(worldsRoster->RemoveWorld(index));
    if (LoadersRoster* roster = loadWindow->Roster())
      roster->ForgetMergeTarget(world->Scene());
  }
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
  world.reset();
}

void VelurnAppli::SceneLoaded(const void* source, pScene* scene, int64 serial)
{
  bool pending = PendingScenes::Default().Take(scene);
  std::unique_ptr<LoaderItem> loader(TakeLoader(source, serial));
  if (loader == nullptr) {
    // The loader is gone (quit, or a second report of it): only the scene
    // is left to dispose of.
    if (pending)
      delete scene;
    return;
  }
  if (scene != nullptr)
    AddWorld(loader.get(), scene);
  else if (loader->MergedInto() != nullptr)
    ShowMerge(loader->MergedInto());
  else if (KeepFailedRow(loader.get()))
    loader.release();  // the roster keeps the row
  loader.reset();
  ShowMerge(nullptr);
  ContinueStart();
  CheckSnapshot();
}

// A file that could not be read keeps its row, at the end of the list and
// showing why, until the user dismisses it.
bool VelurnAppli::KeepFailedRow(LoaderItem* loader)
{
  BAutolock lock(loadWindow);
  if (!lock.IsLocked())
    return false;
  LoadersRoster* roster = loadWindow->Roster();
  return roster != nullptr && loader->ShowFailure() && roster->AddLoader(loader);
}

// Removes the loader from its roster when it is still there.
LoaderItem* VelurnAppli::TakeLoader(const void* source, int64 serial)
{
  if (source == nullptr)
    return nullptr;
  BAutolock lock(loadWindow);
  if (!lock.IsLocked())
    return nullptr;
  LoadersRoster* roster = loadWindow->Roster();
  LoaderItem* loader = roster != nullptr ? roster->FindLoader(source) : nullptr;
  if (loader != nullptr && loader->Serial() != serial)
    loader = nullptr;
  if (loader != nullptr)
    roster->RemoveLoader(loader);
  return loader;
}

// A merge into the world on show appears at once, not at the next key; while
// more files are coming, a few times a second at most: each pass draws the
// whole growing world, so a pass per merge made many merges quadratic.
// A null target shows a merge held back before, once no file is coming.
void VelurnAppli::ShowMerge(pScene* target)
{
  if (target == nullptr && (!fMergeHeldBack || BusyLoaders() > 0))
    return;
  BAutolock lock(mainWindow);
  if (!lock.IsLocked() || (target != nullptr && openGLView->Scene() != target))
    return;
  bigtime_t now = system_time();
  fMergeHeldBack = now - fLastMergeShown < fMergeShowInterval && BusyLoaders() > 0;
  if (!fMergeHeldBack) {
    fLastMergeShown = now;
    SelectWorld(worldsRoster->CurrentSelection());
  }
}

void VelurnAppli::StartWorldsWith(bool lighting, bool smooth)
{
  fStartLighting = lighting;
  fStartSmooth = smooth;
}

void VelurnAppli::StartViewWith(bool fileCamera, const rgb_color* background)
{
  BAutolock lock(mainWindow);
  if (!lock.IsLocked())
    return;
  openGLView->StartWithFileCamera(fileCamera);
  if (background != nullptr)
    openGLView->SetBackgroundColour(
        pSpectra(background->red / 255.0f, background->green / 255.0f, background->blue / 255.0f));
}

void VelurnAppli::AddWorld(LoaderItem* loader, pScene* scene)
{
  // The world owns the scene from here.
  auto world = std::make_unique<WorldItem>(scene, loader->GetRef(), 0, true);
  if (fStartLighting)
    world->Modes()->lighting &= ~RenderModes::kLightingOff;
  else
    world->Modes()->lighting |= RenderModes::kLightingOff;
  if (fStartSmooth)
    world->Modes()->shading = RenderModes::kSmooth;
  BAutolock lock(mainWindow);
  if (!lock.IsLocked())
    return;
  openGLView->FrameScene(scene);
  if (!worldsRoster->AddWorld(world.get()))
    return;
  world.release();  // the roster owns it now
  if (worldsRoster->CountItems() == 1)
    SelectWorld(0);
}
