// Redraws of large worlds in the 3-D view through its render thread, at the
// main window's 320 x 240, on whatever OpenGL EGL gives (Mesa's llvmpipe
// here). A pass is measured from the redraw request to its frame being in
// the window.
#include "lib/sorvane/Sorvane.h"
#include "platform/app/Application.h"
#include "platform/headless/Headless.h"
#include "platform/interface/Window.h"
#include "viewer/render/OpenGLView.h"
#include "viewer/render/RenderModes.h"
#include "viewer/render/TextureCache.h"
#include "viewer/render/tests/SphereScene.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>

namespace {

// Processor time of the calling thread, in nanoseconds: the render
// thread's share of a pass, steadier than the clock on a busy machine.
int64 thread_cpu_ns()
{
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return int64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

class PassView : public OpenGLView {
public:
  PassView()
      : OpenGLView(BRect(0, 0, 319, 239), "openGLview", B_FOLLOW_NONE, B_WILL_DRAW | B_FRAME_EVENTS,
                   BGL_RGB | BGL_DOUBLE | BGL_DEPTH)
  {
  }

  void Draw(BRect update) override
  {
    if (find_thread(nullptr) == Window()->Thread()) {
      OpenGLView::Draw(update);
      return;
    }
    int64 before = thread_cpu_ns();
    OpenGLView::Draw(update);
    int64 spent = thread_cpu_ns() - before;
    std::lock_guard<std::mutex> guard(fMutex);
    fPasses++;
    fDrawCpu = spent;
    fDrawn.notify_all();
  }

  // The render thread's processor time in the last pass's drawing.
  int64 DrawCpu()
  {
    std::lock_guard<std::mutex> guard(fMutex);
    return fDrawCpu;
  }

  int64 Passes()
  {
    std::lock_guard<std::mutex> guard(fMutex);
    return fPasses;
  }

  void WaitForPasses(int64 count)
  {
    std::unique_lock<std::mutex> lock(fMutex);
    fDrawn.wait(lock, [&] { return fPasses > count; });
  }

private:
  std::mutex fMutex;
  std::condition_variable fDrawn;
  int64 fPasses = 0;
  int64 fDrawCpu = 0;
};

struct Viewer {
  Viewer()
  {
    app = std::make_unique<BApplication>("application/x-vnd.Velurn-bench-app");
    window = new BWindow(BRect(100, 100, 419, 339), "bench", B_TITLED_WINDOW_LOOK,
                         B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE);
    window->Show();
    view = new PassView;
    window->Lock();
    window->AddChild(view);
    window->Unlock();
  }
  ~Viewer()
  {
    if (window->Lock())
      window->Quit();
  }

  // Asks for a redraw as a key does, waits for the frame and returns the
  // passes drawn.
  int64 Redraw(const char* key = "6")
  {
    int64 before = view->Passes();
    window->Lock();
    view->KeyDown(key, 1);
    window->Unlock();
    view->WaitForPasses(before);
    window->Lock();
    window->Unlock();
    return view->Passes() - before;
  }

  void Show(pScene* scene, RenderModes* modes, TextureCache* textures = nullptr)
  {
    int64 before = view->Passes();
    window->Lock();
    view->SetScene(scene, modes, textures);
    window->Unlock();
    if (scene != nullptr)
      view->WaitForPasses(before);
  }

  std::unique_ptr<BApplication> app;
  BWindow* window;
  PassView* view;
};

Viewer& viewer()
{
  static Viewer* shared = new Viewer;
  return *shared;
}

// An uncompressed 32-bit TGA of side x side: a checkerboard of 64 squares
// a side in two colours, with a gradient over it.
std::shared_ptr<const std::vector<uint8>> texture_image(int32 side)
{
  auto bytes = std::make_shared<std::vector<uint8>>(18 + size_t(side) * size_t(side) * 4);
  uint8* header = bytes->data();
  header[2] = 2;
  header[12] = uint8(side & 0xFF);
  header[13] = uint8(side >> 8);
  header[14] = uint8(side & 0xFF);
  header[15] = uint8(side >> 8);
  header[16] = 32;
  header[17] = 8;
  uint8* p = bytes->data() + 18;
  for (int32 y = 0; y < side; y++) {
    for (int32 x = 0; x < side; x++, p += 4) {
      bool dark = ((x * 64 / side) + (y * 64 / side)) % 2 == 0;
      p[0] = uint8(dark ? 60 : 230);
      p[1] = uint8(x * 255 / side);
      p[2] = uint8(y * 255 / side);
      p[3] = 255;
    }
  }
  return bytes;
}

// 500 x 1000 cells: 1,000,000 triangles.
const int32 kStacks = 500;
const int32 kSlices = 1000;

// Page faults and processor time of the whole process (render thread and
// rasterizer threads): less at the mercy of a loaded machine than the clock.
struct Usage {
  Usage()
  {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    faults = u.ru_minflt + u.ru_majflt;
    cpu = u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  }
  long faults;
  double cpu;
};

// The camera of the scene (1.5 radii from the centre: a close view, much of
// the sphere outside the picture), or framed as the viewer shows a new world.
// Textured, with an image of `textureSide` pixels a side.
void Redraw(benchmark::State& state, RenderModes modes, int32 band, bool transparent,
            bool framed = false, int32 textureSide = 0)
{
  Viewer& v = viewer();
  std::unique_ptr<pScene> scene(sphere_scene(
      kStacks, kSlices, band, transparent, textureSide > 0 ? texture_image(textureSide) : nullptr));
  if (framed) {
    v.window->Lock();
    v.view->FrameScene(scene.get());
    v.window->Unlock();
  }
  TextureCache textures{entry_ref()};
  v.Show(scene.get(), &modes, &textures);
  Usage before;
  double drawCpu = 0;
  for (auto _ : state) {
    v.Redraw();
    drawCpu += double(v.view->DrawCpu());
  }
  Usage after;
  double passes = double(state.iterations());
  state.counters["faults_per_pass"] = double(after.faults - before.faults) / passes;
  state.counters["cpu_ms_per_pass"] = (after.cpu - before.cpu) * 1000 / passes;
  state.counters["render_cpu_ms"] = drawCpu / passes / 1e6;
  state.counters["triangles"] = double(2 * kStacks * kSlices);
  v.Show(nullptr, nullptr);
}

void Redraw1MTrianglesDefaultModes(benchmark::State& state)
{
  Redraw(state, RenderModes(), kStacks, false);
}
BENCHMARK(Redraw1MTrianglesDefaultModes)->Unit(benchmark::kMillisecond)->UseRealTime();

RenderModes lit_smooth_no_culling()
{
  RenderModes modes;
  modes.lighting = 0;
  modes.shading = RenderModes::kSmooth;
  modes.culling = RenderModes::kCullOff;
  return modes;
}

// A redraw in a view of width x height pixels (the window grown to it).
void RedrawSized(benchmark::State& state, RenderModes modes, bool framed = false,
                 int32 textureSide = 0)
{
  Viewer& v = viewer();
  float width = float(state.range(0) - 1);
  float height = float(state.range(1) - 1);
  auto resize = [&](float w, float h) {
    v.window->Lock();
    v.window->ResizeTo(w, h);
    v.view->ResizeTo(w, h);
    v.window->Unlock();
    platform::headless::Settle(v.window);
  };
  resize(width, height);
  v.window->Lock();
  state.counters["view_width"] = v.view->Bounds().Width() + 1;
  v.window->Unlock();
  Redraw(state, modes, kStacks, false, framed, textureSide);
  resize(319, 239);
}

void Redraw1MTrianglesDefaultModesSized(benchmark::State& state)
{
  RedrawSized(state, RenderModes());
}
BENCHMARK(Redraw1MTrianglesDefaultModesSized)
    ->Args({320, 240})
    ->Args({1280, 960})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void Redraw1MTrianglesLitSmoothNoCulling(benchmark::State& state)
{
  Redraw(state, lit_smooth_no_culling(), kStacks, false);
}
BENCHMARK(Redraw1MTrianglesLitSmoothNoCulling)->Unit(benchmark::kMillisecond)->UseRealTime();

void Redraw1MTrianglesLitSmoothNoCullingSized(benchmark::State& state)
{
  RedrawSized(state, lit_smooth_no_culling());
}
BENCHMARK(Redraw1MTrianglesLitSmoothNoCullingSized)
    ->Args({1280, 960})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first picture of a new world as it opens, lit and smooth, in the
// built view and in a large one.
void Redraw1MTrianglesFramedLitSmoothSized(benchmark::State& state)
{
  RenderModes modes;
  modes.shading = RenderModes::kSmooth;
  RedrawSized(state, modes, true);
}
BENCHMARK(Redraw1MTrianglesFramedLitSmoothSized)
    ->Args({320, 240})
    ->Args({640, 480})
    ->Args({1280, 960})
    ->Args({2560, 1920})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same with a 2048 x 2048 texture over the sphere: beside the one
// above, what texturing costs a redraw.
void Redraw1MTrianglesFramedLitSmoothTexturedSized(benchmark::State& state)
{
  RenderModes modes;
  modes.shading = RenderModes::kSmooth;
  RedrawSized(state, modes, true, 2048);
}
BENCHMARK(Redraw1MTrianglesFramedLitSmoothTexturedSized)
    ->Args({320, 240})
    ->Args({1280, 960})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Culling on: the faces turned away from the eye are discarded.
void Redraw1MTrianglesCulled(benchmark::State& state)
{
  RenderModes modes;
  modes.culling = RenderModes::kCullCounterClockwise;
  Redraw(state, modes, kStacks, false);
}
BENCHMARK(Redraw1MTrianglesCulled)->Unit(benchmark::kMillisecond)->UseRealTime();

// The default picture with lighting: each face lit by its own normal.
void Redraw1MTrianglesLitFlat(benchmark::State& state)
{
  RenderModes modes;
  modes.lighting = 0;
  Redraw(state, modes, kStacks, false);
}
BENCHMARK(Redraw1MTrianglesLitFlat)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first picture of a new world: all of the sphere in the view.
void Redraw1MTrianglesFramed(benchmark::State& state)
{
  RenderModes modes;
  if (state.range(0) == 1) {
    modes.lighting = 0;
    modes.shading = RenderModes::kSmooth;
  } else {
    modes.lighting = RenderModes::kLightingOff;
  }
  Redraw(state, modes, kStacks, false, true);
}
BENCHMARK(Redraw1MTrianglesFramed)
    ->ArgName("lit_smooth")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 50 materials, every second one transparent: two passes, 50 runs each.
void Redraw1MTrianglesTransparentBands(benchmark::State& state)
{
  RenderModes modes;
  modes.transparency = RenderModes::kTransparencyOn;
  Redraw(state, modes, 10, true);
}
BENCHMARK(Redraw1MTrianglesTransparentBands)->Unit(benchmark::kMillisecond)->UseRealTime();

void Redraw1MTrianglesLines(benchmark::State& state)
{
  RenderModes modes;
  modes.frontFaces = RenderModes::kLines;
  modes.backFaces = RenderModes::kLines;
  Redraw(state, modes, kStacks, false);
}
BENCHMARK(Redraw1MTrianglesLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// Showing a new world: its geometry is compiled by the first pass, lit or
// not; textured, its 2048 x 2048 image is decoded and made a GL texture too.
void ShowNew1MTriangleWorld(benchmark::State& state)
{
  Viewer& v = viewer();
  RenderModes modes;
  modes.lighting = state.range(0) == 1 ? 0 : RenderModes::kLightingOff;
  auto image = state.range(1) == 1 ? texture_image(2048) : nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<pScene> scene(sphere_scene(kStacks, kSlices, kStacks, false, image));
    TextureCache textures{entry_ref()};
    state.ResumeTiming();
    v.Show(scene.get(), &modes, &textures);
    state.PauseTiming();
    v.Show(nullptr, nullptr);
    scene.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(ShowNew1MTriangleWorld)
    ->ArgNames({"lit_flat", "textured"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// A burst of 100 requests while a pass draws: the counter is the passes it
// cost, the pass in progress included.
void BurstOf100Requests(benchmark::State& state)
{
  Viewer& v = viewer();
  RenderModes modes;
  std::unique_ptr<pScene> scene(sphere_scene(kStacks, kSlices, kStacks, false));
  v.Show(scene.get(), &modes);
  int64 passes = 0;
  for (auto _ : state) {
    int64 before = v.view->Passes();
    for (int32 i = 0; i < 100; i++) {
      v.window->Lock();
      v.view->KeyDown("6", 1);
      v.window->Unlock();
    }
    v.view->WaitForPasses(before);
    snooze(300000);
    passes += v.view->Passes() - before;
  }
  state.counters["passes"] = double(passes) / double(state.iterations());
  v.Show(nullptr, nullptr);
}
BENCHMARK(BurstOf100Requests)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
