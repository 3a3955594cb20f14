// The snapshot mode: load, draw once, write the window, quit.
#include "viewer/VelurnAppli.h"

#include "platform/app/Message.h"
#include "platform/support/Autolock.h"
#include "qev/QEVtextBufferedOutput.h"
#include "viewer/FrameCountingView.h"
#include "viewer/SnapshotTaker.h"
#include "viewer/VelurnWindow.h"

#include <cstdio>

void VelurnAppli::SnapshotTo(const char* path)
{
  fSnapshot = std::make_unique<SnapshotTaker>(path);
}

void VelurnAppli::SetViewSize(int width, int height)
{
  if (BAutolock lock(mainWindow); lock.IsLocked())
    mainWindow->SetViewSize(float(width), float(height));
}

void VelurnAppli::ShowViewOnly()
{
  fSnapshotViewOnly = true;
  if (BAutolock lock(mainWindow); lock.IsLocked())
    mainWindow->ShowViewOnly();
}

// Once nothing is left to read: the selected world is shown again, so that
// the next frame of the render thread is its picture.
void VelurnAppli::CheckSnapshot()
{
  if (!fSnapshot || fSnapshot->Started() || fStartRefsPending > 0 || !fMergeRefs.empty()
      || mainWindow == nullptr)
    return;
  if (fLoads.CountBusy() > 0)
    return;
  BAutolock lock(mainWindow);
  if (!lock.IsLocked())
    return;
  if (fWorlds.Count() == 0) {
    std::fprintf(stderr, "Velurn: nothing could be loaded; no snapshot written to %s\n",
                 QEVprintable(fSnapshot->Path()).c_str());
    FinishSnapshot(1);
    return;
  }
  // A world on show since its last change (merges show it again) needs no
  // further pass: the frame its showing asked for is its picture.
  int32 first = FirstFileWorld();
  World* world = fWorlds.At(first);
  if (world == nullptr || openGLView->Scene() != world->Scene() || fMergeHeldBack)
    SelectWorld(first);
  if (fSnapshotViewOnly)
    fSnapshot->SetArea(openGLView->ConvertToWindow(openGLView->Bounds()));
  fSnapshot->Start(mainWindow, openGLView, fFramesAtShow);
}

// The world of the file given first, else the one selected.
int32 VelurnAppli::FirstFileWorld() const
{
  for (int32 i = 0; i < fWorlds.Count(); i++) {
    if (fWorlds.At(i)->GetRef() == fFirstRef)
      return i;
  }
  int32 selected = fWorlds.Selected();
  return selected >= 0 ? selected : 0;
}

void VelurnAppli::FinishSnapshot(int status)
{
  fExitStatus = status;
  PostMessage(B_QUIT_REQUESTED);
}
