/*
 * Runs the life of one load as its controls see it: Start gives the parser its file and spawns a
 * suspended thread, Resume and Pause drive it, and Stop aborts the parse. Each change to the shown
 * state is made under fStateLock with a new version, and Changed tells the owning list afterwards.
 * The destructor joins the thread before it deletes the parser.
 */
#include "viewer/LoadJob.h"

#include "qev/QEVparser.h"
#include "viewer/LoadJobs.h"

#include <string>

namespace {

std::atomic<int64> gNextSerial{1};

}  // namespace

LoadJob::LoadJob(std::unique_ptr<QEVparser> p, const entry_ref& r, pScene* target)
    : mergeTarget(target), parser(std::move(p)), ref(r), fSerial(gNextSerial++)
{
}

LoadJob::~LoadJob()
{
  if (HasThread())
    Stop(true);
  // A thread told to stop without waiting may still be finishing.
  thread_id running = fRunner.exchange(-1);
  // Taking the id by exchange means the thread is joined once: after Stop(true) this is -1, after
  // Stop(false) it is still the id.
  if (running >= 0)
    wait_for_thread(running, nullptr);
  DeleteParser();
}

bool LoadJob::Start()
{
  std::lock_guard<std::mutex> guard(fParserLock);
  if (parser == nullptr || HasThread())
    return false;
  // A refused file ends the parser at once, and its image only after it, as the parser's code
  // lives there.
  if (parser->SetInput(ref, 0) != 0) {
    parser->Terminate();
    parser.reset();
    fImage.reset();
    fRefused = true;
    return false;
  }
  parser->SetAppliInterface(this);
  std::string name = std::string("_") + (ref.name != nullptr ? ref.name : "");
  // The thread stays suspended until Resume, so the fields set below are in place before it runs.
  thread_id spawned = spawn_thread(Run, name.c_str(), B_NORMAL_PRIORITY, this);
  if (spawned < 0) {
    fRefused = true;
    return false;
  }
  fRunner = spawned;
  thread = spawned;
  fStartedAt = system_time();
  return true;
}

// Asked by the application and the load window alike: the information is
// the caller's own.
bool LoadJob::IsRunning() const
{
  // Loaded once, as Stop may set it to -1 between the test and the use.
  thread_id t = thread.load();
  thread_info info;
  return t >= 0 && get_thread_info(t, &info) == B_OK && info.state != B_THREAD_SUSPENDED;
}

status_t LoadJob::Resume()
{
  thread_id t = thread.load();
  if (t < 0)
    return B_BAD_THREAD_ID;
  {
    std::lock_guard<std::mutex> guard(fStateLock);
    fState.running = true;
    fState.version++;
  }
  // Outside the lock: an owner that answers by calling State would otherwise block on the mutex
  // this thread holds.
  Changed();
  resume_thread(t);
  return B_OK;
}

status_t LoadJob::Pause()
{
  thread_id t = thread.load();
  if (t < 0)
    return B_BAD_THREAD_ID;
  {
    std::lock_guard<std::mutex> guard(fStateLock);
    fState.running = false;
    fState.version++;
  }
  Changed();
  suspend_thread(t);
  return B_OK;
}

status_t LoadJob::Stop(bool wait)
{
  thread_id t = thread.load();
  if (t < 0)
    return B_BAD_THREAD_ID;
  fStopping = true;
  {
    std::lock_guard<std::mutex> guard(fStateLock);
    fState.running = false;
    fState.stopping = true;
    fState.version++;
  }
  Changed();
  {
    // Shared with DeleteParser, so Abort cannot reach a parser that is being deleted.
    std::lock_guard<std::mutex> guard(fParserLock);
    if (parser != nullptr)
      parser->Abort();
  }
  // Without waiting, a paused thread is resumed so that it can notice the abort and end; fRunner
  // keeps its id for the destructor to join.
  if (wait && fRunner.exchange(-1) >= 0)
    wait_for_thread(t, nullptr);
  else if (!wait)
    resume_thread(t);
  // From here on Resume, Pause and Stop return B_BAD_THREAD_ID.
  thread = -1;
  return B_OK;
}

QEVparser* LoadJob::Parser()
{
  std::lock_guard<std::mutex> guard(fParserLock);
  return parser.get();
}

LoadState LoadJob::State() const
{
  std::lock_guard<std::mutex> guard(fStateLock);
  return fState;
}

void LoadJob::HoldImage(ReaderImageUse use)
{
  // The name is copied while the image is held, since ReaderName must outlast it.
  if (use != nullptr && use->HandlerName() != nullptr)
    fReaderName = use->HandlerName();
  fImage = std::move(use);
}

void LoadJob::Refuse(const std::string& reason)
{
  {
    std::lock_guard<std::mutex> guard(fStateLock);
    fState.failure = reason;
    fState.failureShown = true;
    fState.running = false;
    fState.loading = false;
    fState.version++;
  }
  fRefused = true;
  Changed();
}

void LoadJob::ForgetMergeTarget(const pScene* scene)
{
  std::lock_guard<std::mutex> guard(fMergeLock);
  if (mergeTarget == scene)
    mergeTarget = nullptr;
}

bool LoadJob::ShowFailure()
{
  {
    std::lock_guard<std::mutex> guard(fStateLock);
    // A second call finds failureShown set and returns false, so a failure is turned into a row's
    // reason once.
    if (!fFailed.load() || fState.failureShown)
      return false;
    std::string reason = fLastMessage.empty() ? std::string("cannot be read") : fLastMessage;
    // Only the first line: the row has room for one.
    fState.failure = reason.substr(0, reason.find('\n'));
    fState.failureShown = true;
    fState.running = false;
    fState.loading = false;
    fState.rate.clear();
    fState.version++;
  }
  fRefused = true;
  Changed();
  return true;
}

void LoadJob::Changed()
{
  // A job that is in no list has nobody to tell.
  if (fOwner != nullptr)
    fOwner->JobChanged(this);
}

// The image goes after the parser: the parser's code lives in it.
void LoadJob::DeleteParser()
{
  std::lock_guard<std::mutex> guard(fParserLock);
  if (parser != nullptr) {
    parser->Terminate();
    parser.reset();
  }
  fImage.reset();
}
