// The loader's thread: the parse, its progress reports and its end.
#include "viewer/LoaderItem.h"

#include "viewer/PendingScenes.h"
#include "viewer/ProgressTexts.h"
#include "viewer/VelurnMessages.h"
#include "lib/sorvane/pScene.h"
#include "platform/app/Application.h"
#include "platform/app/Message.h"
#include "platform/interface/Font.h"
#include "platform/interface/PictureButton.h"
#include "platform/interface/StatusBar.h"
#include "platform/support/Autolock.h"
#include "qev/QEVparser.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// How long one try for the load window's lock lasts; between tries the
// loader looks whether it is asked to stop (the window may be going away
// and waiting for this thread).
const bigtime_t kLockTry = 20000;

// The scene library reports several times per object while it processes;
// the row shows at most this often, but always the start and the end.
const bigtime_t kProcessingRedraw = 40000;

void copy_text(char* to, size_t size, const std::string& text)
{
  std::snprintf(to, size, "%s", text.c_str());
}

}  // namespace

int32 LoaderItem::Run(void* item)
{
  return static_cast<LoaderItem*>(item)->Work();
}

int32 LoaderItem::Work()
{
  // LockWindow takes the lock in tries, which BAutolock does not do.
  if (LockWindow()) {
    playButton->SetEnabled(true);
    fWindowLooper->Unlock();
  }
  // The parser stays while the thread runs: only this thread deletes it
  // before the end, and Stop only aborts it.
  QEVparser* p = Parser();
  int32 result = p->Parse();
  // The detached scene is the loader's until it is merged or sent.
  std::unique_ptr<pScene> scene =
      MergeOrKeep(std::unique_ptr<pScene>(static_cast<pScene*>(p->DetachData())));
  fFailed = result != 0 && scene == nullptr && fMergedInto == nullptr && !fStopping.load();
  Finish(std::move(scene));
  DeleteParser();
  thread = -1;
  return result;
}

std::unique_ptr<pScene> LoaderItem::MergeOrKeep(std::unique_ptr<pScene> scene)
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

void LoaderItem::Finish(std::unique_ptr<pScene> scene)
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

// Tries until it gets the lock, the window is gone, or the loader is told
// to stop. Waiting is a safe point: a pause asked meanwhile holds here.
bool LoaderItem::LockWindow()
{
  while (fWindowLooper != nullptr) {
    thread_safe_point();
    status_t status;
    if (BLooper::LockLooper(fWindowLooper, kLockTry, &status))
      return true;
    if (status != B_TIMED_OUT || fStopping.load())
      return false;
  }
  return false;
}

int32 LoaderItem::Progress(float done, float total, float seconds)
{
  thread_safe_point();
  bool loading = loadingPhase;
  float fraction = total > 0 ? done / total : 1.0f;
  bigtime_t now = system_time();
  if (!loading && fraction != 0 && fraction < 1 && now - fLastShown < kProcessingRedraw)
    return 0;
  fLastShown = now;
  float rate = seconds > 0 ? done / seconds : 0.0f;
  float left = rate > 0 ? total * (1 - fraction) / rate : 0.0f;
  std::string bar = FormatBar(loading ? "loading" : "processing", fraction);
  std::string time = loading ? FormatTime(left) : std::string();
  std::string rateShown = FormatRate(rate);
  if (!LockWindow())
    return 0;
  ShowProgress(fraction, loading, bar.c_str(), time.c_str(), rateShown.c_str());
  fWindowLooper->Unlock();
  return 0;
}

// With the window locked.
void LoaderItem::ShowProgress(float fraction, bool loading, const char* bar, const char* time,
                              const char* rate)
{
  copy_text(barText, sizeof(barText), bar);
  copy_text(timeText, sizeof(timeText), time);
  if (loading)
    copy_text(rateText, sizeof(rateText), rate);
  if (!loading && fraction == 0) {
    statusBar->SetBarColor(make_color(255, 0, 0));
    statusBar->Reset();
    statusBar->SetMaxValue(1.0f);
    playButton->SetEnabled(false);
    stopButton->SetEnabled(false);
  }
  statusBar->SetHighColor(statusBar->ViewColor());
  statusBar->FillRect(timeArea);
  statusBar->SetHighColor(0, 0, 0);
  statusBar->SetLowColor(statusBar->ViewColor());
  statusBar->Update(fraction - statusBar->CurrentValue(), barText, timeText);
  if (loading && fraction >= 1.0f)
    loadingPhase = false;
  DrawRate(loading);
  Flush();
}

void LoaderItem::DrawRate(bool erase)
{
  BRect b = Bounds();
  b.right -= 2;
  b.top += 2;
  float size = be_plain_font->Size();
  SetFont(be_plain_font);
  if (erase) {
    SetHighColor(ViewColor());
    FillRect(BRect(b.right - be_plain_font->StringWidth("9 h 99 min 99 s"), b.top, b.right,
                   b.top + size));
  }
  if (loadingPhase) {
    SetHighColor(0, 0, 0);
    SetLowColor(ViewColor());
    DrawString(rateText, BPoint(b.right - be_plain_font->StringWidth(rateText), b.top + size));
  }
}

int32 LoaderItem::ReportMessage(int32 code, const char* text)
{
  std::printf("VelurnLoader::ReportMessage: %d %s\n", int(code), text != nullptr ? text : "");
  std::fflush(stdout);
  fLastMessage = text != nullptr ? text : "";
  return 0;
}

bool LoaderItem::ShowFailure()
{
  if (!fFailed.load() || fFailureShown)
    return false;
  fFailureShown = true;
  fRefused = true;
  std::string reason = fLastMessage.empty() ? std::string("cannot be read") : fLastMessage;
  // Only the first line: the row has room for one.
  reason = reason.substr(0, reason.find('\n'));
  statusBar->SetBarColor(make_color(255, 0, 0));
  statusBar->Reset();
  statusBar->SetText(reason.c_str());
  playButton->SetEnabled(false);
  playButton->SetValue(0);
  stopButton->SetEnabled(true);
  copy_text(rateText, sizeof(rateText), "");
  loadingPhase = false;
  Invalidate();
  return true;
}
