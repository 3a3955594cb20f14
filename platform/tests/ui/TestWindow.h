#pragma once

#include "platform/headless/Headless.h"
#include "platform/interface/View.h"
#include "platform/interface/Window.h"

#include <gtest/gtest.h>

#include <functional>

// A shown window for a test, quit at the end of the scope.
class TestWindow {
public:
  explicit TestWindow(BRect frame = BRect(100, 100, 199, 149), const char* title = "test",
                      uint32 flags = B_NOT_RESIZABLE)
      : window(new BWindow(frame, title, B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, flags))
  {
    window->Show();
  }
  ~TestWindow()
  {
    if (BLooper::IsValid(window) && window->Lock())
      window->Quit();
  }

  // Runs f with the window locked, as another thread of the program would.
  void Locked(const std::function<void()>& f)
  {
    ASSERT_TRUE(window->Lock());
    f();
    window->Unlock();
  }

  platform::headless::Image Pixels()
  {
    EXPECT_TRUE(platform::headless::Settle(window));
    return platform::headless::Capture(window);
  }

  BWindow* window;
};

inline bool same_color(rgb_color a, rgb_color b)
{
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

inline std::ostream& operator<<(std::ostream& out, rgb_color c)
{
  return out << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
}

#define EXPECT_PIXEL(image, x, y, color) \
  EXPECT_PRED2(same_color, (image).At((x), (y)), (color)) << "at (" << (x) << ", " << (y) << ")"
