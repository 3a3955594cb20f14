#pragma once

#include "platform/graphics/GraphicsDefs.h"
#include "platform/graphics/Rect.h"
#include "platform/kernel/OS.h"
#include "platform/storage/Entry.h"

#include <cstdio>
#include <string>
#include <vector>

class BWindow;

// Reading windows and feeding them input without a user: for tests and for
// the viewer's snapshot mode. Events go through the same path as the real
// display's, so hooks see them as they would from a mouse or keyboard.
namespace platform::headless {

struct Image {
  int32 width = 0;
  int32 height = 0;
  std::vector<uint32> pixels;  // 0xAARRGGBB, rows top to bottom

  rgb_color At(int32 x, int32 y) const;
  // The part inside `area` (pixel rectangle, inclusive), clipped to the image.
  Image Crop(BRect area) const;
  status_t SavePNG(const char* path) const;
  // Into an open stream, which stays open (not flushed); `level` is zlib's
  // (1 fastest, 9 smallest), -1 its default.
  status_t WritePNG(FILE* file, int level = -1) const;
};

// Waits until the window has handled what was posted to it and has redrawn
// what is invalid. False on time-out or when the window is gone.
bool Settle(BWindow* window, bigtime_t timeout = 5000000);

// The window's pixels (the framebuffer the display presents).
Image Capture(BWindow* window);
// What the display shows of the window: with the sdl backend the OS
// window's pixels, else the framebuffer.
Image CaptureScreen(BWindow* window);
status_t SavePNG(BWindow* window, const char* path);

// Points are in window coordinates.
status_t MouseDown(BWindow* window, BPoint where, uint32 buttons = 1, int32 clicks = 1);
status_t MouseUp(BWindow* window, BPoint where);
status_t MouseMoved(BWindow* window, BPoint where);
status_t Click(BWindow* window, BPoint where, uint32 buttons = 1);
status_t Wheel(BWindow* window, BPoint where, float deltaY);
// bytes as the key would type them (B_ESCAPE, "4", ...); modifiers also
// become what modifiers() returns while the key is down.
status_t KeyDown(BWindow* window, const char* bytes, uint32 modifiers = 0, int32 key = 0);
status_t KeyUp(BWindow* window, const char* bytes, uint32 modifiers = 0, int32 key = 0);
status_t Key(BWindow* window, const char* bytes, uint32 modifiers = 0, int32 key = 0);
// Files dropped at a point: a B_REFS_RECEIVED message with "refs" and the
// "modifiers", handed to the view there. The modifiers are held during the
// drop.
status_t DropRefs(BWindow* window, BPoint where, const std::vector<entry_ref>& refs,
                  uint32 modifiers = 0);
status_t DropPaths(BWindow* window, BPoint where, const std::vector<std::string>& paths,
                   uint32 modifiers = 0);
// The close box.
status_t Close(BWindow* window);
status_t Activate(BWindow* window, bool active = true);
void SetModifiers(uint32 modifiers);

// Live windows in creation order.
std::vector<BWindow*> Windows();
// The first live window of that title, or the first shown one; neither
// waits for a window that is busy (an opener blocked in a menu holds its
// lock).
BWindow* FindWindow(const char* title);
BWindow* FindShownWindow(const char* title);

}  // namespace platform::headless
