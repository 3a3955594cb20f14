// Worlds: selecting, deleting, and making them of loaded scenes.
#include "viewer/VelurnAppli.h"

#include "lib/sorvane/pScene.h"
#include "platform/app/Message.h"
#include "platform/support/Autolock.h"
#include "qev/QEVtextBufferedOutput.h"
#include "viewer/FileFollower.h"
#include "viewer/FrameCountingView.h"
#include "viewer/PendingScenes.h"
#include "viewer/VelurnWindow.h"
#include "viewer/WorldItem.h"
#include "viewer/WorldsRoster.h"

#include <cstdio>
#include <memory>

void VelurnAppli::SelectWorld(int32 index)
{
  fWorlds.Select(index);
  if (World* world = fWorlds.At(index)) {
    fFramesAtShow = openGLView->Frames();
    openGLView->SetScene(world->Scene(), world->Modes(), &world->Textures());
    entry_ref ref = world->GetRef();
    mainWindow->SetShownName(ref.name != nullptr ? QEVprintable(ref.name) : "");
  }
}

// SELECT_WORLD, with the main window locked: the user's choice is the row
// selected now (its world, whatever index it has by now), else the world
// chosen before, shown again.
void VelurnAppli::ShowSelectedWorld()
{
  int32 index = fWorlds.Selected();
  if (WorldItem* row = worldsRoster->WorldAt(worldsRoster->CurrentSelection()))
    index = fWorlds.IndexOf(row->Shown());
  SelectWorld(index);
}

void VelurnAppli::DeleteWorld(int32 index)
{
  if (fWorlds.At(index) == nullptr)
    return;
  BAutolock lock(mainWindow);
  if (!lock.IsLocked())
    return;
  int32 selected = fWorlds.Selected();
  // Loads that were to merge into the world make worlds of their own.
  fLoads.ForgetMergeTarget(fWorlds.At(index)->Scene());
  ForgetReloads(fWorlds.At(index));
  fFollower->Forget(fWorlds.At(index)->GetRef());
  std::unique_ptr<World> world = fWorlds.Remove(index);
  if (index < selected)
    selected--;
  if (selected >= fWorlds.Count())
    selected = fWorlds.Count() - 1;
  if (fWorlds.Count() == 0) {
    openGLView->SetScene(nullptr, nullptr);
    mainWindow->SetShownName("");
  } else
    SelectWorld(selected);
  Announce("-- %s\n", QEVprintable(world->Name()).c_str());
  std::fflush(stdout);
  world.reset();
}

void VelurnAppli::SceneLoaded(const void* source, pScene* scene, int64 serial)
{
  bool pending = PendingScenes::Default().Take(scene);
  std::unique_ptr<LoadJob> job = source != nullptr ? fLoads.Take(source, serial) : nullptr;
  if (job == nullptr) {
    // The load is gone (quit, or a second report of it): only the scene is
    // left to dispose of.
    if (pending)
      delete scene;
    return;
  }
  // A reload's scene goes to its world; a failed one shows why as any load,
  // but for a followed file that changed meanwhile: its writer was not done,
  // and the file is read again once it is.
  bool reload = ReloadDone(*job, scene);
  bool changing = reload && fFollowChanges && fFollower->ChangedSinceRead(job->GetRef());
  if (scene != nullptr) {
    if (!reload)
      AddWorld(*job, scene);
  } else if (changing) {
  } else if (job->MergedInto() != nullptr)
    ShowMerge(job->MergedInto());
  // A file that could not be read keeps its row, at the end of the list and
  // showing why, until the user dismisses it.
  else if (job->ShowFailure())
    fLoads.Add(std::move(job));
  job.reset();
  ShowMerge(nullptr);
  ContinueStart();
  CheckSnapshot();
}

// A merge into the world on show appears at once, not at the next key; while
// more files are coming, a few times a second at most: each pass draws the
// whole growing world, so a pass per merge made many merges quadratic.
// A null target shows a merge held back before, once no file is coming.
void VelurnAppli::ShowMerge(pScene* target)
{
  if (target == nullptr && (!fMergeHeldBack || fLoads.CountBusy() > 0))
    return;
  BAutolock lock(mainWindow);
  if (!lock.IsLocked() || (target != nullptr && openGLView->Scene() != target))
    return;
  bigtime_t now = system_time();
  fMergeHeldBack = now - fLastMergeShown < fMergeShowInterval && fLoads.CountBusy() > 0;
  if (!fMergeHeldBack) {
    fLastMergeShown = now;
    SelectWorld(fWorlds.Selected());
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

void VelurnAppli::AddWorld(const LoadJob& job, pScene* scene)
{
  // The world owns the scene from here; refused, it goes with it.
  auto made = std::make_unique<World>(scene, job.GetRef(), job.Order());
  made->SetOrigin(OriginOf(job));
  if (fStartLighting)
    made->Modes()->lighting &= ~RenderModes::kLightingOff;
  else
    made->Modes()->lighting |= RenderModes::kLightingOff;
  if (fStartSmooth)
    made->Modes()->shading = RenderModes::kSmooth;
  BAutolock lock(mainWindow);
  if (!lock.IsLocked())
    return;
  openGLView->FrameScene(scene);
  if (fWorlds.Add(std::move(made)) != nullptr && fWorlds.Count() == 1)
    SelectWorld(0);
  if (fFollowChanges)
    fFollower->Follow(job.GetRef());
  RememberRecent(job);
}

void VelurnAppli::ClearWorlds()
{
  while (fWorlds.Count() > 0) {
    std::unique_ptr<World> world = fWorlds.Remove(fWorlds.Count() - 1);
    Announce("- %s\n", QEVprintable(world->Name()).c_str());
  }
}
