/*
 * Runs the viewer inside the test process and lets a test drive and observe it from outside its
 * threads. SetUp gives each test a temporary directory with links to the readers and sends stdout
 * to a file there; Launch then runs the application on its own thread, while RunToEnd runs it on
 * the caller's. Window contents are read under the window's lock and copied out, and results that
 * arrive later are polled for. Quit joins the application thread, and TearDown restores stdout
 * before it removes the directory.
 */
#include "ViewerTesting.h"

#include "platform/app/Message.h"
#include "platform/interface/Window.h"
#include "viewer/FrameCountingView.h"
#include "viewer/LoadersRoster.h"
#include "viewer/VelurnAppli.h"
#include "viewer/VelurnLoadWindow.h"
#include "viewer/VelurnWindow.h"
#include "viewer/WorldItem.h"
#include "viewer/WorldsRoster.h"
#include "viewer/lists/ListOfItems.h"
#include "viewer/lists/LoiItem.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

namespace fs = std::filesystem;

namespace {

fs::path executable_dir()
{
  char path[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
  // readlink does not terminate what it writes, so the string is built from the length returned. A
  // failed call gives an empty path.
  return length > 0 ? fs::path(std::string(path, size_t(length))).parent_path() : fs::path();
}

}  // namespace

void ViewerTest::SetUp()
{
  // A writable array, because mkdtemp replaces the X's in place with the name it made.
  char dir[] = "/tmp/velurn-viewer-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  appDir = dir;
  addOnsDir = appDir + "/add-ons";
  fs::create_directory(addOnsDir);
  LinkAddOns();
  // The user's own add-ons folder is one of the test's too.
  fs::create_directory(appDir + "/data");
  setenv("XDG_DATA_HOME", (appDir + "/data").c_str(), 1);
  // The node monitor finds a watched directory by its path from here.
  ASSERT_EQ(chdir(appDir.c_str()), 0);

  // Flushed first, or text still buffered from before would end up in the test's file.
  std::fflush(stdout);
  int out = open((appDir + "/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(out, 0);
  // Keeps the real stdout open under another number, since dup2 makes descriptor 1 the file.
  // TearDown needs it to switch back.
  savedStdout = dup(1);
  dup2(out, 1);
  close(out);
}

void ViewerTest::TearDown()
{
  // A test that stopped at a failed assertion has not quit the viewer itself, and destroying a
  // thread not yet joined would end the whole process.
  if (app != nullptr)
    Quit();
  std::fflush(stdout);
  if (savedStdout >= 0) {
    // What went to the file, the test's own failures included, goes on.
    std::string printed = Printed();
    dup2(savedStdout, 1);
    close(savedStdout);
    savedStdout = -1;
    if (HasFailure())
      std::fputs(printed.c_str(), stdout);
  }
  // Leaves the temporary directory, which is the working directory, before it is removed.
  chdir("/");
  std::error_code ignored;
  fs::remove_all(appDir, ignored);
}

void ViewerTest::LinkAddOns()
{
  fs::path bin = executable_dir();
  std::error_code error;
  // With the error code, a missing add-ons directory gives no links instead of an exception.
  for (const auto& entry : fs::directory_iterator(bin / "add-ons", error))
    fs::create_symlink(entry.path(), fs::path(addOnsDir) / entry.path().filename());
  fs::create_symlink(bin / "app-test-add-ons" / "slow-reader", fs::path(addOnsDir) / "slow-reader");
}

void ViewerTest::Launch(const std::function<void(VelurnAppli*)>& before)
{
  std::promise<VelurnAppli*> made;
  std::future<VelurnAppli*> ready = made.get_future();
  std::string dir = appDir;
  // The viewer is made, run and deleted on this one thread. `before` and the directory are copied
  // into it; the promise is used by reference.
  appThread = std::thread([&made, before, dir] {
    auto* viewer = new VelurnAppli;
    viewer->SetAppDirectory(dir.c_str());
    if (before)
      before(viewer);
    // Handed over before Run, which does not return until the viewer quits; Launch would otherwise
    // wait for the whole session.
    made.set_value(viewer);
    viewer->Run();
    delete viewer;
  });
  app = ready.get();
  mainWindow = app->MainWindow();
  loadWindow = app->LoadWindow();
  // Every file of the directory is a reader: the scan is over when all are
  // listed.
  size_t readers = 0;
  std::error_code error;
  for (auto it = fs::directory_iterator(addOnsDir, error); !error && it != fs::directory_iterator();
       it.increment(error))
    readers++;
  ASSERT_TRUE(WaitFor([&] { return AddOnNames().size() == readers; })) << "add-ons not listed";
  // The application is locked while it handles a message: once it can be
  // locked, ReadyToRun has also started watching the directory.
  ASSERT_TRUE(app->Lock());
  app->Unlock();
}

// Leaves app, mainWindow and loadWindow null, so InMain, Redrawn and the other helpers that use
// them cannot serve a viewer run this way. The exit status is read before the viewer is destroyed.
int ViewerTest::RunToEnd(const std::function<void(VelurnAppli*)>& before)
{
  auto viewer = std::make_unique<VelurnAppli>();
  viewer->SetAppDirectory(appDir.c_str());
  before(viewer.get());
  viewer->Run();
  return viewer->ExitStatus();
}

// To be called once for each Launch, as a thread can be joined only once. After the join the
// viewer is deleted, so the pointers are cleared; a null app tells TearDown that nothing is left
// to quit.
void ViewerTest::Quit()
{
  be_app_messenger.SendMessage(B_QUIT_REQUESTED);
  appThread.join();
  app = nullptr;
  mainWindow = nullptr;
  loadWindow = nullptr;
}

// A failed lock is recorded and f is not run, but the caller carries on. An ASSERT inside f leaves
// only f, so the unlock still happens.
void ViewerTest::InMain(const std::function<void()>& f)
{
  ASSERT_TRUE(mainWindow->Lock());
  f();
  mainWindow->Unlock();
}

void ViewerTest::InLoad(const std::function<void()>& f)
{
  ASSERT_TRUE(loadWindow->Lock());
  f();
  loadWindow->Unlock();
}

// Call it with the main window locked, as within InMain, and use the result under the same lock.
WorldsRoster* ViewerTest::Worlds() const
{
  return dynamic_cast<WorldsRoster*>(mainWindow->FindView("worldsRoster"));
}

LoadersRoster* ViewerTest::Loaders() const
{
  return dynamic_cast<LoadersRoster*>(loadWindow->FindView("loadersRoster"));
}

FrameCountingView* ViewerTest::View() const
{
  return dynamic_cast<FrameCountingView*>(mainWindow->FindView("openGLview"));
}

std::vector<std::string> ViewerTest::WorldNames()
{
  std::vector<std::string> names;
  InMain([&] {
    for (int32 i = 0; i < Worlds()->CountItems(); i++)
      names.push_back(Worlds()->WorldAt(i)->Text());
  });
  return names;
}

std::vector<std::string> ViewerTest::AddOnNames()
{
  std::vector<std::string> names;
  InMain([&] {
    auto* roster = dynamic_cast<ListOfItems*>(mainWindow->FindView("addOnsRoster"));
    // The cast is unchecked: it relies on every item of this list being a LoiItem.
    for (int32 i = 0; roster != nullptr && i < roster->CountItems(); i++)
      names.push_back(static_cast<LoiItem*>(roster->ItemAt(i))->Text());
  });
  return names;
}

int32 ViewerTest::Selected()
{
  int32 selected = -1;
  InMain([&] { selected = Worlds()->CurrentSelection(); });
  return selected;
}

int32 ViewerTest::CountLoaders()
{
  // Stays at -1 when the window cannot be locked, which WaitForLoaded does not take for "no
  // loaders left".
  int32 count = -1;
  InLoad([&] { count = Loaders()->CountItems(); });
  return count;
}

// Times are in microseconds: the default is 20 seconds, with 2 milliseconds between tries. The
// predicate runs at least once, on the calling thread and with no lock held, so it may lock the
// windows itself.
bool ViewerTest::WaitFor(const std::function<bool()>& predicate, bigtime_t timeout)
{
  bigtime_t deadline = system_time() + timeout;
  while (!predicate()) {
    if (system_time() > deadline)
      return false;
    snooze(2000);
  }
  return true;
}

bool ViewerTest::WaitForWorlds(size_t count)
{
  return WaitFor([&] { return WorldNames().size() == count; });
}

bool ViewerTest::WaitForLoaded(size_t worlds)
{
  return WaitFor([&] { return CountLoaders() == 0 && WorldNames().size() == worlds; });
}

void ViewerTest::Drop(const std::vector<std::string>& paths, uint32 modifiers)
{
  // The point lies in the worlds list, which covers 5 to 84 across and 119 to 228 down at the
  // starting size.
  ASSERT_EQ(platform::headless::DropPaths(mainWindow, BPoint(40, 150), paths, modifiers), B_OK);
}

platform::headless::Image ViewerTest::Redrawn()
{
  EXPECT_TRUE(platform::headless::Settle(mainWindow));
  // Counted and asked under one hold of the window, as the viewer's own
  // SELECT_WORLD does: a pass still due for an earlier request, which
  // takes the window before a posted message could, is no later frame.
  int64 frames = 0;
  InMain([&] {
    frames = View()->Frames();
    app->SelectWorld(Worlds()->CurrentSelection());
  });
  // Waited for with the window unlocked, because a render pass needs the window too and could not
  // finish otherwise.
  EXPECT_TRUE(View()->WaitForFrames(frames, 20000000));
  return Pixels();
}

// Takes the window as it stands once its messages are handled; unlike Redrawn it asks for no new
// frame.
platform::headless::Image ViewerTest::Pixels()
{
  EXPECT_TRUE(platform::headless::Settle(mainWindow));
  platform::headless::Image image;
  InMain([&] { image = platform::headless::Capture(mainWindow); });
  return image;
}

std::string ViewerTest::Sample(const char* path)
{
  return std::string(VELURN_SOURCE_DIR) + "/samples/" + path;
}

std::string ViewerTest::SlowFile(const char* name)
{
  std::string path = appDir + "/" + name;
  // The temporary stream closes at the end of the statement, so the content is written before the
  // path is handed out.
  std::ofstream(path) << "velurn_slow\n";
  return path;
}

void ViewerTest::Release(const std::string& slowFile)
{
  std::ofstream(slowFile + ".go") << "go\n";
}

std::string ViewerTest::Printed()
{
  // The viewer prints through the same stdio buffer as the test, so flushing here brings its
  // latest lines into the file. The file is read from its start, so WaitForPrinted also matches
  // text printed before it was called.
  std::fflush(stdout);
  std::ifstream in(appDir + "/stdout");
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

bool ViewerTest::WaitForPrinted(const std::string& text)
{
  return WaitFor([&] { return Printed().find(text) != std::string::npos; });
}

bool same_rgb(rgb_color a, rgb_color b)
{
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

// The right and bottom edges count, so a rectangle from 0 to 1 both ways has four pixels. Parts
// beyond the image's right or bottom are skipped; left and top must not be negative.
int32 count_other(const platform::headless::Image& image, BRect rect, rgb_color colour)
{
  int32 count = 0;
  for (int32 y = int32(rect.top); y <= int32(rect.bottom) && y < image.height; y++) {
    for (int32 x = int32(rect.left); x <= int32(rect.right) && x < image.width; x++) {
      if (!same_rgb(image.At(x, y), colour))
        count++;
    }
  }
  return count;
}

std::ostream& operator<<(std::ostream& out, rgb_color c)
{
  // Cast to int, since the channels would otherwise be printed as characters.
  return out << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
}

platform::headless::Image read_png(const std::string& path)
{
  platform::headless::Image image;
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str()))
    return image;
  // Set between the two libpng calls: the first fills in the file's size and format, the second
  // converts to the format asked here, four bytes a pixel.
  png.format = PNG_FORMAT_BGRA;
  image.pixels.resize(size_t(png.width) * png.height);
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr))
    return platform::headless::Image();
  // The size is set only after a full read, which is what keeps the width 0 on failure.
  image.width = int32(png.width);
  image.height = int32(png.height);
  return image;
}
