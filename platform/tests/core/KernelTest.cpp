/*
 * Exercises semaphores, threads and BLocker through their public calls. Tests that need another
 * thread in a certain state poll for it, by semaphore count or by tick counter, before taking the
 * next step, so they do not depend on start-up speed. The thread tests share a small loop that
 * counts, passes a safe point on each turn and returns 42 once told to stop. Times are in
 * microseconds.
 */
#include "platform/kernel/OS.h"
#include "platform/support/Autolock.h"
#include "platform/support/Locker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(Semaphores, TryAndTimeOut)
{
  sem_id sem = create_sem(1, "test");
  ASSERT_GT(sem, 0);
  EXPECT_EQ(acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 0), B_OK);
  // The single unit is gone. A timeout of 0 reports B_WOULD_BLOCK, while a real wait that runs out
  // reports B_TIMED_OUT.
  EXPECT_EQ(acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 0), B_WOULD_BLOCK);
  bigtime_t start = system_time();
  EXPECT_EQ(acquire_sem_etc(sem, 1, B_RELATIVE_TIMEOUT, 50000), B_TIMED_OUT);
  EXPECT_GE(system_time() - start, 50000);
  EXPECT_EQ(acquire_sem_etc(sem, 1, B_ABSOLUTE_TIMEOUT, system_time() + 10000), B_TIMED_OUT);
  // The timed-out attempts took nothing, so the count goes from 0 to 3, and taking 2 leaves the 1
  // checked below.
  EXPECT_EQ(release_sem_etc(sem, 3, 0), B_OK);
  EXPECT_EQ(acquire_sem_etc(sem, 2, 0, 0), B_OK);
  int32 count = 0;
  EXPECT_EQ(get_sem_count(sem, &count), B_OK);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(acquire_sem_etc(sem, 0, 0, 0), B_BAD_VALUE);
  EXPECT_EQ(delete_sem(sem), B_OK);
  EXPECT_EQ(acquire_sem(sem), B_BAD_SEM_ID);
  EXPECT_EQ(release_sem(sem), B_BAD_SEM_ID);
  EXPECT_EQ(delete_sem(sem), B_BAD_SEM_ID);
  EXPECT_EQ(create_sem(-1, "bad"), B_BAD_VALUE);
}

TEST(Semaphores, ReleaseWakesAWaiter)
{
  sem_id sem = create_sem(0, "handoff");
  std::atomic<status_t> result{B_ERROR};
  std::thread waiter([&] { result = acquire_sem(sem); });
  int32 count = 0;
  // Waits until the thread is blocked, so that the release below meets a waiter and does not
  // merely raise the count.
  while (get_sem_count(sem, &count) == B_OK && count == 0)
    snooze(1000);
  EXPECT_EQ(count, -1) << "a waiter shows as a negative count";
  release_sem(sem);
  waiter.join();
  EXPECT_EQ(result.load(), B_OK);
  delete_sem(sem);
}

TEST(Semaphores, DeleteWakesEveryWaiter)
{
  sem_id sem = create_sem(0, "doomed");
  std::atomic<int> woken{0};
  std::atomic<int> bad{0};
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; i++) {
    waiters.emplace_back([&] {
      if (acquire_sem(sem) == B_BAD_SEM_ID)
        bad++;
      woken++;
    });
  }
  int32 count = 0;
  // At -3 the three threads are blocked. Deleting sooner could pass without waking anyone, as a
  // late acquire_sem also gets B_BAD_SEM_ID.
  while (get_sem_count(sem, &count) == B_OK && count > -3)
    snooze(1000);
  EXPECT_EQ(delete_sem(sem), B_OK);
  for (std::thread& t : waiters)
    t.join();
  EXPECT_EQ(woken.load(), 3);
  EXPECT_EQ(bad.load(), 3);
}

// Shared between the test and the spawned thread without a lock, hence the atomics.
struct Counter {
  std::atomic<int64> ticks{0};
  std::atomic<bool> stop{false};
};

// The tick comes before the safe point, so a thread that is being suspended may still add one tick
// before it stops.
int32 CountUntilStopped(void* data)
{
  auto* counter = static_cast<Counter*>(data);
  while (!counter->stop.load()) {
    counter->ticks++;
    thread_safe_point();
  }
  return 42;
}

TEST(Threads, SpawnedSuspendedAndJoined)
{
  Counter counter;
  thread_id thread = spawn_thread(CountUntilStopped, "counter", B_NORMAL_PRIORITY, &counter);
  ASSERT_GT(thread, 0);
  thread_info info;
  ASSERT_EQ(get_thread_info(thread, &info), B_OK);
  EXPECT_EQ(info.state, B_THREAD_SUSPENDED);
  EXPECT_STREQ(info.name, "counter");
  EXPECT_EQ(info.priority, B_NORMAL_PRIORITY);
  EXPECT_EQ(find_thread("counter"), thread);
  snooze(20000);
  EXPECT_EQ(counter.ticks.load(), 0) << "does not run before resume_thread";

  ASSERT_EQ(resume_thread(thread), B_OK);
  // The first tick proves that the thread is running before its state is checked.
  while (counter.ticks.load() == 0)
    snooze(1000);
  ASSERT_EQ(get_thread_info(thread, &info), B_OK);
  EXPECT_EQ(info.state, B_THREAD_RUNNING);
  counter.stop = true;
  status_t exitValue = 0;
  EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
  EXPECT_EQ(exitValue, 42);
  // Waiting for a thread uses up its id, so later calls no longer know it.
  EXPECT_EQ(get_thread_info(thread, &info), B_BAD_THREAD_ID);
  EXPECT_EQ(resume_thread(thread), B_BAD_THREAD_ID);
}

TEST(Threads, WaitingResumesANeverStartedThread)
{
  Counter counter;
  // With stop already set the loop returns 42 as soon as it runs. Nothing calls resume_thread, so
  // the wait itself has to start it.
  counter.stop = true;
  thread_id thread = spawn_thread(CountUntilStopped, "idle", B_LOW_PRIORITY, &counter);
  status_t exitValue = 0;
  EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK);
  EXPECT_EQ(exitValue, 42);
}

TEST(Threads, SuspensionTakesEffectAtTheSafePoint)
{
  Counter counter;
  thread_id thread = spawn_thread(CountUntilStopped, "pausable", B_NORMAL_PRIORITY, &counter);
  resume_thread(thread);
  while (counter.ticks.load() < 1000)
    snooze(1000);
  ASSERT_EQ(suspend_thread(thread), B_OK);
  thread_info info;
  ASSERT_EQ(get_thread_info(thread, &info), B_OK);
  // The state reads as suspended at once, though the thread may not have reached its safe point;
  // the pause that follows gives it time to.
  EXPECT_EQ(info.state, B_THREAD_SUSPENDED);
  snooze(20000);
  int64 paused = counter.ticks.load();
  snooze(50000);
  EXPECT_LE(counter.ticks.load(), paused + 1) << "stopped at its next safe point";

  resume_thread(thread);
  while (counter.ticks.load() < paused + 1000)
    snooze(1000);
  // Suspended again before stop is set, so the loop cannot see the flag until the wait resumes it.
  suspend_thread(thread);
  counter.stop = true;
  status_t exitValue = 0;
  EXPECT_EQ(wait_for_thread(thread, &exitValue), B_OK) << "waiting resumes a paused thread";
  EXPECT_EQ(exitValue, 42);
}

TEST(Threads, CurrentThreadAndBadIds)
{
  thread_id self = find_thread(nullptr);
  EXPECT_GT(self, 0);
  EXPECT_EQ(find_thread(nullptr), self);
  thread_id other = 0;
  // A thread not made by spawn_thread gets an id of its own too. The join comes before other is
  // read.
  std::thread([&] { other = find_thread(nullptr); }).join();
  EXPECT_NE(other, self);
  // Waiting for oneself returns an error instead of hanging.
  EXPECT_EQ(wait_for_thread(self, nullptr), B_BAD_THREAD_ID);
  EXPECT_EQ(suspend_thread(-5), B_BAD_THREAD_ID);
  EXPECT_EQ(find_thread("no such thread"), B_NAME_NOT_FOUND);
  EXPECT_EQ(spawn_thread(nullptr, "x", 10, nullptr), B_BAD_VALUE);
}

TEST(Locker, RecursiveAndPerThread)
{
  BLocker locker("test");
  EXPECT_FALSE(locker.IsLocked());
  ASSERT_TRUE(locker.Lock());
  ASSERT_TRUE(locker.Lock());
  EXPECT_TRUE(locker.IsLocked());
  // Two Lock calls need two Unlock calls before another thread can get in.
  EXPECT_EQ(locker.CountLocks(), 2);
  std::thread([&] {
    EXPECT_FALSE(locker.IsLocked()) << "held by the other thread";
    EXPECT_EQ(locker.LockWithTimeout(20000), B_TIMED_OUT);
  }).join();
  locker.Unlock();
  locker.Unlock();
  std::thread([&] {
    // This waits without a limit, so it relies on both unlocks above. The lock is released when
    // hold goes out of scope, which lets the zero timeout below succeed.
    BAutolock hold(locker);
    EXPECT_TRUE(hold.IsLocked());
    EXPECT_TRUE(locker.IsLocked());
  }).join();
  EXPECT_EQ(locker.LockWithTimeout(0), B_OK);
  locker.Unlock();
  EXPECT_EQ(locker.CountLocks(), 0);
}

}  // namespace
