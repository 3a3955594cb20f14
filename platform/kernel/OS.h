#pragma once

#include "platform/support/SupportDefs.h"

typedef int32 thread_id;
typedef int32 sem_id;
typedef int32 (*thread_func)(void* data);

enum { B_OS_NAME_LENGTH = 32 };

const bigtime_t B_INFINITE_TIMEOUT = 0x7fffffffffffffffLL;

// Priorities are recorded, not applied: every thread runs at the default.
enum {
  B_LOW_PRIORITY = 5,
  B_NORMAL_PRIORITY = 10,
  B_DISPLAY_PRIORITY = 15,
  B_URGENT_DISPLAY_PRIORITY = 20,
  B_REAL_TIME_DISPLAY_PRIORITY = 100,
  B_URGENT_PRIORITY = 110,
  B_REAL_TIME_PRIORITY = 120,
};

enum thread_state {
  B_THREAD_RUNNING = 1,
  B_THREAD_READY,
  B_THREAD_RECEIVING,
  B_THREAD_ASLEEP,
  B_THREAD_SUSPENDED,
  B_THREAD_WAITING,
};

struct thread_info {
  thread_id thread;
  char name[B_OS_NAME_LENGTH];
  thread_state state;
  int32 priority;
};

// Flags of acquire_sem_etc and release_sem_etc.
enum {
  B_CAN_INTERRUPT = 0x01,
  B_DO_NOT_RESCHEDULE = 0x02,
  B_RELATIVE_TIMEOUT = 0x08,
  B_ABSOLUTE_TIMEOUT = 0x10,
};

// Microseconds on a monotonic clock.
bigtime_t system_time();
status_t snooze(bigtime_t microseconds);

// Threads start suspended: resume_thread (or wait_for_thread) lets them run.
thread_id spawn_thread(thread_func func, const char* name, int32 priority, void* data);
status_t resume_thread(thread_id thread);
// Cooperative: the thread stops at its next thread_safe_point(); a thread
// suspending itself stops at once.
status_t suspend_thread(thread_id thread);
// Resumes the thread if it is suspended, then waits for it to end. A thread
// that already ended gives its exit value to the first wait.
status_t wait_for_thread(thread_id thread, status_t* exitValue);
status_t get_thread_info(thread_id thread, thread_info* info);
// NULL names the calling thread.
thread_id find_thread(const char* name);
// Where a thread whose suspension was asked blocks until it is resumed.
void thread_safe_point();

sem_id create_sem(int32 count, const char* name);
// Waiters still blocked return B_BAD_SEM_ID.
status_t delete_sem(sem_id sem);
status_t acquire_sem(sem_id sem);
// With B_RELATIVE_TIMEOUT a timeout of 0 only tries (B_WOULD_BLOCK when it
// would wait); B_ABSOLUTE_TIMEOUT takes a system_time() deadline.
status_t acquire_sem_etc(sem_id sem, int32 count, uint32 flags, bigtime_t timeout);
status_t release_sem(sem_id sem);
status_t release_sem_etc(sem_id sem, int32 count, uint32 flags);
// Negative when threads wait: minus the counts they wait for.
status_t get_sem_count(sem_id sem, int32* count);
