/*
 * Runs a private Xvfb server as a child process: Start looks for a display number without a lock
 * file, forks the server and polls for its socket, leaving the display in `name`. Stop, also run
 * by the destructor, ends the child and reaps it.
 */
#pragma once

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <string>

// An Xvfb server of 800 x 600 on a free display number from `first` on,
// for the length of the test.
class Xvfb {
public:
  bool Start(int first = 150)
  {
    if (system("command -v Xvfb >/dev/null 2>&1") != 0)
      return false;
    // The process id spreads tests running side by side: from 150, process 1234 tries 184 up to
    // 249.
    for (int display = first + getpid() % 50; display < first + 100; display++) {
      struct stat st;
      if (stat(("/tmp/.X" + std::to_string(display) + "-lock").c_str(), &st) == 0)
        continue;
      name = ":" + std::to_string(display);
      pid = fork();
      if (pid == 0) {
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
      }
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
      // Up to 100 waits of 50 ms, about five seconds, before the next number is tried.
      for (int i = 0; i < 100; i++) {
        if (stat(socket.c_str(), &st) == 0)
          return true;
        usleep(50000);
      }
      Stop();
    }
    return false;
  }
  void Stop()
  {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
      pid = -1;
    }
  }
  ~Xvfb() { Stop(); }

  std::string name;

private:
  pid_t pid = -1;
};
