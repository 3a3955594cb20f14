/*
 * Sets up the window, view and panel the render tests drive, and lets a test wait for drawing done
 * on another thread. The view counts each pass of the render thread under a mutex; a helper reads
 * the count, makes its request and waits for the count to pass what it read. Requests are made
 * with the window locked, but waits come after the unlock, since a pass needs the window to draw.
 * Images are then captured from the window, and the free functions build small scenes and compare
 * exact colours.
 */
#include "RenderTesting.h"

#include "lib/sorvane/pMaterial.h"
#include "lib/sorvane/pObject.h"
#include "platform/app/Message.h"
#include "platform/display/Display.h"
#include "platform/interface/Menu.h"
#include "platform/interface/MenuField.h"
#include "platform/interface/MenuItem.h"
#include "viewer/render/ViewerMessages.h"

#include <chrono>
#include <cmath>
#include <cstring>

namespace {

// Rounded down to whole coordinates: a frame from 0 to 319 gives 159, not 159.5.
BPoint centre(BRect frame)
{
  return BPoint(std::floor((frame.left + frame.right) / 2),
                std::floor((frame.top + frame.bottom) / 2));
}

// Told by the thread's name, so a RenderScene called from a thread of another name draws but is
// not counted.
bool on_render_thread()
{
  thread_info info{};
  return get_thread_info(find_thread(nullptr), &info) == B_OK
         && std::strcmp(info.name, "renderer") == 0;
}

// A shown window of that title; one busy elsewhere is passed over.
BWindow* wait_for_window(const char* title)
{
  // Times are in microseconds: five seconds in all, a millisecond for each try at a lock.
  bigtime_t deadline = system_time() + 5000000;
  while (system_time() < deadline) {
    for (BWindow* w : platform::headless::Windows()) {
      if (!BLooper::LockLooper(w, 1000, nullptr))
        continue;
      bool match = std::strcmp(w->Title(), title) == 0 && !w->IsHidden();
      w->Unlock();
      if (match && platform::headless::Settle(w))
        return w;
    }
    snooze(1000);
  }
  return nullptr;
}

}  // namespace

CountingView::CountingView(BRect frame)
    : OpenGLView(frame, "openGLview", B_FOLLOW_NONE, B_WILL_DRAW | B_FRAME_EVENTS,
                 BGL_RGB | BGL_DOUBLE | BGL_DEPTH)
{
}

void CountingView::RenderScene()
{
  OpenGLView::RenderScene();
  if (!on_render_thread())
    return;
  // The hook gets the number of passes counted before this one, 0 for the first. It runs without
  // fMutex, so it may call Passes itself, and before the count rises, so a waiter wakes only once
  // the hook is done.
  int32 pass = Passes();
  if (duringPass)
    duringPass(pass);
  {
    std::lock_guard<std::mutex> guard(fMutex);
    fPasses++;
  }
  fDrawn.notify_all();
}

int32 CountingView::Passes()
{
  std::lock_guard<std::mutex> guard(fMutex);
  return fPasses;
}

bool CountingView::WaitForPasses(int32 count, bigtime_t timeout)
{
  std::unique_lock<std::mutex> lock(fMutex);
  // True at once if the count is already past; false if the time runs out first. With 3 read
  // before a request, the fourth pass ends the wait.
  return fDrawn.wait_for(lock, std::chrono::microseconds(timeout), [&] { return fPasses > count; });
}

void CountingView::PassWaitsForWindow()
{
  {
    std::lock_guard<std::mutex> guard(fMutex);
    fWindowWaits++;
  }
  // Both counters share this condition, so all waiters are woken and each tests its own.
  fDrawn.notify_all();
}

int32 CountingView::WindowWaits()
{
  std::lock_guard<std::mutex> guard(fMutex);
  return fWindowWaits;
}

bool CountingView::WaitForWindowWaits(int32 count, bigtime_t timeout)
{
  std::unique_lock<std::mutex> lock(fMutex);
  return fDrawn.wait_for(lock, std::chrono::microseconds(timeout),
                         [&] { return fWindowWaits > count; });
}

ViewerWindow::ViewerWindow(BRect frame)
    : BWindow(frame, "Velurn test", B_TITLED_WINDOW_LOOK, B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE)
{
}

void ViewerWindow::MessageReceived(BMessage* message)
{
  if (message->what == RENDER_MODE_CHANGED) {
    if (BView* gl = FindView("openGLview"))
      gl->MessageReceived(message);
    return;
  }
  BWindow::MessageReceived(message);
}

RenderModes RenderTest::Unlit()
{
  RenderModes unlit;
  // Adds the off flag to the default lighting bits, which stay set.
  unlit.lighting |= RenderModes::kLightingOff;
  return unlit;
}

void RenderTest::SetUp()
{
  modes = Unlit();
  platform::select_display("headless");
  app = new BApplication("application/x-vnd.Velurn-render-tests");
  window = new ViewerWindow(BRect(100, 100, 509, 447));
  window->Show();
  view = new CountingView(kViewRect);
  ASSERT_EQ(view->InitCheck(), B_OK);
  panel =
      new OpenGLConfigView(BRect(0, 245, 319, 324), "OpenGL config", B_FOLLOW_NONE, B_WILL_DRAW);
  // The window's thread runs from Show on, so the children are attached under its lock.
  Locked([&] {
    window->AddChild(view);
    window->AddChild(panel);
    view->SetConfigView(panel);
  });
}

void RenderTest::TearDown()
{
  // Quit needs the lock and destroys the window with its attached children, so there is no unlock
  // and no delete of them here. The scenes, as members, go later.
  if (window != nullptr && window->Lock())
    window->Quit();
  delete app;
}

pScene* RenderTest::NewScene(float r, float g, float b)
{
  // Growing the vector moves only the owners, so pointers handed out earlier stay valid.
  scenes.emplace_back(new_scene(r, g, b));
  return scenes.back().get();
}

void RenderTest::Locked(const std::function<void()>& f)
{
  // A failed lock leaves only this function: f is not run and the caller goes on. An ASSERT inside
  // f likewise returns from f alone, so the unlock still follows.
  ASSERT_TRUE(window->Lock());
  f();
  window->Unlock();
}

// Counted and asked under one hold of the window: a pass still due for an
// earlier request, which takes the window first, is not taken for this one.
void RenderTest::Show(pScene* shown, RenderModes* record, TextureCache* textures)
{
  int32 before = 0;
  Locked([&] {
    before = view->Passes();
    view->SetScene(shown, record, textures);
  });
  if (shown != nullptr) {
    ASSERT_TRUE(view->WaitForPasses(before));
  }
}

void RenderTest::Change(const std::function<void(RenderModes&)>& edit)
{
  int32 before = 0;
  Locked([&] {
    before = view->Passes();
    edit(*view->Modes());
    // Handing the view its own scene and record again is what asks for the pass awaited below.
    view->SetScene(view->Scene(), view->Modes());
  });
  ASSERT_TRUE(view->WaitForPasses(before));
}

void RenderTest::SettleView()
{
  for (;;) {
    int32 passes = 0;
    bool pending = false;
    // Read under one hold: a pass finishing between the two reads could leave a wait for one that
    // never comes.
    Locked([&] {
      passes = view->Passes();
      pending = view->RedrawPending();
    });
    if (!pending)
      return;
    ASSERT_TRUE(view->WaitForPasses(passes));
  }
}

platform::headless::Image RenderTest::Frame(int32 passesBefore)
{
  // EXPECT, because ASSERT cannot be used in a function returning a value; after a timeout the
  // window is captured as it is.
  EXPECT_TRUE(view->WaitForPasses(passesBefore));
  return Shot();
}

// A pass holds the window until its frame is in the window.
platform::headless::Image RenderTest::Shot()
{
  // The count rises inside RenderScene, before the pass lets go of the window, so a waiter may
  // arrive early; taking the lock once waits that pass out.
  Locked([] {});
  return platform::headless::Capture(window);
}

platform::headless::Image RenderTest::Redrawn(const std::function<void()>& request)
{
  SettleView();
  int32 before = view->Passes();
  request();
  return Frame(before);
}

void RenderTest::ClickControl(const char* name)
{
  BPoint where;
  Locked([&] {
    BView* control = panel->FindView(name);
    ASSERT_NE(control, nullptr) << name;
    where = centre(control->ConvertToWindow(control->Bounds()));
    where.x = control->ConvertToWindow(BPoint(6, 0)).x;
  });
  ASSERT_EQ(platform::headless::Click(window, where), B_OK);
}

void RenderTest::Choose(const char* field, const char* popup, const char* item)
{
  BPoint button;
  BPoint choice;
  Locked([&] {
    BMenuField* menuField = dynamic_cast<BMenuField*>(panel->FindView(field));
    ASSERT_NE(menuField, nullptr) << field;
    button = centre(menuField->ConvertToWindow(menuField->MenuFrame()));
    BMenu* menu = menuField->Menu();
    float width;
    float height;
    // The sizes go unused; the call is there to have the closed menu lay out its items before a
    // frame is read.
    menu->GetPreferredSize(&width, &height);
    ASSERT_NE(menu->FindItem(item), nullptr) << item;
    // In the menu's own coordinates, yet clicked as a point of the popup window, so the two must
    // share an origin.
    choice = centre(menu->FindItem(item)->Frame());
  });
  ASSERT_EQ(platform::headless::Click(window, button), B_OK);
  BWindow* shown = wait_for_window(popup);
  ASSERT_NE(shown, nullptr) << popup;
  ASSERT_EQ(platform::headless::Click(shown, choice), B_OK);
}

void RenderTest::PressKey(const char* bytes)
{
  ASSERT_EQ(platform::headless::Key(window, bytes), B_OK);
}

pScene* new_scene(float r, float g, float b)
{
  pScene* scene = new pScene("test scene", 4, 4, 4, 4, 4, 4);
  scene->background.Set(r, g, b);
  scene->backgroundGiven = true;
  return scene;
}

pMaterial* add_material(pScene* scene, float r, float g, float b, float opacity)
{
  pMaterial* m = new pMaterial("test material");
  m->diffuse.Set(r, g, b);
  m->opacity = opacity;
  scene->materials.AddItem(m);
  return m;
}

// Corners go up, right, down: clockwise on the screen.
pObject* add_square(pScene* scene, pMaterial* m, float z, float half, int32 n)
{
  // Vertex (i, j) has index i * side + j, i running along x and j along y. With n = 2, side is 3
  // and the last cell, i = j = 1, has a = 4 and corners 4, 5, 8, 7. n divides below, so it must be
  // at least 1.
  int32 side = n + 1;
  pObject* o = new pObject("square", side * side, 16, n * n, 16);
  for (int32 i = 0; i < side; i++) {
    for (int32 j = 0; j < side; j++)
      o->vertices->AddItem(pPoint3(-half + 2 * half * i / n, -half + 2 * half * j / n, z));
  }
  for (int32 i = 0; i < n; i++) {
    for (int32 j = 0; j < n; j++) {
      int32 a = i * side + j;
      o->faces.AddItem(new pFace(m, a, a + 1, a + side + 1, a + side));
    }
  }
  scene->objects.AddItem(o);
  return o;
}

void finish(pScene* scene)
{
  scene->Preprocess(nullptr, nullptr, 0, 1);
}

bool same_rgb(rgb_color a, rgb_color b)
{
  // Alpha is left out: colours differing only there count as the same.
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

std::ostream& operator<<(std::ostream& out, rgb_color c)
{
  // Cast to int, as the components would otherwise print as characters.
  return out << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ")";
}

int32 count_rgb(const platform::headless::Image& image, BRect rect, rgb_color c)
{
  int32 count = 0;
  // Both edges are included, so kViewRect covers 320 * 240 pixels.
  for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
    for (int32 x = int32(rect.left); x <= int32(rect.right); x++)
      count += same_rgb(image.At(x, y), c) ? 1 : 0;
  }
  return count;
}
