#include "TestWindow.h"

#include "platform/app/Application.h"
#include "platform/display/Display.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An Xvfb server on a free display number, for the length of the test.
class Xvfb {
public:
  bool Start()
  {
    if (system("command -v Xvfb >/dev/null 2>&1") != 0)
      return false;
    for (int display = 90 + getpid() % 50; display < 200; display++) {
      std::string lock = "/tmp/.X" + std::to_string(display) + "-lock";
      struct stat st;
      if (stat(lock.c_str(), &st) == 0)
        continue;
      fName = ":" + std::to_string(display);
      fPid = fork();
      if (fPid == 0) {
        execlp("Xvfb", "Xvfb", fName.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
        _exit(127);
      }
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
      for (int i = 0; i < 100; i++) {
        if (stat(socket.c_str(), &st) == 0)
          return true;
        snooze(50000);
      }
      Stop();
    }
    return false;
  }
  void Stop()
  {
    if (fPid > 0) {
      kill(fPid, SIGTERM);
      waitpid(fPid, nullptr, 0);
      fPid = -1;
    }
  }
  ~Xvfb() { Stop(); }
  const std::string& Name() const { return fName; }

private:
  pid_t fPid = -1;
  std::string fName;
};

class ColorView : public BView {
public:
  ColorView() : BView(BRect(10, 10, 49, 29), "color", B_FOLLOW_NONE, B_WILL_DRAW) {}
  void Draw(BRect) override
  {
    SetHighColor(255, 0, 0);
    FillRect(BRect(0, 0, 19, 19));
    SetHighColor(0, 128, 0);
    FillRect(BRect(20, 0, 39, 19));
  }
};

}  // namespace

TEST(Sdl, AWindowUnderXvfbShowsWhatItsViewsDraw)
{
  Xvfb server;
  if (!server.Start())
    GTEST_SKIP() << "Xvfb is not installed";
  setenv("DISPLAY", server.Name().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ASSERT_EQ(platform::select_display("sdl"), B_OK);
  status_t error;
  BApplication app("application/x-vnd.test-sdl", &error);
  ASSERT_EQ(error, B_OK);
  EXPECT_STREQ(platform::display_backend(), "sdl");
  {
    TestWindow w(BRect(50, 50, 129, 89), "sdl");
    w.Locked([&] { w.window->AddChild(new ColorView); });
    ASSERT_TRUE(platform::headless::Settle(w.window));
    platform::headless::Image shown;
    // The display thread presents asynchronously: look until it has.
    for (int i = 0; i < 100; i++) {
      shown = platform::headless::CaptureScreen(w.window);
      if (shown.width > 0 && same_color(shown.At(15, 15), make_color(255, 0, 0)))
        break;
      snooze(20000);
    }
    ASSERT_EQ(shown.width, 80);
    ASSERT_EQ(shown.height, 40);
    EXPECT_PIXEL(shown, 15, 15, make_color(255, 0, 0));
    EXPECT_PIXEL(shown, 45, 25, make_color(0, 128, 0));
    EXPECT_PIXEL(shown, 5, 5, make_color(255, 255, 255));
  }
}
