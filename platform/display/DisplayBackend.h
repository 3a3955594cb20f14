#pragma once

#include "platform/graphics/InterfaceDefs.h"
#include "platform/graphics/Rect.h"

#include <memory>
#include <string>

namespace platform {

class Surface;

struct WindowSetup {
  std::string title;
  BRect frame;  // content area, screen coordinates
  window_look look;
  window_feel feel;
  uint32 flags;
};

// What windows ask of the display. Every call returns at once: the backend
// works on its own thread and reads pixels from the shared surfaces.
class DisplayBackend {
public:
  virtual ~DisplayBackend() = default;

  virtual const char* Name() const = 0;
  virtual status_t Open(std::string* error) = 0;
  virtual void Close() = 0;

  virtual void AddWindow(const std::shared_ptr<Surface>& surface, const WindowSetup& setup) = 0;
  virtual void RemoveWindow(int32 token) = 0;
  virtual void ShowWindow(int32 token, bool shown) = 0;
  virtual void SetTitle(int32 token, const std::string& title) = 0;
  virtual void MoveWindow(int32 token, BPoint leftTop) = 0;
  virtual void ResizeWindow(int32 token, int32 width, int32 height) = 0;
  virtual void ActivateWindow(int32 token) = 0;
  // The window covers its screen without a border, or is back as it was;
  // the new frame comes back as move and resize events.
  virtual void SetFullScreen(int32 token, bool on) = 0;
  // The surface has pixels waiting to be presented (Surface::MarkPresent).
  virtual void Present(int32 token) = 0;
};

// The open backend; opens the chosen one (see Display.h) on first use, and
// falls back to headless, after a message, when that fails.
DisplayBackend* display();

}  // namespace platform
