#include "viewer/VelurnLoadWindow.h"

#include "viewer/LoaderItem.h"
#include "viewer/LoadersRoster.h"
#include "viewer/VelurnMessages.h"
#include "viewer/VelurnWindow.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"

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

// A button's message may arrive after its loader was removed: only a
// loader still in the roster is touched.
static LoaderItem* listed_loader(LoadersRoster* roster, BMessage* message)
{
  void* pointer = nullptr;
  if (roster == nullptr || message->FindPointer(kLoaderItemField, &pointer) != B_OK)
    return nullptr;
  return roster->FindLoader(pointer);
}

void VelurnLoadWindow::StopLoader(BMessage* message)
{
  LoaderItem* item = listed_loader(Roster(), message);
  if (item == nullptr)
    return;
  if (item->HasThread()) {
    item->Stop(false);
    return;
  }
  BMessage dismissed(SCENE_LOADED);
  dismissed.AddPointer(kSourceField, item);
  dismissed.AddPointer(kSceneField, nullptr);
  dismissed.AddInt64(kSerialField, item->Serial());
  be_app_messenger.SendMessage(&dismissed);
}

void VelurnLoadWindow::PlayLoader(BMessage* message)
{
  LoaderItem* item = listed_loader(Roster(), message);
  if (item == nullptr)
    return;
  if (item->IsRunning())
    item->Pause();
  else
    item->Resume();
}

bool VelurnLoadWindow::QuitRequested()
{
  if (BView* roster = FindView("loadersRoster")) {
    roster->RemoveSelf();
    delete roster;
  }
  return false;
}
