#pragma once

#include "platform/display/DisplayBackend.h"

#include <map>
#include <mutex>

namespace platform {

// No OS window: the surfaces are the windows. Activation follows Show and
// ActivateWindow as a window manager would.
class HeadlessBackend : public DisplayBackend {
public:
  const char* Name() const override { return "headless"; }
  status_t Open(std::string* error) override;
  void Close() override;

  void AddWindow(const std::shared_ptr<Surface>& surface, const WindowSetup& setup) override;
  void RemoveWindow(int32 token) override;
  void ShowWindow(int32 token, bool shown) override;
  void SetTitle(int32 token, const std::string& title) override;
  void MoveWindow(int32 token, BPoint leftTop) override;
  void ResizeWindow(int32 token, int32 width, int32 height) override;
  void ActivateWindow(int32 token) override;
  void SetFullScreen(int32 token, bool on) override;

  // The screen a full-screen window covers.
  static constexpr int32 kScreenWidth = 1920;
  static constexpr int32 kScreenHeight = 1080;
  void Present(int32 token) override;

private:
  struct Window {
    std::shared_ptr<Surface> surface;
    WindowSetup setup;
    bool shown = false;
    // The frame to go back to; invalid while not full screen.
    BRect windowed;
  };

  // Call with fMutex held. It does not lock, since a std::mutex must not be locked twice by one
  // thread.
  void ActivateLocked(int32 token);

  std::mutex fMutex;
  std::map<int32, Window> fWindows;
  // -1 while no window is active.
  int32 fActive = -1;
};

}  // namespace platform
