#include "ViewerTesting.h"

#include "platform/display/Display.h"
#include "platform/interface/Window.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <string>

namespace {

// An Xvfb server on a free display number, for the length of the test.
class Xvfb {
public:
  bool Start()
  {
    if (system("command -v Xvfb >/dev/null 2>&1") != 0)
      return false;
    for (int display = 150 + getpid() % 50; display < 250; display++) {
      struct stat st;
      if (stat(("/tmp/.X" + std::to_string(display) + "-lock").c_str(), &st) == 0)
        continue;
      name = ":" + std::to_string(display);
      pid = fork();
      if (pid == 0) {
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
      }
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
      for (int i = 0; i < 100; i++) {
        if (stat(socket.c_str(), &st) == 0)
          return true;
        usleep(50000);
      }
      Stop();
    }
    return false;
  }
  void Stop()
  {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }
  ~Xvfb() { Stop(); }

  std::string name;

private:
  pid_t pid = -1;
};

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
    return screen.width == 410 && count_other(screen, kViewFrame, screen.At(91, 1)) > 500;
  })) << screen.width
      << " x " << screen.height;
  EXPECT_TRUE(same_rgb(screen.At(88, 300), make_color(200, 200, 200))) << screen.At(88, 300);
}
