// The load's thread: the parse, its progress reports and its end.
#include "viewer/LoadJob.h"

#include "lib/sorvane/pScene.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/support/Autolock.h"
#include "qev/QEVparser.h"
#include "viewer/PendingScenes.h"
#include "viewer/ProgressTexts.h"
#include "viewer/VelurnMessages.h"

#include <cstdio>
#include <memory>

namespace {

// The scene library reports several times per object while it processes;
// the row is told at most this often, but always of the start and the end.
const bigtime_t kProcessingRedraw = 40000;

}  // namespace

int32 LoadJob::Run(void* job)
{
  return static_cast<LoadJob*>(job)->Work();
}

int32 LoadJob::Work()
{
  {
    std::lock_guard<std::mutex> guard(fStateLock);
    fState.started = true;
    fState.version++;
  }
  fWorkStart = system_time();
  Changed();
  // The parser stays while the thread runs: only this thread deletes it
  // before the end, and Stop only aborts it.
  QEVparser* p = Parser();
  int32 result = p->Parse();
  std::unique_ptr<pScene> read(static_cast<pScene*>(p->DetachData()));
  // What a load stopped by its time limit read is not the file.
  if (fTimedOut) {
    read.reset();
    std::lock_guard<std::mutex> guard(fStateLock);
    char text[80];
    std::snprintf(text, sizeof(text), "stopped after %g s (--time-limit)",
                  double(fTimeLimit) / 1e6);
    fLastMessage = text;
  }
  // The detached scene is the job's until it is merged or sent.
  std::unique_ptr<pScene> scene = MergeOrKeep(std::move(read));
  fFailed =
      (result != 0 || fTimedOut) && scene == nullptr && fMergedInto == nullptr && !fStopping.load();
  Finish(std::move(scene));
  DeleteParser();
  thread = -1;
  return result;
}

std::unique_ptr<pScene> LoadJob::MergeOrKeep(std::unique_ptr<pScene> scene)
{
  if (scene == nullptr)
    return nullptr;
  std::lock_guard<std::mutex> guard(fMergeLock);
  if (BAutolock lock(mergeTarget); lock.IsLocked()) {
    mergeTarget->Merge(scene.get());
    fMergedInto = mergeTarget;
    return nullptr;
  }
  scene->SetDefaultView();
  return scene;
}

void LoadJob::Finish(std::unique_ptr<pScene> scene)
{
  BMessage message(SCENE_LOADED);
  message.AddPointer(kSourceField, this);
  message.AddPointer(kSceneField, scene.get());
  message.AddInt64(kSerialField, fSerial);
  // The scene travels in the message; the application takes it from there.
  pScene* sent = scene.release();
  PendingScenes::Default().Add(sent);
  if (be_app_messenger.SendMessage(&message) != B_OK && PendingScenes::Default().Take(sent))
    delete sent;
}

// A safe point first: a pause asked meanwhile holds here, with no lock held.
int32 LoadJob::Progress(float done, float total, float seconds)
{
  bigtime_t before = system_time();
  thread_safe_point();
  fPaused += system_time() - before;
  if (fTimeLimit > 0 && !fTimedOut && system_time() - fWorkStart - fPaused > fTimeLimit) {
    fTimedOut = true;
    if (QEVparser* p = Parser())
      p->Abort();
  }
  float fraction = total > 0 ? done / total : 1.0f;
  bigtime_t now = system_time();
  {
    std::lock_guard<std::mutex> guard(fStateLock);
    bool loading = fState.loading;
    if (!loading && fraction != 0 && fraction < 1 && now - fLastShown < kProcessingRedraw)
      return 0;
    fLastShown = now;
    float rate = seconds > 0 ? done / seconds : 0.0f;
    float left = rate > 0 ? total * (1 - fraction) / rate : 0.0f;
    fState.bar = FormatBar(loading ? "loading" : "processing", fraction);
    fState.time = loading ? FormatTime(left) : std::string();
    if (loading)
      fState.rate = FormatRate(rate);
    if (!loading && fraction == 0)
      fState.processingStarts++;
    if (loading && fraction >= 1.0f)
      fState.loading = false;
    fState.reportLoading = loading;
    fState.fraction = fraction;
    fState.reports++;
    fState.version++;
  }
  Changed();
  return 0;
}

int32 LoadJob::ReportMessage(int32 code, const char* text)
{
  std::printf("VelurnLoader::ReportMessage: %d %s\n", int(code), text != nullptr ? text : "");
  std::fflush(stdout);
  std::lock_guard<std::mutex> guard(fStateLock);
  fLastMessage = text != nullptr ? text : "";
  return 0;
}
