#pragma once

#include "platform/interface/Window.h"

class LoadersRoster;

// The floating window of the loads; it has no close box.
class VelurnLoadWindow : public BWindow {
public:
  VelurnLoadWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
                   uint32 workspace = B_CURRENT_WORKSPACE);
  virtual ~VelurnLoadWindow();

  void MessageReceived(BMessage* message) override;
  // Asks the application to close the loads and take the list away.
  bool QuitRequested() override;

  // The list while it is in the window; call with the window locked.
  LoadersRoster* Roster() const;

private:
  void StopLoader(BMessage* message);
  void PlayLoader(BMessage* message);
};
