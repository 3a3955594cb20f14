#pragma once

#include "platform/interface/Window.h"

#include <functional>
#include <string>
#include <vector>

// The main window: add-ons list, worlds list, 3-D view and its options.
class VelurnWindow : public BWindow {
public:
  VelurnWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
               uint32 workspace = B_CURRENT_WORKSPACE);
  virtual ~VelurnWindow();

  void MessageReceived(BMessage* message) override;
  // The viewer's own keys come first, whichever view has the focus.
  void DispatchMessage(BMessage* message, BHandler* handler) override;
  // Closing asks the application to quit, which closes the windows.
  bool QuitRequested() override;
  // The 3-D view takes the new width and height, the two lists share the
  // new height, the options panel stays under the view. Never smaller than
  // the layout it was built with.
  void FrameResized(float width, float height) override;

  // Remembers the frames of the views as built: the layout at the starting
  // size, from which every other size is laid out.
  void KeepLayout();
  // Gives the 3-D view that size: the window grows to fit; a view smaller
  // than the built one sits in its place, until the user resizes the window.
  void SetViewSize(float width, float height);
  // The window shows the 3-D view alone, filling it; the lists and the
  // panel are hidden. Keys and the mouse work as before.
  void ShowViewOnly();

  // Files dropped on a window of the viewer go to the application as they
  // came: the drop carries the modifiers held. False for a message without
  // refs.
  static bool ForwardRefs(BMessage* message);

  // Tests: runs on the window's thread when a resize comes back as a
  // message, before anything is laid out for it.
  std::function<void()> beforeLayOut;
  // Puts the menu bar and the status line above the views: the window grows
  // by their height, the views keep their sizes.
  void AddMenuBar(BView* bar, BView* status);
  // The status line's text; with the window locked.
  void SetStatus(const std::string& text);
  // Writes the 3-D view as it shows now to a PNG in the pictures folder and
  // says where in the status line; with the window locked.
  void SavePicture();
  // The window's title names the world on show ("lamp.nff - Velurn"), and
  // pictures are named after it.
  void SetShownName(const std::string& name);
  // The keys over the 3-D view, shown or put away.
  void ToggleKeys();
  // Where File > Open Recent reads the desktop's recent files from.
  void SetRecentList(const std::string& path) { fRecentList = path; }
  void MenusBeginning() override;
  // Open Recent lists at most that many files.
  static constexpr size_t kRecentShown = 10;

private:
  struct Placed {
    size_t rule;
    BView* view;
    BRect frame;
  };
  void LayOut(float width, float height);
  bool ViewerKey(BMessage* message);
  void DesktopMessage(BMessage* message);
  void ToggleRenderOption(const char* checkBox);
  void ToggleFullScreen();
  BRect SmallestBounds() const;

  BRect fStartBounds;
  // Width and height asked for the 3-D view, and the window size made for
  // it; 0 x 0 once the view follows the window.
  BPoint fViewSize;
  bool fViewOnly = false;
  BPoint fSizedWindow;
  std::vector<Placed> fPlaced;
  std::string fShownName;
  std::string fRecentList;
};
