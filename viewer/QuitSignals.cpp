/*
 * Turns SIGINT and SIGTERM into quit requests: the signals are blocked in the calling thread,
 * whose later threads inherit the mask, and a detached thread takes them with sigwait.
 */
#include "viewer/QuitSignals.h"

#include "platform/app/AppDefs.h"

#include <pthread.h>
#include <unistd.h>
#include <csignal>
#include <thread>

namespace {

sigset_t quit_signals()
{
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  return signals;
}

}  // namespace

void block_quit_signals()
{
  sigset_t signals = quit_signals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

// A signal that came before stays pending until the thread takes it.
void quit_on_signals(BMessenger application)
{
  std::thread([application] {
    sigset_t signals = quit_signals();
    int received = 0;
    bool asked = false;
    while (sigwait(&signals, &received) == 0) {
      // The status is 128 plus the signal number, 130 for SIGINT.
      if (asked)
        _exit(128 + received);
      asked = true;
      application.SendMessage(B_QUIT_REQUESTED);
    }
  }).detach();
}
