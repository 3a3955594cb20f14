#pragma once

#include "lib/sorvane/pScene.h"
#include "platform/app/Application.h"
#include "platform/headless/Headless.h"
#include "platform/interface/Window.h"
#include "viewer/render/OpenGLConfigView.h"
#include "viewer/render/OpenGLView.h"
#include "viewer/render/RenderModes.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The 3-D view as the main window holds it, counting the passes its render
// thread draws. A test may hook into a pass (on the render thread, with the
// window, GL context and scene locked).
class CountingView : public OpenGLView {
public:
  CountingView(BRect frame);

  void RenderScene() override;

  int32 Passes();
  // Waits until more than `count` passes have drawn their scene.
  bool WaitForPasses(int32 count, bigtime_t timeout = 5000000);
  // The times a pass found the window locked elsewhere and went on waiting
  // for it, and a wait until there were more than `count`.
  int32 WindowWaits();
  bool WaitForWindowWaits(int32 count, bigtime_t timeout = 5000000);

  std::function<void(int32 pass)> duringPass;

protected:
  void PassWaitsForWindow() override;

private:
  std::mutex fMutex;
  std::condition_variable fDrawn;
  int32 fPasses = 0;
  int32 fWindowWaits = 0;
};

// Hands the panel's messages to the 3-D view, as the main window does.
class ViewerWindow : public BWindow {
public:
  explicit ViewerWindow(BRect frame);
  void MessageReceived(BMessage* message) override;
};

// A shown window with the 3-D view at (0, 0)-(319, 239) and the panel
// under it at (0, 245).
class RenderTest : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A scene the fixture deletes once the window is gone.
  pScene* NewScene(float r = 0, float g = 0, float b = 1);
  // Runs f with the window locked.
  void Locked(const std::function<void()>& f);
  // Shows a scene with a record of its own (and the images its textures
  // come from) and waits for the frame.
  void Show(pScene* shown, RenderModes* record, TextureCache* textures = nullptr);
  // Changes the record as the panel would, and waits for the frame.
  void Change(const std::function<void(RenderModes&)>& edit);
  // Waits until no redraw asked is left to draw.
  void SettleView();
  // Waits for the next pass and reads the window.
  platform::headless::Image Frame(int32 passesBefore);
  // The window as the last pass left it.
  platform::headless::Image Shot();
  // The frame of a request made after every earlier one is drawn; the
  // request may come through the window's queue (a key, a click).
  platform::headless::Image Redrawn(const std::function<void()>& request);
  void ClickControl(const char* name);
  // Opens a menu field of the panel and chooses an item.
  void Choose(const char* field, const char* popup, const char* item);
  void PressKey(const char* bytes);

  // New worlds are lit; most tests here check what is drawn where by exact
  // colours, and draw unlit. Those about lighting say so.
  static RenderModes Unlit();

  BApplication* app = nullptr;
  ViewerWindow* window = nullptr;
  CountingView* view = nullptr;
  OpenGLConfigView* panel = nullptr;
  RenderModes modes;
  std::vector<std::unique_ptr<pScene>> scenes;
};

// Scenes drawn by the tests; new_scene's background is the clear colour. The default camera looks
// at the origin from 1.5 away; world z grows towards the viewer. Squares are wound so that the
// default culling keeps them.
pScene* new_scene(float r = 0, float g = 0, float b = 1);
pMaterial* add_material(pScene* scene, float r, float g, float b, float opacity = 1);
// A square of side 2 * half in the plane at depth z, as one quad, or as a
// grid of n x n quads.
pObject* add_square(pScene* scene, pMaterial* m, float z, float half, int32 n = 1);
// Normals, bounds and the default camera, without fitting.
void finish(pScene* scene);

bool same_rgb(rgb_color a, rgb_color b);
std::ostream& operator<<(std::ostream& out, rgb_color c);
int32 count_rgb(const platform::headless::Image& image, BRect rect, rgb_color c);

const rgb_color kBlack = make_color(0, 0, 0);
const rgb_color kWhite = make_color(255, 255, 255);
const rgb_color kRed = make_color(255, 0, 0);
const rgb_color kGreen = make_color(0, 255, 0);
const rgb_color kBlue = make_color(0, 0, 255);
const BRect kViewRect(0, 0, 319, 239);

#define EXPECT_RGB(image, x, y, colour) \
  EXPECT_PRED2(same_rgb, (image).At((x), (y)), (colour)) << "at (" << (x) << ", " << (y) << ")"
