#include "platform/kernel/OS.h"

#include <malloc.h>
#include <pthread.h>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace {

// The lock guards started, exited and exitValue. suspendAsked is atomic so that a safe point can
// test it without the lock. The name is set before the record is registered and does not change,
// so find_thread reads it without the record's lock.
struct ThreadRecord {
  thread_id id = 0;
  std::string name;
  int32 priority = B_NORMAL_PRIORITY;
  thread_func func = nullptr;
  void* data = nullptr;

  std::mutex lock;
  std::condition_variable changed;
  bool started = false;
  bool exited = false;
  status_t exitValue = B_OK;
  std::atomic<bool> suspendAsked{false};
};

typedef std::shared_ptr<ThreadRecord> RecordPtr;

// Never destroyed: a thread still ending as the process exits leaves them
// after the process's own destructors have run.
std::mutex& gRegistryLock = *new std::mutex;
std::map<thread_id, RecordPtr>& gThreads = *new std::map<thread_id, RecordPtr>;
// Exit values of ended threads nobody waited for yet; the oldest go first.
std::map<thread_id, status_t>& gEnded = *new std::map<thread_id, status_t>;
const size_t kMaxEnded = 1024;
thread_id gNextThread = 1;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const size_t kThreadStack = size_t(16) << 20;  // sanitizers grow every frame
#else
const size_t kThreadStack = size_t(2) << 20;
#endif

// Address space is reserved whole for each thread: its stack (8 MB by
// default) and, once it allocates, a malloc arena of 64 MB of its own. The
// program's threads (windows, loaders, render, the GL driver's, one per
// processor) then take more than a limit such as `ulimit -v 2000000`
// leaves. These defaults hold for every thread of the process made after
// the library loads, std::thread's included; a few arenas are shared.
struct ModestReservations {
  ModestReservations()
  {
    mallopt(M_ARENA_MAX, 4);
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
      return;
    pthread_attr_setstacksize(&attributes, kThreadStack);
    pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
  }
} gModestReservations;

// Threads not spawned here (the main thread...) get a record when they ask
// for their id; it leaves the registry with the thread.
struct CurrentThread {
  RecordPtr record;
  bool adopted = false;
  ~CurrentThread()
  {
    if (adopted) {
      std::lock_guard<std::mutex> guard(gRegistryLock);
      gThreads.erase(record->id);
    }
  }
};

thread_local CurrentThread tCurrent;

// The returned reference keeps the record usable after the thread leaves the registry, so callers
// must still test exited under the record's lock.
RecordPtr find_record(thread_id id)
{
  std::lock_guard<std::mutex> guard(gRegistryLock);
  auto found = gThreads.find(id);
  return found == gThreads.end() ? nullptr : found->second;
}

RecordPtr register_record(RecordPtr record)
{
  std::lock_guard<std::mutex> guard(gRegistryLock);
  record->id = gNextThread++;
  gThreads[record->id] = record;
  return record;
}

void* thread_main(void* argument)
{
  std::unique_ptr<RecordPtr> holder(static_cast<RecordPtr*>(argument));
  RecordPtr record = *holder;
  tCurrent.record = record;
  {
    std::unique_lock<std::mutex> guard(record->lock);
    record->changed.wait(guard, [&] { return record->started; });
  }
  thread_safe_point();
  status_t result = record->func(record->data);
  {
    // The move from gThreads to gEnded happens under one lock, so a wait that misses the record
    // finds the value. It also comes before exited is set: a waiter woken by that flag removes the
    // gEnded entry, which would stay behind if it were added later.
    std::lock_guard<std::mutex> guard(gRegistryLock);
    gThreads.erase(record->id);
    gEnded[record->id] = result;
    // The first entry has the lowest id, so the thread registered first goes, not the one that
    // ended first.
    if (gEnded.size() > kMaxEnded)
      gEnded.erase(gEnded.begin());
  }
  std::lock_guard<std::mutex> guard(record->lock);
  record->exitValue = result;
  record->exited = true;
  record->changed.notify_all();
  return nullptr;
}

// The caller holds record.lock. One call both starts a new thread and ends a suspension.
void release(ThreadRecord& record)
{
  record.started = true;
  record.suspendAsked.store(false);
  record.changed.notify_all();
}

}  // namespace

thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data)
{
  if (func == nullptr)
    return B_BAD_VALUE;
  RecordPtr record = std::make_shared<ThreadRecord>();
  record->name = name ? std::string(name).substr(0, B_OS_NAME_LENGTH - 1) : "unnamed thread";
  record->priority = priority;
  record->func = func;
  record->data = data;
  register_record(record);

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  pthread_attr_setstacksize(&attributes, kThreadStack);
  pthread_t handle;
  // The new thread takes over this heap copy and frees it; when pthread_create fails, it is freed
  // here.
  auto* argument = new RecordPtr(record);
  int error = pthread_create(&handle, &attributes, thread_main, argument);
  pthread_attr_destroy(&attributes);
  if (error != 0) {
    delete argument;
    std::lock_guard<std::mutex> guard(gRegistryLock);
    gThreads.erase(record->id);
    return B_NO_MORE_THREADS;
  }
  return record->id;
}

status_t resume_thread(thread_id thread)
{
  RecordPtr record = find_record(thread);
  if (!record)
    return B_BAD_THREAD_ID;
  std::lock_guard<std::mutex> guard(record->lock);
  if (record->exited)
    return B_BAD_THREAD_ID;
  release(*record);
  return B_OK;
}

status_t suspend_thread(thread_id thread)
{
  RecordPtr record = find_record(thread);
  if (!record)
    return B_BAD_THREAD_ID;
  {
    std::lock_guard<std::mutex> guard(record->lock);
    if (record->exited)
      return B_BAD_THREAD_ID;
    record->suspendAsked.store(true);
  }
  // Done after the block above has let go of the lock, because the safe point takes the same
  // mutex. The call returns once another thread resumes this one.
  if (tCurrent.record == record)
    thread_safe_point();
  return B_OK;
}

void thread_safe_point()
{
  ThreadRecord* record = tCurrent.record.get();
  // Usually this costs one atomic load. The wait below tests the flag again under the lock, so a
  // resume that came in between is not missed.
  if (record == nullptr || !record->suspendAsked.load(std::memory_order_relaxed))
    return;
  std::unique_lock<std::mutex> guard(record->lock);
  record->changed.wait(guard, [&] { return !record->suspendAsked.load(); });
}

// The exit value of a thread that ended before anyone waited for it.
static bool take_ended(thread_id thread, status_t* exitValue)
{
  std::lock_guard<std::mutex> guard(gRegistryLock);
  auto found = gEnded.find(thread);
  if (found == gEnded.end())
    return false;
  if (exitValue)
    *exitValue = found->second;
  gEnded.erase(found);
  return true;
}

status_t wait_for_thread(thread_id thread, status_t* exitValue)
{
  RecordPtr record = find_record(thread);
  if (!record)
    return take_ended(thread, exitValue) ? B_OK : B_BAD_THREAD_ID;
  if (record == tCurrent.record)
    return B_BAD_THREAD_ID;
  {
    std::unique_lock<std::mutex> guard(record->lock);
    if (!record->exited)
      release(*record);
    record->changed.wait(guard, [&] { return record->exited; });
    if (exitValue)
      *exitValue = record->exitValue;
  }
  // The value came from the record; dropping the copy in gEnded makes later waits for this id
  // fail.
  take_ended(thread, nullptr);
  return B_OK;
}

status_t get_thread_info(thread_id thread, thread_info* info)
{
  if (info == nullptr)
    return B_BAD_VALUE;
  RecordPtr record = find_record(thread);
  if (!record)
    return B_BAD_THREAD_ID;
  std::lock_guard<std::mutex> guard(record->lock);
  if (record->exited)
    return B_BAD_THREAD_ID;
  info->thread = record->id;
  std::strncpy(info->name, record->name.c_str(), B_OS_NAME_LENGTH - 1);
  info->name[B_OS_NAME_LENGTH - 1] = '\0';
  info->priority = record->priority;
  // Asking is enough to be reported suspended, even while the thread still runs towards its next
  // safe point.
  bool suspended = !record->started || record->suspendAsked.load();
  info->state = suspended ? B_THREAD_SUSPENDED : B_THREAD_RUNNING;
  return B_OK;
}

thread_id find_thread(const char* name)
{
  if (name == nullptr) {
    if (!tCurrent.record) {
      RecordPtr record = std::make_shared<ThreadRecord>();
      record->name = "adopted thread";
      // Without this, get_thread_info would report the running thread as suspended.
      record->started = true;
      tCurrent.record = register_record(record);
      tCurrent.adopted = true;
    }
    return tCurrent.record->id;
  }
  std::lock_guard<std::mutex> guard(gRegistryLock);
  // The map is in id order, so of several threads with the same name the lowest id is returned.
  for (const auto& [id, record] : gThreads) {
    if (record->name == name)
      return id;
  }
  return B_NAME_NOT_FOUND;
}
