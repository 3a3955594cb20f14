// Costs of the GUI layer on the headless display: drawing into a window,
// a full redraw, a GL frame copied into the window, and a message round trip.
#include "platform/app/Looper.h"
#include "platform/app/Message.h"
#include "platform/headless/Headless.h"
#include "platform/interface/View.h"
#include "platform/interface/Window.h"
#include "platform/opengl/GLView.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

namespace {

// The main window's size in the viewer.
const BRect kFrame(0, 0, 409, 347);

BWindow* shown_window()
{
  BWindow* window = new BWindow(kFrame, "bench", B_TITLED_WINDOW, B_NOT_RESIZABLE);
  window->Show();
  platform::headless::Settle(window);
  return window;
}

void quit(BWindow* window)
{
  if (window->Lock())
    window->Quit();
}

void FillRect320x240(benchmark::State& state)
{
  BWindow* window = shown_window();
  BView* view = new BView(BRect(0, 0, 319, 239), "v", B_FOLLOW_NONE, B_WILL_DRAW);
  window->Lock();
  window->AddChild(view);
  view->SetHighColor(200, 10, 10);
  for (auto _ : state)
    view->FillRect(view->Bounds());
  window->Unlock();
  state.SetItemsProcessed(state.iterations() * 320 * 240);
  quit(window);
}
BENCHMARK(FillRect320x240);

void DrawStatusText(benchmark::State& state)
{
  BWindow* window = shown_window();
  BView* view = new BView(BRect(0, 0, 199, 19), "v", B_FOLLOW_NONE, B_WILL_DRAW);
  window->Lock();
  window->AddChild(view);
  for (auto _ : state)
    view->DrawString("loading  42.5 %  9 h 99 min 99 s", BPoint(2, 14));
  window->Unlock();
  quit(window);
}
BENCHMARK(DrawStatusText);

// Invalidate the whole window and wait until its thread has redrawn it.
void RedrawWindowWithViews(benchmark::State& state)
{
  BWindow* window = shown_window();
  window->Lock();
  BView* background = new BView(kFrame, "background", B_FOLLOW_ALL, B_WILL_DRAW);
  background->SetViewColor(200, 200, 200);
  window->AddChild(background);
  for (int i = 0; i < 10; i++) {
    BView* child =
        new BView(BRect(5, 5 + i * 30, 84, 30 + i * 30), "row", B_FOLLOW_NONE, B_WILL_DRAW);
    child->SetViewColor(230, 230, 230);
    background->AddChild(child);
  }
  window->Unlock();
  for (auto _ : state) {
    window->Lock();
    background->Invalidate();
    window->Unlock();
    platform::headless::Settle(window);
  }
  quit(window);
}
BENCHMARK(RedrawWindowWithViews)->Unit(benchmark::kMicrosecond);

// The 3-D view's frame: clear, read back, copy into the window.
void GLFrame320x240(benchmark::State& state)
{
  BWindow* window = shown_window();
  BGLView* view = new BGLView(BRect(90, 0, 409, 239), "gl", B_FOLLOW_NONE, B_WILL_DRAW,
                              BGL_RGB | BGL_DOUBLE | BGL_DEPTH);
  window->Lock();
  window->AddChild(view);
  for (auto _ : state) {
    view->LockGL();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    view->SwapBuffers();
    view->UnlockGL();
  }
  window->Unlock();
  quit(window);
}
BENCHMARK(GLFrame320x240)->Unit(benchmark::kMicrosecond);

class Echo : public BLooper {
public:
  Echo() : BLooper("echo"), done(create_sem(0, "echo")) {}
  ~Echo() override { delete_sem(done); }
  void MessageReceived(BMessage*) override { release_sem(done); }
  sem_id done;
};

// Post a message to a looper's thread and wait until it was handled.
void MessageRoundTrip(benchmark::State& state)
{
  Echo* echo = new Echo;
  echo->Run();
  BMessage message(0x70696e67);
  message.AddInt32("mode", 0x1600);
  for (auto _ : state) {
    echo->PostMessage(&message);
    acquire_sem(echo->done);
  }
  if (echo->Lock())
    echo->Quit();
}
BENCHMARK(MessageRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
