#pragma once

#include "platform/app/Messenger.h"
#include "platform/storage/Entry.h"

#include <sys/stat.h>
#include <memory>
#include <string>

class BMessage;
class BWindow;
namespace platform {
class FilePanelWindow;
}

enum file_panel_mode { B_OPEN_PANEL };
enum file_panel_button { B_CANCEL_BUTTON, B_DEFAULT_BUTTON };

// Decides which entries of a folder the panel lists; folders are always
// listed.
class BRefFilter {
public:
  virtual ~BRefFilter() = default;
  virtual bool Filter(const entry_ref* ref, const struct stat* st) = 0;
};

// A window that lists a folder (its folders first, then the files the
// filter lets through, each sorted by name) for the user to choose files to
// open: a double click or Open enters a folder or chooses the files
// selected, Up (or Backspace) goes to the parent folder, Escape cancels; the
// arrows, space and Return work the list. The choice is sent to the target
// as the message (B_REFS_RECEIVED by default) with one "refs" per file.
// The window is named "Open"; its views are "path", "files", "up",
// "cancel" and "open" on the "panel" background, which leaves room at
// the bottom left for views of the caller's.
class BFilePanel {
public:
  BFilePanel(file_panel_mode mode = B_OPEN_PANEL, BMessenger* target = nullptr,
             const entry_ref* directory = nullptr, uint32 nodeFlavors = 0,
             bool allowMultipleSelection = true, BMessage* message = nullptr,
             BRefFilter* filter = nullptr, bool modal = false, bool hideWhenDone = true);
  virtual ~BFilePanel();

  void Show();
  void Hide();
  bool IsShowing() const;
  BWindow* Window() const;

  void SetTarget(BMessenger target);
  // The panel does not own the filter.
  void SetRefFilter(BRefFilter* filter);
  void SetPanelDirectory(const char* path);
  void GetPanelDirectory(entry_ref* ref) const;
  void SetButtonLabel(file_panel_button button, const char* label);
  // Lists the folder again.
  void Refresh();

  // From the panel's window thread, with its lock held, once the user has
  // chosen: sends the message to the target.
  virtual void SendMessage(const BMessenger* target, BMessage* message);

private:
  friend class platform::FilePanelWindow;

  platform::FilePanelWindow* fWindow;
  BMessenger fTarget;
  std::unique_ptr<BMessage> fMessage;
  bool fHideWhenDone;
};
