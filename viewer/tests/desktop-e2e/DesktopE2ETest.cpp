// The viewer as a user runs it on a desktop: the real program on an X
// server with a window manager, driven by the mouse and the keyboard, its
// windows read off the screen. Set VELURN_E2E_SCREENSHOTS to a folder to
// keep pictures of the screen at the moments shown in the README.
#include "XSession.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using e2e::Point;
using e2e::Rect;
using platform::headless::Image;

namespace {

const int kScreenWidth = 1024;
const int kScreenHeight = 768;

std::string read_file(const std::string& path)
{
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A flat fan of `count` points round a centre, in ASCII PLY: `count`
// vertices and `count - 2` triangles.
void write_fan(const std::string& path, int count)
{
  std::ofstream out(path + ".part");
  out << "ply\nformat ascii 1.0\nelement vertex " << count
      << "\nproperty float x\nproperty float y\nproperty float z\nelement face " << count - 2
      << "\nproperty list uchar int vertex_indices\nend_header\n";
  for (int i = 0; i < count; i++) {
    double a = 2 * M_PI * i / count;
    out << std::cos(a) << " " << std::sin(a) << " " << 0.2 * std::sin(3 * a) << "\n";
  }
  for (int i = 1; i + 1 < count; i++)
    out << "3 0 " << i << " " << i + 1 << "\n";
  out.close();
  // Whole or not at all, as an editor saves.
  fs::rename(path + ".part", path);
}

bool same_colour(const Image& screen, Point a, Point b)
{
  return screen.pixels[size_t(a.y) * size_t(screen.width) + size_t(a.x)]
         == screen.pixels[size_t(b.y) * size_t(screen.width) + size_t(b.x)];
}

// `count` flat facets in ASCII STL.
void write_strip(const std::string& path, int count)
{
  std::ofstream out(path);
  out << "solid strip\n";
  for (int i = 0; i < count; i++) {
    out << "facet normal 0 0 1\nouter loop\nvertex " << i << " 0 0\nvertex " << i + 1
        << " 0 0\nvertex " << i << " 1 0\nendloop\nendfacet\n";
  }
  out << "endsolid strip\n";
}

// The sanitizers' suppressions for the viewer, a child: the libraries we do
// not build (Mesa, SDL, X) are not ours to check.
void add_suppressions(const char* variable, const char* file)
{
  const char* options = std::getenv(variable);
  std::string value = options != nullptr ? std::string(options) + ":" : std::string();
  value += std::string("suppressions=") + VELURN_SOURCE_DIR + "/viewer/tests/" + file;
  value += ":print_suppressions=0";
  setenv(variable, value.c_str(), 1);
}

// One server and window manager for all the tests.
class DesktopSession : public ::testing::Environment {
public:
  void SetUp() override
  {
    work = fs::temp_directory_path() / ("velurn-e2e-" + std::to_string(getpid()));
    fs::create_directories(work);
    std::ofstream(work + "/openbox.xml")
        << "<?xml version=\"1.0\"?>\n"
           "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
           "  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>\n"
           "  <placement><policy>Smart</policy></placement>\n"
           "  <theme><name>Clearlooks</name><titleLayout>NLIMC</titleLayout></theme>\n"
           "  <desktops><number>1</number></desktops>\n"
           "</openbox_config>\n";
    if (!x.StartServer(kScreenWidth, kScreenHeight, &why))
      return;
    std::string manager;
    if (!x.StartWindowManager(work + "/openbox.xml", &manager))
      failure = manager;
    else
      up = true;
  }
  void TearDown() override
  {
    x.Stop();
    std::error_code ignored;
    fs::remove_all(work, ignored);
  }

  e2e::XSession x;
  std::string work;
  std::string why;
  std::string failure;
  bool up = false;
};

DesktopSession* session = nullptr;

// The viewer running as its own process, with a home of its own.
class Viewer {
public:
  Viewer(const std::string& home, const std::vector<std::string>& args) : fHome(home)
  {
    fOutput = home + "/stdout.txt";
    fPid = fork();
    if (fPid == 0) {
      setenv("DISPLAY", session->x.Name().c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
      setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
      unsetenv("VELURN_DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("GDK_SCALE");
      add_suppressions("LSAN_OPTIONS", "lsan.supp");
      add_suppressions("TSAN_OPTIONS", "tsan.supp");
      if (chdir(home.c_str()) != 0)
        _exit(126);
      FILE* out = std::freopen(fOutput.c_str(), "w", stdout);
      if (out == nullptr || std::freopen((home + "/stderr.txt").c_str(), "w", stderr) == nullptr)
        _exit(126);
      std::string program = VELURN_BINARY_DIR "/bin/Velurn";
      std::vector<char*> argv{program.data()};
      for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
  }
  ~Viewer()
  {
    if (fPid > 0) {
      kill(fPid, SIGKILL);
      waitpid(fPid, nullptr, 0);
    }
  }

  pid_t Pid() const { return fPid; }
  // How it ended, if it has, and what it printed on standard error.
  std::string Report()
  {
    std::string report;
    int status = 0;
    if (fPid > 0 && waitpid(fPid, &status, WNOHANG) == fPid) {
      fPid = -1;
      report = WIFEXITED(status) ? "the viewer exited with " + std::to_string(WEXITSTATUS(status))
                                 : "the viewer died of signal " + std::to_string(WTERMSIG(status));
      report += "\n";
    }
    return report + read_file(fHome + "/stderr.txt");
  }
  std::string Output() const { return read_file(fOutput); }
  bool Printed(const std::string& line) const
  {
    return e2e::WaitFor(
        [&] { return ("\n" + Output()).find("\n" + line + "\n") != std::string::npos; });
  }
  // The exit status once it ends by itself, -1 if it does not.
  int WaitForExit()
  {
    int status = -1;
    bool ended = e2e::WaitFor([&] { return waitpid(fPid, &status, WNOHANG) == fPid; });
    if (!ended)
      return -1;
    fPid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

private:
  std::string fHome;
  std::string fOutput;
  pid_t fPid = -1;
};

class DesktopTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    if (!session->why.empty())
      GTEST_SKIP() << "no X server: " << session->why;
    ASSERT_TRUE(session->up) << session->failure;
    // Short, for the file panel's path line in the pictures.
    static int tests = 0;
    home = session->work + "/home" + std::to_string(++tests);
    fs::create_directories(home + "/models");
    fs::create_directories(home + "/.config");
    fs::create_directories(home + "/Images");
    std::ofstream(home + "/.config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Images\"\n";
  }

  // Starts the viewer and waits for its main window, focused.
  void Launch(const std::vector<std::string>& args = {})
  {
    viewer = std::make_unique<Viewer>(home, args);
    ASSERT_TRUE(e2e::WaitFor([&] { return (mainWindow = MainWindow()) != 0; }))
        << "no main window; printed:\n"
        << viewer->Output() << read_file(home + "/stderr.txt");
    ASSERT_TRUE(x().Activate(mainWindow));
  }

  void TearDown() override
  {
    if (HasFailure() && viewer != nullptr)
      std::cout << viewer->Report();
  }

  e2e::XSession& x() { return session->x; }

  // The viewer's main window: titled by the shown world, or the program.
  unsigned long MainWindow()
  {
    for (unsigned long window : x().Clients()) {
      std::string title = x().Title(window);
      if (x().Pid(window) == viewer->Pid() && !x().Geometry(window).Empty()
          && (title.rfind("Velurn ", 0) == 0 || title.find(" - Velurn") != std::string::npos))
        return window;
    }
    return 0;
  }

  unsigned long Window(const std::string& title)
  {
    unsigned long window = 0;
    e2e::WaitFor([&] { return (window = x().FindWindow(viewer->Pid(), title)) != 0; });
    return window;
  }

  // Waits until the text shows inside the area; where it is.
  Point WaitForText(const std::function<Rect()>& area, const std::string& text)
  {
    Point at;
    e2e::WaitFor([&] {
      at = e2e::FindText(x().Grab(), area(), text);
      return at.Found();
    });
    // What the screen showed instead.
    const char* folder = std::getenv("VELURN_E2E_SCREENSHOTS");
    if (!at.Found() && folder != nullptr && folder[0] != '\0') {
      std::string name = text;
      std::replace(name.begin(), name.end(), '/', '_');
      x().Grab().SavePNG((std::string(folder) + "/missing " + name + ".png").c_str());
    }
    return at;
  }
  Point WaitForText(unsigned long window, const std::string& text)
  {
    return WaitForText([this, window] { return x().Geometry(window); }, text);
  }
  bool Gone(unsigned long window, const std::string& text)
  {
    return e2e::WaitFor(
        [&] { return !e2e::FindText(x().Grab(), x().Geometry(window), text).Found(); });
  }

  // The shown menu window, once there.
  Rect Menu()
  {
    Rect menu;
    e2e::WaitFor([&] {
      std::vector<Rect> popups = x().Popups();
      if (!popups.empty())
        menu = popups.back();
      return !popups.empty();
    });
    return menu;
  }

  // Clicks a title of the menu bar, then an item of its menu.
  void Choose(const std::string& title, const std::string& item, const char* shot = nullptr)
  {
    Point at = WaitForText(mainWindow, title);
    ASSERT_TRUE(at.Found()) << "no menu title " << title;
    x().Click(at);
    Rect menu = Menu();
    ASSERT_FALSE(menu.Empty()) << "the " << title << " menu did not open";
    Point entry = WaitForText([=] { return menu; }, item);
    ASSERT_TRUE(entry.Found()) << "no " << item << " in the " << title << " menu";
    if (shot != nullptr)
      Screenshot(shot, mainWindow, menu);
    x().Click(entry);
    ASSERT_TRUE(e2e::WaitFor([&] { return x().Popups().empty(); })) << "the menu stayed";
  }

  // With VELURN_E2E_SCREENSHOTS set: the window with its decorations (and a
  // menu over it) as a PNG of that name.
  void Screenshot(const char* name, unsigned long window, Rect also = Rect())
  {
    const char* folder = std::getenv("VELURN_E2E_SCREENSHOTS");
    if (folder == nullptr || folder[0] == '\0')
      return;
    Rect frame = x().Frame(window);
    if (!also.Empty()) {
      int right = std::max(frame.Right(), also.Right());
      int bottom = std::max(frame.Bottom(), also.Bottom());
      frame.x = std::min(frame.x, also.x);
      frame.y = std::min(frame.y, also.y);
      frame.width = right - frame.x;
      frame.height = bottom - frame.y;
    }
    Image shot = x().Grab().Crop(BRect(frame.x, frame.y, frame.Right() - 1, frame.Bottom() - 1));
    EXPECT_EQ(shot.SavePNG((std::string(folder) + "/" + name + ".png").c_str()), B_OK) << name;
  }

  Rect Area() { return x().Geometry(mainWindow); }

  std::string home;
  std::unique_ptr<Viewer> viewer;
  unsigned long mainWindow = 0;
};

TEST_F(DesktopTest, OpensTwoFilesFromTheMenuAndListsThemInTheOrderChosen)
{
  // The first takes longer to read than the second, whose load ends first.
  // Names without descenders: the list's rows cut them.
  write_strip(home + "/models/first.stl", 60000);
  write_strip(home + "/models/later.stl", 2);
  std::ofstream(home + "/models/notes.txt") << "not a model\n";
  Launch();
  Choose("File", "Open...", "menu");
  unsigned long panel = Window("Open");
  ASSERT_NE(panel, 0u) << "no Open panel";
  ASSERT_TRUE(x().Activate(panel));
  // Clicks this near within the double-click time make a double click,
  // which opens: a user's next click comes later.
  auto apart = [] { std::this_thread::sleep_for(std::chrono::milliseconds(700)); };
  // Home first; a folder opens with a double click.
  Point folder = WaitForText(panel, "models/");
  ASSERT_TRUE(folder.Found());
  x().Click(folder, 1, 2);
  apart();
  Point first = WaitForText(panel, "first.stl");
  Point later = WaitForText(panel, "later.stl");
  ASSERT_TRUE(first.Found() && later.Found());
  // Only the readers' types are listed.
  EXPECT_FALSE(e2e::FindText(x().Grab(), x().Geometry(panel), "notes.txt").Found());
  x().Click(first);
  apart();
  // A row far right of its name shows whether it is selected, as a row
  // below the files shows the list's ground.
  auto selected = [&](Point row) {
    Image screen = x().Grab();
    Point ground{row.x + 150, later.y + 3 * (later.y - first.y)};
    return !same_colour(screen, Point{row.x + 150, row.y}, ground);
  };
  ASSERT_TRUE(e2e::WaitFor([&] { return selected(first); })) << "first.stl is not selected";
  // Shift let go at once after the click: the click still had it.
  x().Hold("Shift_L", true);
  x().Click(later);
  x().Hold("Shift_L", false);
  bool both = e2e::WaitFor([&] { return selected(later); });
  ASSERT_TRUE(both && selected(first)) << "Shift+click did not add later.stl to the selection";
  Screenshot("file-panel", panel);
  Point open = WaitForText(panel, "Open");
  ASSERT_TRUE(open.Found());
  x().Click(open);
  ASSERT_TRUE(e2e::WaitFor([&] { return x().FindWindow(viewer->Pid(), "Open") == 0; }))
      << "the panel stayed";

  // Both worlds, in the order given, whatever order their loads ended in.
  Point listedFirst = WaitForText(mainWindow, "first.stl");
  Point second = WaitForText(mainWindow, "later.stl");
  ASSERT_TRUE(listedFirst.Found() && second.Found()) << "the worlds list lacks a world; printed:\n"
                                                     << viewer->Output();
  EXPECT_LT(listedFirst.y, second.y) << "first.stl is listed after later.stl";
}

TEST_F(DesktopTest, ReloadsAFileChangedOnDiskInPlace)
{
  write_fan(home + "/models/fan.ply", 137);
  Launch({home + "/models/fan.ply"});
  ASSERT_TRUE(e2e::WaitFor([&] { return x().Title(mainWindow) == "fan.ply - Velurn"; }))
      << x().Title(mainWindow);
  x().Keys({"i"});
  ASSERT_TRUE(WaitForText(mainWindow, "137").Found()) << "the facts show no 137 vertices";
  write_fan(home + "/models/fan.ply", 251);
  Choose("File", "Reload");
  EXPECT_TRUE(WaitForText(mainWindow, "Reloaded fan.ply").Found());
  EXPECT_TRUE(viewer->Printed("~ fan.ply"));
  // The facts follow the world's new scene.
  x().Keys({"i"});
  x().Keys({"i"});
  EXPECT_TRUE(WaitForText(mainWindow, "251").Found()) << "the facts show no 251 vertices";
}

TEST_F(DesktopTest, FollowsAFileChangedOnDiskWithoutAsking)
{
  // Following changes is an option of its own; a build without it has
  // nothing to follow.
  FILE* help = popen(VELURN_BINARY_DIR "/bin/Velurn --help", "r");
  std::string usage;
  for (int c; help != nullptr && (c = std::fgetc(help)) != EOF;)
    usage += char(c);
  if (help != nullptr)
    pclose(help);
  if (usage.find("--watch") == std::string::npos)
    GTEST_SKIP() << "this viewer has no --watch";
  write_fan(home + "/models/fan.ply", 137);
  Launch({"--watch", home + "/models/fan.ply"});
  ASSERT_TRUE(e2e::WaitFor([&] { return x().Title(mainWindow) == "fan.ply - Velurn"; }))
      << x().Title(mainWindow);
  // Saved in place, as many editors do.
  write_fan(home + "/fan-new.ply", 251);
  std::ifstream in(home + "/fan-new.ply");
  std::ofstream(home + "/models/fan.ply", std::ios::trunc) << in.rdbuf();
  EXPECT_TRUE(viewer->Printed("~ fan.ply")) << viewer->Output();
  x().Keys({"i"});
  EXPECT_TRUE(WaitForText(mainWindow, "251").Found()) << "the facts show no 251 vertices";
}

TEST_F(DesktopTest, SavesAPictureIntoThePicturesFolder)
{
  Launch({"--size", "640x440", VELURN_SOURCE_DIR "/samples/nff/lamp.nff"});
  ASSERT_TRUE(e2e::WaitFor([&] { return x().Title(mainWindow) == "lamp.nff - Velurn"; }))
      << x().Title(mainWindow);
  Screenshot("lit-model", mainWindow);
  x().Keys({"Control_L", "s"});
  fs::path saved;
  ASSERT_TRUE(e2e::WaitFor([&] {
    for (const fs::directory_entry& entry : fs::directory_iterator(home + "/Images")) {
      if (entry.path().extension() == ".png")
        saved = entry.path();
    }
    return !saved.empty();
  })) << "no PNG in the pictures folder; printed:\n"
      << viewer->Output();
  EXPECT_EQ(read_file(saved.string()).substr(0, 8), "\x89PNG\r\n\x1a\n");
  // The status line ends with the picture's name.
  EXPECT_TRUE(WaitForText(mainWindow, saved.filename().string()).Found());
  EXPECT_TRUE(viewer->Printed("Picture saved to " + saved.string()));
}

TEST_F(DesktopTest, ShowsTheKeysAndTheFactsOverTheView)
{
  Launch({"--size", "640x440", VELURN_SOURCE_DIR "/samples/nff/lamp.nff"});
  ASSERT_TRUE(e2e::WaitFor([&] { return x().Title(mainWindow) == "lamp.nff - Velurn"; }));
  x().Keys({"F1"});
  ASSERT_TRUE(WaitForText(mainWindow, "show or hide these keys").Found());
  EXPECT_TRUE(WaitForText(mainWindow, "Ctrl+O").Found());
  Screenshot("keys", mainWindow);
  x().Keys({"F1"});
  EXPECT_TRUE(Gone(mainWindow, "show or hide these keys"));

  Choose("View", "Facts (I)");
  EXPECT_TRUE(WaitForText(mainWindow, "vertices").Found());
  EXPECT_TRUE(WaitForText(mainWindow, "materials").Found());
  Screenshot("facts", mainWindow);
  x().Keys({"i"});
  EXPECT_TRUE(Gone(mainWindow, "vertices"));

  // Quit ends it as a user would.
  x().Keys({"Control_L", "q"});
  EXPECT_EQ(viewer->WaitForExit(), 0);
}

TEST_F(DesktopTest, ShowsTheFullReasonForAFileNoReaderTakesAndAMissingOne)
{
  std::ofstream(home + "/notes.txt") << "not a model\n";
  Launch({home + "/notes.txt", home + "/gone.nff"});
  const std::string reason =
      "no reader takes this file (not one of the formats of the readers listed)";
  unsigned long loads = 0;
  ASSERT_TRUE(e2e::WaitFor([&] {
    for (unsigned long window : x().Clients()) {
      if (x().Pid(window) == viewer->Pid() && window != mainWindow && !x().Geometry(window).Empty())
        loads = window;
    }
    return loads != 0;
  })) << "no load window";
  // Widened, the row shows all of the reason.
  Rect frame = x().Geometry(loads);
  x().MoveResize(loads, 20, 20, 900, frame.height);
  ASSERT_TRUE(e2e::WaitFor([&] { return x().Geometry(loads).width == 900; }))
      << "the load window cannot be widened: " << x().Geometry(loads).width << " wide";
  Point at = WaitForText(loads, reason);
  EXPECT_TRUE(at.Found()) << "the load window does not show: " << reason << "\n("
                          << x().Title(loads) << ", " << x().Geometry(loads).width << " wide)";
  EXPECT_TRUE(WaitForText(loads, "cannot be opened: no such file").Found())
      << "a missing file given on the command line has no row";
}

}  // namespace

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  session = new DesktopSession;
  ::testing::AddGlobalTestEnvironment(session);
  return RUN_ALL_TESTS();
}
