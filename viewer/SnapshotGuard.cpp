/*
 * One loop in Watch polls an eventfd, a signalfd and the deadline together, so the guard's
 * destruction, SIGINT or SIGTERM and the time limit are all handled on one thread. Other threads
 * meet it through two flags under fLock: whichever of MayCommit and Expire comes first decides
 * whether the picture may be written. The destructor wakes the loop through the eventfd in order
 * to join it.
 */
#include "viewer/SnapshotGuard.h"

#include "platform/storage/AtomicFile.h"
#include "viewer/CommandLine.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

sigset_t ending_signals()
{
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

}  // namespace

SnapshotGuard::SnapshotGuard(bigtime_t limit)
    : fLimit(limit), fDeadline(limit > 0 ? system_time() + limit : B_INFINITE_TIMEOUT)
{
  sigset_t set = ending_signals();
  fSignals = signalfd(-1, &set, SFD_CLOEXEC);
  fWake = eventfd(0, EFD_CLOEXEC);
  // Started last, since Watch reads the deadline and both descriptors without a lock.
  fThread = std::thread([this] { Watch(); });
}

SnapshotGuard::~SnapshotGuard()
{
  uint64_t one = 1;
  if (fWake >= 0 && write(fWake, &one, sizeof(one)) == ssize_t(sizeof(one)))
    fThread.join();
  else
    fThread.detach();
  if (fSignals >= 0)
    close(fSignals);
  if (fWake >= 0)
    close(fWake);
  // A signal that came meanwhile is pending: it ends the process now.
  sigset_t set = ending_signals();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void SnapshotGuard::SetExpired(std::function<void()> expired)
{
  std::lock_guard<std::mutex> guard(fLock);
  fExpired = std::move(expired);
}

bool SnapshotGuard::MayCommit()
{
  std::lock_guard<std::mutex> guard(fLock);
  // fTimeUp and fCommitting are never both set: each is set under the lock, and only while the
  // other is false.
  if (fTimeUp)
    return false;
  fCommitting = true;
  return true;
}

bool SnapshotGuard::Expired()
{
  std::lock_guard<std::mutex> guard(fLock);
  return fTimeUp;
}

// Once the time is up, the process has kGrace more to end by itself.
void SnapshotGuard::Watch()
{
  bigtime_t end = fDeadline;
  for (;;) {
    int timeout = -1;
    // Rounded up to whole milliseconds, so that 1500 us left waits 2 ms and poll does not spin
    // through the last fraction. The cap of an hour keeps the value within an int; the loop then
    // simply waits again.
    if (end != B_INFINITE_TIMEOUT)
      timeout = int(std::clamp<bigtime_t>((end - system_time() + 999) / 1000, 0, 3600000));
    pollfd fds[2] = {{fWake, POLLIN, 0}, {fSignals, POLLIN, 0}};
    int ready = poll(fds, fSignals >= 0 ? 2 : 1, timeout);
    if (ready < 0 && errno != EINTR)
      return;
    if (fds[0].revents != 0)
      return;
    signalfd_siginfo info;
    if (fSignals >= 0 && (fds[1].revents & POLLIN) != 0
        && read(fSignals, &info, sizeof(info)) == ssize_t(sizeof(info)))
      EndBySignal(int(info.ssi_signo));
    if (end == B_INFINITE_TIMEOUT || system_time() < end)
      continue;
    // The first time round only announces the end and moves it on: with a limit of 10 s, Expire
    // runs at 10 s and the process is ended at 13 s.
    if (end == fDeadline) {
      Expire();
      end = fDeadline + kGrace;
      continue;
    }
    AtomicFile::RemoveTemporaries();
    _exit(kExitFailed);
  }
}

// A picture already being written is let be: it is whole.
void SnapshotGuard::Expire()
{
  std::function<void()> expired;
  {
    std::lock_guard<std::mutex> guard(fLock);
    if (fCommitting)
      return;
    fTimeUp = true;
    // Copied here and called after the lock is released, so that the callback may itself use
    // Expired or MayCommit.
    expired = fExpired;
  }
  std::fprintf(stderr,
               "Velurn: the snapshot took more than %g s (--time-limit); no picture written\n",
               double(fLimit) / 1e6);
  std::fflush(stderr);
  if (expired)
    expired();
}

// The process ends as the signal would have ended it, its litter removed.
void SnapshotGuard::EndBySignal(int signal)
{
  AtomicFile::RemoveTemporaries();
  std::fprintf(stderr, "Velurn: stopped by %s; no picture written\n",
               signal == SIGINT ? "SIGINT" : "SIGTERM");
  std::fflush(stderr);
  // Reading the signalfd consumed the signal, so it is raised again with its default action,
  // unblocked in this thread. The _exit is reached only if raise returns.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  std::signal(signal, SIG_DFL);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);
}
