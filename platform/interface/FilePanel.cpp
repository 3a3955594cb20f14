/*
 * Shows a directory as a list of rows and turns the user's selection into a message of file refs.
 * BFilePanel is the outer handle and FilePanelWindow does the work. The Open button and the list's
 * invocation both arrive as one command, and Choose then either lists the chosen folder or sends
 * the files through the panel's virtual SendMessage. fDirectory ties the steps together: List sets
 * it, Join builds full paths on it, and Up cuts it short. List needs the window's lock, which the
 * panel's own methods take before calling it.
 */
#include "platform/interface/FilePanel.h"

#include "platform/app/AppDefs.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/graphics/InterfaceDefs.h"
#include "platform/interface/Button.h"
#include "platform/interface/ListItem.h"
#include "platform/interface/ListView.h"
#include "platform/interface/ScrollBar.h"
#include "platform/interface/StringView.h"
#include "platform/interface/Window.h"
#include "platform/storage/Path.h"
#include "platform/support/Autolock.h"

#include <dirent.h>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace platform {

namespace {

enum : uint32 {
  kOpenChosen = 0x27666F70,  // 'fop
  kCancelled = 0x27666361,   // 'fca
  kUp = 0x27667570,          // 'fup
};

// A row: the name, and whether it is a folder (shown with a slash).
class EntryItem : public BStringItem {
public:
  // The slash goes into the displayed text, while name stays bare so that Join can build a real
  // path from it.
  EntryItem(const std::string& name, bool folder)
      : BStringItem(folder ? (name + "/").c_str() : name.c_str()), name(name), folder(folder)
  {
  }
  std::string name;
  bool folder;
};

}  // namespace

// The window behind a BFilePanel. It owns the rows in fList and keeps a pointer back to the panel,
// whose target, message and hide setting it reads when files are chosen.
class FilePanelWindow : public BWindow {
public:
  FilePanelWindow(BFilePanel* panel, bool multiple)
      : BWindow(BRect(120, 120, 539, 439), "Open", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, 0),
        fPanel(panel)
  {
    BRect bounds = Bounds();
    auto* back = new BView(bounds, "panel", B_FOLLOW_ALL_SIDES, B_WILL_DRAW);
    back->SetViewColor(216, 216, 216);
    AddChild(back);
    auto* up = new BButton(BRect(5, 5, 54, 26), "up", "Up", new BMessage(kUp));
    back->AddChild(up);
    fPathView = new BStringView(BRect(60, 5, bounds.right - 5, 26), "path", "",
                                B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP);
    back->AddChild(fPathView);
    // The bounds run to 419 by 319, so the list ends at 257 and the strip below it holds the
    // buttons, whose tops are at 291.
    BRect listFrame(5, 32, bounds.right - 5 - B_V_SCROLL_BAR_WIDTH, bounds.bottom - 62);
    fList = new BListView(listFrame, "files",
                          multiple ? B_MULTIPLE_SELECTION_LIST : B_SINGLE_SELECTION_LIST,
                          B_FOLLOW_ALL_SIDES);
    // The list takes over this message. It uses the same command as the Open button, so a double
    // click and Return also end in Choose.
    fList->SetInvocationMessage(new BMessage(kOpenChosen));
    back->AddChild(fList);
    BRect barFrame(listFrame.right + 1, listFrame.top, listFrame.right + B_V_SCROLL_BAR_WIDTH,
                   listFrame.bottom);
    back->AddChild(new BScrollBar(barFrame, "files_bar", fList, 0, 0, B_VERTICAL));
    BRect button(bounds.right - 80, bounds.bottom - 28, bounds.right - 5, bounds.bottom - 5);
    fOpen = new BButton(button, "open", "Open", new BMessage(kOpenChosen),
                        B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
    back->AddChild(fOpen);
    // The Open button spans 339 to 414, a width of 75. Moving left by 83 puts Cancel at 256 to
    // 331, which leaves a gap of 8.
    button.OffsetBy(-button.Width() - 8, 0);
    fCancel = new BButton(button, "cancel", "Cancel", new BMessage(kCancelled),
                          B_FOLLOW_RIGHT | B_FOLLOW_BOTTOM);
    back->AddChild(fCancel);
    fList->MakeFocus(true);
  }

  // Escape cancels and Backspace goes up, whichever view has the focus;
  // the list takes the arrows, space and Return.
  void DispatchMessage(BMessage* message, BHandler* handler) override
  {
    const char* bytes = nullptr;
    // The second byte must be the terminator, so a character of several UTF-8 bytes goes on to the
    // normal dispatch.
    if (message->what == B_KEY_DOWN && message->FindString("bytes", &bytes) == B_OK
        && bytes != nullptr && bytes[1] == '\0') {
      if (bytes[0] == B_ESCAPE) {
        Hide();
        return;
      }
      if (bytes[0] == B_BACKSPACE) {
        // Handled by a direct call, so the parent is listed before this method returns and the key
        // never reaches the focused view.
        BMessage up(kUp);
        MessageReceived(&up);
        return;
      }
    }
    BWindow::DispatchMessage(message, handler);
  }

  // A list view does not own its items.
  ~FilePanelWindow() override
  {
    // Rows go from the end so that no others have to shift. This body runs before the BWindow
    // destructor, while fList can still be used.
    while (fList->CountItems() > 0)
      delete fList->RemoveItem(fList->CountItems() - 1);
  }

  bool QuitRequested() override
  {
    // The close box hides the panel; its owner quits it.
    Hide();
    return false;
  }

  void MessageReceived(BMessage* message) override
  {
    switch (message->what) {
      case kOpenChosen:
        Choose();
        break;
      case kCancelled:
        Hide();
        break;
      case kUp: {
        std::string parent = fDirectory;
        size_t slash = parent.find_last_of('/');
        // "/a/b" becomes "/a". For "/a" the slash is at 0 and the result is "/", which is also its
        // own parent.
        parent = slash == 0 || slash == std::string::npos ? "/" : parent.substr(0, slash);
        List(parent);
        break;
      }
      default:
        BWindow::MessageReceived(message);
        break;
    }
  }

  // With the lock held.
  void List(const std::string& directory)
  {
    // Set before the entries are read, because Join below builds each path from fDirectory.
    fDirectory = directory;
    fPathView->SetText(directory.c_str());
    while (fList->CountItems() > 0)
      delete fList->RemoveItem(fList->CountItems() - 1);
    std::vector<std::pair<std::string, bool>> entries;
    // A folder that cannot be opened leaves the list empty, with its path still shown.
    if (DIR* dir = opendir(directory.c_str())) {
      while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        // Names that start with a dot are left out.
        if (name == "." || name == ".." || name[0] == '.')
          continue;
        std::string path = Join(name);
        struct stat st;
        // stat follows symbolic links, so a link to a folder counts as a folder and a broken link
        // is skipped.
        if (stat(path.c_str(), &st) != 0)
          continue;
        bool folder = S_ISDIR(st.st_mode);
        entry_ref ref;
        // The filter is asked about non-folders alone, and an entry whose ref cannot be made is
        // dropped before the filter sees it. With no filter, no ref is needed.
        if (!folder && fFilter != nullptr
            && (get_ref_for_path(path.c_str(), &ref) != B_OK || !fFilter->Filter(&ref, &st)))
          continue;
        entries.emplace_back(name, folder);
      }
      closedir(dir);
    }
    // The folder flag is compared first, and names only within the same kind. The order is by byte
    // value, so "Zoo" comes before "apple".
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return a.second != b.second ? a.second : a.first < b.first;
    });
    for (const auto& [name, folder] : entries)
      fList->AddItem(new EntryItem(name, folder));
    fList->ScrollTo(BPoint(0, 0));
  }

  std::string Join(const std::string& name) const
  {
    // The root already ends in a slash: "/" and "tmp" give "/tmp", while "/home" and "tmp" give
    // "/home/tmp".
    return fDirectory == "/" ? "/" + name : fDirectory + "/" + name;
  }

  // A folder alone among the selection is entered; otherwise its files are
  // chosen.
  void Choose()
  {
    std::vector<EntryItem*> chosen;
    // CurrentSelection returns the i-th selected row and -1 after the last. The cast relies on
    // List adding nothing but EntryItems.
    for (int32 i = 0; fList->CurrentSelection(i) >= 0; i++)
      chosen.push_back(static_cast<EntryItem*>(fList->ItemAt(fList->CurrentSelection(i))));
    if (chosen.size() == 1 && chosen[0]->folder) {
      // Join returns a new string, so the path stays valid while List deletes the row the name
      // came from.
      List(Join(chosen[0]->name));
      return;
    }
    // Works on a copy, so refs from one choice do not pile up in the stored message for the next.
    BMessage message(fPanel->fMessage ? *fPanel->fMessage : BMessage(B_REFS_RECEIVED));
    int32 count = 0;
    for (EntryItem* item : chosen) {
      entry_ref ref;
      // Folders in a mixed selection are passed over: one folder and two files give two refs.
      if (!item->folder && get_ref_for_path(Join(item->name).c_str(), &ref) == B_OK) {
        message.AddRef("refs", &ref);
        count++;
      }
    }
    // With nothing to send, the panel stays open and the target hears nothing.
    if (count == 0)
      return;
    fPanel->SendMessage(&fPanel->fTarget, &message);
    if (fPanel->fHideWhenDone)
      Hide();
  }

  BFilePanel* fPanel;
  BRefFilter* fFilter = nullptr;
  // Valid before the first listing too, since the panel's constructor fills it in.
  std::string fDirectory;
  BStringView* fPathView;
  BListView* fList;
  BButton* fOpen;
  BButton* fCancel;
};

}  // namespace platform

// The window receives this before the other members are built, which works because its constructor
// merely stores the pointer.
BFilePanel::BFilePanel(file_panel_mode, BMessenger* target, const entry_ref* directory, uint32,
                       bool allowMultipleSelection, BMessage* message, BRefFilter* filter, bool,
                       bool hideWhenDone)
    : fWindow(new platform::FilePanelWindow(this, allowMultipleSelection)),
      fHideWhenDone(hideWhenDone)
{
  if (target != nullptr)
    fTarget = *target;
  else
    fTarget = be_app_messenger;
  // The panel keeps its own copy; the caller's message stays with the caller.
  if (message != nullptr)
    fMessage = std::make_unique<BMessage>(*message);
  fWindow->fFilter = filter;
  std::string start;
  if (directory != nullptr) {
    BPath path;
    BEntry entry(directory);
    if (entry.GetPath(&path) == B_OK)
      start = path.Path();
  }
  // Reached without a directory or when its path cannot be found. HOME counts if it is an absolute
  // path; otherwise the root is used.
  if (start.empty()) {
    const char* home = std::getenv("HOME");
    start = home != nullptr && home[0] == '/' ? home : "/";
  }
  // Assigned without List, so the folder is not read until Show.
  fWindow->fDirectory = start;
}

BFilePanel::~BFilePanel()
{
  // Quit takes the lock with the window.
  if (fWindow->Lock())
    fWindow->Quit();
}

void BFilePanel::Show()
{
  BAutolock lock(fWindow);
  // Reads the folder afresh at every Show, so changes made while the panel was hidden appear.
  fWindow->List(fWindow->fDirectory);
  if (fWindow->IsHidden())
    fWindow->Show();
  fWindow->Activate();
}

void BFilePanel::Hide()
{
  BAutolock lock(fWindow);
  if (!fWindow->IsHidden())
    fWindow->Hide();
}

bool BFilePanel::IsShowing() const
{
  BAutolock lock(fWindow);
  return !fWindow->IsHidden();
}

BWindow* BFilePanel::Window() const
{
  return fWindow;
}

void BFilePanel::SetTarget(BMessenger target)
{
  fTarget = target;
}

void BFilePanel::SetRefFilter(BRefFilter* filter)
{
  BAutolock lock(fWindow);
  // Rows already listed stay as they are; the new filter applies from the next List.
  fWindow->fFilter = filter;
}

void BFilePanel::SetPanelDirectory(const char* path)
{
  BAutolock lock(fWindow);
  // Lists at once, even while the panel is hidden.
  fWindow->List(path);
}

void BFilePanel::GetPanelDirectory(entry_ref* ref) const
{
  BAutolock lock(fWindow);
  get_ref_for_path(fWindow->fDirectory.c_str(), ref);
}

void BFilePanel::SetButtonLabel(file_panel_button button, const char* label)
{
  BAutolock lock(fWindow);
  (button == B_CANCEL_BUTTON ? fWindow->fCancel : fWindow->fOpen)->SetLabel(label);
}

void BFilePanel::Refresh()
{
  BAutolock lock(fWindow);
  // The rows are deleted and made anew, so the selection is lost and the list returns to its top.
  fWindow->List(fWindow->fDirectory);
}

void BFilePanel::SendMessage(const BMessenger* target, BMessage* message)
{
  target->SendMessage(message);
}
