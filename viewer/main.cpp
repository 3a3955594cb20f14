#include "lib/sorvane/SorvaneParser.h"
#include "platform/display/Display.h"
#include "platform/display/DisplayScale.h"
#include "platform/opengl/GLContext.h"
#include "platform/storage/Entry.h"
#include "qev/QEVtextBufferedOutput.h"
#include "viewer/CommandLine.h"
#include "viewer/QuitSignals.h"
#include "viewer/SnapshotGuard.h"
#include "viewer/SnapshotTaker.h"
#include "viewer/VelurnAppli.h"

#include <fontconfig/fontconfig.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// What a thumbnail's scene may take: a file manager runs one per file of a
// folder. Drawing it takes about as much again, and the driver's copy more:
// at 512 MB a megabyte of NFF primitives took the process to 950 MB.
const uint64 kSnapshotLoadLimit = uint64(192) << 20;

// The files of the command line as refs; names that are no entry are
// reported and left out.
// A window shows a missing file in a row of its own, with the reason; a
// snapshot has no window to show it in.
std::vector<entry_ref> model_refs(const std::vector<std::string>& models, bool keepMissing)
{
  std::vector<entry_ref> refs;
  for (const std::string& model : models) {
    BEntry entry(model.c_str());
    entry_ref ref;
    status_t status = entry.InitCheck();
    if (status == B_OK && !entry.Exists() && keepMissing && entry.GetRef(&ref) == B_OK) {
      refs.push_back(ref);
      continue;
    }
    if (status == B_OK && (!entry.Exists() || entry.GetRef(&ref) != B_OK))
      status = B_ENTRY_NOT_FOUND;
    if (status != B_OK) {
      const char* reason = status == B_ENTRY_NOT_FOUND ? "no such file" : status_text(status);
      std::fprintf(stderr, "Velurn: %s: %s\n", QEVprintable(model.c_str()).c_str(), reason);
      continue;
    }
    refs.push_back(ref);
  }
  return refs;
}

bool set(const char* variable)
{
  const char* value = std::getenv(variable);
  return value != nullptr && value[0] != '\0';
}

int open_display(bool snapshot)
{
  // A snapshot has the pixel size asked for, whatever the desktop's scale.
  if (snapshot) {
    platform::select_display("headless");
    platform::set_display_scale(1);
  }
  std::string reason;
  // Saves probing every windowing system (and their complaints) for
  // nothing.
  if (!snapshot && !set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER")
      && !set("VELURN_DISPLAY"))
    reason = "neither DISPLAY nor WAYLAND_DISPLAY is set";
  else if (platform::open_display(&reason) == B_OK)
    return kExitOk;
  if (snapshot) {
    std::fprintf(stderr, "Velurn: cannot draw off-screen: %s\n", reason.c_str());
    return kExitFailed;
  }
  std::fprintf(stderr, "Velurn: no display (%s); --snapshot FILE.png draws without one\n",
               reason.c_str());
  return kExitNoDisplay;
}

// Without OpenGL a snapshot would be of the window's widgets or a blank
// view; the view's own complaint would make a second line.
int check_opengl()
{
  std::string reason;
  if (platform::GLContext::Probe(&reason))
    return kExitOk;
  std::fprintf(stderr, "Velurn: cannot draw off-screen: %s; no snapshot written\n", reason.c_str());
  return kExitFailed;
}

}  // namespace

int main(int argc, char** argv)
{
  // A closed standard output is a write error, not the end of a snapshot.
  std::signal(SIGPIPE, SIG_IGN);
  CommandLine line;
  if (!line.Parse(argc, argv)) {
    std::fprintf(stderr, "Velurn: %s\n%s", line.error.c_str(), CommandLine::Usage());
    return kExitUsage;
  }
  if (line.help) {
    std::fputs(CommandLine::Usage(), stdout);
    return kExitOk;
  }
  if (line.version) {
    std::printf("Velurn %s\n", VELURN_VERSION);
    return kExitOk;
  }
  // The time counts from here; SIGINT and SIGTERM are the guard's from here.
  std::unique_ptr<SnapshotGuard> guard;
  if (!line.snapshot.empty()) {
    // The driver's own warnings would add lines to the one that says why.
    setenv("EGL_LOG_LEVEL", "fatal", 0);
    block_quit_signals();
    guard = std::make_unique<SnapshotGuard>(line.TimeLimit());
    SorvaneParser::SetDefaultLoadLimit(kSnapshotLoadLimit);
    std::string refusal = SnapshotTaker::Refusal(line.snapshot, line.models, line.force);
    if (!refusal.empty()) {
      std::fprintf(stderr, "Velurn: %s\n", refusal.c_str());
      return kExitFailed;
    }
  }
  std::vector<entry_ref> refs = model_refs(line.models, line.snapshot.empty());
  if (!line.snapshot.empty() && refs.empty()) {
    std::fprintf(stderr, "Velurn: nothing could be loaded; no snapshot written\n");
    return kExitFailed;
  }
  // Before the display's thread, which must leave the signals alone.
  if (line.snapshot.empty())
    block_quit_signals();
  if (int status = open_display(!line.snapshot.empty()); status != kExitOk)
    return status;
  if (!line.snapshot.empty()) {
    // The fonts' configuration is read meanwhile: the windows measure their
    // text as they are built, and the driver takes longer to start.
    std::thread fonts([] { FcInit(); });
    int status = check_opengl();
    fonts.join();
    if (status != kExitOk)
      return status;
  }

  auto app = std::make_unique<VelurnAppli>();
  if (line.snapshot.empty())
    quit_on_signals(BMessenger(app.get()));
  if (line.viewOnly)
    app->ShowViewOnly();
  if (line.viewWidth > 0)
    app->SetViewSize(line.viewWidth, line.viewHeight);
  app->StartWorldsWith(line.lighting, line.smooth);
  rgb_color background = make_color(uint8(line.backgroundRed), uint8(line.backgroundGreen),
                                    uint8(line.backgroundBlue));
  app->StartViewWith(line.fileCamera, line.background ? &background : nullptr);
  app->OpenAtStart(refs, line.merge);
  if (guard != nullptr) {
    guard->SetExpired(app->TimeUpAction());
    app->SnapshotTo(line.snapshot.c_str(), guard.get(), line.verbose);
  } else {
    app->SetLoadTimeLimit(line.TimeLimit());
    app->FollowChanges(line.watch);
  }
  app->Run();
  return app->ExitStatus();
}
