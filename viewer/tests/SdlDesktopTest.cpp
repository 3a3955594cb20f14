// The desktop behaviours that only a real display shows: the window at the
// desktop's scale, and full screen, on the SDL display under Xvfb.
#include "ViewerTesting.h"
#include "Xvfb.h"

#include "platform/display/Display.h"
#include "platform/display/DisplayScale.h"
#include "platform/graphics/InterfaceDefs.h"
#include "platform/interface/Window.h"

#include <cstdlib>
#include <string>

namespace {

// Function keys share this one character; which key is meant goes in the separate key code, such
// as B_F11_KEY.
const char kFunctionKey[] = {char(B_FUNCTION_KEY), '\0'};

class SdlDesktopTest : public ViewerTest {
protected:
  void SetUp() override
  {
    // The skip returns from SetUp at once, but TearDown still runs.
    if (!server.Start(250))
      GTEST_SKIP() << "Xvfb is not installed";
    // Both variables have to be set before the SDL display opens, as SDL reads them to find the
    // server and its driver.
    setenv("DISPLAY", server.name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(platform::select_display("sdl"), B_OK);
    ViewerTest::SetUp();
  }
  void TearDown() override
  {
    ViewerTest::TearDown();
    server.Stop();
    // The scale is state of the whole process; without this a later test would start at 2.
    unsetenv("GDK_SCALE");
    platform::set_display_scale(1);
  }

  BRect Frame()
  {
    BRect frame;
    InMain([&] { frame = mainWindow->Frame(); });
    return frame;
  }

  Xvfb server;
};

}  // namespace

TEST_F(SdlDesktopTest, AtGdkScaleTwoTheWindowOnScreenIsTwiceAsLarge)
{
  // Set before Launch, because the scale is expected to be in force once the viewer is up.
  setenv("GDK_SCALE", "2", 1);
  Launch();
  ASSERT_EQ(platform::display_scale(), 2);
  Drop({Sample("nff/lamp.nff")});
  ASSERT_TRUE(WaitForLoaded(1));
  Redrawn();
  BRect bounds;
  InMain([&] { bounds = mainWindow->Bounds(); });
  platform::headless::Image screen;
  ASSERT_TRUE(WaitFor([&] {
    screen = platform::headless::CaptureScreen(mainWindow);
    // A BRect's width is one less than its count of pixels: a window of 410 pixels has an
    // IntegerWidth of 409, and must be captured 820 wide.
    return screen.width == 2 * (bounds.IntegerWidth() + 1);
  })) << screen.width;
  EXPECT_EQ(screen.height, 2 * (bounds.IntegerHeight() + 1));
  // The lists' grey, where it is at scale 1, times two.
  EXPECT_TRUE(same_rgb(screen.At(2 * 88, 2 * 300), make_color(200, 200, 200)))
      << screen.At(2 * 88, 2 * 300);
}

TEST_F(SdlDesktopTest, F11CoversTheScreenAndComesBack)
{
  Launch();
  Drop({Sample("nff/lamp.nff")});
  ASSERT_TRUE(WaitForLoaded(1));
  BRect windowed = Frame();
  platform::headless::Key(mainWindow, kFunctionKey, 0, B_F11_KEY);
  // By the same count, 799 by 599 is a frame of 800 by 600 pixels.
  ASSERT_TRUE(WaitFor([&] { return Frame().Width() == 799 && Frame().Height() == 599; }))
      << Frame().Width() << " x " << Frame().Height();
  platform::headless::Key(mainWindow, kFunctionKey, 0, B_F11_KEY);
  ASSERT_TRUE(WaitFor([&] {
    return Frame().Width() == windowed.Width() && Frame().Height() == windowed.Height();
  })) << Frame().Width()
      << " x " << Frame().Height();
}
