#pragma once

#include "platform/display/DisplayBackend.h"

#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace platform {

// A real window per BWindow. One thread owns SDL: it creates the windows,
// copies changed pixels to them and turns SDL events into messages. Other
// threads only queue commands and wake it.
class SdlBackend : public DisplayBackend {
public:
  ~SdlBackend() override;

  const char* Name() const override { return "sdl"; }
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
  void Present(int32 token) override;

  // What the OS window shows now, read on the display thread (tests).
  bool ReadWindow(int32 token, std::vector<uint32>* pixels, int32* width, int32* height);
  // SDL's id of the window, so tests can push SDL events at it; 0 for none.
  uint32 OsWindowId(int32 token);

private:
  struct Window {
    std::shared_ptr<Surface> surface;
    WindowSetup setup;
    SDL_Window* window = nullptr;
    bool shown = false;
    bool popup = false;
  };
  // A shown menu holds the keyboard and the pointer, so that Escape and
  // clicks elsewhere reach it.
  struct Grab {
    int32 token = -1;
    uint32 opener = 0;  // SDL id of the window that had the keyboard
  };
  // Buttons pressed outside the open menu, told to it on their release.
  struct Outside {
    int32 token = -1;
    BPoint where;
    uint32 buttons = 0;
  };
  struct Drop {
    int32 token = -1;
    std::vector<std::string> paths;
  };

  void Run(std::promise<std::string>* opened);
  void Post(std::function<void()> command);
  void RunCommands();
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_Event& event);
  void HandleButton(const SDL_Event& event);
  void HandleKey(const SDL_Event& event);
  void HandleText(const SDL_Event& event);
  void HandleDrop(const SDL_Event& event);
  void CreateOsWindow(Window* window);
  void PresentNow(Window* window, bool everything);
  Window* ByToken(int32 token);
  Window* BySdlId(uint32 id);
  void BeginGrab(Window* menu);
  void CaptureMouse(Window* menu);
  void EndGrab(Window* menu);
  Window* GrabWindow();
  Window* KeyTarget(uint32 id);
  Window* PointerTarget(uint32 id, BPoint* where);
  // A point of the OS window in the interface pixels of ours.
  static BPoint Unscaled(const Window* window, BPoint where);
  uint32 ReadModifiers(SDL_Window* window);

  std::thread fThread;
  std::mutex fMutex;
  std::vector<std::function<void()>> fCommands;
  bool fAccepting = false;  // under fMutex: SDL is up and takes wake-ups
  uint32 fWakeEvent = 0;
  std::atomic<bool> fRunning{false};
  bool fQuit = false;
  // Owned by the display thread.
  std::map<int32, Window> fWindows;
  Drop fDrop;
  int32 fPendingKey = -1;
  uint32 fButtons = 0;
  // The modifiers as of the last key event handled, in the order of the
  // events; below 0 before any.
  int64 fKeyMods = -1;
  Grab fGrab;
  Outside fOutside;
  bool fSwallowText = false;
};

}  // namespace platform
