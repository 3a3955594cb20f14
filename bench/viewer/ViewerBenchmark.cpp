// Loads a generated 50 MB NFF file in the whole viewer (headless display,
// the built readers) and samples, while it loads, the load window's progress
// row and the time the main window takes to answer.
#include "bench/nff/NffFiles.h"
#include "platform/app/Message.h"
#include "platform/headless/Headless.h"
#include "platform/interface/StatusBar.h"
#include "viewer/LoadersRoster.h"
#include "viewer/VelurnAppli.h"
#include "viewer/VelurnLoadWindow.h"
#include "viewer/VelurnWindow.h"
#include "viewer/WorldsRoster.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <thread>

namespace {

const size_t kTriangles = 720000;

std::string big_file(size_t* bytes)
{
  // The process id keeps the files of two concurrent runs apart.
  std::string path = "/tmp/velurn-bench-" + std::to_string(getpid()) + ".nff";
  std::string text = nffbench::MakeNff(kTriangles);
  *bytes = text.size();
  // The temporary stream is destroyed at the end of this statement, so the file is flushed and
  // closed before the viewer opens it.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A failed lock or an absent roster counts as not loaded yet, so the caller just polls again.
bool loaded(BWindow* main)
{
  bool done = false;
  if (main->Lock()) {
    auto* worlds = dynamic_cast<WorldsRoster*>(main->FindView("worldsRoster"));
    done = worlds != nullptr && worlds->CountItems() == 1;
    main->Unlock();
  }
  return done;
}

// Empty when the window can't be locked or has no such bar; the sampling loop doesn't count that
// as a change.
std::string row_text(BWindow* load, const char* bar)
{
  std::string text;
  if (load->Lock()) {
    if (auto* status = dynamic_cast<BStatusBar*>(load->FindView(bar)))
      text = std::string(status->Text()) + status->TrailingText();
    load->Unlock();
  }
  return text;
}

void BM_LoadFiftyMegabytes(benchmark::State& state)
{
  size_t bytes = 0;
  std::string path = big_file(&bytes);
  std::string name = path.substr(path.rfind('/') + 1);
  // The row is found by view name: process 1234 gives "velurn-bench-1234.nff_sbar".
  std::string bar = name + "_sbar";
  for (auto _ : state) {
    std::promise<VelurnAppli*> made;
    // The application is made, run and deleted on its own thread, leaving this one free to sample.
    // The promise hands over the pointer once the constructor has returned.
    std::thread appThread([&made] {
      auto* viewer = new VelurnAppli;
      made.set_value(viewer);
      viewer->Run();
      delete viewer;
    });
    VelurnAppli* app = made.get_future().get();
    BWindow* main = app->MainWindow();
    BWindow* load = app->LoadWindow();
    app->Lock();
    app->Unlock();
    snooze(200000);

    bigtime_t start = system_time();
    platform::headless::DropPaths(main, BPoint(40, 150), {path});
    int changes = 0;
    std::string last;
    bigtime_t worst = 0;
    bigtime_t total = 0;
    int answers = 0;
    // Ends at the first world or after 120 s, given in microseconds.
    while (!loaded(main) && system_time() - start < 120000000) {
      std::string text = row_text(load, bar.c_str());
      if (!text.empty() && text != last) {
        changes++;
        last = text;
      }
      bigtime_t asked = system_time();
      platform::headless::Settle(main, 2000000);
      bigtime_t answer = system_time() - asked;
      worst = std::max(worst, answer);
      total += answer;
      answers++;
      // With this pause there are fewer than 100 samples a second. Texts that come and go between
      // two samples are missed, so the change rate is a lower bound.
      snooze(10000);
    }
    double seconds = (system_time() - start) / 1e6;
    // Leaves out the application's start and the snooze before the drop.
    state.SetIterationTime(seconds);
    state.counters["file_MB"] = bytes / 1e6;
    state.counters["load_s"] = seconds;
    state.counters["row_changes_per_s"] = changes / seconds;
    state.counters["main_answer_max_ms"] = worst / 1000.0;
    state.counters["main_answer_mean_ms"] = answers > 0 ? total / 1000.0 / answers : 0;
    be_app_messenger.SendMessage(B_QUIT_REQUESTED);
    // Run must return and the viewer be deleted before this iteration's promise and thread go out
    // of scope.
    appThread.join();
  }
  std::remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_LoadFiftyMegabytes)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
