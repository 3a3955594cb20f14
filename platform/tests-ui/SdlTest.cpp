/*
 * Tests the SDL display backend against a real but invisible X server. The fixture starts Xvfb,
 * points SDL at it through the environment, selects the backend and then creates the application,
 * in that order. One test draws and reads back pixels, then measures idle processor time. The
 * other pushes made-up SDL events into the queue and compares what a view logs with the expected
 * list. Both results arrive asynchronously, so the tests poll with a bounded number of tries.
 */
#include "TestWindow.h"

#include "platform/app/Application.h"
#include "platform/display/Display.h"
#include "platform/display/DisplayBackend.h"
#include "platform/display/SdlBackend.h"
#include "platform/display/Surface.h"
#include "platform/app/Message.h"

#include <SDL2/SDL.h>
#include <cstdio>
#include <time.h>
#include <vector>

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
  // Returns true once the server's socket exists, which is when clients can connect. False means
  // that Xvfb is not installed or that no display number up to 199 worked.
  bool Start()
  {
    if (system("command -v Xvfb >/dev/null 2>&1") != 0)
      return false;
    // The process id spreads parallel runs over different numbers: process 1234 starts at 90 + 34
    // = 124. A number with a lock file is passed over as taken.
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
        // If exec fails, _exit ends the child without running the exit handlers it inherited from
        // the test process.
        _exit(127);
      }
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
      // Waits up to 100 times 50 ms, about five seconds, before giving up on this number.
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
      // Reaps the child so that no zombie is left. Resetting fPid then makes a second Stop, such
      // as the destructor's, do nothing.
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
  // BRect edges are inclusive, so this view is 40 by 20 pixels, and Draw splits it into a red left
  // half and a green right half.
  ColorView() : BView(BRect(10, 10, 49, 29), "color", B_FOLLOW_NONE, B_WILL_DRAW) {}
  void Draw(BRect) override
  {
    SetHighColor(255, 0, 0);
    FillRect(BRect(0, 0, 19, 19));
    SetHighColor(0, 128, 0);
    FillRect(BRect(20, 0, 39, 19));
  }
};

// Each test gets its own server and application: SDL is opened once per
// process.
class Sdl : public testing::Test {
protected:
  void SetUp() override
  {
    if (platform::display_backend() != nullptr)
      GTEST_SKIP() << "SDL opens once per process; ctest runs each test alone";
    if (!server.Start())
      GTEST_SKIP() << "Xvfb is not installed";
    // Both variables must be set before SDL opens its video driver, which reads them at that
    // point.
    setenv("DISPLAY", server.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(platform::select_display("sdl"), B_OK);
    status_t error;
    app = new BApplication("application/x-vnd.test-sdl", &error);
    ASSERT_EQ(error, B_OK);
    ASSERT_STREQ(platform::display_backend(), "sdl");
  }
  // The display closes with the application, before the server goes.
  void TearDown() override { delete app; }

  Xvfb server;
  // Stays null when SetUp skips, and deleting null in TearDown does nothing.
  BApplication* app = nullptr;
};

// Records the input that reaches it.
class InputView : public BView {
public:
  InputView() : BView(BRect(0, 0, 79, 39), "input", B_FOLLOW_ALL, B_WILL_DRAW) {}
  void KeyDown(const char* bytes, int32 numBytes) override
  {
    // Masking with B_SHIFT_KEY keeps Num Lock and other modifiers out of the log.
    log.push_back("key " + std::string(bytes, size_t(numBytes)) + " "
        + std::to_string(Window()->CurrentMessage()->GetInt32("modifiers", 0) & B_SHIFT_KEY));
  }
  void MouseDown(BPoint where) override
  {
    // The view sits at the window's origin, so view and window coordinates agree.
    log.push_back("down " + std::to_string(int(where.x)) + "," + std::to_string(int(where.y)) + " "
        + std::to_string(Window()->CurrentMessage()->GetInt32("buttons", 0)));
  }
  void MessageReceived(BMessage* message) override
  {
    entry_ref ref;
    if (message->FindRef("refs", &ref) == B_OK)
      log.push_back(std::string("refs ") + ref.name);
    else
      BView::MessageReceived(message);
  }
  std::vector<std::string> log;
};

// Imitates how SDL reports typing: a key event, then a separate text event if the key produces
// text. Pass null for keys without text, such as Escape.
void push_key(uint32 window, SDL_Keycode sym, uint16 mod, const char* text)
{
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_KEYDOWN;
  event.key.windowID = window;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  SDL_PushEvent(&event);
  if (text != nullptr) {
    SDL_zero(event);
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window;
    std::snprintf(event.text.text, sizeof(event.text.text), "%s", text);
    SDL_PushEvent(&event);
  }
}

void push_drop(uint32 window, const char* path)
{
  SDL_Event event;
  SDL_zero(event);
  event.drop.windowID = window;
  event.type = SDL_DROPBEGIN;
  SDL_PushEvent(&event);
  event.type = SDL_DROPFILE;
  // The receiver of a drop event frees the name with SDL_free, so it has to come from SDL's
  // allocator.
  event.drop.file = SDL_strdup(path);
  SDL_PushEvent(&event);
  event.type = SDL_DROPCOMPLETE;
  // The same struct is reused, and the name now belongs to the event already pushed.
  event.drop.file = nullptr;
  SDL_PushEvent(&event);
}

}  // namespace

TEST_F(Sdl, AWindowShowsWhatItsViewsDraw)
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
  // With inclusive edges, 50 to 129 is 80 pixels and 50 to 89 is 40.
  ASSERT_EQ(shown.width, 80);
  ASSERT_EQ(shown.height, 40);
  // The view starts at 10,10, so 15,15 is its 5,5 in the red half, and 45,25 is its 35,15 in the
  // green half. The point 5,5 lies outside it and shows the window's background.
  EXPECT_PIXEL(shown, 15, 15, make_color(255, 0, 0));
  EXPECT_PIXEL(shown, 45, 25, make_color(0, 128, 0));
  EXPECT_PIXEL(shown, 5, 5, make_color(255, 255, 255));
  // Shown and idle, the display thread sleeps in SDL_WaitEvent.
  timespec before;
  timespec after;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &before);
  snooze(300000);
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &after);
  double used = (after.tv_sec - before.tv_sec) + (after.tv_nsec - before.tv_nsec) / 1e9;
  // This clock counts processor time of the whole process, so the limit is a tenth of the 0.3
  // seconds slept. A display thread that polled in a busy loop would exceed it.
  EXPECT_LT(used, 0.03);
}

TEST_F(Sdl, KeysButtonsAndDropsBecomeMessages)
{
  TestWindow w(BRect(50, 50, 129, 89), "input");
  InputView* view = new InputView;
  w.Locked([&] {
    w.window->AddChild(view);
    view->MakeFocus();
  });
  // The pushed events must carry SDL's own window id, which this backend class can give for the
  // window's token.
  auto* sdl = dynamic_cast<platform::SdlBackend*>(platform::display());
  ASSERT_NE(sdl, nullptr);
  uint32 id = sdl->OsWindowId(w.window->Surface()->WindowToken());
  ASSERT_NE(id, 0u);
  // Keypad digits type their digit whatever Num Lock says; the text SDL
  // may also send for them is not a second key.
  push_key(id, SDLK_KP_4, KMOD_NUM, "4");
  // No text event follows here, so the digit has to come from the key itself.
  push_key(id, SDLK_KP_8, KMOD_NONE, nullptr);
  push_key(id, SDLK_ESCAPE, KMOD_NONE, nullptr);
  push_key(id, SDLK_a, KMOD_LSHIFT, "A");
  SDL_Event click;
  SDL_zero(click);
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.windowID = id;
  click.button.button = SDL_BUTTON_RIGHT;
  click.button.x = 12;
  click.button.y = 7;
  click.button.clicks = 1;
  SDL_PushEvent(&click);
  std::string file = testing::TempDir() + "/dropped.nff";
  std::fclose(std::fopen(file.c_str(), "w"));
  push_drop(id, file.c_str());
  // Six inputs give six entries: the "4" text adds none, and SDL's right button, number 3, is
  // logged as 2.
  std::vector<std::string> expected = {
      "key 4 0", "key 8 0", "key \x1b 0", "key A 1", "down 12,7 2", "refs dropped.nff"};
  std::vector<std::string> log;
  // Ends after about two seconds at worst, so a lost event shows up as a failed comparison and not
  // as a hang.
  for (int i = 0; i < 200 && log.size() < expected.size(); i++) {
    snooze(10000);
    ASSERT_TRUE(platform::headless::Settle(w.window));
    w.Locked([&] { log = view->log; });
  }
  EXPECT_EQ(log, expected);
}
