#pragma once

#include "platform/app/Looper.h"
#include "platform/graphics/InterfaceDefs.h"
#include "platform/graphics/Rect.h"

#include <memory>
#include <string>
#include <vector>

class BMenuBar;
class BView;
namespace platform {
class ClipRegion;
class Surface;
}  // namespace platform

// A looper with a framebuffer and a tree of views. Its thread turns display
// events into hook calls and redraws what was invalidated; it never waits for
// the display. The window is hidden until Show(); Run() alone starts its
// thread without showing it.
class BWindow : public BLooper {
public:
  BWindow(BRect frame, const char* title, window_type type, uint32 flags,
          uint32 workspace = B_CURRENT_WORKSPACE);
  BWindow(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
          uint32 workspace = B_CURRENT_WORKSPACE);
  virtual ~BWindow();

  void Quit() override;
  void Close() { Quit(); }
  bool QuitRequested() override;
  void DispatchMessage(BMessage* message, BHandler* handler) override;
  void MessageReceived(BMessage* message) override;
  virtual void FrameMoved(BPoint newPosition);
  virtual void FrameResized(float newWidth, float newHeight);
  virtual void WindowActivated(bool active);
  // The key menu bar is about to open a menu: the last moment to bring its
  // items up to date. On the window's thread, the window locked.
  virtual void MenusBeginning();
  virtual void Show();
  virtual void Hide();
  thread_id Run() override;

  bool IsHidden() const;
  bool IsActive() const { return fActive; }
  void Activate(bool active = true);

  void AddChild(BView* child, BView* before = nullptr);
  bool RemoveChild(BView* child);
  int32 CountChildren() const;
  BView* ChildAt(int32 index) const;
  BView* FindView(const char* name) const;
  // The deepest shown view under a point in window coordinates.
  BView* FindView(BPoint point) const;
  BView* CurrentFocus() const { return fFocus; }
  // The menu bar whose shortcuts the window's keys choose (see BMenuBar).
  void SetKeyMenuBar(BMenuBar* bar) { fKeyMenuBar = bar; }
  BMenuBar* KeyMenuBar() const { return fKeyMenuBar; }
  // Whether the focused view shows its mark: once the keyboard has moved
  // the focus, until the next click.
  bool FocusShown() const { return fFocusShown; }

  // The content area in screen coordinates.
  BRect Frame() const { return fFrame; }
  BRect Bounds() const;
  void MoveBy(float dx, float dy);
  void MoveTo(BPoint where);
  void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
  void ResizeBy(float dw, float dh);
  void ResizeTo(float width, float height);
  // Covers the screen without a border, or comes back to the frame it had;
  // FrameMoved and FrameResized follow.
  void SetFullScreen(bool on);
  bool IsFullScreen() const { return fFullScreen; }
  void ConvertToScreen(BPoint* point) const;
  BPoint ConvertToScreen(BPoint point) const;
  void ConvertToScreen(BRect* rect) const;
  BRect ConvertToScreen(BRect rect) const;
  void ConvertFromScreen(BPoint* point) const;
  BPoint ConvertFromScreen(BPoint point) const;
  void ConvertFromScreen(BRect* rect) const;
  BRect ConvertFromScreen(BRect rect) const;

  void SetTitle(const char* title);
  const char* Title() const { return fTitle.c_str(); }
  window_look Look() const { return fLook; }
  window_feel Feel() const { return fFeel; }
  uint32 Flags() const { return fFlags; }
  void SetFlags(uint32 flags) { fFlags = flags; }
  uint32 Workspaces() const { return fWorkspaces; }
  status_t AddToSubset(BWindow* window);
  status_t RemoveFromSubset(BWindow* window);

  // Redraws what is invalid now (from the window's thread).
  void UpdateIfNeeded();
  void Flush() const;
  void Sync() const {}

  // Last pointer position (window coordinates) and buttons seen.
  BPoint LastMousePosition() const { return fMousePosition; }
  uint32 LastMouseButtons() const { return fMouseButtons; }

  // Whether invalid parts wait to be redrawn.
  bool NeedsUpdate() const;

  // The framebuffer shared with the display; see platform/display/Surface.h.
  const std::shared_ptr<platform::Surface>& Surface() const { return fSurface; }

private:
  friend class BView;

  void Init(BRect frame, const char* title, window_look look, window_feel feel, uint32 flags,
            uint32 workspace);
  void InvalidateWindowRect(BRect rect);
  void RequestPresent();
  void Update();
  void ViewDetached(BView* view);
  void HandleMouse(BMessage* message);
  void HandleKey(BMessage* message);
  // Tab and Shift+Tab: the focus goes to the next or previous view.
  void NavigateFocus(bool forward);
  void SetFocusShown(bool shown);
  void HandleActivation(bool active);
  void HandleResize(float width, float height);
  void PublishState();
  const platform::ClipRegion* UpdateClip() const { return fUpdateClip; }

  std::string fTitle;
  window_look fLook;
  window_feel fFeel;
  uint32 fFlags;
  uint32 fWorkspaces;
  BRect fFrame;
  std::shared_ptr<platform::Surface> fSurface;
  BView* fTopView = nullptr;
  BView* fFocus = nullptr;
  BView* fMouseView = nullptr;
  BView* fTrackingView = nullptr;
  BMenuBar* fKeyMenuBar = nullptr;
  std::unique_ptr<platform::ClipRegion> fDirty;
  const platform::ClipRegion* fUpdateClip = nullptr;
  bool fUpdatePending = false;
  int32 fShowLevel = 1;
  bool fActive = false;
  BPoint fMousePosition;
  uint32 fMouseButtons = 0;
  bool fFullScreen = false;
  bool fFocusShown = false;
  BRect fWindowedFrame;
  std::vector<BWindow*> fSubset;
};
