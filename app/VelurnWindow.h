#pragma once

#include "platform/interface/Window.h"

// The main window: add-ons list, worlds list, 3-D view and its options.
class VelurnWindow : public BWindow {
public:
  VelurnWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
      uint32 workspace = B_CURRENT_WORKSPACE);
  virtual ~VelurnWindow();

  void MessageReceived(BMessage* message) override;
  // Closing asks the application to quit, which closes the windows.
  bool QuitRequested() override;

  // Files dropped on a window of the viewer go to the application, marked
  // for merging while Shift is held. False for a message without refs.
  static bool ForwardRefs(BMessage* message);
};
