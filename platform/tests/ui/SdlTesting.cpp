/*
 * Gives the SDL tests an X server of their own, an application opened on it, and helpers that
 * inject input and record what arrives. Set-up runs in a fixed order: start Xvfb, point the
 * environment at it, select the display, create the application. The push functions put events
 * into SDL's queue, and InputView turns the resulting key, mouse and refs messages into lines of
 * text that a test can compare.
 */
#include "SdlTesting.h"

#include "platform/app/Message.h"
#include "platform/display/Display.h"
#include "platform/display/SdlBackend.h"
#include "platform/display/Surface.h"

#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>

// The server picks a free display itself and writes its number once it
// takes connections, so tests running side by side never share one.
bool Xvfb::Start()
{
  if (system("command -v Xvfb >/dev/null 2>&1") != 0)
    return false;
  int ready[2];
  if (pipe(ready) != 0)
    return false;
  fPid = fork();
  if (fPid == 0) {
    // The server goes with the test, however the test ends.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(ready[0]);
    std::string fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten",
           "tcp", static_cast<char*>(nullptr));
    // Reached only if exec fails. _exit skips the exit handlers and the buffered output that the
    // child inherited from the test.
    _exit(127);
  }
  // With the parent's copy of the write end closed, the read below sees end of file if the server
  // dies, instead of waiting for the timeout.
  close(ready[1]);
  std::string number;
  pollfd wait = {ready[0], POLLIN, 0};
  char c;
  // Reads up to the newline, waiting at most 10 seconds for each byte: "99" and a newline give the
  // name ":99". A failed fork leaves fPid negative and skips the loop.
  while (fPid > 0 && poll(&wait, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(ready[0]);
  if (number.empty()) {
    Stop();
    return false;
  }
  fName = ":" + number;
  return true;
}

void Xvfb::Stop()
{
  // The check also keeps -1 away from kill, where it would mean every process that may be
  // signalled. Resetting fPid makes a second call harmless.
  if (fPid > 0) {
    kill(fPid, SIGTERM);
    waitpid(fPid, nullptr, 0);
    fPid = -1;
  }
}

void Sdl::SetUp()
{
  StartServer();
  // GTEST_SKIP returns from StartServer alone, so the skip has to be checked here before going on.
  if (!IsSkipped())
    OpenDisplay();
}

void Sdl::StartServer()
{
  if (platform::display_backend() != nullptr)
    GTEST_SKIP() << "SDL opens once per process; ctest runs each test alone";
  if (!server.Start())
    GTEST_SKIP() << "Xvfb is not installed";
  // Both variables must be set before the display is opened, which is when SDL reads them.
  setenv("DISPLAY", server.Name().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
}

void Sdl::OpenDisplay()
{
  ASSERT_EQ(platform::select_display("sdl"), B_OK);
  status_t error;
  app = new BApplication("application/x-vnd.test-sdl", &error);
  ASSERT_EQ(error, B_OK);
  ASSERT_STREQ(platform::display_backend(), "sdl");
}

uint32 Sdl::OsWindowId(BWindow* window)
{
  auto* sdl = dynamic_cast<platform::SdlBackend*>(platform::display());
  return sdl != nullptr ? sdl->OsWindowId(window->Surface()->WindowToken()) : 0;
}

InputView::InputView() : BView(BRect(0, 0, 79, 39), "input", B_FOLLOW_ALL, B_WILL_DRAW) {}

void InputView::KeyDown(const char* bytes, int32 numBytes)
{
  // The mask keeps Shift and drops other modifiers such as Num Lock, so the number is 0 for a
  // plain key.
  log.push_back(
      "key " + std::string(bytes, size_t(numBytes)) + " "
      + std::to_string(Window()->CurrentMessage()->GetInt32("modifiers", 0) & B_SHIFT_KEY));
}

void InputView::MouseDown(BPoint where)
{
  log.push_back("down " + std::to_string(int(where.x)) + "," + std::to_string(int(where.y)) + " "
                + std::to_string(Window()->CurrentMessage()->GetInt32("buttons", 0)));
}

void InputView::MouseUp(BPoint where)
{
  log.push_back("up " + std::to_string(int(where.x)) + "," + std::to_string(int(where.y)));
}

void InputView::MessageReceived(BMessage* message)
{
  entry_ref ref;
  if (message->FindRef("refs", &ref) == B_OK)
    log.push_back(std::string("refs ") + ref.name);
  else
    BView::MessageReceived(message);
}

InputView* add_input_view(TestWindow& w)
{
  InputView* view = new InputView;
  // The view is added first, since it can take the focus only within a window; without the focus
  // no keys would reach it.
  w.Locked([&] {
    w.window->AddChild(view);
    view->MakeFocus();
  });
  return view;
}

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
    // SDL_Event is a union, so the key's data is cleared before the same storage is used for text.
    SDL_zero(event);
    event.type = SDL_TEXTINPUT;
    event.text.windowID = window;
    std::snprintf(event.text.text, sizeof(event.text.text), "%s", text);
    SDL_PushEvent(&event);
  }
}

void push_button(uint32 window, uint8 button, bool down, int32 x, int32 y)
{
  SDL_Event event;
  SDL_zero(event);
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.windowID = window;
  event.button.button = button;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  event.button.clicks = 1;
  SDL_PushEvent(&event);
}
