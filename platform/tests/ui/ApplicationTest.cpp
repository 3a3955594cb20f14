/*
 * Checks the life of a BApplication: the order in which Run calls the hooks, the info it gives
 * about itself, and what happens when no display can be opened. A subclass logs its hooks as
 * strings, and its ReadyToRun posts the messages that lead to the end of Run. An open backend
 * cannot be exchanged within a process, so one failure test skips itself when a display is open
 * and the other runs in a child process.
 */
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/display/Display.h"
#include "platform/storage/Path.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class RecordingApp : public BApplication {
public:
  RecordingApp() : BApplication("application/x-vnd.test-app") {}

  void ArgvReceived(int32 argc, char** argv) override
  {
    calls.push_back("argv");
    argCount = argc;
    firstArg = argv[0];
  }
  void ReadyToRun() override
  {
    calls.push_back("ready");
    // The numbers are arbitrary and the file need not exist, because only the name is looked at on
    // arrival.
    entry_ref ref(1, 2, "dropped.nff");
    BMessage refs(B_REFS_RECEIVED);
    refs.AddRef("refs", &ref);
    // The refs must be posted before the quit request, or Run could end without delivering them.
    PostMessage(&refs);
    PostMessage(B_QUIT_REQUESTED);
  }
  void RefsReceived(BMessage* message) override
  {
    entry_ref ref;
    if (message->FindRef("refs", &ref) == B_OK)
      calls.push_back(std::string("refs ") + ref.name);
  }
  bool QuitRequested() override
  {
    calls.push_back("quit?");
    return BApplication::QuitRequested();
  }

  std::vector<std::string> calls;
  int32 argCount = 0;
  std::string firstArg;
};

std::string own_executable()
{
  char path[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length. On
  // failure that is -1 and the result is empty.
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  return length > 0 ? std::string(path, size_t(length)) : std::string();
}

}  // namespace

TEST(Application, RunsArgvReadyRefsAndQuitInOrder)
{
  RecordingApp app;
  ASSERT_EQ(app.InitCheck(), B_OK);
  EXPECT_EQ(be_app, &app);
  app.Run();
  ASSERT_FALSE(app.calls.empty());
  // The log may or may not begin with argv, so the fixed sequence starts at index 1 or 0. If argv
  // is there, at least one argument must have followed the program name.
  size_t start = app.calls[0] == "argv" ? 1 : 0;
  ASSERT_GE(app.calls.size(), start + 3);
  if (start == 1) {
    EXPECT_GT(app.argCount, 1);
    EXPECT_EQ(app.firstArg.find("platform-ui-tests") != std::string::npos, true);
  }
  EXPECT_EQ(app.calls[start], "ready");
  EXPECT_EQ(app.calls[start + 1], "refs dropped.nff");
  EXPECT_EQ(app.calls[start + 2], "quit?");
  EXPECT_FALSE(app.IsLaunching());
}

TEST(Application, AppInfoNamesTheExecutable)
{
  BApplication app("application/x-vnd.test-info");
  app_info info;
  ASSERT_EQ(app.GetAppInfo(&info), B_OK);
  EXPECT_STREQ(info.signature, "application/x-vnd.test-info");
  BPath path;
  BEntry entry(&info.ref);
  ASSERT_EQ(entry.GetPath(&path), B_OK);
  EXPECT_EQ(std::string(path.Path()), own_executable());
}

TEST(Application, ADisplayThatCannotOpenIsReported)
{
  if (platform::display_backend() != nullptr)
    GTEST_SKIP() << "the display is already open in this process";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // Without the two variables above, SDL's x11 driver is given no display to connect to. These
  // settings stay in force for the rest of the process.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  ASSERT_EQ(platform::select_display("sdl"), B_OK);
  status_t error = B_OK;
  testing::internal::CaptureStderr();
  {
    // Given a status pointer, the constructor returns on failure and does not end the process as
    // the plain one does in the next test.
    BApplication app("application/x-vnd.test-nodisplay", &error);
    EXPECT_NE(app.InitCheck(), B_OK);
    EXPECT_LT(app.Run(), 0);
  }
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(error, B_OK);
  EXPECT_NE(printed.find("cannot open the display"), std::string::npos);
  // One line for both the constructor and Run: the failure must not be printed a second time.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1);
}

TEST(ApplicationDeathTest, PlainConstructorExitsWithStatusOne)
{
  // The threadsafe style starts the program afresh for the child, so a display opened by earlier
  // tests is not open there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "x11", 1);
        platform::select_display("sdl");
        BApplication app("application/x-vnd.test-exit");
      },
      testing::ExitedWithCode(1), "cannot open the display");
}

TEST(Application, ChoosingABackendAfterOpeningIsRefused)
{
  EXPECT_EQ(platform::select_display("bogus"), B_BAD_VALUE);
  BApplication app("application/x-vnd.test-choice");
  EXPECT_STREQ(platform::display_backend(), "headless");
  EXPECT_EQ(platform::select_display("sdl"), B_NOT_ALLOWED);
}
