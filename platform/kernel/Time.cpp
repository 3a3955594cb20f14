/*
 * Gives a monotonic microsecond clock and a sleep that signals don't cut short.
 */
#include "platform/kernel/OS.h"

#include <cerrno>
#include <ctime>

bigtime_t system_time()
{
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return bigtime_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

status_t snooze(bigtime_t microseconds)
{
  if (microseconds <= 0)
    return B_OK;
  struct timespec wait;
  wait.tv_sec = microseconds / 1000000;
  wait.tv_nsec = (microseconds % 1000000) * 1000;
  // On EINTR, nanosleep has put the unslept time into wait, so the loop sleeps only the rest.
  while (nanosleep(&wait, &wait) != 0) {
    if (errno != EINTR)
      return status_from_errno(errno);
  }
  return B_OK;
}
