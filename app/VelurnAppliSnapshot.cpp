// The snapshot mode: load, draw once, write the window, quit.
#include "app/VelurnAppli.h"

#include "app/FrameCountingView.h"
#include "app/LoadersRoster.h"
#include "app/SnapshotTaker.h"
#include "app/VelurnLoadWindow.h"
#include "app/VelurnWindow.h"
#include "app/WorldItem.h"
#include "app/WorldsRoster.h"
#include "platform/app/Message.h"
#include "qev/QEVtextBufferedOutput.h"

#include <cstdio>

void VelurnAppli::SnapshotTo(const char* path)
{
  snapshot = std::make_unique<SnapshotTaker>(path);
}

void VelurnAppli::SetViewSize(int width, int height)
{
  if (mainWindow == nullptr || !mainWindow->Lock())
    return;
  mainWindow->SetViewSize(float(width), float(height));
  mainWindow->Unlock();
}

void VelurnAppli::ShowViewOnly()
{
  snapshotViewOnly = true;
  if (mainWindow == nullptr || !mainWindow->Lock())
    return;
  mainWindow->ShowViewOnly();
  mainWindow->Unlock();
}

// Once nothing is left to read: the selected world is shown again, so that
// the next frame of the render thread is its picture.
void VelurnAppli::CheckSnapshot()
{
  if (!snapshot || snapshot->Started() || startRefsPending > 0 || !mergeRefs.empty()
      || mainWindow == nullptr)
    return;
  int32 busy = 0;
  if (loadWindow != nullptr && loadWindow->Lock()) {
    if (LoadersRoster* roster = loadWindow->Roster())
      busy = roster->CountBusy();
    loadWindow->Unlock();
  }
  if (busy > 0 || !mainWindow->Lock())
    return;
  if (worldsRoster->CountItems() == 0) {
    mainWindow->Unlock();
    std::fprintf(stderr, "Velurn: nothing could be loaded; no snapshot written to %s\n",
        QEVprintable(snapshot->Path()).c_str());
    FinishSnapshot(1);
    return;
  }
  // A world on show since its last change (merges show it again) needs no
  // further pass: the frame its showing asked for is its picture.
  int32 first = FirstFileWorld();
  WorldItem* world = worldsRoster->WorldAt(first);
  if (world == nullptr || openGLView->Scene() != world->Scene())
    SelectWorld(first);
  if (snapshotViewOnly)
    snapshot->SetArea(openGLView->ConvertToWindow(openGLView->Bounds()));
  snapshot->Start(mainWindow, openGLView, framesAtShow);
  mainWindow->Unlock();
}

// The world of the file given first, else the one selected.
int32 VelurnAppli::FirstFileWorld() const
{
  for (int32 i = 0; i < worldsRoster->CountItems(); i++) {
    if (worldsRoster->WorldAt(i)->GetRef() == firstRef)
      return i;
  }
  int32 selected = worldsRoster->CurrentSelection();
  return selected >= 0 ? selected : 0;
}

void VelurnAppli::FinishSnapshot(int status)
{
  exitStatus = status;
  PostMessage(B_QUIT_REQUESTED);
}
