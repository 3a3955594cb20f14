#pragma once

#include "platform/graphics/Rect.h"
#include "platform/headless/Headless.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

class FrameCountingView;
class LoaderItem;
class LoadersRoster;
class VelurnAppli;
class WorldItem;
class WorldsRoster;
class BWindow;

// The whole viewer in this process on the headless display, beside an
// "add-ons" directory of its own (links to the built readers and the slow
// test reader), run from its application thread as the real one is.
class ViewerTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the viewer and waits until it has listed its add-ons. `before`
  // runs on the application thread before Run.
  void Launch(const std::function<void(VelurnAppli*)>& before = {});
  // Asks it to quit and waits for its end.
  void Quit();
  // Runs a whole viewer to its end on this thread, as the snapshot mode
  // does (`before` sets it up before Run), and gives its exit status.
  int RunToEnd(const std::function<void(VelurnAppli*)>& before);

  // With the window locked.
  void InMain(const std::function<void()>& f);
  void InLoad(const std::function<void()>& f);
  WorldsRoster* Worlds() const;
  LoadersRoster* Loaders() const;
  FrameCountingView* View() const;

  std::vector<std::string> WorldNames();
  std::vector<std::string> AddOnNames();
  int32 Selected();
  int32 CountLoaders();
  // Polls until the predicate holds; false on time-out.
  bool WaitFor(const std::function<bool()>& predicate, bigtime_t timeout = 20000000);
  bool WaitForWorlds(size_t count);
  // No loader left and the worlds list as expected.
  bool WaitForLoaded(size_t worlds);

  void Drop(const std::vector<std::string>& paths, uint32 modifiers = 0);
  // A frame drawn by the render thread after everything so far, and the
  // main window's pixels then.
  platform::headless::Image Redrawn();
  platform::headless::Image Pixels();

  // Files: a sample of the source tree, and slow-reader files in the
  // viewer's directory that load until released.
  static std::string Sample(const char* path);
  std::string SlowFile(const char* name);
  void Release(const std::string& slowFile);

  // What the viewer printed so far.
  std::string Printed();
  bool WaitForPrinted(const std::string& text);

  VelurnAppli* app = nullptr;
  BWindow* mainWindow = nullptr;
  BWindow* loadWindow = nullptr;
  std::string appDir;
  std::string addOnsDir;
  // $XDG_DATA_HOME/velurn/add-ons, made by the viewer when it starts.
  std::string UserAddOnsDir() const { return appDir + "/data/velurn/add-ons"; }

private:
  void LinkAddOns();

  std::thread appThread;
  int savedStdout = -1;
};

// The menu bar's height: the described layout sits under it.
const float kMenuBar = 20;
// The 3-D view's rectangle in the main window, under the menu bar.
const BRect kViewFrame(90, kMenuBar, 409, 239 + kMenuBar);

bool same_rgb(rgb_color a, rgb_color b);
// A PNG file's pixels; width 0 when it cannot be read.
platform::headless::Image read_png(const std::string& path);
// Pixels of the rectangle that are not of that colour.
int32 count_other(const platform::headless::Image& image, BRect rect, rgb_color colour);
std::ostream& operator<<(std::ostream& out, rgb_color c);
