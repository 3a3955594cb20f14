#include "app/VelurnWindow.h"

#include "app/VelurnMessages.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/View.h"

VelurnWindow::VelurnWindow(BRect frame, const char* title, window_look look, window_feel feel,
    uint32 flags, uint32 workspace)
    : BWindow(frame, title, look, feel, flags, workspace)
{
}

VelurnWindow::~VelurnWindow() = default;

bool VelurnWindow::ForwardRefs(BMessage* message)
{
  type_code type;
  if (message->GetInfo(kRefsField, &type) != B_OK)
    return false;
  bool shift = (modifiers() & B_SHIFT_KEY) != 0;
  if (message->HasBool(kMergeModelField))
    message->ReplaceBool(kMergeModelField, shift);
  else
    message->AddBool(kMergeModelField, shift);
  be_app->PostMessage(message);
  return true;
}

void VelurnWindow::MessageReceived(BMessage* message)
{
  if (ForwardRefs(message))
    return;
  if (message->what == RENDER_MODE_CHANGED) {
    if (BView* view = FindView("openGLview"))
      view->MessageReceived(message);
  }
}

bool VelurnWindow::QuitRequested()
{
  be_app->PostMessage(B_QUIT_REQUESTED);
  return false;
}
