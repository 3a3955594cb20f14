/*
 * Shows a dropped model through the SDL display on an Xvfb server, and checks the pixels captured
 * from there. The fixture starts the server and picks the display before the viewer's own set-up,
 * as the viewer needs both.
 */
#include "ViewerTesting.h"
#include "Xvfb.h"

#include "platform/display/Display.h"
#include "platform/interface/Window.h"

#include <cstdlib>
#include <string>

namespace {

class SdlViewerTest : public ViewerTest {
protected:
  void SetUp() override
  {
    if (!server.Start())
      GTEST_SKIP() << "Xvfb is not installed";
    setenv("DISPLAY", server.name.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(platform::select_display("sdl"), B_OK);
    ViewerTest::SetUp();
  }

  // The viewer, and the display with it, goes before the server.
  void TearDown() override
  {
    ViewerTest::TearDown();
    server.Stop();
  }

  Xvfb server;
};

}  // namespace

TEST_F(SdlViewerTest, ShowsADroppedModelInARealWindow)
{
  Launch();
  ASSERT_STREQ(platform::display_backend(), "sdl");
  Drop({Sample("nff/lamp.nff")});
  ASSERT_TRUE(WaitForLoaded(1));
  Redrawn();
  platform::headless::Image screen;
  // The X server shows the frame once SDL has presented it.
  ASSERT_TRUE(WaitFor([&] {
    screen = platform::headless::CaptureScreen(mainWindow);
    // The window can have its size before the model is drawn, so the wait also asks for over 500
    // pixels unlike the one at (91, 1).
    return screen.width == 410 && count_other(screen, kViewFrame, screen.At(91, 1)) > 500;
  })) << screen.width
      << " x " << screen.height;
  EXPECT_TRUE(same_rgb(screen.At(88, 300), make_color(200, 200, 200))) << screen.At(88, 300);
}
