#pragma once

#include "platform/interface/Window.h"

class BMenu;
class BMenuItem;

namespace platform {

// The borderless window a menu lives in while it is open. Run shows it and
// blocks the calling thread on a semaphore until the window's own thread
// has an answer; the menu is back out of the window by then, so the caller
// may delete it at once, and the window is quit and joined before Run
// returns. The window is named after the menu.
class MenuWindow : public BWindow {
public:
  static BMenuItem* Run(BMenu* menu, BPoint screenWhere);

  // From the window's thread: the choice, or NULL to dismiss. The first
  // answer counts; it is given once no menu code is on the stack.
  void Finish(BMenuItem* item);

  void DispatchMessage(BMessage* message, BHandler* handler) override;
  void MessageReceived(BMessage* message) override;
  void WindowActivated(bool active) override;
  bool QuitRequested() override;

private:
  struct Reply;
  MenuWindow(BMenu* menu, BRect frame, Reply* answer);
  virtual ~MenuWindow();
  void Deliver(BMenuItem* item);

  BMenu* fMenu;
  Reply* fAnswer;
  bool fWasActive = false;
};

}  // namespace platform
