// Frames of a 10,000,000-triangle sphere, framed and lit, in a 1280 x 960
// view on whatever OpenGL EGL gives (Mesa's llvmpipe here): while the camera
// is dragged (each frame a move: the simplified copy), and still (the whole
// world). A frame is timed from its request to its being in the window.
// With --write-ply <path> it writes the same sphere as binary PLY for other
// viewers and exits.
#include "lib/sorvane/Sorvane.h"
#include "platform/app/Application.h"
#include "platform/display/Display.h"
#include "platform/headless/Headless.h"
#include "platform/interface/Window.h"
#include "viewer/render/OpenGLView.h"
#include "viewer/render/RenderModes.h"
#include "viewer/render/tests/SphereScene.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

namespace {

// 2000 x 2500 cells of two triangles.
const int32 kStacks = 2000;
const int32 kSlices = 2500;
const int32 kWidth = 1280;
const int32 kHeight = 960;

// Resident and peak memory of the process, from the kernel.
size_t memory_kb(const char* field)
{
  std::ifstream status("/proc/self/status");
  std::string line;
  size_t length = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, length, field) == 0)
      return std::stoul(line.substr(length + 1));
  }
  return 0;
}

class FrameView : public OpenGLView {
public:
  FrameView()
      : OpenGLView(BRect(0, 0, kWidth - 1, kHeight - 1), "openGLview", B_FOLLOW_NONE,
                   B_WILL_DRAW | B_FRAME_EVENTS, BGL_RGB | BGL_DOUBLE | BGL_DEPTH)
  {
  }

  void RenderScene() override
  {
    OpenGLView::RenderScene();
    if (find_thread(nullptr) == Window()->Thread())
      return;
    std::lock_guard<std::mutex> guard(fMutex);
    fPasses++;
    fDrawn.notify_all();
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
};

struct Viewer {
  Viewer()
  {
    app = std::make_unique<BApplication>("application/x-vnd.Velurn-bench-redraw");
    window = new BWindow(BRect(0, 0, kWidth - 1, kHeight - 1), "bench", B_TITLED_WINDOW_LOOK,
                         B_NORMAL_WINDOW_FEEL, B_NOT_RESIZABLE);
    window->Show();
    view = new FrameView;
    window->Lock();
    window->AddChild(view);
    window->Unlock();
  }

  // A request as `ask` makes it (with the window locked), and its frame.
  void Frame(const std::function<void()>& ask)
  {
    int64 before = view->Passes();
    window->Lock();
    ask();
    window->Unlock();
    view->WaitForPasses(before);
    window->Lock();
    window->Unlock();
  }
  void Move()
  {
    Frame([&] { view->KeyDown("6", 1); });
  }
  // Asked as a changed option asks, without a move.
  void Still()
  {
    Frame([&] { view->SetScene(view->Scene(), view->Modes()); });
  }
  bool LastSimplified()
  {
    window->Lock();
    bool simplified = view->LastPassSimplified();
    window->Unlock();
    return simplified;
  }

  std::unique_ptr<BApplication> app;
  BWindow* window;
  FrameView* view;
};

// The sphere shown and framed, its copy made; what that cost.
struct World {
  World(Viewer& v, int32 stacks, int32 slices) : viewer(v)
  {
    size_t before = memory_kb("VmRSS:");
    bigtime_t start = system_time();
    scene.reset(sphere_scene(stacks, slices, stacks));
    triangles = 2.0 * stacks * slices;
    v.window->Lock();
    v.view->FrameScene(scene.get());
    v.window->Unlock();
    v.Frame([&] { v.view->SetScene(scene.get(), &modes); });
    loaded = (system_time() - start) / 1e6;
    shownPeakPerTriangle = double(memory_kb("VmHWM:") - before) * 1024 / triangles;
    start = system_time();
    for (;;) {
      v.window->Lock();
      SimplifiedWorld::State state = v.view->Simplified().GetState();
      copyBytes = double(v.view->Simplified().Bytes());
      copyTriangles = double(v.view->Simplified().Triangles());
      v.window->Unlock();
      if (state != SimplifiedWorld::State::kBuilding)
        break;
      snooze(100000);
      v.Still();
    }
    copySeconds = (system_time() - start) / 1e6;
    v.Still();
    residentPerTriangle = double(memory_kb("VmRSS:") - before) * 1024 / triangles;
    peakPerTriangle = double(memory_kb("VmHWM:") - before) * 1024 / triangles;
  }
  // Showing nothing clears the view without a pass.
  ~World()
  {
    viewer.window->Lock();
    viewer.view->SetScene(nullptr, nullptr);
    viewer.window->Unlock();
  }

  void Count(benchmark::State& state) const
  {
    state.counters["triangles"] = triangles;
    state.counters["copy_triangles"] = copyTriangles;
    state.counters["copy_MB"] = copyBytes / 1e6;
    state.counters["copy_s"] = copySeconds;
    state.counters["show_s"] = loaded;
    state.counters["rss_B_per_tri"] = residentPerTriangle;
    state.counters["peak_B_per_tri"] = peakPerTriangle;
    state.counters["shown_peak_B_per_tri"] = shownPeakPerTriangle;
  }

  Viewer& viewer;
  std::unique_ptr<pScene> scene;
  RenderModes modes;
  double triangles = 0, loaded = 0, copySeconds = 0, copyBytes = 0, copyTriangles = 0;
  // Peaks from the start until the world was first drawn whole, and until
  // its copy was made.
  double residentPerTriangle = 0, peakPerTriangle = 0, shownPeakPerTriangle = 0;
};

Viewer& viewer()
{
  static Viewer* shared = new Viewer;
  return *shared;
}

World*& big_slot()
{
  static World* shared = nullptr;
  return shared;
}

World& big_world()
{
  if (big_slot() == nullptr)
    big_slot() = new World(viewer(), kStacks, kSlices);
  return *big_slot();
}

// Each frame one step of a turn, as a drag or a key makes it.
void Dragging10MTriangles(benchmark::State& state)
{
  World& w = big_world();
  Viewer& v = viewer();
  v.Move();
  int64 simplified = 0;
  for (auto _ : state) {
    v.Move();
    simplified += v.LastSimplified() ? 1 : 0;
  }
  w.Count(state);
  state.counters["simplified_share"] = double(simplified) / double(state.iterations());
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Dragging10MTriangles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);

// The world at rest: drawn whole, as before the copy existed.
void Still10MTriangles(benchmark::State& state)
{
  World& w = big_world();
  Viewer& v = viewer();
  snooze(2 * OpenGLView::kSettleDelay);
  v.Still();
  int64 simplified = 0;
  for (auto _ : state) {
    v.Still();
    simplified += v.LastSimplified() ? 1 : 0;
  }
  w.Count(state);
  state.counters["simplified_share"] = double(simplified) / double(state.iterations());
  state.counters["ns_per_tri"] =
      benchmark::Counter(w.triangles * 1e-9 * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Still10MTriangles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Dragging with the copy switched off: every frame whole.
void Dragging10MTrianglesWhole(benchmark::State& state)
{
  World& w = big_world();
  Viewer& v = viewer();
  v.window->Lock();
  w.modes.simplify = RenderModes::kSimplifyOff;
  v.window->Unlock();
  v.Move();
  for (auto _ : state)
    v.Move();
  v.window->Lock();
  w.modes.simplify = RenderModes::kSimplifyOn;
  v.window->Unlock();
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(Dragging10MTrianglesWhole)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A sphere of 20,000 triangles moved: below the budget, drawn whole at four
// samples a pixel, as every world was before; what the pixels cost at this
// size, against the one sample of the big world's moving frames.
void DraggingFloor(benchmark::State& state)
{
  delete big_slot();
  big_slot() = nullptr;
  Viewer& v = viewer();
  World w(v, 100, 100);
  v.Move();
  for (auto _ : state)
    v.Move();
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(DraggingFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(100);

// A 1,000,000-triangle sphere at rest, for the cost of a triangle in a
// world below the budget.
void Still1MTriangles(benchmark::State& state)
{
  delete big_slot();
  big_slot() = nullptr;
  Viewer& v = viewer();
  World w(v, 500, 1000);
  v.Still();
  for (auto _ : state)
    v.Still();
  state.counters["ns_per_tri"] =
      benchmark::Counter(w.triangles * 1e-9 * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Still1MTriangles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

// Binary little-endian PLY: float vertices, triangles as uchar-counted
// int lists.
int write_ply(const char* path)
{
  std::unique_ptr<pScene> scene(sphere_scene(kStacks, kSlices, kStacks));
  const pObject& o = *scene->objects[0];
  std::ofstream out(path, std::ios::binary);
  out << "ply\nformat binary_little_endian 1.0\nelement vertex " << o.CountVertices()
      << "\nproperty float x\nproperty float y\nproperty float z\nelement face " << o.CountFaces()
      << "\nproperty list uchar int vertex_indices\nend_header\n";
  for (int32 i = 0; i < o.CountVertices(); i++)
    out.write(reinterpret_cast<const char*>(&(*o.vertices)[i].x), 3 * sizeof(float));
  for (int32 i = 0; i < o.CountFaces(); i++) {
    const pFace& f = *o.faces[i];
    char three = 3;
    out.write(&three, 1);
    out.write(reinterpret_cast<const char*>(f.Indices()), 3 * sizeof(int32));
  }
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc == 3 && std::strcmp(argv[1], "--write-ply") == 0)
    return write_ply(argv[2]);
  platform::select_display("headless");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
