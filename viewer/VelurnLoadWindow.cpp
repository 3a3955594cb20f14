#include "viewer/VelurnLoadWindow.h"

#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "viewer/LoadJob.h"
#include "viewer/LoaderItem.h"
#include "viewer/LoadersRoster.h"
#include "viewer/VelurnMessages.h"
#include "viewer/VelurnWindow.h"

VelurnLoadWindow::VelurnLoadWindow(BRect frame, const char* title, window_look look,
                                   window_feel feel, uint32 flags, uint32 workspace)
    : BWindow(frame, title, look, feel, flags, workspace)
{
}

VelurnLoadWindow::~VelurnLoadWindow() = default;

LoadersRoster* VelurnLoadWindow::Roster() const
{
  return dynamic_cast<LoadersRoster*>(FindView("loadersRoster"));
}

void VelurnLoadWindow::MessageReceived(BMessage* message)
{
  if (VelurnWindow::ForwardRefs(message))
    return;
  switch (message->what) {
    case STOP_LOADER:
      StopLoader(message);
      break;
    case PLAY_LOADER:
      PlayLoader(message);
      break;
    default:
      BWindow::MessageReceived(message);
      break;
  }
}

// A button's message may arrive after its row was removed: only the load
// of a row still in the list is touched (a listed row's load is alive).
static LoadJob* listed_job(LoadersRoster* roster, BMessage* message)
{
  void* pointer = nullptr;
  if (roster == nullptr || message->FindPointer(kLoaderItemField, &pointer) != B_OK)
    return nullptr;
  LoaderItem* row = roster->FindLoader(pointer);
  return row != nullptr ? row->Job() : nullptr;
}

void VelurnLoadWindow::StopLoader(BMessage* message)
{
  LoadJob* job = listed_job(Roster(), message);
  if (job == nullptr)
    return;
  if (job->HasThread()) {
    job->Stop(false);
    return;
  }
  BMessage dismissed(SCENE_LOADED);
  dismissed.AddPointer(kSourceField, job);
  dismissed.AddPointer(kSceneField, nullptr);
  dismissed.AddInt64(kSerialField, job->Serial());
  be_app_messenger.SendMessage(&dismissed);
}

void VelurnLoadWindow::PlayLoader(BMessage* message)
{
  LoadJob* job = listed_job(Roster(), message);
  if (job == nullptr)
    return;
  if (job->IsRunning())
    job->Pause();
  else
    job->Resume();
}

// The loads are the application's: it stops them and takes the list away,
// on its own thread.
bool VelurnLoadWindow::QuitRequested()
{
  be_app_messenger.SendMessage(CLOSE_LOADERS);
  return false;
}
