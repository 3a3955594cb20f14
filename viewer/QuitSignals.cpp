#include "viewer/QuitSignals.h"

#include "platform/app/AppDefs.h"
#include "platform/app/Application.h"

#include <pthread.h>
#include <unistd.h>
#include <csignal>
#include <thread>

void quit_on_signals()
{
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  if (pthread_sigmask(SIG_BLOCK, &signals, nullptr) != 0)
    return;
  std::thread([signals] {
    int received = 0;
    bool asked = false;
    while (sigwait(&signals, &received) == 0) {
      if (asked)
        _exit(128 + received);
      asked = true;
      be_app_messenger.SendMessage(B_QUIT_REQUESTED);
    }
  }).detach();
}
