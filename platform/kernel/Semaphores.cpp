/*
 * Counting semaphores built from a mutex and a condition variable, reached by id through a shared
 * table. Acquire and release look the semaphore up, keep a reference to it and work under its own
 * lock. That reference keeps the object alive for threads still blocked when the id is deleted.
 * Acquirers sleep until enough counts are free; a release or a delete wakes them to look again.
 */
#include "platform/kernel/OS.h"

#include "platform/kernel/IdTable.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace {

struct Semaphore {
  std::mutex lock;
  std::condition_variable changed;
  int32 available = 0;
  int32 wanted = 0;  // counts asked by blocked acquirers
  bool deleted = false;
  std::string name;
};

typedef std::shared_ptr<Semaphore> SemaphorePtr;

IdTable<sem_id, SemaphorePtr> gSemaphores;

// The deadline of a wait, or none (wait for ever).
bool deadline_of(uint32 flags, bigtime_t timeout, bigtime_t* deadline)
{
  if (flags & B_ABSOLUTE_TIMEOUT) {
    *deadline = timeout;
    return timeout != B_INFINITE_TIMEOUT;
  }
  // Relative timeouts of half the infinite value or more mean no deadline, which keeps the sum
  // with the clock from overflowing.
  if ((flags & B_RELATIVE_TIMEOUT) && timeout < B_INFINITE_TIMEOUT / 2) {
    *deadline = system_time() + (timeout < 0 ? 0 : timeout);
    return true;
  }
  return false;
}

}  // namespace

sem_id create_sem(int32 count, const char* name)
{
  if (count < 0)
    return B_BAD_VALUE;
  SemaphorePtr semaphore = std::make_shared<Semaphore>();
  semaphore->available = count;
  semaphore->name = name ? name : "unnamed semaphore";
  return gSemaphores.Add(semaphore);
}

status_t delete_sem(sem_id sem)
{
  SemaphorePtr semaphore;
  // Only one caller can take the id out, so a second delete gets B_BAD_SEM_ID.
  if (!gSemaphores.Take(sem, &semaphore))
    return B_BAD_SEM_ID;
  std::lock_guard<std::mutex> guard(semaphore->lock);
  semaphore->deleted = true;
  semaphore->changed.notify_all();
  return B_OK;
}

status_t acquire_sem(sem_id sem)
{
  return acquire_sem_etc(sem, 1, 0, 0);
}

status_t acquire_sem_etc(sem_id sem, int32 count, uint32 flags, bigtime_t timeout)
{
  if (count < 1)
    return B_BAD_VALUE;
  SemaphorePtr semaphore = gSemaphores.Find(sem);
  if (!semaphore)
    return B_BAD_SEM_ID;
  bigtime_t deadline = 0;
  bool timed = deadline_of(flags, timeout, &deadline);

  std::unique_lock<std::mutex> guard(semaphore->lock);
  auto ready = [&] { return semaphore->deleted || semaphore->available >= count; };
  if (!ready()) {
    if ((flags & B_RELATIVE_TIMEOUT) && timeout <= 0)
      return B_WOULD_BLOCK;
    // Lets get_sem_count go negative: with 1 free and one thread blocked asking for 3, it reports
    // 1 - 3 = -2.
    semaphore->wanted += count;
    if (!timed) {
      semaphore->changed.wait(guard, ready);
    } else {
      // Deadlines are on system_time(), which is CLOCK_MONOTONIC like steady_clock.
      auto until = std::chrono::steady_clock::time_point(std::chrono::microseconds(deadline));
      // The result is not needed: the checks below read the state under the lock, so counts
      // released right at the deadline are still taken.
      semaphore->changed.wait_until(guard, until, ready);
    }
    semaphore->wanted -= count;
  }
  if (semaphore->deleted)
    return B_BAD_SEM_ID;
  if (semaphore->available < count)
    return B_TIMED_OUT;
  semaphore->available -= count;
  return B_OK;
}

status_t release_sem(sem_id sem)
{
  return release_sem_etc(sem, 1, 0);
}

status_t release_sem_etc(sem_id sem, int32 count, uint32 /*flags*/)
{
  if (count < 0)
    return B_BAD_VALUE;
  SemaphorePtr semaphore = gSemaphores.Find(sem);
  if (!semaphore)
    return B_BAD_SEM_ID;
  std::lock_guard<std::mutex> guard(semaphore->lock);
  if (semaphore->deleted)
    return B_BAD_SEM_ID;
  semaphore->available += count;
  // Waiters may want different counts: if 1 is released while one wants 3 and another 1, waking a
  // single thread could pick the one that must go on waiting.
  semaphore->changed.notify_all();
  return B_OK;
}

status_t get_sem_count(sem_id sem, int32* count)
{
  if (count == nullptr)
    return B_BAD_VALUE;
  SemaphorePtr semaphore = gSemaphores.Find(sem);
  if (!semaphore)
    return B_BAD_SEM_ID;
  std::lock_guard<std::mutex> guard(semaphore->lock);
  *count = semaphore->available - semaphore->wanted;
  return B_OK;
}
