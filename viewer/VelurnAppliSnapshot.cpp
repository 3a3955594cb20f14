// The snapshot mode: load, draw once, write the window, quit.
#include "viewer/VelurnAppli.h"

#include "lib/sorvane/pScene.h"
#include "platform/app/Message.h"
#include "platform/app/Messenger.h"
#include "platform/support/Autolock.h"
#include "qev/QEVtextBufferedOutput.h"
#include "viewer/FrameCountingView.h"
#include "viewer/SnapshotTaker.h"
#include "viewer/VelurnMessages.h"
#include "viewer/VelurnWindow.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

// Faces of three corners or more, segments or dots: what a picture can show.
bool has_something_to_draw(pScene* scene)
{
  BAutolock lock(scene);
  if (!lock.IsLocked())
    return false;
  for (int32 i = 0; i < scene->objects.CountItems(); i++) {
    const pObject* object = scene->objects[i];
    if (object == nullptr)
      continue;
    if (object->lines.CountItems() > 0 || object->dots.CountItems() > 0)
      return true;
    for (int32 f = 0; f < object->CountFaces(); f++) {
      if (object->faces[f] != nullptr && object->faces[f]->CountVertices() >= 3)
        return true;
    }
  }
  return false;
}

}  // namespace

void VelurnAppli::SnapshotTo(const char* path, SnapshotGuard* guard, bool announcing)
{
  fSnapshot = std::make_unique<SnapshotTaker>(path, guard);
  fAnnouncing = announcing;
}

void VelurnAppli::Announce(const char* format, ...)
{
  if (!fAnnouncing)
    return;
  va_list arguments;
  va_start(arguments, format);
  std::vprintf(format, arguments);
  va_end(arguments);
}

// Nothing of the application itself is touched: the guard's thread may
// call this while the application ends.
std::function<void()> VelurnAppli::TimeUpAction() const
{
  std::shared_ptr<std::atomic<bool>> drawing = openGLView->DrawingCancelFlag();
  BMessenger application(nullptr, this);
  return [drawing, application] {
    drawing->store(true);
    application.SendMessage(SNAPSHOT_TIME_UP);
  };
}

void VelurnAppli::SetViewSize(int width, int height)
{
  fSnapshotViewSize = BPoint(float(width), float(height));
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
  if (!CanDrawSnapshot(world)) {
    FinishSnapshot(1);
    return;
  }
  if (openGLView->Scene() != world->Scene() || fMergeHeldBack)
    SelectWorld(first);
  BRect built = openGLView->Bounds();
  BPoint size = fSnapshotViewSize.x > 0
                    ? fSnapshotViewSize
                    : BPoint(built.IntegerWidth() + 1, built.IntegerHeight() + 1);
  fSnapshot->SetView(size, fSnapshotViewOnly);
  fSnapshot->Start(mainWindow, openGLView, fFramesAtShow);
}

// A picture without OpenGL would show the window's widgets or a blank
// view, and one of a scene without a face, line or dot nothing at all: a
// file manager would keep either as the file's thumbnail.
bool VelurnAppli::CanDrawSnapshot(World* world)
{
  std::string name = QEVprintable(fSnapshot->Path());
  if (openGLView->InitCheck() != B_OK) {
    std::fprintf(stderr, "Velurn: cannot draw off-screen (no OpenGL); no snapshot written to %s\n",
                 name.c_str());
    return false;
  }
  if (world == nullptr || !has_something_to_draw(world->Scene())) {
    std::fprintf(stderr, "Velurn: %s holds nothing to draw; no snapshot written to %s\n",
                 world != nullptr ? QEVprintable(world->Name()).c_str() : "the model",
                 name.c_str());
    return false;
  }
  return true;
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
