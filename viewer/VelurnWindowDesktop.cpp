// The main window's desktop parts: the menu bar and status line, the
// viewer's keys, saving a picture, the keys over the view.
#include "viewer/VelurnWindow.h"

#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/display/Surface.h"
#include "platform/graphics/InterfaceDefs.h"
#include "platform/headless/Headless.h"
#include "platform/interface/CheckBox.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuBar.h"
#include "platform/interface/MenuItem.h"
#include "platform/interface/StringView.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Entry.h"
#include "platform/storage/RegularFile.h"
#include "qev/QEVtextBufferedOutput.h"
#include "velurn/Keys.h"
#include "viewer/PictureFolder.h"
#include "viewer/RecentFiles.h"
#include "viewer/TextOverlay.h"
#include "viewer/VelurnMessages.h"
#include "viewer/render/OpenGLView.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// Call after KeepLayout: the recorded layout is shifted here along with the views. Without a
// background view nothing is attached, and both views stay with the caller.
void VelurnWindow::AddMenuBar(BView* bar, BView* status)
{
  BView* background = ChildAt(0);
  if (background == nullptr)
    return;
  // One more than Height() gives the rows covered: a bar of height 19 moves everything down by 20.
  float height = bar->Frame().Height() + 1;
  for (int32 i = 0; i < background->CountChildren(); i++)
    background->ChildAt(i)->MoveBy(0, height);
  // The record has to move too, or the next LayOut would put the views back under the bar.
  for (Placed& p : fPlaced)
    p.frame.OffsetBy(0, height);
  fStartBounds.bottom += height;
  // The size made for a fixed view grows with the window. Otherwise FrameResized would take the
  // growth for a resize by the user and drop the view size.
  if (fSizedWindow.y > 0)
    fSizedWindow.y += height;
  ResizeBy(0, height);
  BRect row = bar->Frame();
  status->MoveTo(row.right + 1, 0);
  status->ResizeTo(std::max(0.0f, fStartBounds.right - row.right - 1), row.Height());
  background->AddChild(bar);
  background->AddChild(status);
  // Here i is also the index into kRules, whose first two rows must therefore stay "menuBar" and
  // "status". The frames are recorded after the status line was placed, as its starting position.
  for (size_t i = 0; i < 2; i++) {
    BView* view = i == 0 ? bar : status;
    fPlaced.push_back(Placed{i, view, view->Frame()});
  }
  // The window may already be larger than its starting bounds, so the status line is stretched to
  // the present width at once.
  LayOut(Bounds().Width(), Bounds().Height());
}

// Each file's name, and its folder to tell files of one name apart; a
// choice is a drop of that file.
void VelurnWindow::MenusBeginning()
{
  auto* bar = dynamic_cast<BMenuBar*>(FindView("menuBar"));
  BMenuItem* file = bar != nullptr ? bar->FindItem("File") : nullptr;
  BMenuItem* holder = file != nullptr && file->Submenu() != nullptr
                          ? file->Submenu()->FindItem(kOpenRecentMenu)
                          : nullptr;
  BMenu* recent = holder != nullptr ? holder->Submenu() : nullptr;
  if (recent == nullptr)
    return;
  // The list is built anew each time the menus open; true deletes the old items, and their
  // messages with them.
  recent->RemoveItems(0, recent->CountItems(), true);
  std::vector<std::string> paths;
  if (!fRecentList.empty())
    paths = RecentFiles(fRecentList).Latest(kRecentShown);
  const char* home = std::getenv("HOME");
  for (const std::string& path : paths) {
    size_t slash = path.rfind('/');
    // At least one character is kept, so that "/lamp.nff" shows the folder "/" and not an empty
    // one.
    std::string folder = path.substr(0, std::max<size_t>(slash, 1));
    // The home folder is shortened only as a whole path component: with HOME at /home/me,
    // "/home/me/models" becomes "~/models" but "/home/menu" stays as it is. A HOME of just "/" is
    // left out, as it would match every absolute path.
    if (home != nullptr && home[0] == '/' && home[1] != '\0'
        && folder.compare(0, std::strlen(home), home) == 0
        && (folder.size() == std::strlen(home) || folder[std::strlen(home)] == '/'))
      folder = "~" + folder.substr(std::strlen(home));
    std::string label =
        QEVprintable(path.substr(slash + 1).c_str()) + "  (" + QEVprintable(folder.c_str()) + ")";
    // The refs field is what ForwardRefs looks for, so a choice goes on to the application like a
    // drop. The menu item owns the message once it is made; until then a path that gives no ref
    // has to delete it here.
    auto* message = new BMessage(B_REFS_RECEIVED);
    entry_ref ref;
    if (get_ref_for_path(path.c_str(), &ref) != B_OK) {
      delete message;
      continue;
    }
    message->AddRef(kRefsField, &ref);
    recent->AddItem(new BMenuItem(label.c_str(), message));
  }
  // Also reached when there were paths but none gave a ref; the disabled row keeps the submenu
  // from opening empty.
  if (recent->CountItems() == 0) {
    auto* none = new BMenuItem("No recent files", nullptr);
    none->SetEnabled(false);
    recent->AddItem(none);
  }
}

void VelurnWindow::SetStatus(const std::string& text)
{
  if (auto* status = dynamic_cast<BStringView*>(FindView("status")))
    status->SetText(text.c_str());
}

void VelurnWindow::SetShownName(const std::string& name)
{
  fShownName = name;
  // The joined title is a temporary that lives until SetTitle returns, so its c_str() must not be
  // kept beyond this statement.
  SetTitle(name.empty() ? "Velurn " VELURN_VERSION : (name + " - Velurn").c_str());
}

void VelurnWindow::DispatchMessage(BMessage* message, BHandler* handler)
{
  // A key that ViewerKey takes ends here and never reaches the focused view.
  if (message->what == B_KEY_DOWN && ViewerKey(message))
    return;
  BWindow::DispatchMessage(message, handler);
}

// Keys without Control or Alt; the rest go on to the focused view.
bool VelurnWindow::ViewerKey(BMessage* message)
{
  const char* bytes = nullptr;
  if (message->FindString("bytes", &bytes) != B_OK || bytes == nullptr || bytes[0] == '\0')
    return false;
  // Shift is let through, which is why the letters below are listed in both cases.
  uint32 mods = uint32(message->GetInt32("modifiers", 0));
  if (mods & (B_CONTROL_KEY | B_COMMAND_KEY))
    return false;
  // Function keys share one byte; only the "key" field tells them apart.
  if (bytes[0] == B_FUNCTION_KEY) {
    switch (message->GetInt32("key", 0)) {
      case B_F1_KEY:
        ToggleKeys();
        return true;
      case B_F11_KEY:
        ToggleFullScreen();
        return true;
      case B_F12_KEY:
        SavePicture();
        return true;
      default:
        return false;
    }
  }
  // More than one byte is a character outside ASCII, and none of those is a viewer key.
  if (bytes[1] != '\0')
    return false;
  // Without a 3-D view this does nothing, yet the key still counts as handled.
  auto preset = [this](int32 which) {
    if (auto* view = dynamic_cast<OpenGLView*>(FindView("openGLview")))
      view->ShowFrom(OpenGLView::CameraPreset(which));
  };
  // clang-format off
  switch (bytes[0]) {
    case 'h': case 'H': case '?': ToggleKeys(); return true;
    case 'i': case 'I': be_app->PostMessage(SHOW_INFO); return true;
    case 'q': case 'Q': be_app->PostMessage(B_QUIT_REQUESTED); return true;
    case 'o': case 'O': ToggleRenderOption("projection"); return true;
    case 'm': case 'M': ToggleRenderOption("simplify"); return true;
    case 'f': case 'F': preset(OpenGLView::kFront); return true;
    case 'b': case 'B': preset(OpenGLView::kBack); return true;
    case 'l': case 'L': preset(OpenGLView::kLeft); return true;
    case 'r': case 'R': preset(OpenGLView::kRight); return true;
    case 't': case 'T': preset(OpenGLView::kTop); return true;
    case 'u': case 'U': preset(OpenGLView::kBottom); return true;
    case 'x': case 'X': preset(OpenGLView::kIsometric); return true;
    default: return false;
  }
  // clang-format on
}

// Gets what MessageReceived has not dealt with: neither refs nor a render mode change. The first
// group is the application's work and is posted to it by code alone, so any fields of the message
// are lost on the way; a command that needs its fields cannot simply join that group.
void VelurnWindow::DesktopMessage(BMessage* message)
{
  switch (message->what) {
    case OPEN_FILES:
    case RELOAD_WORLD:
    case FOLLOW_CHANGES:
    case CLOSE_WORLD:
    case SHOW_INFO:
    case SHOW_ABOUT:
    case B_QUIT_REQUESTED:
      be_app->PostMessage(message->what);
      break;
    case SAVE_PICTURE:
      SavePicture();
      break;
    case SHOW_KEYS:
      ToggleKeys();
      break;
    case FULL_SCREEN:
      ToggleFullScreen();
      break;
    case CAMERA_PRESET:
      if (auto* view = dynamic_cast<OpenGLView*>(FindView("openGLview")))
        view->ShowFrom(OpenGLView::CameraPreset(message->GetInt32(kPresetField, 0)));
      break;
    case RENDER_OPTION: {
      const char* box = nullptr;
      if (message->FindString(kOptionField, &box) == B_OK)
        ToggleRenderOption(box);
      break;
    }
    default:
      BWindow::MessageReceived(message);
      break;
  }
}

void VelurnWindow::ToggleFullScreen()
{
  SetFullScreen(!IsFullScreen());
  auto* bar = dynamic_cast<BMenuBar*>(FindView("menuBar"));
  BMenuItem* view = bar != nullptr ? bar->FindItem("View") : nullptr;
  // The mark is read back from the window after the switch, so it stays right whether F11 or the
  // menu asked for it. The item is found by its message code, not its label.
  if (BMenuItem* item = view != nullptr ? view->Submenu()->FindItem(FULL_SCREEN) : nullptr)
    item->SetMarked(IsFullScreen());
}

// As a click on the panel's check box would.
void VelurnWindow::ToggleRenderOption(const char* checkBox)
{
  auto* box = dynamic_cast<BCheckBox*>(FindView(checkBox));
  if (box == nullptr || !box->IsEnabled())
    return;
  // SetValue only changes the box; Invoke sends its message, which is what makes the change take
  // effect. Both are needed, in this order, so that the receiver finds the new value.
  box->SetValue(box->Value() == B_CONTROL_OFF ? B_CONTROL_ON : B_CONTROL_OFF);
  box->Invoke();
}

void VelurnWindow::ToggleKeys()
{
  auto* overlay = dynamic_cast<TextOverlay*>(FindView("keysOverlay"));
  if (overlay == nullptr)
    return;
  if (!overlay->IsHidden()) {
    overlay->Hide();
    return;
  }
  // The keys take the place of the world's facts: showing them puts the other overlay away, but
  // hiding them does not bring it back.
  if (auto* info = FindView("infoOverlay"); info != nullptr && !info->IsHidden())
    info->Hide();
  std::vector<std::string> lines;
  // The tab separates the key from its description within a line.
  for (const auto& [key, what] : velurn::Keys())
    lines.push_back(std::string(key) + "\t" + std::string(what));
  overlay->SetLines(lines);
  overlay->Show();
}

// The 3-D view's last frame, written whole or not at all.
void VelurnWindow::SavePicture()
{
  BView* view = FindView("openGLview");
  if (view == nullptr)
    return;
  std::string folder = picture_folder();
  if (folder.empty()) {
    SetStatus("No picture saved: there is no home folder");
    return;
  }
  std::string path = folder + "/" + picture_name(fShownName, std::time(nullptr));
  // The window's pixels are display pixels: the view's, scale times larger.
  platform::headless::Image whole = platform::headless::Capture(this);
  float scale = float(Surface()->Scale());
  // Edges are inclusive, so the far ones are scaled as (edge + 1) * scale - 1. At scale 2 a view
  // from 100 to 739, 640 wide, is cropped from 200 to 1479, 1280 pixels; doubling 739 alone would
  // lose the last column.
  BRect area = view->ConvertToWindow(view->Bounds());
  platform::headless::Image image =
      whole.Crop(BRect(area.left * scale, area.top * scale, (area.right + 1) * scale - 1,
                       (area.bottom + 1) * scale - 1));
  AtomicFile file;
  std::string reason;
  int error = 0;
  // Each step runs only if the one before it succeeded, and the first failure leaves its reason.
  // Commit comes last, so a picture that was not fully written never takes the final name; an
  // empty reason afterwards means success.
  if (image.width <= 0)
    reason = "the window could not be captured";
  else if ((error = file.Open(path.c_str())) != 0)
    reason = errno_text(error);
  else if (image.WritePNG(file.Stream()) != B_OK)
    reason = errno != 0 ? errno_text(errno) : "the picture could not be written";
  else if ((error = file.Commit()) != 0)
    reason = errno_text(error);
  // The file is opened under the raw path; only the text shown to the user goes through
  // QEVprintable.
  std::string shown = QEVprintable(path.c_str());
  if (reason.empty())
    SetStatus("Picture saved to " + shown);
  else
    SetStatus("No picture saved to " + shown + ": " + reason);
  std::printf("%s\n", reason.empty()
                          ? ("Picture saved to " + shown).c_str()
                          : ("Cannot save the picture " + shown + ": " + reason).c_str());
  // Flushed at once, since output to a pipe or file is otherwise held in the buffer.
  std::fflush(stdout);
}
